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
// recorded as "paarN" in the com/ folder (pid and both port names).
#include "seams/Prozesse.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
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

// Whether `pid` is a running socat (a recorded pid may have been reused).
bool IstSocat(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray programm = f.readAll().split('\0').value(0);
    return QFileInfo(QString::fromLocal8Bit(programm)).fileName() == QLatin1String("socat");
}

int Entfernen(int n)
{
    QFile f(PaarDatei(n));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> felder = f.readAll().trimmed().split(';');
    f.close();
    const qint64 pid = felder.value(0).toLongLong();
    if (pid > 0 && IstSocat(pid))
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    for (int i = 1; i < felder.size(); ++i) {
        const QString name = QString::fromLatin1(felder.at(i));
        // Only a port name is ever recorded; never reach outside the folder.
        if (QRegularExpression(QStringLiteral("^COM[0-9]{1,3}$")).match(name).hasMatch())
            QFile::remove(ComVerzeichnis() + QLatin1Char('/') + name);
    }
    QFile::remove(PaarDatei(n));
    return 0;
}

int Installieren(const QString& a, const QString& b)
{
    const QString socat = Prozesse::ImSuchpfad(QStringLiteral("socat"));
    if (socat.isEmpty()) {
        std::fprintf(stderr, "setupc: socat not found\n");
        return 2;
    }
    QDir().mkpath(ComVerzeichnis());
    int n = 0;
    while (QFile::exists(PaarDatei(n)))
        ++n;
    const QString linkA = ComVerzeichnis() + QLatin1Char('/') + a;
    const QString linkB = ComVerzeichnis() + QLatin1Char('/') + b;
    QFile::remove(linkA);
    QFile::remove(linkB);

    QProcess prozess;
    prozess.setProgram(socat);
    prozess.setArguments({QStringLiteral("pty,raw,echo=0,link=") + linkA,
                          QStringLiteral("pty,raw,echo=0,link=") + linkB});
    qint64 pid = 0;
    if (!Prozesse::Starten(prozess, &pid) || pid <= 0) {
        std::fprintf(stderr, "setupc: socat could not be started\n");
        return 3;
    }
    QFile f(PaarDatei(n));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 4;
    f.write(QByteArray::number(pid) + ';' + a.toLatin1() + ';' + b.toLatin1() + ";\n");
    f.close();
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
