/*
 * Qt Test cases for the main window Vyk_Manager, each run against a fresh scratch installation
 * that the Welt fixture prepares. A case usually writes settings or data files below the relative
 * system and data directories and only then calls bauen(), because the constructor reads those
 * files and checks the COM ports. It then inspects state the constructor wired up: timers, the
 * turntable state machine and its link, the MQTT bridge, the editor page, port-check boxes and
 * keyboard shortcuts. Message boxes and outside notices are recorded by TestUmgebung in Boxen and
 * Hinweise, and process starts can be captured through a Prozesse recorder.
 */
#include "AnlageDaten.h"
#include "BenutzerEintrag.h"
#include "anzeige/Anzeigegrenzen.h"
#include "Konfiguration.h"
#include "MelderTest.h"
#include "files/KonfigurationsWerte.h"
#include "seams/Prozesse.h"
#include "Statusanzeigen.h"
#include "TestUmgebung.h"
#include "state/VykDaten.h"
#include "Vyk_7342.h"
#include "SimpleServer.h"
#include "panelserver/ZelmAntwort.h"
#include "KSRGeraet.h"
#include "Vyk_Manager.h"
#include "turntable/KSRStadeMaschine.h"
#include "turntable/KSRVerbindung.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Relative system directory; Manager_Konfiguration.dat, Manager_VykZeit.dat and the
// Vyk_Manager.init marker are written below it before the window is built.
const QString System = QStringLiteral("../Vyk_System/");

// A fresh installation with the manager's own COM ports pointing nowhere,
// so the port check at construction is predictable.
struct Welt {
    // Collects every message box (Boxen) and outside notice (Hinweise) the window raises, in the
    // order raised.
    TestUmgebung u;
    // Declared after u, so the window is destroyed before the environment that records its boxes.
    std::unique_ptr<Vyk_Manager> fenster;

    Welt()
    {
        // Runs first, because the port variables below are built from Wurzel().
        u.VerzeichnisseSetzen();
        // One variable per port number, e.g. VYK_COM4 becomes the root path followed by /fehlt, so
        // all 40 ports resolve to the same place.
        for (int n = 1; n <= 40; ++n)
            qputenv(QByteArray("VYK_COM") + QByteArray::number(n), u.Wurzel().toLatin1() + "/fehlt");
    }
    ~Welt()
    {
        // The window goes first, while the port variables are still set, so its destructor runs
        // under the same setup as its constructor.
        fenster.reset();
        // Removes all 40 variables so the next case's Welt starts from the process environment
        // again.
        for (int n = 1; n <= 40; ++n)
            qunsetenv(QByteArray("VYK_COM") + QByteArray::number(n));
    }

    // Writes Manager_Konfiguration.dat from KonfigurationsWerte defaults, changing only the
    // virtual-pair flag (1 or 0), the control program's port (default 3) and, when given, the
    // turntable file name. Call it before bauen(), since the constructor reads the file.
    void einstellungen(bool virtuellesPaar, int vykPort = 3, const char* ksrDatei = nullptr)
    {
        KonfigurationsWerte w;
        // qstrncpy truncates to the field size and always terminates, so a long name cannot
        // overrun KSRDatei; a null pointer keeps the default.
        if (ksrDatei)
            qstrncpy(w.KSRDatei, ksrDatei, sizeof w.KSRDatei);
        w.VirtuellerComPortEinrichten = virtuellesPaar ? 1 : 0;
        w.VirtuellerPortVykProgramm = vykPort;
        // KonfigurationZeile() serialises all fields, so defaults not touched above are written
        // too.
        TestUmgebung::DateiSchreiben(System + "Manager_Konfiguration.dat", w.KonfigurationZeile());
    }

    // Any earlier window is destroyed first; the returned pointer stays owned by fenster, so
    // callers must not delete it.
    Vyk_Manager* bauen()
    {
        fenster = std::make_unique<Vyk_Manager>(0, nullptr, nullptr, 0);
        return fenster.get();
    }

    // Titles in the order the boxes were raised, so indexOf can check which box came first.
    QStringList titel() const
    {
        QStringList t;
        for (const auto& b : u.Boxen)
            t << b.titel;
        return t;
    }
};

} // namespace

