#include "platform/NullModemPaar.h"
#include "serial/SerialPort.h"
#include "SimKSRSteuerung.h"
#include "TestUmgebung.h"
#include "seams/Uhr.h"
#include "state/VykDaten.h"
#include "Bytes.h"
#include "turntable/KSRRahmen.h"
#include "turntable/KSRStadeMaschine.h"
#include "turntable/KSRVerbindung.h"

#include <QtTest>

using namespace KSRRahmen;

namespace {

constexpr int Com = 9;

// The page as far as the tests look at it: every state name it showed.
struct Feld : KSRBedienfeld {
    QStringList StadeVerlauf;
    void Zeigen(Anzeige a, const QString& text, const QColor& hintergrund) override
    {
        if (a == Stade)
            StadeVerlauf << text;
        KSRBedienfeld::Zeigen(a, text, hintergrund);
    }
    bool ZeitUeberschritten() const
    {
        const int i = int(StadeVerlauf.indexOf("KSR_STADE_TIMEOUT    "));
        return i >= 0 && StadeVerlauf.value(i + 1) == "KSR_STADE_LEERLAUF";
    }
};

// The state machine with its link on COM 9, the simulated controller on the
// far side of a null-modem pair (or no device at all), a turntable record and
// the program clock under the test's control.
struct Anlage {
    TestUmgebung u;
    std::shared_ptr<NullModemPaar> paar = NullModemPaar::Erzeugen();
    std::unique_ptr<KSRVerbindung> link;
    std::unique_ptr<KSRStadeMaschine> m;
    std::unique_ptr<SimKSRSteuerung> sim;
    KSRKonfiguration k;
    Feld seite;
    Feld* feld = &seite;
    QList<int> stade;
    // False while the controller is dead: it reads nothing, its bridge does
    // not move and it reports nothing; what is sent meanwhile waits on the
    // line.
    bool geraetLaeuft = true;

    explicit Anlage(bool mitGeraet = true)
    {
        u.VerzeichnisseSetzen();
        Uhr::TestzeitSetzen(QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
        SerialPort::VirtuellenPortEintragen(Com, paar, 0);
        link = std::make_unique<KSRVerbindung>();
        link->Bedienfeld = feld;
        feld->ComPort = mitGeraet ? Com : 0;
        feld->Log = true;
        m = std::make_unique<KSRStadeMaschine>(*link);
        m->Konfiguration = &k;
        m->KSRStade = 0;
        if (mitGeraet)
            sim = SimKSRSteuerung::AufPaar(paar);
    }
    ~Anlage()
    {
        m.reset();
        link.reset();
        SerialPort::VirtuellePortsEntfernen();
    }

    // 200 ms of the program: the controller, the receive tick, the state
    // machine's tick.
    void Takt()
    {
        if (sim && geraetLaeuft) {
            sim->Bearbeiten();
            sim->Schritt();
        }
        link->TimerSlotKSRAblauf();
        m->TimerSlotKSRStade();
        Merken();
        Uhr::TestzeitVorstellen(200);
    }
    void Takte(int n)
    {
        for (int i = 0; i < n; ++i)
            Takt();
    }
    void Merken()
    {
        if (stade.isEmpty() || stade.last() != m->KSRStade)
            stade << m->KSRStade;
    }
    void Verbinden()
    {
        Takte(8);
        QCOMPARE(m->KSRStade, 2);
        VykDatenInstanz->Befehle.clear();
        feld->Protokoll.clear();
        stade.clear();
        if (sim)
            sim->Empfangen.clear();
    }
    void Starten()
    {
        m->TimerKSRStadePruefeStartDrehen();
        Merken();
    }
    QStringList Texte() const
    {
        QStringList t;
        for (const ::Befehl& b : VykDatenInstanz->Befehle)
            t << b.Text;
        return t;
    }
    // A route to `gleis` switched (button 600, no output), the controller
    // waiting `startverzoegerung` ms before its bridge moves.
    void Drehauftrag(int startverzoegerung, int gleis = 5)
    {
        sim->Startverzoegerung = startverzoegerung;
        Gleis(gleis, 100, 600, 0);
        VykDatenInstanz->FahrstrasseSetzen(100, 1);
    }
    // One tick of the running program: the start check every fifth tick
    // (once a second, in step with all ticks before), and the control
    // program sets the button when the arrival is reported. Notes when each
    // turning command went out.
    void Betrieb()
    {
        const qint64 jetzt = Uhr::Millisekunden();
        const int vorher = Drehbefehle();
        if (betriebsTakte++ % 5 == 0)
            Starten();
        Takt();
        for (int n = Drehbefehle(); n > vorher; --n)
            Drehzeiten << jetzt;
        if (Texte().contains("s600.1"))
            VykDatenInstanz->TasterSetzen(600, 1);
    }
    int betriebsTakte = 0;
    QList<qint64> Drehzeiten;
    // Turning commands the controller read.
    int DrehbefehleErhalten() const
    {
        int n = 0;
        for (const QByteArray& r : sim->Empfangen)
            n += quint8(r.at(1)) == Drehen ? 1 : 0;
        return n;
    }
    // Turning commands the machine sent, from its trace.
    int Drehbefehle() const
    {
        const QString kopf = QStringLiteral(">> KSR: H193 %1 ").arg(int(Drehen));
        int n = 0;
        for (const QString& zeile : feld->Protokoll)
            n += zeile.startsWith(kopf) ? 1 : 0;
        return n;
    }
    // Track i watched: its route, acknowledgement button and output.
    void Gleis(int i, int fstr, int qsch, int rel)
    {
        k.GleisSpalteFstr[i] = fstr;
        k.GleisSpalteQSch[i] = qsch;
        k.GleisSpalteRel[i] = rel;
    }
};

} // namespace

class TestKSRStadeMaschine : public QObject
{
    Q_OBJECT
private slots:
    void stateNames()
    {
        Anlage a;
        QCOMPARE(a.m->KSRStade, 0);
        a.m->KSRStadeInit();
        QCOMPARE(a.m->KSRStade, 2);
        QCOMPARE(a.m->KSRStadeNamen[0], QString("KSR_STADE_SETUPUSB"));
        QCOMPARE(a.m->KSRStadeNamen[12], QString("KSR_STADE_INIT"));
        QCOMPARE(a.m->KSRStadeNamen[13], QString("KSR_STADE_PRUEFE_DREHEN_LAEUFT    "));
        QCOMPARE(a.m->KSRStadeNamen[27], QString("KSR_STADE_RESET_FAHRSTRASSEN_TASTER    "));
        QCOMPARE(a.m->KSRStadeNamen[40], QString("KSR_STADE_TIMEOUT    "));
        for (int i = 0; i < 41; ++i) {
            QVERIFY(a.m->KSRStadeNamen[i].startsWith("KSR_STADE_"));
            QCOMPARE(a.m->KSRStadeNamen[i].endsWith("    "), i >= 13);
        }
    }

