// Every way of stopping the layout, end to end: the main window with the
// simulated control program and the simulated turntable controller each on a
// pseudo-terminal pair, two screen panels and a phone app on the panel
// server over TCP. Each row drives one key or request, then gives the
// window's timer that owns the stop at most two ticks (slots called by hand,
// the program clock moved by hand) to put the frame on the line, and checks
// what every panel is told afterwards.
//
// Waits on the transports are generous bounds that end as soon as the bytes
// have crossed; they never stand in for a tick.
#include "AnlageDaten.h"
#include "Fahrregler.h"
#include "PtyPaar.h"
#include "ServerSocket.h"
#include "SimKSRSteuerung.h"
#include "SimVykProgramm.h"
#include "SimZelm.h"
#include "SimZelmRemote.h"
#include "SimpleServer.h"
#include "TestUmgebung.h"
#include "KSRGeraet.h"
#include "Vyk_Manager.h"
#include "files/KonfigurationsWerte.h"
#include "seams/Uhr.h"
#include "serial/SerialPort.h"
#include "state/FahrreglerEintrag.h"
#include "state/VykDaten.h"
#include "turntable/KSRRahmen.h"
#include "turntable/KSRStadeMaschine.h"
#include "turntable/KSRVerbindung.h"
#include "ui_AnlageDaten.h"
#include "ui_Fahrregler.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

constexpr int KsrCom = 9;
constexpr int Schirmfahrregler = 12;
// Track 5 of the turntable: its route, acknowledgement button, no output.
constexpr int Gleis = 5, Fstr = 100, QSch = 600;

// Bounds of a wait for bytes to cross a pseudo-terminal or a socket: short
// between two ticks (the row goes on with its next tick), long after the
// last one (a loaded machine may be slow).
constexpr int KurzMs = 150;
constexpr int LangMs = 10000;

QByteArray Steuerrahmen(quint8 status)
{
    return SimVykProgramm::Rahmen(0x84, QByteArray() + char(status) + char(0));
}

} // namespace

class TestNothaltWege : public QObject
{
    Q_OBJECT

    struct Welt {
        TestUmgebung u;
        PtyPaar vykPty, ksrPty;
        std::unique_ptr<SimVykProgramm> vyk;
        std::unique_ptr<SimKSRSteuerung> ksr;
        std::unique_ptr<Vyk_Manager> fenster;
        Vyk_Manager* f = nullptr;
        SimZelm panels[2];
        SimZelmRemote handy;
    };
    std::unique_ptr<Welt> welt;

    Vyk_Manager* f() const { return welt->f; }


    // 100 ms of the control-program link: two receive steps (each starts
    // with a send step) and one send step of its own.
    void linkTakt()
    {
        f()->Link.timerAblauf();
        f()->Link.timerAblauf();
        f()->Link.timerSlotWriteSlot();
    }
    // 200 ms of the turntable: the receive tick and the state machine's tick.
    void ksrTakt()
    {
        f()->Drehscheibe->TimerSlotKSRAblauf();
        f()->Drehscheibe->TimerSlotKSRStade();
        Uhr::TestzeitVorstellen(200);
    }

    // Whether `rahmen` has reached `peer` (a simulated peer reading its
    // line), waiting at most `ms` for the bytes to cross.
    template <class Peer>
    static bool erreicht(Peer& peer, const QByteArray& rahmen, int ms)
    {
        return QTest::qWaitFor(
            [&] {
                peer.Bearbeiten();
                return peer.Empfangen.contains(rahmen);
            },
            ms);
    }
    bool vykHat(const QByteArray& rahmen, int ms) { return erreicht(*welt->vyk, rahmen, ms); }
    bool ksrHat(const QByteArray& rahmen, int ms) { return erreicht(*welt->ksr, rahmen, ms); }

    // Whether `rahmen` reaches the peer within two ticks of `takt`.
    bool innerhalbZweierTakte(const std::function<void()>& takt,
                              const std::function<bool(const QByteArray&, int)>& hat, const QByteArray& rahmen)
    {
        if (hat(rahmen, KurzMs))
            return true;
        for (int i = 0; i < 2; ++i) {
            takt();
            if (hat(rahmen, i == 0 ? KurzMs : LangMs))
                return true;
        }
        return false;
    }