// Every slot builds its own Welt, so files, environment variables and the window never carry over
// between cases.
class TestVykManager : public QObject
{
    Q_OBJECT
private slots:
    // The MQTT cycle publishes only while the link is up, its data are valid
    // and no data-file transfer runs; the system topics name the chosen files.
    void mqttBridgeWiredToTheLinkFlags_data()
    {
        // Link flag values written straight into f->Link; erlaubt is the expected answer of the
        // bridge's publish check.
        QTest::addColumn<int>("ok");
        QTest::addColumn<int>("gueltig");
        QTest::addColumn<int>("uebertragung");
        QTest::addColumn<bool>("erlaubt");
        // Each row after the first breaks exactly one condition, so a false result pins down that
        // flag.
        QTest::newRow("all well") << 1 << 1 << 0 << true;
        QTest::newRow("link down") << 0 << 1 << 0 << false;
        QTest::newRow("data not valid") << 1 << 0 << 0 << false;
        QTest::newRow("transfer running") << 1 << 1 << 1 << false;
    }
    void mqttBridgeWiredToTheLinkFlags()
    {
        QFETCH(int, ok);
        QFETCH(int, gueltig);
        QFETCH(int, uebertragung);
        QFETCH(bool, erlaubt);
        Welt w;
        Vyk_Manager* f = w.bauen();
        // The flags are set after construction, so the callback must read them on every call
        // rather than copy them when it is wired.
        f->Link.VykVerbindungOK = quint8(ok);
        f->Link.VykDatenGueltig = quint8(gueltig);
        f->Link.DatUebertragungLaeuft = quint8(uebertragung);
        // Confirms the callback is set before it is invoked.
        QVERIFY(f->Mqtt.VeroeffentlichenErlaubt);
        QCOMPARE(f->Mqtt.VeroeffentlichenErlaubt(), erlaubt);
        // The names are also set after construction, so the bridge reads them from the
        // configuration page whenever it is asked.
        qstrcpy(f->pKonfiguration->DatDatei, "Anlage.dat");
        qstrcpy(f->pKonfiguration->ZelmGleisplanDatei, "Plan.zgp");
        QCOMPARE(f->Mqtt.DatDateiName(), QString("Anlage.dat"));
        QCOMPARE(f->Mqtt.GleisplanDateiName(), QString("Plan.zgp"));
    }

    // The editor's start button drives the bridge with the saved settings; a
    // cycle time of 0 from the file starts the timer at 1 s, not without pause.
    void mqttStartButtonDrivesTheBridge()
    {
        QList<Prozesse::Aufruf> starts;
        // The recorder replaces real process starts for the whole case.
        Prozesse::RekorderSetzen([&starts](const Prozesse::Aufruf& a) {
            // The configuration page's ISA card tool is no MQTT client.
            if (!a.Programm.endsWith("VykUserPort.exe"))
                starts.append(a);
            return true;
        });
        Welt w;
        w.einstellungen(false);
        // Data file for the default layout prefix zelmdemo: the third and fourth lines come back
        // as Broker and Port, and the second line's 0 is the cycle time that must end up as a 1000
        // ms interval.
        TestUmgebung::DateiSchreiben("../Vyk_Daten/zelmdemo_MQTTDaten.txt", "1;;\r\n0;;\r\nmqtt;;\r\n1884;;\r\n");
        Vyk_Manager* f = w.bauen();
        // Construction alone neither runs the cycle nor starts the bridge.
        QVERIFY(!f->Mqtt.ZyklusTimer->isActive());
        QVERIFY(starts.isEmpty()); // nothing starts the bridge but the button

        f->pAnlageDaten->ui.pushButtonMQTTBrokerVerbindungStarten->click();
        QVERIFY(f->Mqtt.ZyklusTimer->isActive());
        QCOMPARE(f->Mqtt.ZyklusTimer->interval(), 1000);
        QCOMPARE(f->Mqtt.Broker, QString("mqtt"));
        QCOMPARE(f->Mqtt.Port, QString("1884"));
        QVERIFY(!starts.isEmpty());

        // With activation unchecked, the same button stops the cycle instead of starting it.
        f->pAnlageDaten->ui.checkBoxMQTTAktivieren->setChecked(false);
        f->pAnlageDaten->ui.pushButtonMQTTBrokerVerbindungStarten->click();
        QVERIFY(!f->Mqtt.ZyklusTimer->isActive());
        // Removes the recorder, whose lambda holds a reference to the local list starts that dies
        // at the end of this function.
        Prozesse::RekorderSetzen({});
    }