    // The named states are the numbers the shown names are indexed by: the
    // page's buttons, the panels' commands and the stored names agree.
    void namedStatesMatchShownNames_data()
    {
        QTest::addColumn<int>("stade");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("name");
        QTest::newRow("setup") << int(KSRStadeMaschine::SetupUsb) << 0 << "KSR_STADE_SETUPUSB";
        QTest::newRow("idle") << int(KSRStadeMaschine::Leerlauf) << 2 << "KSR_STADE_LEERLAUF";
        QTest::newRow("start") << int(KSRStadeMaschine::StartDrehen) << 18 << "KSR_STADE_START_DREHEN    ";
        QTest::newRow("halt") << int(KSRStadeMaschine::HaltDrehen) << 21 << "KSR_STADE_HALT_DREHEN    ";
        QTest::newRow("stop") << int(KSRStadeMaschine::Notstop) << 22 << "KSR_STADE_NOTSTOP    ";
        QTest::newRow("reset") << int(KSRStadeMaschine::NotstopReset) << 23 << "KSR_STADE_NOTSTOP_RESET    ";
        QTest::newRow("output") << int(KSRStadeMaschine::SetRelais) << 28 << "KSR_STADE_SET_RELAIS    ";
        QTest::newRow("polarity") << int(KSRStadeMaschine::SetPolaritaet) << 29 << "KSR_STADE_SET_POLARITAET    ";
        QTest::newRow("read") << int(KSRStadeMaschine::WerteLesen1) << 31 << "KSR_STADE_WERTE_LESEN1    ";
        QTest::newRow("write") << int(KSRStadeMaschine::WerteSchreiben1) << 35 << "KSR_STADE_WERTE_SCHREIBEN1    ";
        QTest::newRow("time-out") << int(KSRStadeMaschine::TimeOut) << 40 << "KSR_STADE_TIMEOUT    ";
    }
    void namedStatesMatchShownNames()
    {
        QFETCH(int, stade);
        QFETCH(int, nummer);
        QFETCH(QString, name);
        Anlage a(false);
        QCOMPARE(stade, nummer);
        QCOMPARE(a.m->KSRStadeNamen[stade], name);
    }

    // What the screen panels read: the low byte of each field in the order
    // movement, exit, polarity, target exit, direction, target track,
    // operating status.
    void panelStatus()
    {
        Anlage a(false);
        a.link->KSRBewegung = 1;
        a.link->KSRAktuellerAbgang = 47;
        a.m->KSRPolaritaet = 1;
        a.link->KSRZielAbgang = 0x130;
        a.link->KSRDrehrichtung = 2;
        a.m->KSRZielGleis = 48;
        a.m->KSRBedienzustand = 4;
        QCOMPARE(a.m->PanelStatus(), B({1, 47, 1, 0x30, 2, 48, 4}));
    }

    void connectWithController()
    {
        Anlage a;
        a.Gleis(1, 10, 600, 50);
        a.Gleis(2, 11, 601, 1003);
        a.Gleis(3, 0, 0, 0);
        a.feld->Polaritaet = true;
        a.Takte(8);
        QCOMPARE(a.stade, (QList<int>{3, 4, 7, 8, 2}));
        QCOMPARE(a.link->KSRSchnittstelleOk, 1);
        QCOMPARE(a.feld->Texte[KSRBedienfeld::Verbindung], QString("Verbindung OK"));
        QCOMPARE(a.feld->Texte[KSRBedienfeld::Version], QString("Version 2.7, Build(31)"));
        QCOMPARE(a.feld->Texte[KSRBedienfeld::Stade], QString("KSR_STADE_LEERLAUF"));
        QVERIFY(!a.feld->Polaritaet);
        // Every configured output is switched off on connecting.
        QCOMPARE(a.Texte(), QStringList{"AktionBefehl>|r50.0"});
        QCOMPARE(a.sim->Empfangen,
                 (QList<QByteArray>{Rahmen(Init), Rahmen(Relais, B({0, 3})), Rahmen(Version)}));
        QVERIFY(!a.m->TimeOutLaeuft());
    }

    void connectWithoutController()
    {
        Anlage a(false);
        a.Takte(6);
        QCOMPARE(a.stade, (QList<int>{3, 4, 7, 8, 2}));
        QCOMPARE(a.link->KSRSchnittstelleOk, 0);
        QCOMPARE(a.feld->Texte[KSRBedienfeld::Com], QString("COM NOK"));
        QCOMPARE(a.feld->Texte[KSRBedienfeld::Version], QString("Simulation"));
        QCOMPARE(a.link->KSRVersionText, QString("Simulation"));
        QCOMPARE(a.paar->Wartend(1), 0);
    }

    void silentControllerTimesOut()
    {
        Anlage a;
        a.sim->Still = true;
        a.Takte(12);
        // The time-out ends the wait; without a connection the machine then
        // rests in DO_NOTHING.
        QCOMPARE(a.stade, (QList<int>{3, 4, 1}));
        QCOMPARE(a.feld->Texte[KSRBedienfeld::Stade], QString("KSR_STADE_DO_NOTHING"));
        a.m->TimerKSRStadePruefeStartDrehen();
        QCOMPARE(a.m->KSRStade, 1);
        // Connecting again once the controller answers.
        a.sim->Still = false;
        a.m->VerbindungAufbauenGedrueckt();
        a.Takte(8);
        QCOMPARE(a.m->KSRStade, 2);
        QCOMPARE(a.link->KSRVerbunden, quint8(1));
    }

