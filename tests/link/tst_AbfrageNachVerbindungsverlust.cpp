// The poll after a lost link, end to end: the main window's link on one end
// of a pty pair, the simulated control program on the other. The window's
// timers are stopped; the test runs its ticks on a simulated clock (receive
// step every 50 ms, send step and link supervision every 100 ms, the
// acknowledgement wait of 5000 ms), so silences of seconds take no real time.
// After every tick the test waits, with a generous bound, until the bytes in
// flight through the pty have been taken up on both ends.
#include "files/KonfigurationsWerte.h"
#include "KommunikationsLog.h"
#include "PtyPaar.h"
#include "serial/SerialPort.h"
#include "SimVykProgramm.h"
#include "state/Befehl.h"
#include "state/VykDaten.h"
#include "TestUmgebung.h"
#include "VykLink.h"
#include "VykSendeseite.h"
#include "VykVerbindung.h"
#include "Vyk_Manager.h"

#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const QByteArray Abfrage = SimVykProgramm::Rahmen(0x81, QByteArray());

class Strecke
{
public:
    explicit Strecke(const PtyPaar& pty)
    {
        u.VerzeichnisseSetzen();
        for (int n = 1; n <= 40; ++n)
            qputenv(QByteArray("VYK_COM") + QByteArray::number(n), u.Wurzel().toLatin1() + "/fehlt");
        qputenv("VYK_COM4", pty.A().toLocal8Bit());
        KonfigurationsWerte w;
        w.VirtuellerComPortEinrichten = 0;
        w.ComPort = 4;
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_System/Manager_Konfiguration.dat"), w.KonfigurationZeile());
        int ergebnis = 0;
        sim = SimVykProgramm::AufGeraet(pty.B(), ergebnis);
        f = std::make_unique<Vyk_Manager>(0, nullptr, nullptr, 0);
        for (int n = 1; n < Vyk_Manager::T_Anzahl; ++n)
            if (QTimer* t = f->Timer(n))
                t->stop();
        f->Link.TraceSetzen(true);
        KommunikationsLog::TraceAusgabe = [this](const QString& zeile, const QColor&) {
            if (zeile.startsWith(QLatin1String("--> Von Vyk")))
                ++gelesen;
            else
                ++geschrieben;
        };
    }
    ~Strecke()
    {
        KommunikationsLog::TraceAusgabe = nullptr;
        f.reset();
        delete VykPort;
        VykPort = nullptr;
        for (int n = 1; n <= 40; ++n)
            qunsetenv(QByteArray("VYK_COM") + QByteArray::number(n));
    }

    // One call of a send-capable slot. A call that finds the handshake open
    // (may send, status known, link up) counts as a send step once counting
    // has begun.
    void Aufruf(void (VykLink::*slot)())
    {
        const bool erlaubt = f->Link.SendenErlaubt && f->Link.VerbindungsStatus >= 3 && f->Link.VykVerbindungOK && f->Link.VykDatenGueltig;
        const bool belegt = f->Verbindung->SendeLaenge > 0;
        (f->Link.*slot)();
        if (erlaubt && zaehlen)
            ++sendeSchritte;
        if (belegt && f->Verbindung->SendeLaenge == 0)
            ++fertigeRahmen;
        // The acknowledgement wait runs on the simulated clock.
        if (f->QuittungsTimer->isActive()) {
            f->QuittungsTimer->stop();
            quittungBis = jetzt + 5000;
        }
    }

    // Until the pty has carried everything written on either end.
    bool Angleichen()
    {
        return QTest::qWaitFor(
            [this] {
                sim->Bearbeiten();
                if (gelesen < sim->GesendeteRahmen)
                    Aufruf(&VykLink::timerAblauf);
                return gelesen == sim->GesendeteRahmen && geschrieben == sim->Empfangen.size();
            },
            20000);
    }

    // One tick of 50 ms on the simulated clock.
    bool Takt()
    {
        jetzt += 50;
        if (!sim->Still() && jetzt - letztesLeben >= 300) {
            sim->Sekunde = quint8((sim->Sekunde + 1) % 60);
            sim->Lebenszeichen();
            letztesLeben = jetzt;
        }
        if (quittungBis >= 0 && jetzt >= quittungBis) {
            // The timer keeps running: it frees the sender every period.
            quittungBis = jetzt + 5000;
            f->Senden->TimerVyk_EmpfangsbufferLeer();
        }
        Aufruf(&VykLink::timerAblauf);
        if (jetzt % 100 == 0) {
            Aufruf(&VykLink::timerSlotWriteSlot);
            f->Link.TimerSlotVykKomTimeOUT();
        }
        return Angleichen();
    }

    bool Laufen(int ms)
    {
        for (const qint64 ende = jetzt + ms; jetzt < ende;)
            if (!Takt())
                return false;
        return true;
    }

