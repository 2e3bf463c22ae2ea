// A simulated layout control program on a serial device or one end of a
// pseudo-terminal pair, to run the manager against by hand (scripts/peers
// builds it and scripts/sim starts it with the pty pair and the manager):
//
//   d=$(mktemp -d)
//   socat -d -d pty,raw,echo=0,link=$d/a pty,raw,echo=0,link=$d/b &
//   ./sim_vyk $d/b &
//   VYK_COM4=$d/a ./Vyk_Manager
//
// After every poll of the manager (it polls when it starts and after a lost
// link) it transfers a small demo layout, "DEMO.DAT", as the control program
// does when computer control starts.
// Received frames are printed as hex. Commands on standard input, one a line:
//   anlage                   transfer the demo layout again
//   rahmen TYP HEX..         plain frame [TYP][n][bytes][check]
//   adress TYP NR HEX..      addressed frame [TYP][n][NR lo][NR hi][bytes][check]
//   led BANK NR HEX..        LED bytes for bank 0..3 from LED number NR
//   status WERT              status reported from now on (sent at once too)
//   zeit H M S               model time reported from now on
//   meldetext NR TEXT        one-line message text for throttle NR
//   roh HEX..                bytes as they are
//   kaputt TYP HEX..         plain frame with a wrong check byte
//   still | weiter           stop / resume sending anything
//   leitungen an|aus         RTS and DTR
//   ende
// Numbers may be decimal or 0x-prefixed hex.

#include "SimVykProgramm.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace {

int zahl(const QString& s)
{
    bool ok = false;
    const int w = s.toInt(&ok, 0);
    return ok ? w : 0;
}

QByteArray bytes(const QStringList& teile, int ab)
{
    QByteArray b;
    for (int i = ab; i < teile.size(); ++i)
        b.append(char(teile.at(i).toInt(nullptr, 16)));
    return b;
}

void befehl(SimVykProgramm& sim, const QString& zeile, QTextStream& aus)
{
    const QStringList t = zeile.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (t.isEmpty())
        return;
    const QString& b = t.at(0);
    if (b == QLatin1String("rahmen") && t.size() >= 2)
        sim.Senden(SimVykProgramm::Rahmen(quint8(zahl(t.at(1))), bytes(t, 2)));
    else if (b == QLatin1String("adress") && t.size() >= 3)
        sim.Senden(SimVykProgramm::AdressRahmen(quint8(zahl(t.at(1))), zahl(t.at(2)), bytes(t, 3)));
    else if (b == QLatin1String("led") && t.size() >= 3)
        sim.Senden(SimVykProgramm::AdressRahmen(quint8(1 + (zahl(t.at(1)) & 3)), zahl(t.at(2)), bytes(t, 3)));
    else if (b == QLatin1String("status") && t.size() >= 2) {
        sim.Status = quint8(zahl(t.at(1)));
        sim.Senden(SimVykProgramm::StatusRahmen(sim.Status));
    } else if (b == QLatin1String("zeit") && t.size() >= 4) {
        sim.Stunde = quint8(zahl(t.at(1)));
        sim.Minute = quint8(zahl(t.at(2)));
        sim.Sekunde = quint8(zahl(t.at(3)));
    } else if (b == QLatin1String("meldetext") && t.size() >= 3) {
        const QByteArray text = t.mid(2).join(QLatin1Char(' ')).toLatin1().left(255);
        sim.Senden(SimVykProgramm::MeldetextRahmen(zahl(t.at(1)), {text}));
    } else if (b == QLatin1String("roh"))
        sim.Senden(bytes(t, 1));
    else if (b == QLatin1String("kaputt") && t.size() >= 2)
        sim.Senden(SimVykProgramm::Verfaelscht(SimVykProgramm::Rahmen(quint8(zahl(t.at(1))), bytes(t, 2))));
    else if (b == QLatin1String("still"))
        sim.Schweigen(true);
    else if (b == QLatin1String("weiter"))
        sim.Schweigen(false);
    else if (b == QLatin1String("leitungen") && t.size() >= 2)
        sim.LeitungenSetzen(t.at(1) == QLatin1String("an"));
    else if (b == QLatin1String("anlage")) {
        for (const QByteArray& r : SimVykProgramm::DemoUebertragung())
            sim.Senden(r);
    } else if (b == QLatin1String("ende"))
        QCoreApplication::quit();
    else
        aus << "? " << zeile << Qt::endl;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream aus(stdout);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        aus << "Aufruf: sim_vyk GERAET" << Qt::endl;
        return 2;
    }
    int ergebnis = 0;
    std::unique_ptr<SimVykProgramm> sim = SimVykProgramm::AufGeraet(args.at(1), ergebnis);
    if (!sim) {
        aus << "Geraet nicht zu oeffnen (" << ergebnis << "): " << args.at(1) << Qt::endl;
        return 1;
    }
    QObject::connect(sim.get(), &SimVykProgramm::RahmenEmpfangen, [&aus](const QByteArray& r) {
        aus << "<< " << r.toHex(' ').toUpper() << Qt::endl;
    });
    sim->AntwortAufAbfrage = SimVykProgramm::DemoUebertragung();
    sim->Starten();

    QSocketNotifier eingabe(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&eingabe, &QSocketNotifier::activated, [&]() {
        char zeile[1024];
        const ssize_t n = ::read(STDIN_FILENO, zeile, sizeof zeile - 1);
        if (n <= 0) {
            eingabe.setEnabled(false); // end of input: keep running until killed
            return;
        }
        for (const QString& z : QString::fromLatin1(zeile, int(n)).split(QLatin1Char('\n')))
            befehl(*sim, z.trimmed(), aus);
    });
    return app.exec();
}
