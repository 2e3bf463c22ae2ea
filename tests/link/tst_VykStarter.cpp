/*
 * Checks how the manager window starts the control program and the panel program, runs its
 * first-run set-up after being shown, and handles the window title, the throttle list and time
 * synchronisation. Welt puts the process recorder, the COM-port environment and a settings file in
 * place. It then builds a window with its timers stopped, so each case calls slots and timer ticks
 * by hand. Cases that call window methods directly share one window through Geteilt, put back to
 * its post-build state before each case. Cases needing their own settings drop that window first,
 * because both would use one temporary tree, status image and recorder.
 */
#include "state/Befehl.h"
#include "Konfiguration.h"
#include "files/KonfigurationsWerte.h"
#include "platform/NullModemPaar.h"
#include "seams/Prozesse.h"
#include "serial/SerialPort.h"
#include "TestUmgebung.h"
#include "seams/Uhr.h"
#include "state/VykDaten.h"
#include "Systemstart.h"
#include "Vyk_Manager.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Paths relative to the working directory: system files, the installation root holding the starter
// and batch files, and the directory of the layout data files.
const QString System = QStringLiteral("../Vyk_System/");
const QString Wurzel = QStringLiteral("../../Vyk39/");
const QString DatVerzeichnis = QStringLiteral("../Vyk_Dat/Manager/");

// Values written into the settings file; the defaults are what the cases compare titles, batch
// files and start arguments with.
struct Einstellungen {
    bool paar = true;
    int vykPort = 3;
    bool autostartVyk = false;
    bool autostartZelm = false;
    QByteArray dat = "vyk.dat";
    QByteArray gleisplan = "anlage.zelm";
};

// An installation whose control program runs on this computer, with the
// manager's COM ports pointing nowhere and every program start recorded.
struct Welt {
    TestUmgebung u;
    std::unique_ptr<Vyk_Manager> fenster;
    QList<Prozesse::Aufruf> aufrufe;

    Welt()
    {
        u.VerzeichnisseSetzen();
        // COM1 to COM40 all point at a missing file under the temporary tree.
        for (int n = 1; n <= 40; ++n)
            qputenv(QByteArray("VYK_COM") + QByteArray::number(n), u.Wurzel().toLatin1() + "/fehlt");
        Prozesse::RekorderSetzen([this](const Prozesse::Aufruf& a) {
            // The window's settings start the ISA card's tool on every load
            // and save; not what these cases look at.
            if (!a.Programm.endsWith("VykUserPort.exe"))
                aufrufe.append(a);
            return true;
        });
    }
    ~Welt()
    {
        // The window goes first, while the recorder and environment are still in place. Then the
        // recorder, whose lambda captures this, is removed and the variables unset.
        fenster.reset();
        Prozesse::RekorderSetzen(nullptr);
        for (int n = 1; n <= 40; ++n)
            qunsetenv(QByteArray("VYK_COM") + QByteArray::number(n));
    }

    static void einstellungen(const Einstellungen& e)
    {
        // Static because it only writes Manager_Konfiguration.dat and touches no window.
        KonfigurationsWerte w;
        w.VirtuellerComPortEinrichten = e.paar ? 1 : 0;
        w.VirtuellerPortVykProgramm = e.vykPort;
        w.AutostartVykProgramm = e.autostartVyk ? 1 : 0;
        w.AutostartZelm = e.autostartZelm ? 1 : 0;
        KonfigurationsWerte::NameSetzen(w.DatDatei, e.dat);
        KonfigurationsWerte::NameSetzen(w.ZelmGleisplanDatei, e.gleisplan);
        TestUmgebung::DateiSchreiben(System + "Manager_Konfiguration.dat", w.KonfigurationZeile());
    }

    Vyk_Manager* bauen()
    {
        fenster = std::make_unique<Vyk_Manager>(0, nullptr, nullptr, 0);
        Vyk_Manager* f = fenster.get();
        // Deterministic: the test drives the slots itself.
        for (int n = 1; n < Vyk_Manager::T_Anzahl; ++n)
            if (QTimer* t = f->Timer(n))
                t->stop();
        // Boxes and queued texts left by construction are cleared, so cases see only what their
        // own calls produce.
        u.Boxen.clear();
        VykDatenInstanz->Befehle.clear();
        return f;
    }