    void versionReplyThatNeverComesTimesOut()
    {
        Anlage a;
        // The opening, the pause before the port is read, the version asked.
        a.Takte(4);
        QCOMPARE(a.m->KSRStade, 7);
        a.sim->Still = true;
        a.Takte(8);
        QCOMPARE(a.stade, (QList<int>{3, 4, 7, 8, 2}));
        QVERIFY(!a.m->TimeOutLaeuft());
    }

    void operatingCycle()
    {
        Anlage a;
        a.Verbinden();
        a.k.Block = 7;
        a.k.RichtungStartP = 1;
        a.k.RichtungStartM = 25;
        a.k.SchalterKehr = 900;
        a.Gleis(5, 100, 600, 50);
        a.Gleis(9, 101, 601, 1009);
        VykDatenInstanz->FahrstrasseSetzen(100, 1);
        VykDatenInstanz->TasterSetzen(900, 1);
        a.Starten();
        a.Takte(30);
        QCOMPARE(a.stade, (QList<int>{14, 15, 26, 18, 19, 29, 28, 30, 20, 2}));
        QCOMPARE(a.m->KSRZielGleis, 5);
        QCOMPARE(a.link->KSRAktuellerAbgang, 5);
        QCOMPARE(a.sim->Abgang, 5);
        QCOMPARE(a.feld->Soll, 5);
        QCOMPARE(a.m->KSRPolaritaet, quint8(1));
        QCOMPARE(a.sim->PolaritaetGesetzt, 1);
        QCOMPARE(a.Texte(), (QStringList{"AktionBefehl>|r50.1", "s600.1", "AktionBefehl>s900.0"}));
        QCOMPARE(a.k.Laufzeitflags[5], quint8(1));
        QCOMPARE(a.sim->Empfangen.first(), Rahmen(Drehen, B({1, 5, 0})));

        // The control program sets the button, then the route is dissolved:
        // the output goes off and the button is reset.
        VykDatenInstanz->Befehle.clear();
        VykDatenInstanz->TasterSetzen(600, 1);
        a.Starten();
        a.Takte(2);
        QCOMPARE(a.m->KSRStade, 2);
        QVERIFY(a.Texte().isEmpty());
        VykDatenInstanz->FahrstrasseSetzen(100, 0);
        a.Starten();
        a.Takt();
        QCOMPARE(a.m->KSRStade, 2);
        QCOMPARE(a.Texte(), (QStringList{"AktionBefehl>|r50.0", "s600.0"}));
        QCOMPARE(a.k.Laufzeitflags[5], quint8(0));
    }

    void relayOutputOfTheController()
    {
        Anlage a;
        a.Verbinden();
        a.Gleis(3, 100, 600, 1001);
        VykDatenInstanz->FahrstrasseSetzen(100, 1);
        a.Starten();
        a.Takte(20);
        QCOMPARE(a.m->KSRStade, 2);
        QVERIFY(a.sim->Empfangen.contains(B({0xC1, 0x06, 0x02, 0x01, 0x01, 0x45})));
        QCOMPARE(a.sim->RelaisEin, 1);
        QCOMPARE(a.k.Laufzeitflags[3], quint8(1));
    }

    void goalChoice_data()
    {
        QTest::addColumn<QList<int>>("geschaltet");
        QTest::addColumn<QList<int>>("taster");
        QTest::addColumn<int>("ziel");
        QTest::addColumn<int>("stade");
        QTest::addColumn<QStringList>("texte");
        QTest::newRow("lower track wins") << QList<int>{102, 101} << QList<int>{} << 2 << 26 << QStringList{};
        QTest::newRow("goal with its button set is passed over")
            << QList<int>{101, 102} << QList<int>{601} << 4 << 2 << QStringList{"s601.0"};
        QTest::newRow("nothing switched") << QList<int>{} << QList<int>{} << 1 << 2 << QStringList{};
        QTest::newRow("unwatched track ignored") << QList<int>{103} << QList<int>{} << 1 << 2 << QStringList{};
    }
    void goalChoice()
    {
        QFETCH(QList<int>, geschaltet);
        QFETCH(QList<int>, taster);
        Anlage a(false);
        a.Takte(6);
        a.Gleis(2, 101, 601, 0);
        a.Gleis(4, 102, 602, 0);
        a.Gleis(6, 103, 0, 0);
        for (int f : geschaltet)
            VykDatenInstanz->FahrstrasseSetzen(f, 1);
        for (int t : taster)
            VykDatenInstanz->TasterSetzen(t, 1);
        a.m->KSRStade = 15;
        a.m->KSRZielGleis = 1;
        a.Takt();
        QTEST(a.m->KSRZielGleis, "ziel");
        QTEST(a.m->KSRStade, "stade");
        QTEST(a.Texte(), "texte");
    }

    void simulatedCycleStepsOneExitATick()
    {
        Anlage a(false);
        a.Takte(6);
        a.k.Block = 7;
        a.Gleis(4, 100, 600, 20);
        VykDatenInstanz->FahrstrasseSetzen(100, 1);
        a.link->KSRAktuellerAbgang = 1;
        a.stade.clear();
        a.Starten();
        a.Takte(4);
        QCOMPARE(a.m->KSRStade, 19);
        QList<int> abgaenge;
        while (a.m->KSRStade == 19) {
            a.Takt();
            abgaenge << a.link->KSRAktuellerAbgang;
        }
        QCOMPARE(abgaenge, (QList<int>{2, 3, 4}));
        a.Takte(4);
        QCOMPARE(a.stade, (QList<int>{14, 15, 26, 18, 19, 29, 28, 30, 20, 2}));
        QCOMPARE(a.Texte(), (QStringList{"AktionBefehl>|r20.1", "s600.1"}));
        QCOMPARE(a.paar->Wartend(1), 0);
        QVERIFY(a.feld->Protokoll.size() >= 2); // turning and polarity traced
    }