    // The app server reaches each phone's selected throttle in the editor.
    void panelServerReachesThePhonesThrottles()
    {
        Welt w;
        Vyk_Manager* f = w.bauen();
        // A const reference is enough: ZelmAnbindung forwards both reads and writes to the editor.
        const ZelmAnbindung& a = f->pServer->Anbindung;
        // The editor sets phone 2's throttle to 17, and the server's binding reads the same value.
        f->pAnlageDaten->SetzeZelmMobilFahrregler(2, 17);
        QCOMPARE(a.ZelmMobilFahrregler(2), 17);
        // A phone with no throttle selected reads 0.
        QCOMPARE(a.ZelmMobilFahrregler(5), 0);
        // Writing through the binding lands in the editor's values for phone 2 only; phone 1 stays
        // 0.
        a.ZelmMobilWerteSetzen(2, 30, 40);
        QCOMPARE(f->pAnlageDaten->ZelmMobilFahrreglerWert1(2), 30);
        QCOMPARE(f->pAnlageDaten->ZelmMobilFahrreglerWert2(2), 40);
        QCOMPARE(f->pAnlageDaten->ZelmMobilFahrreglerWert1(1), 0);
    }

    void fixedSizeVersionAndStartState()
    {
        Welt w;
        w.einstellungen(false);
        // Description row numbers are 1-based in the file: entry 4 appears in table row 3, column
        // 1, and route 9 appears in row 8, column 0.
        TestUmgebung::DateiSchreiben("../Vyk_Daten/zelmdemo_Fahrauftrag.txt", "4;Bereitstellung;\r\n");
        TestUmgebung::DateiSchreiben("../Vyk_Daten/zelmdemo_Route.txt", "9;Nordschleife;\r\n");
        Vyk_Manager* f = w.bauen();
        // Equal minimum and maximum sizes fix the window at 1009 x 749.
        QCOMPARE(f->minimumSize(), QSize(1009, 749));
        QCOMPARE(f->maximumSize(), QSize(1009, 749));
        const QString version = "Version : 3.300000 (8613) 29.3.2024 (8:32:48)";
        QCOMPARE(f->ui.textLabelVersion->text(), version);
        // The status display shows the same version text as the main window.
        QCOMPARE(f->pStatusanzeigen->ui.textLabelVersion->text(), version);
        // Before the control program reports, the link labels show the disconnected state.
        QCOMPARE(f->ui.textLabelGeneralVykOK->text(), QString("Vyk NOK"));
        QCOMPARE(f->ui.textLabelWarteStatusVyk->text(), QString("Warte auf Status von Vyk"));
        QVERIFY(f->ui.pushButtonDiagnoseDateifehler->isHidden());
        QVERIFY(!f->ui.textLabelDAT1_OK->isHidden());
        // The constructor fills both global instance pointers; VykManagerInstanz must be this very
        // window.
        QVERIFY(Vyk7342Instanz);
        // The turntable starts in its set-up state, not the idle state the
        // reset leaves.
        QCOMPARE(f->KSRMaschine->KSRStade, 0);
        QCOMPARE(f->KSRMaschine->KSRBedienzustand, 6);
        QCOMPARE(VykManagerInstanz, f);
        // The editor has read the descriptions of the configured layout.
        QCOMPARE(f->pAnlageDaten->ui.tableFahrauftragBeschreibungen->item(3, 1)->text(), QString("Bereitstellung"));
        QCOMPARE(f->pAnlageDaten->ui.tableRouteBeschreibungen->item(8, 0)->text(), QString("Nordschleife"));
        // The title joins the default layout's .dat and .zelm file names.
        QCOMPARE(f->windowTitle(), QString("Vyk-Manager : zelmdemo.dat | zelmdemo.zelm"));
        for (QWidget* seite : {f->ui.tab_VykAnlageDaten, f->ui.tab_Vyk7346, f->ui.tab_Debug})
            QVERIFY(seite->isEnabled());
        // The constructor leaves the link ready to poll and allowed to send.
        QCOMPARE(f->Link.AbfrageAnfordern, quint8(1));
        QCOMPARE(f->Link.SendenErlaubt, quint8(1));
    }