    // The installation's own starter of the control program.
    static void starterAnlegen() { TestUmgebung::DateiSchreiben(Wurzel + "vyk_start", "#!/bin/sh\n"); }

    // 3000 identical bytes; a start is expected to change only byte 1091, where the port number
    // goes.
    static QByteArray datDatei(int laenge = 3000) { return QByteArray(laenge, '\x11'); }

    QStringList titel() const
    {
        QStringList t;
        // Titles of the message boxes shown so far, in order.
        for (const auto& b : u.Boxen)
            t << b.titel;
        return t;
    }
};

QString absolut(const QString& pfad)
{
    // Program and working-directory paths are recorded in absolute form, so expectations go
    // through the same conversion.
    return QFileInfo(pfad).absoluteFilePath();
}

// The window the cases that call its methods directly share: built once
// without settings, like theirs was, and put back before each case to the
// state it had right after building (status image, timers, test clock,
// time-sync setting, boxes, the files those cases write).
struct Geteilt {
    // Declared first: its constructor sets up the directories and recorder before bauen builds the
    // window.
    Welt w;
    Vyk_Manager* f = nullptr;
    // A copy of the status image right after building, assigned back before each sharing case.
    std::unique_ptr<VykDaten> bild;
    QString titel;
    int zeitSync = 0;

    Geteilt()
    {
        // Built with no settings file present, which is the start the sharing cases expect.
        f = w.bauen();
        bild = std::make_unique<VykDaten>(*VykDatenInstanz);
        titel = f->windowTitle();
        // Title and spin box value are kept because the cases change them and zuruecksetzen
        // restores both.
        zeitSync = f->ui.spinBoxZeitSynchronisation->value();
    }

    void zuruecksetzen()
    {
        // The test clock is switched off first, so no time set by the previous case carries over.
        Uhr::TestzeitAus();
        for (int n = 1; n < Vyk_Manager::T_Anzahl; ++n)
            if (QTimer* t = f->Timer(n))
                t->stop();
        *VykDatenInstanz = *bild;
        f->setWindowTitle(titel);
        f->ui.spinBoxZeitSynchronisation->setValue(zeitSync);
        // Files the sharing cases write; removing them lets each case start with no settings,
        // marker, throttle list or saved sync interval.
        for (const char* datei : {"Manager_Konfiguration.dat", "Vyk_Manager.init", "LetzteFahrreglerliste.dat",
                                  "Manager_VykZeit.dat"})
            QFile::remove(System + datei);
        w.u.Boxen.clear();
        w.aufrufe.clear();
    }
};

} // namespace

class TestVykStarter : public QObject
{
    Q_OBJECT

    std::unique_ptr<Geteilt> mGeteilt;

    // The shared window, built on first use and put back to its start.
    Vyk_Manager* geteilt()
    {
        // The first use builds the window; later uses reset it, giving each case the same start
        // without rebuilding.
        if (!mGeteilt)
            mGeteilt = std::make_unique<Geteilt>();
        else
            mGeteilt->zuruecksetzen();
        return mGeteilt->f;
    }
    // Cases that build their own window from their own settings drop the
    // shared one first: both would use one temporary tree, status image and
    // process recorder.
    void eigenesFenster() { mGeteilt.reset(); }

private slots:
    void cleanupTestCase() { mGeteilt.reset(); }