    // The link idle: the last frame acknowledged, nothing waiting.
    void linkRuhig()
    {
        QVERIFY(QTest::qWaitFor(
            [&] {
                welt->vyk->Bearbeiten();
                linkTakt();
                return f()->Link.SendenErlaubt == 1 && f()->Link.SteuerkommandoAngefordert == 0
                       && VykDatenInstanz->Befehle.isEmpty() && f()->Link.AbfrageAnfordern == 0;
            },
            LangMs));
        welt->vyk->Empfangen.clear();
    }

    // The control program reports `status`; the window takes it.
    void steuerstatusMelden(quint8 status)
    {
        welt->vyk->Status = status;
        welt->vyk->Lebenszeichen();
        QVERIFY(QTest::qWaitFor(
            [&] {
                linkTakt();
                return VykDatenInstanz->Steuerstatus == status;
            },
            LangMs));
    }

    // Panel `p`'s reply to a request of type `typ` (empty when none came).
    static QByteArray antwort(SimZelm& p, quint8 typ)
    {
        const int n = int(p.Antworten.size());
        p.Senden(SimZelm::Anfrage(typ, typ));
        return p.WartenAuf(n + 1, LangMs) ? p.Antworten[n] : QByteArray();
    }

    // Every screen panel's state reply and the app's next cyclic packet show
    // the general stop as `an`.
    void panelsZeigenGeneralNothalt(bool an)
    {
        for (SimZelm& p : welt->panels) {
            const QByteArray r = antwort(p, 0x86);
            QVERIFY(!r.isEmpty());
            QCOMPARE(bool(quint8(r[3]) & 0x02), an);
            QCOMPARE(bool(quint8(SimZelm::Nutzdaten(r).at(0)) & 0x80), an);
        }
        SimZelmRemote& h = welt->handy;
        const int n = int(h.Empfangen.size());
        QVERIFY(QTest::qWaitFor(
            [&] { return h.Empfangen.size() > n && (quint8(h.Empfangen.last().at(1)) & 0x01) == (an ? 1 : 0); },
            LangMs));
    }

    // Every screen panel's turntable reply shows `bedienzustand`.
    void panelsZeigenKSR(int bedienzustand)
    {
        for (SimZelm& p : welt->panels) {
            const QByteArray z = SimZelm::Nutzdaten(antwort(p, 0x65));
            QCOMPARE(z.size(), 7);
            QCOMPARE(int(z[6]), bedienzustand);
        }
    }

    // The turntable back at rest between rows.
    void ksrZuruecksetzen()
    {
        Welt& w = *welt;
        w.ksr->Still = false;
        w.ksr->Startverzoegerung = 0;
        VykDatenInstanz->FahrstrasseSetzen(Fstr, 0);
        VykDatenInstanz->TasterSetzen(QSch, 0);
        f()->pAnlageDaten->ui.radioButton_ModusAutomatik->click();
        // Whatever the row left behind: stop and reset the bridge.
        f()->KSRMaschine->PanelNotstopReset();
        QVERIFY(ksrHat(KSRRahmen::Rahmen(KSRRahmen::NotstopReset), LangMs));
        for (int i = 0; i < 8; ++i)
            ksrTakt();
        f()->KSRMaschine->StadeInitGedrueckt();
        QCOMPARE(f()->KSRMaschine->KSRBedienzustand, 6);
        w.ksr->Bearbeiten();
        w.ksr->Empfangen.clear();
    }