    void stalledBridgeIsNoticed()
    {
        Anlage a;
        a.Verbinden();
        a.Gleis(20, 100, 600, 20);
        VykDatenInstanz->FahrstrasseSetzen(100, 1);
        a.Starten();
        a.Takte(6);
        QCOMPARE(a.m->KSRStade, 19);
        // The controller notices the stall itself and reports its stop.
        a.sim->Blockiert = true;
        a.Takte(20);
        QCOMPARE(a.m->KSRStade, 2);
        QVERIFY(a.feld->ZeitUeberschritten());
        QVERIFY(a.link->KSRAktuellerAbgang != 20);
        QVERIFY(!a.Texte().contains("s600.1"));
    }

    void slowBridgeThatKeepsMovingIsNotCutOff()
    {
        Anlage a(false);
        a.Takte(6);
        a.Gleis(13, 100, 600, 0);
        VykDatenInstanz->FahrstrasseSetzen(100, 1);
        a.link->KSRAktuellerAbgang = 1;
        a.Starten();
        // 12 steps of 200 ms: beyond the 2 s turning time in all.
        a.Takte(25);
        QCOMPARE(a.link->KSRAktuellerAbgang, 13);
        QVERIFY(a.Texte().contains("s600.1"));
        QVERIFY(!a.feld->StadeVerlauf.contains("KSR_STADE_TIMEOUT    "));
    }

    void polarity_data()
    {
        QTest::addColumn<int>("plus");
        QTest::addColumn<int>("minus");
        QTest::addColumn<int>("ziel");
        QTest::addColumn<int>("abgang");
        QTest::addColumn<int>("polaritaet");
        QTest::newRow("cabin end at 10") << 1 << 25 << 10 << 10 << 1;
        QTest::newRow("other end at 10") << 1 << 25 << 10 << 34 << 0;
        QTest::newRow("minus zone, cabin end") << 1 << 25 << 30 << 30 << 0;
        QTest::newRow("minus zone, other end") << 1 << 25 << 30 << 6 << 1;
        // The zones walked from exit 40 on past 48 to 1: exit 5 lies in the
        // plus zone, exit 20 behind the minus zone's start at 10.
        QTest::newRow("walk past 48, plus zone, cabin end") << 40 << 10 << 5 << 5 << 1;
        QTest::newRow("walk past 48, minus zone, other end") << 40 << 10 << 20 << 44 << 1;
    }
    void polarity()
    {
        QFETCH(int, plus);
        QFETCH(int, minus);
        QFETCH(int, ziel);
        QFETCH(int, abgang);
        Anlage a;
        a.Verbinden();
        a.k.RichtungStartP = plus;
        a.k.RichtungStartM = minus;
        a.m->KSRZielGleis = ziel;
        a.link->KSRAktuellerAbgang = abgang;
        a.m->KSRStade = 29;
        a.Takt();
        QCOMPARE(a.m->KSRStade, 28);
        QTEST(int(a.m->KSRPolaritaet), "polaritaet");
        a.sim->Bearbeiten();
        QFETCH(int, polaritaet);
        QCOMPARE(a.sim->Empfangen.last(), Rahmen(Polaritaet, B({polaritaet})));
    }

    void trainOnTheBridge_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<bool>("text");
        QTest::newRow("direction known, zone 0") << 0x08 << true;
        QTest::newRow("direction known, other zone") << 0x0C << false;
        QTest::newRow("direction unknown") << 0x00 << false;
    }
    void trainOnTheBridge()
    {
        QFETCH(int, byte);
        Anlage a(false);
        a.Takte(6);
        a.k.Block = 7;
        a.k.RichtungStartP = 1;
        a.k.RichtungStartM = 25;
        VykDatenInstanz->BlockStatusSetzen(7, 1, -1, -1, -1, -1, -1, -1, -1);
        const quint8 zustand[8] = {0, 0, 0, 0, 7, 0, 0, 0};
        VykDatenInstanz->Fahrregler[12].ZustandSetzen(zustand);
        VykDatenInstanz->Fahrregler[12].Meldung19[5] = quint8(byte);
        a.m->KSRZielGleis = 10;
        a.link->KSRAktuellerAbgang = 10;
        a.m->KSRStade = 29;
        a.Takt();
        QFETCH(bool, text);
        QCOMPARE(a.Texte().contains("AktionBefehl>f.7,x"), text);
    }

    void haltEmergencyStopAndReset()
    {
        Anlage a;
        a.Verbinden();
        a.m->StadeGedrueckt(21);
        a.Takt();
        QCOMPARE(a.m->KSRStade, 2);
        a.m->StadeGedrueckt(22);
        a.Takt();
        a.m->StadeGedrueckt(23);
        a.Takt();
        a.sim->Bearbeiten();
        QCOMPARE(a.sim->Empfangen, (QList<QByteArray>{B({0xC1, 0x08, 0x01, 0x02, 0x4A}),
                                                      B({0xC1, 0x08, 0x01, 0x01, 0x49}), Rahmen(NotstopReset)}));
        // The reply time is left running and passes through the time-out.
        QVERIFY(!a.feld->ZeitUeberschritten());
        a.Takte(6);
        QVERIFY(a.feld->ZeitUeberschritten());
        QCOMPARE(a.m->KSRStade, 2);
    }