    void controlProgramStartWritesBatchFilesAndPatchesTheDatByte()
    {
        eigenesFenster();
        Welt w;
        Welt::einstellungen({});
        Welt::starterAnlegen();
        TestUmgebung::DateiSchreiben(DatVerzeichnis + "vyk.dat", Welt::datDatei());
        Vyk_Manager* f = w.bauen();

        // Default settings apply: port 3 and vyk.dat.
        f->Link.VykProgrammStarten();

        // The start batch file names the dat file in parentheses, and the run batch file calls
        // vyk.exe with a fixed path to vyk.dat. Both end in CRLF.
        QCOMPARE(TestUmgebung::DateiLesen(Wurzel + "VYK_START.BAT"),
                 QByteArray("start vyk_start_run.bat (vyk.dat)\r\n"));
        QCOMPARE(TestUmgebung::DateiLesen(Wurzel + "VYK_START_RUN.BAT"),
                 QByteArray("cmd /C vyk.exe DL\\Vyk\\Vyk_Dat\\vyk.dat,,CS\r\nexit\r\n"));
        QByteArray dat = Welt::datDatei();
        // Port 3 is written at offset 1091; all other bytes stay the same.
        dat[1091] = 3;
        QCOMPARE(TestUmgebung::DateiLesen(DatVerzeichnis + "vyk.dat"), dat);
        // No box appears: the starter ran once, with the dat name as its only argument, in the
        // installation root.
        QVERIFY(w.u.Boxen.isEmpty());
        QCOMPARE(w.aufrufe.size(), 1);
        QCOMPARE(w.aufrufe[0].Programm, absolut(Wurzel + "vyk_start"));
        QCOMPARE(w.aufrufe[0].Argumente, QStringList{"vyk.dat"});
        QCOMPARE(w.aufrufe[0].Arbeitsverzeichnis, absolut("../../Vyk39"));

        // With the run batch file in place another port leaves the layout
        // data file alone; the start batch file is written anew each time.
        f->pKonfiguration->VirtuellerPortVykProgramm = 7;
        std::strcpy(f->pKonfiguration->DatDatei, "neu.dat");
        TestUmgebung::DateiSchreiben(DatVerzeichnis + "neu.dat", Welt::datDatei());
        f->Link.VykProgrammStarten();
        QCOMPARE(TestUmgebung::DateiLesen(DatVerzeichnis + "vyk.dat"), dat);
        // neu.dat keeps its bytes because the run batch file already exists, and vyk.dat keeps
        // port 3.
        QCOMPARE(TestUmgebung::DateiLesen(DatVerzeichnis + "neu.dat"), Welt::datDatei());
        QCOMPARE(TestUmgebung::DateiLesen(Wurzel + "VYK_START.BAT"),
                 QByteArray("start vyk_start_run.bat (neu.dat)\r\n"));
        // The run batch file is left as it was and still names vyk.dat.
        QCOMPARE(TestUmgebung::DateiLesen(Wurzel + "VYK_START_RUN.BAT"),
                 QByteArray("cmd /C vyk.exe DL\\Vyk\\Vyk_Dat\\vyk.dat,,CS\r\nexit\r\n"));
        QCOMPARE(w.aufrufe.size(), 2);
        QCOMPARE(w.aufrufe[1].Argumente, QStringList{"neu.dat"});

        // Once the configuration drops the run batch file, the new port goes in.
        QVERIFY(QFile::remove(Wurzel + "VYK_START_RUN.BAT"));
        f->Link.VykProgrammStarten();
        QByteArray neu = Welt::datDatei();
        // Now port 7 goes into neu.dat at the same offset.
        neu[1091] = 7;
        QCOMPARE(TestUmgebung::DateiLesen(DatVerzeichnis + "neu.dat"), neu);
    }

    void startGoesOnWithoutDatFileAndNeedsTheStarter()
    {
        eigenesFenster();
        Welt w;
        Welt::einstellungen({});
        Vyk_Manager* f = w.bauen();

        // No layout data file and no starter: batch files written, nothing run.
        f->Link.VykProgrammStarten();
        QVERIFY(QFile::exists(Wurzel + "VYK_START_RUN.BAT"));
        QVERIFY(!QFile::exists(DatVerzeichnis + "vyk.dat"));
        QVERIFY(w.aufrufe.isEmpty());
        QVERIFY(w.u.Boxen.isEmpty());

        Welt::starterAnlegen();
        // Once the starter exists, the operation-start slot runs it.
        f->Starter->SlotBetriebStarten();
        QCOMPARE(w.aufrufe.size(), 1);
    }