    // Puts the turntable into the state a row names.
    void ksrZustandHerstellen(const QString& zustand)
    {
        Welt& w = *welt;
        KSRStadeMaschine& m = *f()->KSRMaschine;
        if (zustand.startsWith("turning")) {
            w.ksr->Startverzoegerung = 600000; // rings and rings
            VykDatenInstanz->FahrstrasseSetzen(Fstr, 1);
            f()->Drehscheibe->TimerKSRStadePruefeStartDrehen();
            QVERIFY(QTest::qWaitFor(
                [&] {
                    w.ksr->Bearbeiten();
                    ksrTakt();
                    return m.KSRStade == 19;
                },
                LangMs));
            QVERIFY(ksrHat(KSRRahmen::Rahmen(KSRRahmen::Drehen, QByteArray("\x01\x05\x00", 3)), LangMs));
            if (zustand.endsWith("time run out")) {
                // The controller falls silent; the turning time runs out
                // before the next tick.
                w.ksr->Still = true;
                Uhr::TestzeitVorstellen(m.KSRDrehZeit + 100);
            }
        } else if (zustand == "waiting for parameters, time run out") {
            w.ksr->Still = true;
            m.StadeGedrueckt(31);
            ksrTakt();
            QCOMPARE(m.KSRStade, 32);
            Uhr::TestzeitVorstellen(m.KSRAntwortZeit + 100);
        } else if (zustand == "after a halt, time run out") {
            m.PanelHalt();
            QVERIFY(ksrHat(KSRRahmen::Rahmen(KSRRahmen::Anhalten, QByteArray(1, char(KSRRahmen::AnhaltenHalt))),
                           LangMs));
            Uhr::TestzeitVorstellen(m.KSRAntwortZeit + 100);
        } else {
            QCOMPARE(zustand, QString("idle"));
        }
        QVERIFY(m.TimeOutLaeuft() == (zustand != "idle"));
        w.ksr->Bearbeiten();
        w.ksr->Empfangen.clear();
    }

private slots:
    void initTestCase()
    {
        welt = std::make_unique<Welt>();
        Welt& w = *welt;
        if (!w.vykPty.Bereit() || !w.ksrPty.Bereit())
            QSKIP("socat is not available");
        w.u.VerzeichnisseSetzen();
        Uhr::TestzeitSetzen(QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
        for (int n = 1; n <= 40; ++n)
            qputenv(QByteArray("VYK_COM") + QByteArray::number(n), w.u.Wurzel().toLatin1() + "/fehlt");
        qputenv("VYK_COM4", w.vykPty.A().toLocal8Bit());
        qputenv(QByteArray("VYK_COM") + QByteArray::number(KsrCom), w.ksrPty.A().toLocal8Bit());
        KonfigurationsWerte k;
        k.VirtuellerComPortEinrichten = 0;
        k.ComPort = 4;
        k.KSRDateiVerwenden = 1;
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_System/Manager_Konfiguration.dat"), k.KonfigurationZeile());

        int ergebnis = 0;
        w.vyk = SimVykProgramm::AufGeraet(w.vykPty.B(), ergebnis);
        QVERIFY(w.vyk);
        w.ksr = SimKSRSteuerung::AufGeraet(w.ksrPty.B(), ergebnis);
        QVERIFY(w.ksr);

        ServerSocket::LesenZuruecksetzen();
        w.fenster = std::make_unique<Vyk_Manager>(0, nullptr, nullptr, 0);
        w.f = w.fenster.get();
        for (int n = 1; n < Vyk_Manager::T_Anzahl; ++n)
            if (QTimer* t = w.f->Timer(n))
                t->stop();

        // The control program's link up.
        QVERIFY(QTest::qWaitFor(
            [&] {
                w.vyk->Lebenszeichen();
                w.vyk->Bearbeiten();
                linkTakt();
                return w.f->Link.VykVerbindungOK == 1 && w.f->Link.VerbindungsStatus >= 3;
            },
            LangMs));
        linkRuhig();

        // The turntable connected, watching track 5.
        AnlageDaten& a = *w.f->pAnlageDaten;
        a.ui.spinBoxKonfigKSRCOM->setValue(KsrCom);
        a.KSRDaten.GleisSpalteFstr[Gleis] = Fstr;
        a.KSRDaten.GleisSpalteQSch[Gleis] = QSch;
        a.KSRDaten.GleisSpalteRel[Gleis] = 0;
        QVERIFY(QTest::qWaitFor(
            [&] {
                w.ksr->Bearbeiten();
                ksrTakt();
                return w.f->KSRLink->KSRVerbunden == 1 && w.f->KSRMaschine->KSRStade == 2;
            },
            LangMs));

        // Two screen panels and a phone.
        for (SimZelm& p : w.panels)
            QVERIFY(p.VerbindenMit(w.f->pServer));
        QVERIFY(w.handy.VerbindenMit(w.f->pServer));
        w.handy.Senden(SimZelmRemote::Rahmen('@', 1));
        QVERIFY(w.handy.WartenAuf(1, LangMs));

        // A shown, active window, for the shortcut.
        w.f->show();
        w.f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.f));
    }

    void cleanupTestCase()
    {
        welt.reset();
        Uhr::TestzeitAus();
        for (int n = 1; n <= 40; ++n)
            qunsetenv(QByteArray("VYK_COM") + QByteArray::number(n));
    }

    // The general stop: toggled by the next control frame (0x84, bit 7).
    void generalStop_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::addColumn<int>("vorher"); // the control program's status byte
        for (int vorher : {0x00, 0x80}) {
            const char* was = vorher ? "off" : "on";
            for (const char* weg : {"button pushButtonSlotSlotGeneralNothalt", "key Space", "key F1", "key G",
                                    "panel TOGGLE_GENERALNOTHALT", "app U bit 0 (FernGeneralNothalt)"})
                QTest::newRow(qPrintable(QString("%1, stop %2").arg(weg, was))) << QString(weg) << vorher;
        }
    }
    void generalStop()
    {
        QFETCH(QString, weg);
        QFETCH(int, vorher);
        Welt& w = *welt;
        steuerstatusMelden(quint8(vorher));
        linkRuhig();
        QPushButton* gn = f()->ui.pushButtonSlotSlotGeneralNothalt;
        f()->ui.tabWidget2->setCurrentWidget(f()->ui.tab_Modellzeit);
        f()->ui.lineEditSlotEingabezeile->clear();
        gn->setFocus();

        if (weg.startsWith("button")) {
            gn->click();
        } else if (weg == "key Space") {
            QTest::keyClick(gn, Qt::Key_Space);
        } else if (weg == "key F1") {
            QTest::keyClick(f(), Qt::Key_F1);
        } else if (weg == "key G") {
            QTest::keyClick(f(), Qt::Key_G);
        } else if (weg.startsWith("panel")) {
            SimZelm& p = w.panels[0];
            const int n = int(p.Antworten.size());
            p.Senden(SimZelm::Text(0x86, "TOGGLE_GENERALNOTHALT"));
            QVERIFY(p.WartenAuf(n + 1, LangMs));
        } else {
            w.handy.Senden(SimZelmRemote::Rahmen('U', 1, QByteArray(1, '\x01')));
            QVERIFY(QTest::qWaitFor([&] { return f()->Link.SteuerkommandoAngefordert == 1; }, LangMs));
        }

        const quint8 neu = quint8(vorher ^ 0x80);
        QVERIFY2(innerhalbZweierTakte([this] { linkTakt(); },
                                      [this](const QByteArray& r, int ms) { return vykHat(r, ms); },
                                      Steuerrahmen(neu)),
                 "no control frame within two send ticks");
        // One frame: a second would toggle it back.
        QCOMPARE(w.vyk->Empfangen.count(Steuerrahmen(neu)), 1);
        for (int i = 0; i < 3; ++i)
            linkTakt();
        w.vyk->Bearbeiten();
        QVERIFY(!w.vyk->Empfangen.contains(Steuerrahmen(quint8(vorher))));

        // The control program does as it is told; every panel hears of it.
        steuerstatusMelden(neu);
        panelsZeigenGeneralNothalt(neu & 0x80);
    }

    // The throttle page's single stop: a command text for the control
    // program, which then reports the throttle stopped.
    void throttleSingleStop()
    {
        Welt& w = *welt;
        // Throttle 12 in use and on the control program's screen.
        const QByteArray zustand("\x00\x00\x00\x00\x07\x00\x00\x00", 8);
        w.vyk->Senden(SimVykProgramm::AdressRahmen(18, Schirmfahrregler, zustand));
        w.vyk->Senden(SimVykProgramm::AdressRahmen(24, Schirmfahrregler, QByteArray(2, char(0))));
        QVERIFY(QTest::qWaitFor(
            [&] {
                linkTakt();
                return VykDatenInstanz->FahrreglerHolen(Schirmfahrregler)
                       && VykDatenInstanz->BildschirmFahrregler[0] == Schirmfahrregler;
            },
            LangMs));
        linkRuhig();

        f()->ui.tabWidget2->setCurrentWidget(f()->ui.tab_Fahrregler);
        f()->pFahrregler->ui.pushButtonSlotEinzelnothaltAUS->click();
        const QByteArray rahmen = SimVykProgramm::Rahmen(0x85, QByteArray("F12,-"));
        QVERIFY2(innerhalbZweierTakte([this] { linkTakt(); },
                                      [this](const QByteArray& r, int ms) { return vykHat(r, ms); }, rahmen),
                 "no single-stop text within two send ticks");
        QCOMPARE(w.vyk->Empfangen.count(rahmen), 1);

        QByteArray halt = zustand;
        halt[1] = char(0x02);
        w.vyk->Senden(SimVykProgramm::AdressRahmen(18, Schirmfahrregler, halt));
        QVERIFY(QTest::qWaitFor(
            [&] {
                linkTakt();
                const FahrreglerEintrag* fr = VykDatenInstanz->FahrreglerHolen(Schirmfahrregler);
                return fr && (fr->Meldung17[2] & 0x02);
            },
            LangMs));
        // Every screen panel's throttle reply: [number, 2 bytes][the eight
        // state bytes]... for each throttle in use, this one alone here.
        for (SimZelm& p : w.panels) {
            const QByteArray z = SimZelm::Nutzdaten(antwort(p, 0x7E));
            QVERIFY(z.size() > 3);
            QCOMPARE(int(z[0]), Schirmfahrregler);
            QCOMPARE(quint8(z[3]) & 0x02, 0x02);
        }
    }

    // The turntable: a screen panel's keyword in each state the machine can
    // stand in, also with a reply or turning time run out since the last
    // tick; and the test panel's buttons.
    void turntableStop_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::addColumn<QString>("zustand");
        QTest::addColumn<QByteArray>("rahmen");
        QTest::addColumn<int>("bedienzustand");
        using namespace KSRRahmen;
        const QByteArray halt = Rahmen(Anhalten, QByteArray(1, char(AnhaltenHalt)));
        const QByteArray notstop = Rahmen(Anhalten, QByteArray(1, char(AnhaltenNotstop)));
        const QByteArray reset = Rahmen(NotstopReset);
        const QStringList zustaende = {"idle", "turning", "turning, time run out",
                                       "waiting for parameters, time run out", "after a halt, time run out"};
        for (const QString& z : zustaende) {
            QTest::newRow(qPrintable("panel KSR_HALT, " + z)) << "KSR_HALT" << z << halt << 4;
            QTest::newRow(qPrintable("panel KSR_NOTSTOP, " + z)) << "KSR_NOTSTOP" << z << notstop << 2;
            QTest::newRow(qPrintable("panel KSR_NOTSTOP_RESET, " + z)) << "KSR_NOTSTOP_RESET" << z << reset << 6;
        }
        // The test panel works in test mode, where the machine does not turn
        // on its own.
        for (const QString& z : {QString("idle"), QString("after a halt, time run out")}) {
            QTest::newRow(qPrintable("button pushButtonKSR_Halt, " + z)) << "pushButtonKSR_Halt" << z << halt << 6;
            QTest::newRow(qPrintable("button pushButtonKSR_Notstop, " + z))
                << "pushButtonKSR_Notstop" << z << notstop << 6;
            QTest::newRow(qPrintable("button pushButtonKSR_NotstopReset, " + z))
                << "pushButtonKSR_NotstopReset" << z << reset << 6;
        }
    }
    void turntableStop()
    {
        QFETCH(QString, weg);
        QFETCH(QString, zustand);
        QFETCH(QByteArray, rahmen);
        QFETCH(int, bedienzustand);
        Welt& w = *welt;
        ksrZuruecksetzen();
        AnlageDaten& a = *f()->pAnlageDaten;
        if (weg.startsWith("pushButton"))
            a.ui.radioButton_ModusTest->click();
        ksrZustandHerstellen(zustand);

        if (weg.startsWith("pushButton")) {
            QPushButton* knopf = a.findChild<QPushButton*>(weg);
            QVERIFY(knopf);
            QVERIFY(knopf->isEnabled());
            knopf->click();
        } else {
            SimZelm& p = w.panels[0];
            const int n = int(p.Antworten.size());
            p.Senden(SimZelm::Text(0x65, weg.toLatin1()));
            QVERIFY(p.WartenAuf(n + 1, LangMs));
            // The reply to the keyword already tells the state.
            QCOMPARE(int(SimZelm::Nutzdaten(p.Antworten[n]).at(6)), bedienzustand);
        }

        QVERIFY2(innerhalbZweierTakte([this] { ksrTakt(); },
                                      [this](const QByteArray& r, int ms) { return ksrHat(r, ms); }, rahmen),
                 "no turntable frame within two ticks of the state machine");
        panelsZeigenKSR(bedienzustand);
    }
};

QTEST_MAIN(TestNothaltWege)
#include "tst_NothaltWege.moc"