    void panelStopsHoldTheStartCheck()
    {
        Anlage a;
        a.Verbinden();
        VykDatenInstanz->FahrstrasseSetzen(100, 1);
        a.Gleis(5, 100, 600, 0);

        a.m->PanelNotstop();
        QCOMPARE(a.m->KSRBedienzustand, 2);
        QCOMPARE(a.m->KSRStade, 2); // acted at once
        a.sim->Bearbeiten();
        QCOMPARE(a.sim->Empfangen.last(), B({0xC1, 0x08, 0x01, 0x01, 0x49}));
        a.Starten();
        QCOMPARE(a.m->KSRStade, 2);
        // A page button does not cancel the emergency stop ...
        a.m->StadeInitGedrueckt();
        a.m->StadeGedrueckt(31);
        QCOMPARE(a.m->KSRBedienzustand, 2);
        // ... its reset does.
        a.m->StadeGedrueckt(23);
        a.Takt();
        QCOMPARE(a.m->KSRBedienzustand, 6);

        a.m->PanelHalt();
        QCOMPARE(a.m->KSRBedienzustand, 4);
        a.Starten();
        QCOMPARE(a.m->KSRStade, 2);
        a.m->PanelNotstopReset();
        QCOMPARE(a.m->KSRBedienzustand, 6);
        a.Starten();
        QCOMPARE(a.m->KSRStade, 14);

        a.m->KSRStade = 2;
        a.m->PanelHalt();
        a.m->PanelWeiter();
        QCOMPARE(a.m->KSRBedienzustand, 6);
        QCOMPARE(a.m->KSRStade, 19); // turned at once
    }

    // An operator's stop given after a reply or turning time has run out but
    // before the tick that would notice it: the stop is carried out and its
    // frame reaches the controller, not the time-out.
    void stopWinsOverADueTimeOut_data()
    {
        QTest::addColumn<QString>("wartet");  // what left its time running
        QTest::addColumn<QByteArray>("text"); // the panel's keyword, empty: the page's button
        QTest::addColumn<int>("stade");
        QTest::addColumn<QByteArray>("rahmen");
        QTest::addColumn<int>("bedienzustand");
        const QByteArray halt = Rahmen(Anhalten, B({AnhaltenHalt}));
        const QByteArray notstop = Rahmen(Anhalten, B({AnhaltenNotstop}));
        const QByteArray reset = Rahmen(NotstopReset);
        QTest::newRow("panel KSR_HALT after a halt") << "halt" << QByteArray("KSR_HALT") << 21 << halt << 4;
        QTest::newRow("panel KSR_NOTSTOP after a halt") << "halt" << QByteArray("KSR_NOTSTOP") << 22 << notstop << 2;
        QTest::newRow("panel KSR_NOTSTOP_RESET after a halt")
            << "halt" << QByteArray("KSR_NOTSTOP_RESET") << 23 << reset << 6;
        QTest::newRow("panel KSR_NOTSTOP during a turn") << "turn" << QByteArray("KSR_NOTSTOP") << 22 << notstop << 2;
        QTest::newRow("button Halt after a halt") << "halt" << QByteArray() << 21 << halt << 6;
        QTest::newRow("button Notstop after a halt") << "halt" << QByteArray() << 22 << notstop << 6;
        QTest::newRow("button Notstop Reset after a halt") << "halt" << QByteArray() << 23 << reset << 6;
        QTest::newRow("button Notstop during a turn") << "turn" << QByteArray() << 22 << notstop << 6;
    }
    void stopWinsOverADueTimeOut()
    {
        QFETCH(QString, wartet);
        QFETCH(QByteArray, text);
        QFETCH(int, stade);
        QFETCH(QByteArray, rahmen);
        Anlage a;
        a.Verbinden();
        int frist = a.m->KSRAntwortZeit;
        if (wartet == "halt") {
            a.m->PanelHalt();
        } else {
            a.Drehauftrag(600000); // the bridge stays where it is
            a.Starten();
            a.Takte(4);
            QCOMPARE(a.m->KSRStade, 19);
            frist = a.m->KSRDrehZeit;
        }
        QVERIFY(a.m->TimeOutLaeuft());
        a.sim->Bearbeiten();
        a.sim->Empfangen.clear();
        // The time runs out between two ticks; the operator acts before the
        // next one.
        Uhr::TestzeitVorstellen(frist + 100);
        if (!text.isEmpty()) {
            const KSRStadeMaschine::Bedienbefehl befehl = KSRStadeMaschine::PanelBefehl(text);
            QVERIFY(befehl);
            (a.m.get()->*befehl)();
        } else {
            a.m->StadeGedrueckt(stade);
            a.m->TimerSlotKSRStade();
        }
        a.sim->Bearbeiten();
        QCOMPARE(a.sim->Empfangen, QList<QByteArray>{rahmen});
        QCOMPARE(a.m->KSRStade, 2);
        QTEST(a.m->KSRBedienzustand, "bedienzustand");
        QVERIFY(!a.feld->StadeVerlauf.contains("KSR_STADE_TIMEOUT    "));
    }

    // A controller that rings and waits 5 s before the bridge moves reports
    // the turning at once: the machine waits for it, sends the turning
    // command once and reports the arrival.
    void slowStartIsWaitedFor()
    {
        Anlage a;
        a.Verbinden();
        a.Drehauftrag(5000);
        // 12 s of the program, the start check once a second; the control
        // program sets the button when the arrival is reported.
        for (int t = 0; t < 60; ++t) {
            if (t % 5 == 0)
                a.Starten();
            a.Takt();
            if (a.Texte().contains("s600.1"))
                VykDatenInstanz->TasterSetzen(600, 1);
        }
        int drehbefehle = 0;
        for (const QByteArray& r : a.sim->Empfangen)
            drehbefehle += quint8(r.at(1)) == Drehen ? 1 : 0;
        QCOMPARE(drehbefehle, 1);
        QCOMPARE(a.sim->Abgang, 5);
        QCOMPARE(a.Texte().count("s600.1"), 1);
        QVERIFY(!a.feld->StadeVerlauf.contains("KSR_STADE_TIMEOUT    "));
        QCOMPARE(a.m->KSRStade, 2);
    }