    void turntableRunsFromTheWindowsTimerSlots()
    {
        Welt w;
        w.einstellungen(false);
        Vyk_Manager* f = w.bauen();
        // Names are stored padded as they stand; index 40 keeps its trailing spaces.
        QCOMPARE(f->KSRMaschine->KSRStadeNamen[2], QString("KSR_STADE_LEERLAUF"));
        QCOMPARE(f->KSRMaschine->KSRStadeNamen[40], QString("KSR_STADE_TIMEOUT    "));
        // Six rounds of the sequence slot, called through the meta-object as a slot, and the state
        // slot, called directly, bring the machine from state 0 to state 2.
        for (int i = 0; i < 6; ++i) {
            QVERIFY(QMetaObject::invokeMethod(f->Drehscheibe, "TimerSlotKSRAblauf"));
            f->Drehscheibe->TimerSlotKSRStade();
        }
        // Its port points nowhere: the link simulates.
        QCOMPARE(f->KSRMaschine->KSRStade, 2);
        // With no usable port the link reports its interface as not OK and shows Simulation as its
        // version.
        QCOMPARE(f->KSRLink->KSRSchnittstelleOk, 0);
        QCOMPARE(f->KSRLink->KSRVersionText, QString("Simulation"));
        // Halting from the panel sets operating state 4.
        f->KSRMaschine->PanelHalt();
        QCOMPARE(f->KSRMaschine->KSRBedienzustand, 4);
        // The timeout slot drives the machine to state 40, the entry named KSR_STADE_TIMEOUT.
        QVERIFY(QMetaObject::invokeMethod(f->Drehscheibe, "TimerSlotKSRTimeOut"));
        QCOMPARE(f->KSRMaschine->KSRStade, 40);
    }

    void turntablePageAndRecordAreTheEditors()
    {
        Welt w;
        // Names the turntable file, read from ../Vyk_KSR/ at construction.
        w.einstellungen(false, 3, "drehsch.dat");
        TestUmgebung::DateiSchreiben("../Vyk_KSR/drehsch.dat", "5;\r\n77;\r\n");
        Vyk_Manager* f = w.bauen();
        AnlageDaten* e = f->pAnlageDaten;
        QCOMPARE(e->KSRDaten.Block, 77);
        QCOMPARE(e->ui.spinBoxKonfigKSRCOM->value(), 5);
        // The state machine holds a pointer to the editor's record, so a change on the page
        // reaches it without copying.
        QCOMPARE(f->KSRMaschine->Konfiguration, &e->KSRDaten);
        const QByteArray bytes = f->pServer->Anbindung.KSRKonfiguration();
        // The server's configuration reply is built from that same shared record.
        QCOMPARE(bytes, ZelmAntwort::KSRKonfigurationBytes(e->KSRDaten));
        // Checks the reply's first two bytes against a fixed prefix.
        QCOMPARE(bytes.left(2), QByteArray("\x4D\x00", 2));

        // The link shows itself on the editor's page; the page's buttons
        // reach the window's state machine.
        for (int i = 0; i < 6; ++i) {
            QVERIFY(QMetaObject::invokeMethod(f->Drehscheibe, "TimerSlotKSRAblauf"));
            f->Drehscheibe->TimerSlotKSRStade();
        }
        // The link writes its version and current state name onto the editor's page.
        QCOMPARE(e->ui.textLabeKonfigKSR_Version->text(), QString("Simulation"));
        QCOMPARE(e->ui.textLabeKonfigKSR_Stade->text(), QString("KSR_STADE_LEERLAUF"));
        // Test mode chosen on the page, then Start, puts the window's machine into state 18.
        e->ui.radioButton_ModusTest->click();
        e->ui.pushButtonKSR_Start->click();
        QCOMPARE(f->KSRMaschine->KSRStade, 18);
        // A change on the page goes to the configured file, once the page
        // is still.
        e->ui.spinBox_Block->setValue(78);
        e->KSRAenderungSchreiben();
        QVERIFY(TestUmgebung::DateiLesen("../Vyk_KSR/drehsch.dat").startsWith("5;\r\n78;\r\n"));
    }

