#ifndef SOCATPAAR_H
#define SOCATPAAR_H

#include <QList>
#include <QString>
#include <QStringList>

// The pty pair that stands in for the virtual null-modem driver's port pair
// where that driver does not exist: one socat process whose two pseudo
// terminals are linked under the pair's port names. How such a process is
// started, recognised and ended.
class SocatPaar
{
public:
    // socat's two arguments for a pair whose ends are linked as `linkA` and
    // `linkB` (absolute paths).
    static QStringList Argumente(const QString& linkA, const QString& linkB);

    // Whether process `pid` is a socat started with exactly these two links.
    // A recorded process id may since belong to any other process, also to
    // another socat of the same user: only the program name is not enough.
    static bool IstPaar(qint64 pid, const QString& linkA, const QString& linkB);

    // The socat processes that link a pty somewhere below `verzeichnis`.
    static QList<qint64> PaareUnter(const QString& verzeichnis);

    // Asks process `pid` to end; returns at once.
    static void Beenden(qint64 pid);
    // Whether process `pid` still runs (gone, or only left for its parent to
    // reap, is not running).
    static bool Laeuft(qint64 pid);
};

#endif