    // A controller that reports the turning while its bridge never leaves
    // the exit: the wait ends once no start could take that long. One that
    // then falls silent is commanded again each turning time; one that
    // answers every command so, beginning its start delay anew, is given
    // the whole allowance on each: commanded again once per allowance.
    void turningReportedButNeverMovingEnds_data()
    {
        QTest::addColumn<bool>("still");
        QTest::newRow("falls silent") << true;
        QTest::newRow("answers every command") << false;
    }
    void turningReportedButNeverMovingEnds()
    {
        QFETCH(bool, still);
        Anlage a;
        a.Verbinden();
        a.Drehauftrag(600000); // longer than the test runs
        for (int t = 0; t < 6; ++t)
            a.Betrieb();
        QCOMPARE(a.m->KSRStade, 19);
        QCOMPARE(a.link->KSRBewegung, 1);
        a.sim->Still = still;
        const int takte = (a.m->KSRAnlaufZeit - 1000) / 200;
        for (int t = 0; t < takte; ++t)
            a.Betrieb();
        QCOMPARE(a.m->KSRStade, 19);
        QCOMPARE(a.Drehzeiten.size(), 1);
        for (int t = 0; t < 2000 && a.Drehzeiten.size() < 4; ++t)
            a.Betrieb();
        const QList<qint64>& z = a.Drehzeiten;
        QCOMPARE(z.size(), 4);
        const qint64 hoechstens = a.m->KSRAnlaufZeit + a.m->KSRDrehZeit + 2000;
        QVERIFY2(z[1] - z[0] <= hoechstens, qPrintable(QString::number(z[1] - z[0])));
        for (int i = 2; i < z.size(); ++i) {
            const qint64 abstand = z[i] - z[i - 1];
            const QString meldung = QStringLiteral("command %1: %2 ms").arg(i + 1).arg(abstand);
            if (still)
                QVERIFY2(abstand <= a.m->KSRDrehZeit + a.m->KSRAntwortZeit, qPrintable(meldung));
            else
                QVERIFY2(abstand >= a.m->KSRAnlaufZeit && abstand <= hoechstens, qPrintable(meldung));
        }
        QCOMPARE(a.feld->StadeVerlauf.count("KSR_STADE_TIMEOUT    "), 3);
        a.sim->Bearbeiten();
        QCOMPARE(a.DrehbefehleErhalten(), 4);
        QVERIFY(!a.Texte().contains("s600.1"));
    }

    // A controller that rings and waits long before its bridge moves, and
    // begins that wait anew on every turning command, with a bridge that
    // slows down onto the target: the last step outlasts the turning time
    // later than any start takes from the first command. The repeat is
    // waited for as the first command was, and the bridge arrives.
    void longTurnArrivesAfterOneRepeat_data()
    {
        QTest::addColumn<int>("startverzoegerung");
        QTest::addColumn<int>("gleis");
        // The shorter way turns either end of the bridge to the track, at
        // most 12 exits; an empty bridge set to bring its cabin end there
        // turns up to 24.
        QTest::addColumn<bool>("haeuschen");
        QTest::newRow("40 s start, 10 exits") << 40000 << 11 << false;
        QTest::newRow("20 s start, 24 exits") << 20000 << 25 << true;
    }
    void longTurnArrivesAfterOneRepeat()
    {
        QFETCH(int, startverzoegerung);
        QFETCH(int, gleis);
        QFETCH(bool, haeuschen);
        Anlage a;
        a.Verbinden();
        a.k.BuehneLeerAuffahrtHaeuschen = haeuschen ? 1 : 0;
        a.sim->Schrittzeit = 1500;
        a.sim->Zielverzoegerung = 4000;
        a.Drehauftrag(startverzoegerung, gleis);
        for (int t = 0; t < 1000 && !a.Texte().contains("s600.1"); ++t)
            a.Betrieb();
        const QList<qint64>& z = a.Drehzeiten;
        QVERIFY2(z.size() == 2, qPrintable(QStringLiteral("%1 turning commands").arg(z.size())));
        QVERIFY2(z[1] - z[0] > a.m->KSRAnlaufZeit, qPrintable(QString::number(z[1] - z[0])));
        QCOMPARE(a.sim->Abgang, gleis);
        QCOMPARE(a.link->KSRAktuellerAbgang, gleis);
        QCOMPARE(a.Texte().count("s600.1"), 1);
        for (int t = 0; t < 10; ++t)
            a.Betrieb();
        QCOMPARE(a.DrehbefehleErhalten(), 2);
        QCOMPARE(a.m->KSRStade, 2);
    }

    // A controller that reports the turning, passes three exits and then
    // falls silent: the motion it reported last does not hold the turn
    // open, neither the first command's nor a repeat's. Soon after the
    // turning time the turn is commanded again, and again each turning time
    // while the controller stays silent; it completes once the controller
    // answers again. With a start delay the wait at the start exit is no
    // time-out.
    void controllerSilentMidTurnIsNoticed_data()
    {
        QTest::addColumn<int>("startverzoegerung");
        QTest::newRow("moving at once") << 0;
        QTest::newRow("5 s start delay") << 5000;
    }
    void controllerSilentMidTurnIsNoticed()
    {
        QFETCH(int, startverzoegerung);
        Anlage a;
        a.Verbinden();
        a.Drehauftrag(startverzoegerung);
        for (int t = 0; t < 100 && a.sim->Abgang != 4; ++t)
            a.Betrieb();
        QCOMPARE(a.sim->Abgang, 4);
        QCOMPARE(a.m->KSRStade, 19);
        QCOMPARE(a.Drehzeiten.size(), 1);
        QVERIFY(!a.feld->StadeVerlauf.contains("KSR_STADE_TIMEOUT    "));

        // Silent through three repeats.
        a.geraetLaeuft = false;
        int abgang = a.link->KSRAktuellerAbgang;
        qint64 geaendert = Uhr::Millisekunden();
        for (int t = 0; t < 1000 && a.Drehzeiten.size() < 4; ++t) {
            const qint64 jetzt = Uhr::Millisekunden();
            a.Betrieb();
            if (a.link->KSRAktuellerAbgang != abgang) {
                abgang = a.link->KSRAktuellerAbgang;
                geaendert = jetzt;
            }
        }
        QCOMPARE(a.link->KSRAktuellerAbgang, 4);
        QCOMPARE(a.link->KSRBewegung, 1);
        const QList<qint64>& z = a.Drehzeiten;
        QCOMPARE(z.size(), 4);
        QVERIFY2(z[1] - geaendert <= a.m->KSRDrehZeit + 2000, qPrintable(QString::number(z[1] - geaendert)));
        for (int i = 2; i < z.size(); ++i)
            QVERIFY2(z[i] - z[i - 1] <= a.m->KSRDrehZeit + a.m->KSRAntwortZeit,
                     qPrintable(QStringLiteral("command %1: %2 ms").arg(i + 1).arg(z[i] - z[i - 1])));
        // Through the time-out each; the start check leads on from there.
        QCOMPARE(a.feld->StadeVerlauf.count("KSR_STADE_TIMEOUT    "), 3);
        QVERIFY(!a.Texte().contains("s600.1"));

        // The controller answers again and takes the repeated commands.
        a.geraetLaeuft = true;
        for (int t = 0; t < 50; ++t)
            a.Betrieb();
        QCOMPARE(a.DrehbefehleErhalten(), 4);
        QCOMPARE(a.Drehzeiten.size(), 4);
        QCOMPARE(a.sim->Abgang, 5);
        QCOMPARE(a.link->KSRAktuellerAbgang, 5);
        QCOMPARE(a.Texte().count("s600.1"), 1);
        QCOMPARE(a.m->KSRStade, 2);
    }