    // The window's exit with its configuration page already gone: the editor
    // still writes its files at the end, under the layout name the page
    // named while it existed, and reaches nothing of the page.
    void exitWithTheConfigurationPageAlreadyGone()
    {
        Welt w;
        w.einstellungen(false);
        Vyk_Manager* f = w.bauen();
        // The name the editor reads now is the one the exit files must carry.
        qstrcpy(f->pKonfiguration->DatDatei, "sued.dat");
        f->pAnlageDaten->RouteBeschreibungenLesen(); // the editor has seen the name
        // Renamed afterwards, so files named nord_ would show the page was read again at exit.
        qstrcpy(f->pKonfiguration->DatDatei, "nord.dat");
        delete f->pKonfiguration;
        w.fenster.reset();
        const QString daten = QStringLiteral("../Vyk_Daten/");
        // The layout prefix sued plus fixed suffixes; on failure the message lists the files
        // actually present.
        for (const QString& datei : {QStringLiteral("sued_MQTTDaten.txt"), QStringLiteral("sued_ZelmRemote1.txt"),
                                     QStringLiteral("sued_ZelmRemote4.txt")})
            QVERIFY2(QFile::exists(daten + datei), qPrintable(QDir(daten).entryList(QDir::Files).join(' ')));
    }

    void timerTable()
    {
        Welt w;
        w.einstellungen(false);
        Vyk_Manager* f = w.bauen();
        // Interval -1: no such timer (the rows that only ever fired empty
        // slots or were never started).
        struct Zeile { int nr; int intervall; bool aktiv; };
        // Each row: timer number, expected interval in ms and whether it runs after construction;
        // interval -1 means Timer() returns null. Rows 21 to 23 exist with interval 0 but never
        // run.
        const Zeile tabelle[] = {
            {1, 200, true},   {2, 100, true},    {3, 5000, false},  {4, 100, true},    {5, 50, true},
            {6, 500, false},  {7, 5000, false},  {8, 1000, true},   {9, 200, true},    {10, -1, false},
            {11, -1, false},  {12, 200, true},   {13, 200, true},   {14, -1, false},   {15, 1000, true},
            {16, -1, false},  {17, 5000, false}, {18, 15000, false}, {19, 15000, false}, {20, 15000, false},
            {21, 0, false},   {22, 0, false},    {23, 0, false},    {24, 100, false},  {25, 6000, false},
            {26, 2000, false}, {27, 500, true},
        };
        for (const Zeile& z : tabelle) {
            // Timer() looks a timer up by its number.
            QTimer* t = f->Timer(z.nr);
            if (z.intervall < 0) {
                QVERIFY2(!t, qPrintable(QString::number(z.nr)));
                continue;
            }
            QVERIFY2(t, qPrintable(QString::number(z.nr)));
            // Owned by the window's display, by its link or by the turntable.
            QVERIFY(t->parent() == f || t->parent() == &f->Link || t->parent() == f->Drehscheibe);
            // Every existing timer repeats; none is single-shot.
            QVERIFY(!t->isSingleShot());
            QCOMPARE(t->interval(), z.intervall);
            QVERIFY2(t->isActive() == z.aktiv, qPrintable(QString("timer %1").arg(z.nr)));
        }
        // The named members are the same objects the numbered lookup returns.
        QCOMPARE(f->KomTimeOutTimer, f->Timer(Vyk_Manager::T_KomTimeOut));
        QCOMPARE(f->QuittungsTimer, f->Timer(Vyk_Manager::T_Quittung));
        // The link's and turntable's wait and turn times are plain values in ms.
        QCOMPARE(f->Link.DatWarteIntervall, 500);
        QCOMPARE(f->Link.DatAbbruchIntervall, 5000);
        QCOMPARE(f->KSRMaschine->KSRAntwortZeit, 1000);
        QCOMPARE(f->KSRMaschine->KSRDrehZeit, 2000);
    }

    void timeSyncFileAtStart_data()
    {
        QTest::addColumn<bool>("datei");
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<int>("sekunden");
        // Only the last line counts: "30\n-5" yields -5, and a negative value becomes 60 seconds.
        QTest::newRow("last line counts, negative is 60") << true << QByteArray("30\n-5") << 60;
        QTest::newRow("zero: not started") << true << QByteArray("0\r\n") << 0;
        // 5000 seconds is clamped to 3600.
        QTest::newRow("clamped to 3600") << true << QByteArray("5000") << 3600;
        // Unreadable, empty or missing input all give 0, which leaves the timer stopped.
        QTest::newRow("not a number") << true << QByteArray("abc\n") << 0;
        QTest::newRow("empty file") << true << QByteArray() << 0;
        QTest::newRow("no file") << false << QByteArray() << 0;
    }
    void timeSyncFileAtStart()
    {
        QFETCH(bool, datei);
        QFETCH(QByteArray, inhalt);
        QFETCH(int, sekunden);
        Welt w;
        w.einstellungen(false);
        if (datei)
            TestUmgebung::DateiSchreiben(System + "Manager_VykZeit.dat", inhalt);
        Vyk_Manager* f = w.bauen();
        QCOMPARE(f->ui.spinBoxZeitSynchronisation->value(), sekunden);
        QTimer* t = f->ZeitSynchronisationsTimer;
        QVERIFY(t);
        QCOMPARE(t, f->Timer(Vyk_Manager::T_ZeitSync));
        // The timer always exists but runs only for a positive value, at seconds x 1000, e.g. 60
        // gives 60000 ms and 3600 gives 3600000 ms.
        QCOMPARE(t->isActive(), sekunden > 0);
        if (sekunden > 0)
            QCOMPARE(t->interval(), sekunden * 1000);
    }