    void refusedStartsWriteAndRunNothing_data()
    {
        QTest::addColumn<bool>("paar");
        QTest::addColumn<bool>("laeuft");
        QTest::addColumn<QByteArray>("dat");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("textAnfang");
        // Four refusals: virtual COM port not set up, control program already connected, a shell
        // character in the dat name, and a path in the dat name. Each shows one critical box with
        // OK, writes neither batch file, leaves the dat file as it was and starts nothing.
        QTest::newRow("not on this computer") << false << false << QByteArray("vyk.dat")
                                              << "Fehler beim Starten vom Vyk-Programm"
                                              << QString::fromUtf8("Diese Funktion kann nur ausgeführt werden,\n"
                                                                   "wenn das Vyk-Programm auf diesem Windowscomputer läuft !");
        QTest::newRow("already running") << true << true << QByteArray("vyk.dat") << "Fehler Vyk-Programm)"
                                         << QString::fromUtf8("Das Vyk-Programm kann nicht gestartet werden,\n"
                                                              "es läuft bereits !");
        QTest::newRow("command in the name") << true << false << QByteArray("v.d&calc")
                                             << "Fehler beim Starten vom Vyk-Programm"
                                             << "Das Vyk-Programm kann nicht gestartet werden,\n";
        QTest::newRow("path in the name") << true << false << QByteArray("..\\..\\x.dat")
                                          << "Fehler beim Starten vom Vyk-Programm"
                                          << "Das Vyk-Programm kann nicht gestartet werden,\n";
    }
    void refusedStartsWriteAndRunNothing()
    {
        QFETCH(bool, paar);
        QFETCH(bool, laeuft);
        QFETCH(QByteArray, dat);
        QFETCH(QString, titel);
        QFETCH(QString, textAnfang);
        // An own window is needed because the settings must be in place before building.
        eigenesFenster();
        Welt w;
        Einstellungen e;
        e.paar = paar;
        Welt::einstellungen(e);
        Welt::starterAnlegen();
        TestUmgebung::DateiSchreiben(DatVerzeichnis + "vyk.dat", Welt::datDatei());
        Vyk_Manager* f = w.bauen();
        // Copied in after building, so the name check sees this value rather than the one from the
        // settings file.
        std::strcpy(f->pKonfiguration->DatDatei, dat.constData());
        if (laeuft)
            f->Link.VykVerbindungOK = 1;

        f->Link.VykProgrammStarten();

        QCOMPARE(w.u.Boxen.size(), 1);
        QCOMPARE(w.u.Boxen[0].titel, titel);
        QCOMPARE(w.u.Boxen[0].art, Dialoge::Kritisch);
        QCOMPARE(w.u.Boxen[0].knoepfe, QStringList{"OK"});
        // Only the start of the text is fixed, since both name rows share their first line.
        QVERIFY2(w.u.Boxen[0].text.startsWith(textAnfang), qPrintable(w.u.Boxen[0].text));
        QVERIFY(!QFile::exists(Wurzel + "VYK_START.BAT"));
        QVERIFY(!QFile::exists(Wurzel + "VYK_START_RUN.BAT"));
        QCOMPARE(TestUmgebung::DateiLesen(DatVerzeichnis + "vyk.dat"), Welt::datDatei());
        QVERIFY(w.aufrufe.isEmpty());
    }

    void panelProgramStart_data()
    {
        QTest::addColumn<QByteArray>("gleisplan");
        QTest::addColumn<QByteArray>("dat");
        QTest::addColumn<QByteArray>("startdatei");
        // The start file gets the gleisplan and dat names without directory and extension, each
        // followed by ';', and empty names fall back to zelmdemo. The arguments are passed
        // unchanged, empty strings included.
        QTest::newRow("configured names") << QByteArray("C:\\Plaene\\anlage.zelm") << QByteArray("vyk.dat")
                                          << QByteArray("anlage;vyk;");
        QTest::newRow("empty names") << QByteArray() << QByteArray() << QByteArray("zelmdemo;zelmdemo;");
    }
    void panelProgramStart()
    {
        QFETCH(QByteArray, gleisplan);
        QFETCH(QByteArray, dat);
        QFETCH(QByteArray, startdatei);
        eigenesFenster();
        Welt w;
        Welt::einstellungen({});
        Vyk_Manager* f = w.bauen();
        std::strcpy(f->pKonfiguration->ZelmGleisplanDatei, gleisplan.constData());
        std::strcpy(f->pKonfiguration->DatDatei, dat.constData());

        // The F10 button starts the panel program and turns into its stop button.
        f->ui.pushButtonSlotF10->click();

        QCOMPARE(TestUmgebung::DateiLesen(System + "Zelm_Manager_Start.dat"), startdatei);
        QCOMPARE(w.aufrufe.size(), 1);
        QCOMPARE(w.aufrufe[0].Programm, QString("../Vyk_Zelm/Vyk_Zelm"));
        QCOMPARE(w.aufrufe[0].Argumente, (QStringList{QString::fromLatin1(gleisplan), QString::fromLatin1(dat)}));
        QCOMPARE(f->ui.pushButtonSlotF10->text(), QString("Vyk-\nZelm\nStoppen"));
        const QPalette p = f->ui.textLabelF10->palette();
        // The F10 label turns green with black text.
        QCOMPARE(p.color(QPalette::Window), QColor(Qt::green));
        QCOMPARE(p.color(QPalette::WindowText), QColor(Qt::black));
    }

