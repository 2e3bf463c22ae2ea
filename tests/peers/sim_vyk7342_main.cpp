// A simulated IP module on 127.0.0.1, to run the manager against by hand:
//
//   ./sim_vyk7342 8888 &
//   printf '127.0.0.1;255.255.255.0;8888;\r\n' > ../Vyk_System/Manager_AVyk7342config.dat
//   then press 7348 in the manager.
//
// It answers every LED frame with the report set last (at first a type-200
// report without content) and prints the LEDs of bank 0 whenever they change.
// Commands on standard input, one a line:
//   meldung TYP HEX..   the reply from now on: report TYP ('e'..'h' as 101..104,
//                       or 1..8, 200) over the data bytes, zero-padded to 200
//   still | weiter      stop / resume answering
//   trennen             the module closes the connection
//   ende
// Numbers may be decimal or 0x-prefixed hex.

#include "SimVyk7342.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <QTextStream>

#include <unistd.h>

namespace {

int zahl(const QString& s)
{
    bool ok = false;
    const int w = s.toInt(&ok, 0);
    return ok ? w : 0;
}

QString leuchtend(const QByteArray& rahmen)
{
    QStringList an;
    for (int n = 1; n <= 992; ++n)
        if (static_cast<quint8>(rahmen.at(5 + (n - 1) / 8)) & (1 << ((n - 1) % 8)))
            an << QString::number(n);
    return an.isEmpty() ? QStringLiteral("-") : an.join(QLatin1Char(' '));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream aus(stdout);
    const QStringList args = app.arguments();
    const quint16 port = static_cast<quint16>(args.size() >= 2 ? zahl(args.at(1)) : 8888);

    SimVyk7342 modul;
    if (!modul.Starten(port)) {
        aus << "Port " << port << " nicht zu belegen" << Qt::endl;
        return 1;
    }
    aus << "Vyk-7342 auf 127.0.0.1:" << modul.Port() << Qt::endl;
    QByteArray antwort = SimVyk7342::Meldung(200, QByteArray());
    bool still = false;
    modul.AntwortSetzen(antwort);

    QString zuletzt;
    QObject::connect(&modul, &SimVyk7342::RahmenEmpfangen, [&]() {
        const QString jetzt = leuchtend(modul.LedRahmen.last());
        if (jetzt != zuletzt)
            aus << "LED an: " << jetzt << Qt::endl;
        zuletzt = jetzt;
        // Only the newest frame is of interest.
        modul.LedRahmen.clear();
    });

    QSocketNotifier eingabe(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&eingabe, &QSocketNotifier::activated, [&]() {
        char zeile[1024];
        const ssize_t n = ::read(STDIN_FILENO, zeile, sizeof zeile - 1);
        if (n <= 0) {
            eingabe.setEnabled(false);
            return;
        }
        for (const QString& z : QString::fromLatin1(zeile, int(n)).split(QLatin1Char('\n'))) {
            const QStringList t = z.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (t.isEmpty())
                continue;
            if (t.at(0) == QLatin1String("meldung") && t.size() >= 2) {
                QByteArray daten(200, '\0');
                for (int i = 2; i < t.size() && i - 2 < daten.size(); ++i)
                    daten[i - 2] = static_cast<char>(t.at(i).toInt(nullptr, 16));
                antwort = SimVyk7342::Meldung(static_cast<quint8>(zahl(t.at(1))), daten);
            } else if (t.at(0) == QLatin1String("still")) {
                still = true;
            } else if (t.at(0) == QLatin1String("weiter")) {
                still = false;
            } else if (t.at(0) == QLatin1String("trennen")) {
                modul.Trennen();
            } else if (t.at(0) == QLatin1String("ende")) {
                QCoreApplication::quit();
            } else {
                aus << "? " << z << Qt::endl;
            }
            modul.AntwortSetzen(still ? QByteArray() : antwort);
        }
    });
    return app.exec();
}