    void missingPortsGiveTheirBoxesInOrder()
    {
        Welt w;
        // Virtual pair on with program port 3, so both the manager's and the program's ports are
        // checked.
        w.einstellungen(true, 3);
        Vyk_Manager* f = w.bauen();
        const QStringList t = w.titel();
        const int manager = t.indexOf("Fehler Konfiguration Vyk-Manager");
        const int programm = t.indexOf("Fehler Konfiguration Vyk-Programm");
        QVERIFY(manager >= 0);
        // The manager's box is raised before the program's.
        QVERIFY(programm > manager);
        // The manager's box names COM4; the program's names COM3, the port passed above.
        QVERIFY(w.u.Boxen[manager].text.startsWith(QString::fromUtf8("Serielle Schnittstelle COM4 ist nicht verfügbar,\n")));
        QVERIFY(w.u.Boxen[programm].text.startsWith("Serielle Schnittstelle COM3 "));
        // Critical, with a single OK button.
        QCOMPARE(w.u.Boxen[manager].art, Dialoge::Kritisch);
        QCOMPARE(w.u.Boxen[manager].knoepfe, QStringList{"OK"});
        // After the port errors the window opens on its configuration page.
        QCOMPARE(f->ui.tabWidget2->currentWidget(), f->ui.tab_Konfiguration);
    }

    void withoutVirtualPairOnlyTheManagerPortIsChecked()
    {
        Welt w;
        w.einstellungen(false, 3);
        w.bauen();
        // With the virtual pair off, the program's port 3 is not checked; only the manager's box
        // appears, once.
        QCOMPARE(w.titel().count("Fehler Konfiguration Vyk-Manager"), 1);
        QCOMPARE(w.titel().count("Fehler Konfiguration Vyk-Programm"), 0);
    }

    void firstRunPendingShowsNoComBox()
    {
        Welt w;
        // The marker is present but no settings file is written.
        TestUmgebung::DateiSchreiben(System + "Vyk_Manager.init", "");
        Vyk_Manager* f = w.bauen();
        // First start: no COM box, and the window opens on the throttle page.
        QCOMPARE(f->ErsterStart, quint8(1));
        QVERIFY(!w.titel().contains("Fehler Konfiguration Vyk-Manager"));
        QCOMPARE(f->ui.tabWidget2->currentWidget(), f->ui.tab_Fahrregler);
    }

    void markerIsDeletedWhenSettingsExist()
    {
        Welt w;
        w.einstellungen(false);
        // Same marker, but settings exist this time: the constructor deletes the marker and clears
        // ErsterStart.
        TestUmgebung::DateiSchreiben(System + "Vyk_Manager.init", "");
        Vyk_Manager* f = w.bauen();
        QCOMPARE(f->ErsterStart, quint8(0));
        QVERIFY(!QFile::exists(System + "Vyk_Manager.init"));
    }

    void shortcutsClickTheirButtons()
    {
        Welt w;
        // With the control program on this computer, so the start button is enabled.
        w.einstellungen(true);
        Vyk_Manager* f = w.bauen();
        // keyClick goes to the window handle, and shortcuts fire only in the active window, hence
        // show, activate and wait.
        f->show();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        // The program keeps the keyboard focus on the general-stop button.
        f->ui.pushButtonSlotSlotGeneralNothalt->setFocus();
        struct Fall { Qt::Key taste; QPushButton* knopf; };
        const Fall faelle[] = {{Qt::Key_F12, f->ui.pushButtonBeenden},
                               {Qt::Key_F9, f->ui.pushButtonSlotBetriebBeenden},
                               {Qt::Key_Space, f->ui.pushButtonSlotSlotGeneralNothalt}};
        for (const Fall& fall : faelle) {
            // A fresh spy per button counts only this key's click.
            QSignalSpy spion(fall.knopf, &QPushButton::clicked);

            QTest::keyClick(f->windowHandle(), fall.taste);
            // A shortcut animates the click, which lands a moment later.
            QTRY_COMPARE(spion.count(), 1);
        }
    }

