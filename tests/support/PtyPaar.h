#ifndef PTYPAAR_H
#define PTYPAAR_H

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Two pseudo terminals joined by socat: what is written to one arrives at the
// other, like the two ends of a null-modem cable. The paths are links to the
// terminals' devices.
class PtyPaar
{
public:
    PtyPaar();
    ~PtyPaar();

    // False when socat is missing or the terminals did not appear.
    bool Bereit() const { return mBereit; }
    QString A() const { return mDir.path() + QStringLiteral("/a"); }
    QString B() const { return mDir.path() + QStringLiteral("/b"); }
    qint64 Pid() const { return mSocat.processId(); }

private:
    QTemporaryDir mDir;
    QProcess mSocat;
    bool mBereit = false;
};

#endif