    void systemStartTicks_data()
    {
        QTest::addColumn<bool>("vyk");
        QTest::addColumn<bool>("zelm");
        QTest::newRow("nothing configured") << false << false;
        QTest::newRow("control program") << true << false;
        QTest::newRow("panel program") << false << true;
        QTest::newRow("both") << true << true;
    }
    void systemStartTicks()
    {
        QFETCH(bool, vyk);
        QFETCH(bool, zelm);
        eigenesFenster();
        Welt w;
        Einstellungen e;
        e.autostartVyk = vyk;
        e.autostartZelm = zelm;
        Welt::einstellungen(e);
        Welt::starterAnlegen();
        Vyk_Manager* f = w.bauen();
        QTimer* t = f->Timer(Vyk_Manager::T_Systemstart);

        // true means as called from main; the call arms the start timer at 100 ms.
        f->SystemstartNachShow(true);
        QVERIFY(t->isActive());
        QCOMPARE(t->interval(), 100);
        t->stop(); // ticks by hand from here

        const QString vykProgramm = absolut(Wurzel + "vyk_start");
        const QString zelmProgramm = "../Vyk_Zelm/Vyk_Zelm";
        QStringList erwartet;
        // Twenty-one ticks: the control program starts on tick 10 and the panel program on tick
        // 20, each only if its autostart is set, and the timer stops on tick 21.
        for (int tick = 1; tick <= 21; ++tick) {
            if (tick == 10 && vyk)
                erwartet << vykProgramm;
            if (tick == 20 && zelm)
                erwartet << zelmProgramm;
            // Restarted before each tick, so isActive afterwards shows whether this very tick
            // stopped it.
            t->start(100);
            f->Starter->TimerSlotSystemstart();
            QStringList programme;
            for (const auto& a : w.aufrufe)
                programme << a.Programm;
            // After every tick the recorded starts must equal exactly those due so far, so an
            // early or repeated start fails at that tick.
            QVERIFY2(programme == erwartet, qPrintable(QString("tick %1").arg(tick)));
            QCOMPARE(t->isActive(), tick <= 20);
        }

        // A second post-show start (from the configuration page or from main)
        // runs the timer once more, which stops at its first tick.
        for (bool ausMain : {true, false}) {
            f->SystemstartNachShow(ausMain);
            QVERIFY(t->isActive());
            f->Starter->TimerSlotSystemstart();
            QVERIFY(!t->isActive());
        }
        // Neither extra run started anything.
        QCOMPARE(w.aufrufe.size(), erwartet.size());
    }

