#include "seams/Prozesse.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace {
Prozesse::Rekorder rekorder;
}

bool Prozesse::Starten(QProcess& prozess, qint64* pid)
{
    if (pid)
        *pid = 0;
    if (rekorder)
        return rekorder(Aufruf{prozess.program(), prozess.arguments(), prozess.workingDirectory(), false});
    // Detached: freeing the process object, or ending the manager, must not
    // end the started program.
    return prozess.startDetached(pid);
}

bool Prozesse::StartenVerbunden(QProcess& prozess)
{
    if (rekorder)
        return rekorder(Aufruf{prozess.program(), prozess.arguments(), prozess.workingDirectory()});
    if (prozess.program().isEmpty())
        return false;
    prozess.start(QIODevice::ReadWrite);
    return true;
}

QString Prozesse::ImSuchpfad(const QString& name)
{
    QStringList verzeichnisse;
    const QStringList pfad = qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& v : pfad) {
        if (QDir::isAbsolutePath(v))
            verzeichnisse << v;
    }
    if (verzeichnisse.isEmpty())
        return QString();
    return QStandardPaths::findExecutable(name, verzeichnisse);
}

void Prozesse::RekorderSetzen(Rekorder r)
{
    rekorder = std::move(r);
}

bool Prozesse::Ausfuehren(QProcess& prozess)
{
    if (rekorder)
        return rekorder(Aufruf{prozess.program(), prozess.arguments(), prozess.workingDirectory(), true});
    prozess.start();
    if (!prozess.waitForStarted(-1))
        return false;
    prozess.waitForFinished(-1);
    return true;
}
