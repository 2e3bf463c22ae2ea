// Stands in for the virtual null-modem driver's set-up tool on systems
// without that driver. It is installed where the manager looks for the tool
// (Vyk_Tools/com0com/setupc.exe) and takes the same commands, each as one
// argument:
//   "install PortName=COMa PortName=COMb"  starts a pty pair (socat) on its
//       own and links its two ends as COMa and COMb in the system
//       directory's com/ folder, where the manager's serial layer finds its
//       ports; returns at once, the pair keeps running.
//   "remove N"  ends pair N and removes its links; a pair that is not there
//       is no error.
// Pairs are numbered from 0 in the order they are installed; pair N is
// recorded as "paarN" in the com/ folder (pid and both port names). A port
// is given to one running pair only, and the two ends of a pair differ.
#include "platform/SocatPaar.h"
#include "seams/Prozesse.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>

#include <cstdio>

namespace {

QString ComVerzeichnis()
{
    // <installation>/Vyk_Tools/com0com/setupc.exe -> <installation>/Vyk_System/com
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../../Vyk_System/com"));
}

QString PaarDatei(int n)
{
    return ComVerzeichnis() + QStringLiteral("/paar") + QString::number(n);
}

QString Link(const QString& port)
{
    return ComVerzeichnis() + QLatin1Char('/') + port;
}

bool IstPortName(const QString& name)
{
    return QRegularExpression(QStringLiteral("^COM[0-9]{1,3}$")).match(name).hasMatch();
}

// One pair's record: its socat and the two port names.
struct Eintrag {
    qint64 pid = 0;
    QString a;
    QString b;
    bool gueltig() const { return IstPortName(a) && IstPortName(b); }
    // The pair's own socat still runs (not some process that took its id over).
    bool laeuft() const { return pid > 0 && gueltig() && SocatPaar::IstPaar(pid, Link(a), Link(b)); }
};

Eintrag Lesen(const QString& datei)
{
    Eintrag e;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return e;
    const QList<QByteArray> felder = f.readAll().trimmed().split(';');
    e.pid = felder.value(0).toLongLong();
    e.a = QString::fromLatin1(felder.value(1));
    e.b = QString::fromLatin1(felder.value(2));
    return e;
}

// The records of the pairs there are, by their files' names.
QStringList PaarDateien()
{
    QStringList dateien;
    const QStringList namen = QDir(ComVerzeichnis()).entryList({QStringLiteral("paar*")}, QDir::Files);
    for (const QString& name : namen) {
        if (QRegularExpression(QStringLiteral("^paar[0-9]+$")).match(name).hasMatch())
            dateien << ComVerzeichnis() + QLatin1Char('/') + name;
    }
    return dateien;
}

// Whether another pair that still runs holds the port.
bool VonLaufendemPaarBelegt(const QString& port, const QString& ausser = QString())
{
    for (const QString& datei : PaarDateien()) {
        if (datei == ausser)
            continue;
        const Eintrag e = Lesen(datei);
        if ((e.a == port || e.b == port) && e.laeuft())
            return true;
    }
    return false;
}

// Ends a socat this tool started and waits, bounded, until it has gone, so
// that its links are not made again after they are removed.
void SocatBeenden(qint64 pid)
{
    SocatPaar::Beenden(pid);
    QElapsedTimer uhr;
    uhr.start();
    while (SocatPaar::Laeuft(pid) && uhr.elapsed() < 2000)
        QThread::msleep(10);
}

int Entfernen(int n)
{
    const QString datei = PaarDatei(n);
    if (!QFile::exists(datei))
        return 0;
    const Eintrag e = Lesen(datei);
    if (e.laeuft())
        SocatBeenden(e.pid);
    // Only a port name is ever recorded; never reach outside the folder, and
    // leave a port alone that a pair still running holds.
    for (const QString& port : {e.a, e.b}) {
        if (IstPortName(port) && !VonLaufendemPaarBelegt(port, datei))
            QFile::remove(Link(port));
    }
    QFile::remove(datei);
    return 0;
}

int Installieren(const QString& a, const QString& b)
{
    if (a == b) {
        std::fprintf(stderr, "setupc: both ends of a pair are %s\n", qPrintable(a));
        return 6;
    }
    for (const QString& port : {a, b}) {
        if (VonLaufendemPaarBelegt(port)) {
            std::fprintf(stderr, "setupc: %s belongs to a pair already\n", qPrintable(port));
            return 6;
        }
    }
    const QString socat = Prozesse::ImSuchpfad(QStringLiteral("socat"));
    if (socat.isEmpty()) {
        std::fprintf(stderr, "setupc: socat not found\n");
        return 2;
    }
    QDir().mkpath(ComVerzeichnis());
    int n = 0;
    while (QFile::exists(PaarDatei(n)))
        ++n;
    const QString linkA = Link(a);
    const QString linkB = Link(b);
    QFile::remove(linkA);
    QFile::remove(linkB);

    QProcess prozess;
    prozess.setProgram(socat);
    prozess.setArguments(SocatPaar::Argumente(linkA, linkB));
    qint64 pid = 0;
    if (!Prozesse::Starten(prozess, &pid) || pid <= 0) {
        std::fprintf(stderr, "setupc: socat could not be started\n");
        return 3;
    }
    // A pair without its record could never be removed again: it is ended
    // at once.
    QSaveFile f(PaarDatei(n));
    if (!f.open(QIODevice::WriteOnly)
        || f.write(QByteArray::number(pid) + ';' + a.toLatin1() + ';' + b.toLatin1() + ";\n") < 0 || !f.commit()) {
        std::fprintf(stderr, "setupc: the pair's record could not be written\n");
        SocatBeenden(pid);
        QFile::remove(linkA);
        QFile::remove(linkB);
        return 4;
    }
    // Back only once both ends are there, so a port test right after finds them.
    for (int i = 0; i < 200 && !(QFileInfo::exists(linkA) && QFileInfo::exists(linkB)); ++i)
        QThread::msleep(10);
    return (QFileInfo::exists(linkA) && QFileInfo::exists(linkB)) ? 0 : 5;
}

} // namespace
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumente = app.arguments().mid(1);
    // One command, possibly split into words by whoever started the tool.
    const QString befehl = argumente.join(QLatin1Char(' ')).simplified();

    const QRegularExpression install(QStringLiteral("^install PortName=(COM[0-9]{1,3}) PortName=(COM[0-9]{1,3})$"),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression remove(QStringLiteral("^remove ([0-9]{1,3})$"), QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = install.match(befehl);
    if (m.hasMatch())
        return Installieren(m.captured(1).toUpper(), m.captured(2).toUpper());
    m = remove.match(befehl);
    if (m.hasMatch())
        return Entfernen(m.captured(1).toInt());
    std::fprintf(stderr, "setupc: unknown command\n");
    return 1;
}