    void postShowStartAndFirstRun_data()
    {
        QTest::addColumn<bool>("marke");
        QTest::addColumn<bool>("einstellungen");
        QTest::addColumn<bool>("ausMain");
        QTest::addColumn<QStringList>("dialoge");
        QTest::addColumn<QString>("seite");
        // marke means Vyk_Manager.init exists, einstellungen means a settings file exists, and
        // ausMain picks a start from main or from the configuration page. A fresh installation
        // shows the intro and the wizard, and a marker beside settings shows nothing. After a
        // wizard, a start from main selects the driving page and one from the configuration page
        // keeps that page.
        const QString intro = "Vyk-Zelmpult Manager Installationsbeispiele";
        const QString assistent = "Einrichten vom Vyk-Manager und  Vyk-Zelmpult";
        QTest::newRow("fresh installation") << true << false << true << QStringList{intro, assistent}
                                            << "tab_Fahrregler";
        QTest::newRow("marker beside settings") << true << true << true << QStringList{} << "tab_Fahrregler";
        QTest::newRow("ordinary start") << false << true << true << QStringList{} << "tab_Fahrregler";
        QTest::newRow("from the configuration page") << false << true << false << QStringList{assistent}
                                                     << "tab_Konfiguration";
        QTest::newRow("configuration page, marker left") << true << false << false << QStringList{assistent}
                                                         << "tab_Konfiguration";
    }
    void postShowStartAndFirstRun()
    {
        QFETCH(bool, marke);
        QFETCH(bool, einstellungen);
        QFETCH(bool, ausMain);
        QFETCH(QStringList, dialoge);
        QFETCH(QString, seite);
        eigenesFenster();
        Welt w;
        if (einstellungen)
            Welt::einstellungen({});
        Vyk_Manager* f = w.bauen();
        // After construction, so the post-show start's own check decides.
        if (marke)
            TestUmgebung::DateiSchreiben(System + "Vyk_Manager.init", "");

        struct Zustand { QString titel; quint8 ersterStart, einrichtung; bool marke; QString seite; bool schliessbar; };
        QList<Zustand> gesehen;
        // Each dialog is accepted at once, after a snapshot of the flags, the marker file, the
        // current page and whether a close button is offered.
        w.u.DialogAntwort = [&](QDialog* d) {
            gesehen.append({d->windowTitle(), f->ErsterStart, f->Link.EinrichtungLaeuft,
                            QFile::exists(System + "Vyk_Manager.init"),
                            f->ui.tabWidget2->currentWidget()->objectName(),
                            bool(d->windowFlags() & Qt::WindowCloseButtonHint)});
            return int(QDialog::Accepted);
        };
        // A page and title no row expects, so any change made by the start shows up.
        f->ui.tabWidget2->setCurrentWidget(f->ui.tab_Debug);
        f->setWindowTitle("vorher");

        f->SystemstartNachShow(ausMain);

        QCOMPARE(w.u.DialogTitel, dialoge);
        for (const Zustand& z : gesehen) {
            // The marker is gone before the intro or the wizard show.
            QVERIFY(!z.marke);
            QCOMPARE(z.ersterStart, quint8(1));
            QCOMPARE(z.einrichtung, quint8(1));
        }
        if (!gesehen.isEmpty()) {
            QCOMPARE(gesehen.last().seite, QString("tab_Konfiguration"));
            // While a first run is pending the wizard cannot be closed from
            // its title bar.
            QCOMPARE(gesehen.last().schliessbar, !(marke && !einstellungen));
            QCOMPARE(f->ui.tabWidget2->currentWidget()->objectName(), seite);
            // The wizard leaves a settings file and the title is set from it; without earlier
            // settings the zelmdemo names are used.
            QVERIFY(QFile::exists(System + "Manager_Konfiguration.dat"));
            QCOMPARE(f->windowTitle(), einstellungen ? QString("Vyk-Manager : vyk.dat | anlage.zelm")
                                                     : QString("Vyk-Manager : zelmdemo.dat | zelmdemo.zelm"));
        } else {
            // Nothing set up: the page and title stay as they were.
            QCOMPARE(f->ui.tabWidget2->currentWidget(), f->ui.tab_Debug);
            QCOMPARE(f->windowTitle(), QString("vorher"));
        }
        // In every row the marker ends up removed, both flags are back to 0 and the start timer
        // runs at 100 ms.
        QVERIFY(!QFile::exists(System + "Vyk_Manager.init"));
        QCOMPARE(f->ErsterStart, quint8(0));
        QCOMPARE(f->Link.EinrichtungLaeuft, quint8(0));
        QCOMPARE(f->Timer(Vyk_Manager::T_Systemstart)->interval(), 100);
        QVERIFY(f->Timer(Vyk_Manager::T_Systemstart)->isActive());
    }