    // Ticks until the condition holds, at most `ms` of simulated time.
    bool LaufenBis(const std::function<bool()>& fertig, int ms)
    {
        for (const qint64 ende = jetzt + ms; !fertig();) {
            if (jetzt >= ende || !Takt())
                return false;
        }
        return true;
    }

    TestUmgebung u;
    std::unique_ptr<SimVykProgramm> sim;
    std::unique_ptr<Vyk_Manager> f;
    qint64 jetzt = 0;
    qint64 letztesLeben = -1000;
    qint64 quittungBis = -1;
    int gelesen = 0;
    int geschrieben = 0;
    int fertigeRahmen = 0;
    bool zaehlen = false;
    int sendeSchritte = 0;
};

} // namespace

class TestAbfrageNachVerbindungsverlust : public QObject
{
    Q_OBJECT
private slots:
    void pollFollowsEveryReturn()
    {
        PtyPaar pty;
        if (!pty.Bereit())
            QSKIP("socat is not available");
        Strecke s(pty);
        QVERIFY(s.sim);
        SimVykProgramm& sim = *s.sim;
        Vyk_Manager& f = *s.f;

        // The first contact: status, then the poll.
        QVERIFY(s.LaufenBis([&] { return sim.Empfangen.contains(Abfrage); }, 15000));
        QCOMPARE(int(f.Link.AbfrageAnfordern), 0);

        // A command text long enough to leave its first 101 bytes only.
        QString lang;
        for (int i = 0; i < 147; ++i)
            lang += QChar('a' + i % 26);
        const QByteArray langerRahmen = SimVykProgramm::Rahmen(0x83, lang.toLatin1());

        const int stillen[] = {2500, 3000, 6000};
        for (int runde = 0; runde < 20; ++runde) {
            const int stille = stillen[runde % 3];
            const bool imFlug = runde % 2 == 0;
            const QByteArray tag = QByteArray::number(runde) + " (" + QByteArray::number(stille)
                                   + (imFlug ? " ms, frame in flight)" : " ms)");

            // Settled: link up, nothing pending, the poll of the last return done.
            QVERIFY2(s.LaufenBis([&] { return f.Link.VykVerbindungOK && f.Link.VerbindungsStatus == 3 && f.Link.SendenErlaubt
                                              && f.Verbindung->SendeLaenge == 0 && !f.Link.AbfrageAnfordern; },
                                 12000),
                     tag.constData());

            if (imFlug) {
                sim.Quittieren = false;
                VykDatenInstanz->Befehle.append(Befehl(lang, 0));
                QVERIFY2(s.LaufenBis([&] { return f.Verbindung->SendePosition == 101; }, 3000), tag.constData());
            }
            // The drop: not a byte from the control program, not even an
            // acknowledgement.
            sim.Schweigen(true);
            sim.Quittieren = true;
            QVERIFY2(s.Laufen(stille), tag.constData());
            QVERIFY2(!f.Link.VykVerbindungOK, tag.constData());
            QCOMPARE(int(f.Link.AbfrageAnfordern), 1);
            if (imFlug)
                QCOMPARE(f.Verbindung->SendePosition, 101);

            // The return: status frames and acknowledgements again, and an
            // operator's command waiting behind whatever must go first.
            const int vorher = int(sim.Empfangen.size());
            sim.Schweigen(false);
            s.zaehlen = false;
            s.sendeSchritte = 0;
            const int fertigVorher = s.fertigeRahmen;
            QVERIFY2(s.LaufenBis([&] { return f.Link.VykVerbindungOK && f.Link.VerbindungsStatus == 3; }, 3000), tag.constData());
            VykDatenInstanz->Befehle.append(Befehl(QStringLiteral("F6"), 0));
            if (imFlug) {
                // The old frame is finished first...
                QVERIFY2(s.LaufenBis([&] { return s.fertigeRahmen > fertigVorher; }, 6000), tag.constData());
                QVERIFY2(sim.Empfangen.size() > vorher, tag.constData());
                QCOMPARE(sim.Empfangen.at(vorher), langerRahmen);
            }
            // ...and the poll follows: built at the first send step the
            // handshake allows, sent at the second.
            s.zaehlen = true;
            const int erster = imFlug ? vorher + 1 : vorher;
            QVERIFY2(s.LaufenBis([&] { return sim.Empfangen.size() > erster || s.sendeSchritte > 2; }, 12000),
                     tag.constData());
            QVERIFY2(sim.Empfangen.size() > erster, tag.constData());
            QVERIFY2(sim.Empfangen.at(erster) == Abfrage,
                     (tag + ": " + sim.Empfangen.at(erster).toHex(' ')).constData());
            QVERIFY2(s.sendeSchritte <= 2, (tag + ": " + QByteArray::number(s.sendeSchritte)).constData());
            QCOMPARE(int(f.Link.AbfrageAnfordern), 0);
        }
    }
};

QTEST_MAIN(TestAbfrageNachVerbindungsverlust)
#include "tst_AbfrageNachVerbindungsverlust.moc"