    void f9StaysOnTheStartKeyWhenItsTextChanges()
    {
        Welt w;
        w.einstellungen(true);
        Vyk_Manager* f = w.bauen();
        // Toggling the communication display changes the button's text; after each change F9 must
        // still be its shortcut.
        for (bool verbunden : {true, false, true}) {
            f->Link.VykKommunikationAnzeigen(verbunden);
            QCOMPARE(f->ui.pushButtonSlotBetriebBeenden->shortcut(), QKeySequence(Qt::Key_F9));
        }
        // After the final connected state the text begins with "Vyk-Prog.".
        QVERIFY(f->ui.pushButtonSlotBetriebBeenden->text().startsWith("Vyk-Prog."));
    }

    // While no screen panel fetches them, the control program's message
    // texts do not pile up without end.
    void messageTextsStayBoundedWithoutPanels()
    {
        Welt w;
        Vyk_Manager* f = w.bauen();
        // Sends 50 more texts than the limit; numbers run 2, 3, ..., 400, 1, 2, ... since n % 400
        // + 1 wraps once n reaches 400.
        for (int n = 1; n <= Anzeigegrenzen::Meldetexte + 50; ++n) {
            Meldetext m;
            m.Nummer = quint32(n % 400 + 1);
            m.Zeilen = {MeldetextZeile(4, "Zeile\n")};
            emit f->Link.MeldetextEmpfangen(m);
        }
        // The store holds exactly the limit, not the number sent.
        QCOMPARE(int(f->Meldetexte.size()), Anzeigegrenzen::Meldetexte);
    }

    // A transferred layout data file the link could not load: the window
    // shows the report as a box, a damaged file as a critical one.
    void unloadableTransferIsShown_data()
    {
        QTest::addColumn<bool>("kritisch");
        QTest::addColumn<int>("art");
        QTest::newRow("missing") << false << int(Dialoge::Warnung);
        QTest::newRow("damaged") << true << int(Dialoge::Kritisch);
    }
    void unloadableTransferIsShown()
    {
        QFETCH(bool, kritisch);
        QFETCH(int, art);
        Welt w;
        Vyk_Manager* f = w.bauen();
        const int vorher = int(w.u.Boxen.size());
        VykDatDatei::Ladebericht bericht;
        // The damaged case uses KennungFehlt with kritisch set; the missing case uses DateiFehlt.
        bericht.ergebnis = kritisch ? VykDatDatei::KennungFehlt : VykDatDatei::DateiFehlt;
        bericht.kritisch = kritisch;
        bericht.titel = QStringLiteral("FEHLER");
        bericht.text = QStringLiteral("Fehler beim lesen der Vyk-Dat Datei !");
        // Cleared so only notices from this report are counted.
        w.u.Hinweise.clear();
        emit f->Link.DatDateiNichtGeladen(bericht);
        // The transfer raised it: a box that waits for nobody, one however
        // often the control program sends such a file.
        emit f->Link.DatDateiNichtGeladen(bericht);
        // No message box is added; the report goes to the outside notices only.
        QCOMPARE(int(w.u.Boxen.size()), vorher);
        QCOMPARE(w.u.Hinweise.size(), 2);
        // Two reports are recorded, yet only one notice is open.
        QCOMPARE(Aussenhinweise::Offen(), 1);
        QCOMPARE(w.u.Hinweise[0].second, Aussenhinweise::DatLadefehler);
        const Dialoge::Anfrage& b = w.u.Hinweise[0].first;
        QCOMPARE(int(b.art), art);
        QCOMPARE(b.titel, bericht.titel);
        QCOMPARE(b.text, bericht.text);
        // The notice has no parent window.
        QCOMPARE(b.eltern, nullptr);
    }