    // The port opens at the post-show start's own step: the save inside the
    // set-up (which asks to reopen it) is refused while the set-up runs, and
    // the indicator reads not-OK until the port is open.
    void postShowStartOpensThePortOnlyAtItsStep()
    {
        eigenesFenster();
        Welt w;
        // A null-modem pair is registered as COM4, and the window opens it while building.
        auto paar = NullModemPaar::Erzeugen();
        SerialPort::VirtuellenPortEintragen(4, paar, 0);
        Vyk_Manager* f = w.bauen();
        // A marker without settings makes the wizard run.
        TestUmgebung::DateiSchreiben(System + "Vyk_Manager.init", "");
        QVERIFY(f->Link.VykPortOffen);
        QVERIFY(VykPort->IstOffen());

        struct Meldung { bool offen; quint8 einrichtung; };
        QList<Meldung> meldungen;
        // Every port-state report is logged together with the set-up flag at that moment.
        connect(&f->Link, &VykLink::PortZustand, f,
                [&](bool offen, int) { meldungen.append({offen, f->Link.EinrichtungLaeuft}); });
        QStringList anzeigeImAssistenten;
        QList<bool> portImAssistenten;
        w.u.DialogAntwort = [&](QDialog* d) {
            if (d->windowTitle() == "Einrichten vom Vyk-Manager und  Vyk-Zelmpult") {
                anzeigeImAssistenten << f->ui.textLabelCOMOK->text();
                // Closed by the wizard, so nothing is sent during the set-up.
                portImAssistenten << VykPort->IstOffen();
            }
            return int(QDialog::Accepted);
        };

        f->SystemstartNachShow(true);

        QCOMPARE(anzeigeImAssistenten, QStringList{"COM4 NOK"});
        QCOMPARE(portImAssistenten, QList<bool>{false});
        QVERIFY(!meldungen.isEmpty());
        for (const Meldung& m : meldungen)
            QVERIFY(!m.offen || m.einrichtung == 0);
        QVERIFY(meldungen.last().offen);
        QVERIFY(VykPort->IstOffen());
        QCOMPARE(f->ui.textLabelCOMOK->text(), QString("COM4 OK"));
        // Removed so that later cases do not find COM4.
        SerialPort::VirtuellePortsEntfernen();
    }

    void firstRunCheck_data()
    {
        QTest::addColumn<bool>("marke");
        QTest::addColumn<bool>("einstellungen");
        QTest::addColumn<quint8>("ersterStart");
        QTest::addColumn<bool>("markeDanach");
        // Only a marker without settings counts as a first run: it answers 1 and keeps the marker.
        // With settings the marker is removed, and any other combination answers 0.
        QTest::newRow("marker alone") << true << false << quint8(1) << true;
        QTest::newRow("marker and settings") << true << true << quint8(0) << false;
        QTest::newRow("settings alone") << false << true << quint8(0) << false;
        QTest::newRow("neither") << false << false << quint8(0) << false;
    }
    void firstRunCheck()
    {
        QFETCH(bool, marke);
        QFETCH(bool, einstellungen);
        QFETCH(quint8, ersterStart);
        QFETCH(bool, markeDanach);
        Vyk_Manager* f = geteilt();
        // Rows without settings must find no file.
        QFile::remove(System + "Manager_Konfiguration.dat");
        if (einstellungen)
            Welt::einstellungen({});
        if (marke)
            TestUmgebung::DateiSchreiben(System + "Vyk_Manager.init", "");
        // A value no row expects, so the check must overwrite it.
        f->ErsterStart = 7;

        QCOMPARE(f->ErststartPruefen(), ersterStart);
        // The window keeps the answer too.
        QCOMPARE(f->ErsterStart, ersterStart);
        QCOMPARE(QFile::exists(System + "Vyk_Manager.init"), markeDanach);
    }