    // The operator halts a turn whose bridge has waited longer than any
    // start takes and lets it go on: that starts the turn anew, and the
    // controller's bell and start delay are waited for again.
    void operatorRestartWaitsForTheStartAgain_data()
    {
        QTest::addColumn<bool>("panel");
        QTest::newRow("panel KSR_WEITER") << true;
        QTest::newRow("page's start button") << false;
    }
    void operatorRestartWaitsForTheStartAgain()
    {
        QFETCH(bool, panel);
        Anlage a;
        a.Verbinden();
        a.Drehauftrag(600000);
        for (int t = 0; t < (a.m->KSRAnlaufZeit + 5000) / 200; ++t)
            a.Betrieb();
        QVERIFY(a.Drehzeiten.size() >= 2); // past the allowance and repeated
        a.m->PanelHalt();
        for (int t = 0; t < 10; ++t)
            a.Betrieb();
        QCOMPARE(a.m->KSRStade, 2);
        const int vorher = a.Drehbefehle();
        a.sim->Startverzoegerung = 5000;
        if (panel)
            a.m->PanelWeiter();
        else
            a.m->StadeGedrueckt(18);
        for (int t = 0; t < 100 && !a.Texte().contains("s600.1"); ++t)
            a.Betrieb();
        QCOMPARE(a.Drehbefehle(), vorher + 1);
        QCOMPARE(a.sim->Abgang, 5);
        QCOMPARE(a.Texte().count("s600.1"), 1);
    }

    // A slow bridge that reaches the next exit every 1.5 s, seldom for the
    // ticks but within the turning time: each exit it reaches keeps the
    // turn going, however long the whole turn takes; it is never commanded
    // again.
    void slowBridgeIsNotCommandedAgain_data()
    {
        QTest::addColumn<int>("startverzoegerung");
        QTest::newRow("moving at once") << 0;
        QTest::newRow("5 s start delay") << 5000;
    }
    void slowBridgeIsNotCommandedAgain()
    {
        QFETCH(int, startverzoegerung);
        Anlage a;
        a.Verbinden();
        a.sim->Schrittzeit = 1500;
        a.Drehauftrag(startverzoegerung, 13); // twelve exits on from exit 1
        int abgang = a.link->KSRAktuellerAbgang;
        QList<qint64> geaendert;
        for (int t = 0; t < 300 && !a.Texte().contains("s600.1"); ++t) {
            const qint64 jetzt = Uhr::Millisekunden();
            a.Betrieb();
            if (a.link->KSRAktuellerAbgang != abgang) {
                abgang = a.link->KSRAktuellerAbgang;
                geaendert << jetzt;
            }
        }
        QCOMPARE(a.Drehzeiten.size(), 1);
        QVERIFY(!a.feld->StadeVerlauf.contains("KSR_STADE_TIMEOUT    "));
        QCOMPARE(a.link->KSRAktuellerAbgang, 13);
        // The machine saw every exit, more than a second and at most 1.6 s
        // after the one before (the link reads a frame a tick, so the
        // reports of the command and of the first step come in a row).
        QCOMPARE(geaendert.size(), 12);
        for (int i = 1; i < geaendert.size(); ++i)
            QVERIFY2(geaendert[i] - geaendert[i - 1] > 1000 && geaendert[i] - geaendert[i - 1] <= 1600,
                     qPrintable(QString::number(geaendert[i] - geaendert[i - 1])));
        // Nor past the arrival, the button set.
        for (int t = 0; t < 10; ++t)
            a.Betrieb();
        QCOMPARE(a.Drehzeiten.size(), 1);
        QCOMPARE(a.DrehbefehleErhalten(), 1);
        QCOMPARE(a.Texte().count("s600.1"), 1);
    }

    void startCheckLeavesExchangesAlone_data()
    {
        QTest::addColumn<int>("stade");
        QTest::addColumn<int>("danach");
        for (int s : {0, 3, 4, 5, 6, 7, 8, 31, 32, 33, 34, 35, 36, 37, 38, 14, 19, 30})
            QTest::newRow(qPrintable(QString::number(s))) << s << s;
        for (int s : {1, 2, 39, 40})
            QTest::newRow(qPrintable(QString::number(s))) << s << 14;
    }
    void startCheckLeavesExchangesAlone()
    {
        Anlage a;
        a.Verbinden();
        QFETCH(int, stade);
        a.m->KSRStade = stade;
        a.m->TimerKSRStadePruefeStartDrehen();
        QTEST(a.m->KSRStade, "danach");
        // Never in test mode.
        a.feld->Test = true;
        a.m->KSRStade = 2;
        a.m->TimerKSRStadePruefeStartDrehen();
        QCOMPARE(a.m->KSRStade, 2);
    }

