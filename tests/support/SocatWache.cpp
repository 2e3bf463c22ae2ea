/*
 * Finds the socat processes linked below a directory's absolute path and ends them on destruction,
 * then waits for them to exit.
 */
#include "SocatWache.h"

#include "platform/SocatPaar.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

SocatWache::SocatWache(const QString& verzeichnis)
    : mVerzeichnis(QDir(verzeichnis).absolutePath())
{
}

SocatWache::~SocatWache()
{
    const QList<qint64> paare = SocatPaar::PaareUnter(mVerzeichnis);
    for (qint64 pid : paare)
        SocatPaar::Beenden(pid);
    // Gone before the test's directory is removed under them.
    QElapsedTimer uhr;
    uhr.start();
    // The five-second budget is shared by all processes, not granted to each one.
    for (qint64 pid : paare) {
        while (SocatPaar::Laeuft(pid) && uhr.elapsed() < 5000)
            QThread::msleep(10);
    }
}

int SocatWache::Anzahl() const
{
    int n = 0;
    for (qint64 pid : SocatPaar::PaareUnter(mVerzeichnis))
        n += SocatPaar::Laeuft(pid) ? 1 : 0;
    return n;
}
