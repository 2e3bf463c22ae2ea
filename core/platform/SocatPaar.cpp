/*
 * Finds, checks and ends socat processes by reading the Linux /proc tree: a process's cmdline file
 * gives its arguments and its stat file gives its state. Argumente builds the two link arguments a
 * pair is started with. IstPaar and PaareUnter recognise a pair by comparing a process's arguments
 * against that same LinkArgument prefix, so starting and recognising stay in step. Beenden only
 * sends SIGTERM; Laeuft then tells whether the process is gone or left as a zombie.
 */
#include "platform/SocatPaar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csignal>

#include <sys/types.h>

namespace {

// Shared by Argumente and PaareUnter, so changing it changes both how pairs are started and how
// they are found.
const QString LinkArgument = QStringLiteral("pty,raw,echo=0,link=");

// The command line of process `pid`, one entry per argument; empty when
// there is no such process or it cannot be read.
QStringList Befehlszeile(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    // A pid of 0 or below yields an empty list without opening any file.
    if (pid <= 0 || !f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> teile = f.readAll().split('\0');
    // The command line ends with a NUL: the last piece is empty.
    if (!teile.isEmpty() && teile.last().isEmpty())
        teile.removeLast();
    QStringList argumente;
    for (const QByteArray& t : teile)
        argumente << QString::fromLocal8Bit(t);
    return argumente;
}

bool IstSocat(const QStringList& befehlszeile)
{
    return !befehlszeile.isEmpty() && QFileInfo(befehlszeile.first()).fileName() == QLatin1String("socat");
}

} // namespace

bool SocatPaar::Laeuft(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = f.readAll();
    // "pid (name) state ...": the name may hold blanks and parentheses.
    const int klammer = stat.lastIndexOf(')');
    // The byte two past the last ')' is the state letter, as in "12 (socat) S ...", and Z marks a
    // zombie. A stat text without any ')' counts as running.
    return klammer < 0 || stat.mid(klammer + 2, 1) != "Z";
}

QStringList SocatPaar::Argumente(const QString& linkA, const QString& linkB)
{
    return {LinkArgument + linkA, LinkArgument + linkB};
}

bool SocatPaar::IstPaar(qint64 pid, const QString& linkA, const QString& linkB)
{
    const QStringList befehlszeile = Befehlszeile(pid);
    // Compares every argument after the program name exactly, so a socat with other links, extra
    // options or a different order does not match.
    return IstSocat(befehlszeile) && befehlszeile.mid(1) == Argumente(linkA, linkB);
}

QList<qint64> SocatPaar::PaareUnter(const QString& verzeichnis)
{
    // Tries both the cleaned path as given and its canonical form, so a pair linked through a
    // symlinked directory is found either way. canonicalFilePath is empty when the directory does
    // not exist, and then only the first prefix is used.
    QStringList praefixe{LinkArgument + QDir::cleanPath(verzeichnis) + QLatin1Char('/')};
    const QString kanonisch = QFileInfo(verzeichnis).canonicalFilePath();
    if (!kanonisch.isEmpty())
        praefixe << LinkArgument + kanonisch + QLatin1Char('/');
    QList<qint64> paare;
    const QStringList eintraege = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : eintraege) {
        bool zahl = false;
        const qint64 pid = e.toLongLong(&zahl);
        // Only the numeric entries of /proc are processes.
        if (!zahl)
            continue;
        const QStringList befehlszeile = Befehlszeile(pid);
        if (!IstSocat(befehlszeile))
            continue;
        // One argument after the program name under the directory is enough to list the process.
        const bool darunter = std::any_of(befehlszeile.begin() + 1, befehlszeile.end(), [&](const QString& a) {
            return std::any_of(praefixe.begin(), praefixe.end(), [&](const QString& p) { return a.startsWith(p); });
        });
        if (darunter)
            paare << pid;
    }
    return paare;
}

void SocatPaar::Beenden(qint64 pid)
{
    if (pid > 0)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
}