    // The rights check for what the control program asks decides as the
    // operator's does, but tells a refusal in the outside-input box given,
    // one however often it is asked, and modal boxes stay the operator's.
    void outsideRightsCheckWaitsForNobody_data()
    {
        QTest::addColumn<int>("recht");
        // gewaehrt goes into the status display's rights table at index recht.
        QTest::addColumn<int>("gewaehrt");   // the entry of the user's rights table
        QTest::addColumn<bool>("erlaubt");
        QTest::addColumn<QString>("text");   // empty: refused without a box
        QTest::newRow("right withheld") << 5 << 0 << false << "Bitte wenden Sie sich an einen Administrator.";
        QTest::newRow("right held") << 5 << 1 << true << QString();
        QTest::newRow("administrators only") << 10 << 1 << false
                                             << QString::fromUtf8("Diese Funktion ist nurals Administrator möglich.");
        QTest::newRow("no such right") << 9 << 1 << false << QString();
    }
    void outsideRightsCheckWaitsForNobody()
    {
        QFETCH(int, recht);
        QFETCH(int, gewaehrt);
        QFETCH(bool, erlaubt);
        QFETCH(QString, text);
        Welt w;
        Vyk_Manager* f = w.bauen();
        Statusanzeigen* status = f->pStatusanzeigen;
        // Writes only inside the table; indices at or past AnzahlManagerRechte are left untouched.
        if (recht < Statusanzeigen::AnzahlManagerRechte)
            status->ManagerBenutzerrechte[recht] = gewaehrt;
        // A plain user level makes the rights table decide; the global level is restored to
        // administrator below so later cases are unaffected.
        AktuellerBenutzer.Anmeldestufe = BenutzerEintrag::StufeBenutzer;
        w.u.Boxen.clear();
        w.u.Hinweise.clear();
        bool aussen = true;
        // The call comes before && aussen, so all 20 checks run even after one returns false.
        for (int i = 0; i < 20; ++i)
            aussen = f->BedienrechtPruefenAussen(recht, Aussenhinweise::KonfigurationOhneRecht) && aussen;
        // Snapshot before the operator's check, so only boxes from outside checks are counted.
        const QList<Dialoge::Anfrage> modalAussen = w.u.Boxen;
        const bool bediener = f->BedienrechtPruefen(recht);
        AktuellerBenutzer.Anmeldestufe = BenutzerEintrag::StufeAdministrator;

        QCOMPARE(aussen, erlaubt);
        QCOMPARE(bediener, erlaubt);
        QCOMPARE(modalAussen.size(), 0);
        const Dialoge::Anfrage h = Aussenhinweise::Inhalt(Aussenhinweise::KonfigurationOhneRecht);
        // A refusal without text raises neither a notice nor a box.
        if (text.isEmpty()) {
            QCOMPARE(Aussenhinweise::Offen(), 0);
            QCOMPARE(w.u.Boxen.size(), 0);
            return;
        }
        // Twenty refusals are recorded, yet one notice stays open.
        QCOMPARE(Aussenhinweise::Offen(), 1);
        QCOMPARE(w.u.Hinweise.size(), 20);
        QCOMPARE(h.art, Dialoge::Warnung);
        QCOMPARE(h.titel, QString::fromUtf8("ACHTUNG ! Funktion nicht möglich, Sie haben keine Berechtigung !"));
        QCOMPARE(h.text, text);
        // The outside notice has the status display as parent.
        QCOMPARE(h.eltern, static_cast<QWidget*>(status));
        // The operator's check shows the same refusal, modal.
        QCOMPARE(w.u.Boxen.size(), 1);
        QCOMPARE(w.u.Boxen[0].titel, h.titel);
        QCOMPARE(w.u.Boxen[0].text, text);
    }

    void pageChangeReachesBothSlots()
    {
        Welt w;
        w.einstellungen(false);
        Vyk_Manager* f = w.bauen();
        QSignalSpy spion(f->ui.tabWidget2, &QTabWidget::currentChanged);
        // Applying the state display's mode (status display) starts its
        // refresh timer.
        f->pMelderTest->pTimerUpdate->stop();
        // The debug page has no state display to switch.
        f->ui.tabWidget2->setCurrentWidget(f->ui.tab_Debug);
        // One change signal for one page switch.
        QCOMPARE(spion.count(), 1);
        QVERIFY(!f->pMelderTest->pTimerUpdate->isActive());
        f->ui.tabWidget2->setCurrentWidget(f->ui.tab_VykDaten);
        // Switching to the control-program data page restarts the refresh timer.
        QVERIFY(f->pMelderTest->pTimerUpdate->isActive());
    }
};

// The class is declared in this .cpp, so the moc output included after this line supplies its
// meta-object code.
QTEST_MAIN(TestVykManager)
#include "tst_Vyk_Manager.moc"