    void parameterReadAndWrite()
    {
        Anlage a;
        a.Verbinden();
        a.m->StadeGedrueckt(31);
        a.Merken();
        a.Takte(6);
        QCOMPARE(a.stade, (QList<int>{31, 32, 33, 34, 2}));
        const int gezeigt[13] = {40, 90, 300, 2, 2, 60, 800, 16, 100, 200, 300, 400, 500};
        QVERIFY(std::equal(gezeigt, gezeigt + 13, a.feld->Angezeigt));
        QVERIFY(a.feld->WerteSchreibenAktiv);

        a.stade.clear();
        a.feld->Test = true;
        a.feld->Angezeigt[0] = 11;
        a.feld->Angezeigt[12] = 1200;
        a.m->StadeGedrueckt(35);
        a.Merken();
        a.Takte(6);
        QCOMPARE(a.stade, (QList<int>{35, 36, 37, 38, 2}));
        QCOMPARE(a.sim->Satz1[0], quint8(11));
        QCOMPARE(a.sim->Satz2[4], quint8(12));
        QVERIFY(!a.m->TimeOutLaeuft());
    }

    void parameterStatesInSimulation()
    {
        Anlage a(false);
        a.Takte(6);
        for (int s : {31, 35}) {
            a.m->StadeGedrueckt(s);
            a.Takt();
            QCOMPARE(a.m->KSRStade, 2);
        }
    }

    void testModeTurning_data()
    {
        QTest::addColumn<int>("modus");
        QTest::addColumn<int>("abgang");
        QTest::addColumn<int>("soll");
        QTest::addColumn<int>("ziel");
        QTest::newRow("reverse from 30") << 0 << 30 << 17 << 6;
        QTest::newRow("reverse from 10") << 0 << 10 << 17 << 34;
        QTest::newRow("clockwise to 48") << 2 << 10 << 48 << 48;
        QTest::newRow("no choice: last mode") << -1 << 10 << 48 << 48;
    }
    void testModeTurning()
    {
        QFETCH(int, modus);
        QFETCH(int, abgang);
        QFETCH(int, soll);
        Anlage a(false);
        a.Takte(6);
        a.feld->Test = true;
        a.m->KSRLetzterDrehModus = 2;
        a.feld->Modus = modus;
        a.feld->Soll = soll;
        a.link->KSRAktuellerAbgang = abgang;
        a.m->StadeGedrueckt(18);
        a.Takt();
        QCOMPARE(a.m->KSRStade, 2);
        QTEST(a.feld->Soll, "ziel");
        QVERIFY(a.m->TimeOutLaeuft());
    }

    void testModeOutputAndPolarity()
    {
        Anlage a(false);
        a.Takte(6);
        a.feld->Test = true;
        a.m->KSRZielGleis = 7;
        a.feld->RelaisNr = 200;
        a.feld->RelaisEin = true;
        a.m->StadeGedrueckt(28);
        a.Takt();
        QCOMPARE(a.Texte(), QStringList{"AktionBefehl>|r200.1"});
        QCOMPARE(a.k.Laufzeitflags[7], quint8(1));
        a.feld->RelaisNr = 1064;
        a.feld->RelaisEin = false;
        a.m->StadeGedrueckt(28);
        a.Takt();
        QCOMPARE(a.k.Laufzeitflags[7], quint8(1)); // nothing switched
        QCOMPARE(a.m->KSRStade, 2);

        a.feld->Polaritaet = true;
        a.m->StadeGedrueckt(29);
        a.Takt();
        QCOMPARE(a.m->KSRPolaritaet, quint8(1));
        QCOMPARE(a.feld->Protokoll.first(), QString(">> KSR: H193 4 1 1 69 "));
    }

    void outputs()
    {
        Anlage a(false);
        a.Takte(6);
        QVERIFY(a.m->KSRAusgangSchalten(200, true));
        QVERIFY(!a.m->KSRAusgangSchalten(1064, true));
        QVERIFY(!a.m->KSRAusgangSchalten(0, true));
        QVERIFY(!a.m->KSRAusgangSchalten(201, true));
        a.m->AusgangsBefehlSenden(250, 1);
        a.m->AusgangsBefehlSenden(-3, 0);
        QCOMPARE(a.Texte(), (QStringList{"AktionBefehl>|r200.1", "AktionBefehl>|r200.1", "AktionBefehl>|r1.0"}));
        a.feld->Protokoll.clear();
        QVERIFY(a.m->KSRAusgangSchalten(1063, false));
        QCOMPARE(a.feld->Protokoll.first(), QString(">> KSR: H193 6 2 0 63 %1 ").arg((0xC1 ^ 6 ^ 2 ^ 0 ^ 63) & 0x7F));
    }

    void disconnect()
    {
        Anlage a;
        a.Verbinden();
        a.m->VerbindungUnterbrechenGedrueckt();
        a.Takte(8);
        QCOMPARE(a.sim->Empfangen.first(), Rahmen(Close));
        QVERIFY(!KSRPort);
        QCOMPARE(a.link->KSRVerbindungGetrennt, quint8(1));
        QCOMPARE(a.feld->Texte[KSRBedienfeld::Verbindung], QString("Verbindung geschlossen"));
        // Nothing runs until the next connect.
        a.m->StadeGedrueckt(31);
        a.Takte(3);
        QCOMPARE(a.m->KSRStade, 31);
        a.m->VerbindungAufbauenGedrueckt();
        a.Takte(8);
        QCOMPARE(a.m->KSRStade, 2);
        QCOMPARE(a.link->KSRVerbunden, quint8(1));
    }

    void turntableFileNotInUse()
    {
        Anlage a;
        a.m->DateiVerwenden = [] { return 0; };
        a.Takte(4);
        QCOMPARE(a.m->KSRStade, 0);
        QCOMPARE(a.feld->Texte[KSRBedienfeld::Stade], QString("KSR_STADE_SETUPUSB"));
        QVERIFY(a.sim->Empfangen.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestKSRStadeMaschine)
#include "tst_KSRStadeMaschine.moc"