    void windowTitle_data()
    {
        QTest::addColumn<QString>("dat");
        QTest::addColumn<QString>("gleisplan");
        QTest::addColumn<QString>("titel");
        QTest::newRow("both names") << "vyk.dat" << "zelmdemo.zelm" << "Vyk-Manager : vyk.dat | zelmdemo.zelm";
        QTest::newRow("empty names") << "" << "" << "Vyk-Manager :  | ";
    }
    void windowTitle()
    {
        QFETCH(QString, dat);
        QFETCH(QString, gleisplan);
        QFETCH(QString, titel);
        Vyk_Manager* f = geteilt();
        // The format is 'Vyk-Manager : <dat> | <gleisplan>', and empty names leave the separators
        // in place.
        f->FensterTitelSetzen(dat, gleisplan);
        QCOMPARE(f->windowTitle(), titel);
    }

    void throttleListWhenTheLineDrops()
    {
        Vyk_Manager* f = geteilt();
        const QString datei = System + "LetzteFahrreglerliste.dat";
        TestUmgebung::DateiSchreiben(datei, "alt");

        // Nobody in use: the previous list stays.
        QCOMPARE(f->Link.LetzteFahrreglerlisteSpeichern(), 0);
        QCOMPARE(TestUmgebung::DateiLesen(datei), QByteArray("alt"));

        // Throttle 7 gets a state whose last two bytes carry 300, low byte first. The list line
        // becomes '7;300;1;' with CRLF, and the call returns 1.
        const quint8 s[8] = {0, 0x04, 0, 0, 9, 0, 300 & 0xFF, 300 >> 8};
        VykDatenInstanz->Fahrregler[7].ZustandSetzen(s);
        QCOMPARE(f->Link.LetzteFahrreglerlisteSpeichern(), 1);
        QCOMPARE(TestUmgebung::DateiLesen(datei), QByteArray("7;300;1;\r\n"));
    }

    void timeSynchronisation()
    {
        Vyk_Manager* f = geteilt();
        QTimer* t = f->ZeitSynchronisationsTimer;
        const QString datei = System + "Manager_VykZeit.dat";
        Befehle& befehle = VykDatenInstanz->Befehle;
        // The clock hands out the local time; here it is two hours ahead of
        // UTC whatever the machine's zone, so a text built from UTC (06:30:15)
        // shows up as a wrong hour.
        Uhr::TestzeitSetzen(QDateTime(QDate(2024, 3, 29), QTime(8, 30, 15), QTimeZone(2 * 3600)));

        // The interval is set in seconds, so 10 becomes 10000 ms. The queued text is Z plus HHMMSS
        // of local time with number 0, and the value is saved to the file.
        f->ui.spinBoxZeitSynchronisation->setValue(10);
        f->ui.pushButtonZeitSynchronisation->click();
        QCOMPARE(befehle.size(), 1);
        QCOMPARE(befehle[0].Text, QString("Z083015"));
        QCOMPARE(befehle[0].Nummer, qint64(0));
        QVERIFY(t->isActive());
        QCOMPARE(t->interval(), 10000);
        QCOMPARE(TestUmgebung::DateiLesen(datei), QByteArray("10"));

        // Saved again within the same second: no second text, timer restarted.
        Uhr::TestzeitVorstellen(400);
        f->ui.spinBoxZeitSynchronisation->setValue(20);
        f->ui.pushButtonZeitSynchronisation->click();
        QCOMPARE(befehle.size(), 1);
        QCOMPARE(t->interval(), 20000);

        // The timer's ticks queue the time once per new second.
        Uhr::TestzeitVorstellen(20000);
        QVERIFY(QMetaObject::invokeMethod(t, "timeout"));
        QVERIFY(QMetaObject::invokeMethod(t, "timeout"));
        QCOMPARE(befehle.size(), 2);
        QCOMPARE(befehle[1].Text, QString("Z083035"));

        // 0 switches off and is written like any other value.
        Uhr::TestzeitVorstellen(5000);
        f->ui.spinBoxZeitSynchronisation->setValue(0);
        f->ui.pushButtonZeitSynchronisation->click();
        QVERIFY(!t->isActive());
        QCOMPARE(befehle.size(), 2);
        QCOMPARE(TestUmgebung::DateiLesen(datei), QByteArray("0"));
    }
};

QTEST_MAIN(TestVykStarter)
#include "tst_VykStarter.moc"
