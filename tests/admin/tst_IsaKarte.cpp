/*
 * Drives the configuration window's ISA card check end to end, with the operating-system check
 * forced and process starts recorded instead of run. Aufbau prepares the directories and the
 * recorder before the manager is built, because building it already runs the report. The tests
 * then read the outcome from the port labels' colours, the recorded calls and the message boxes
 * the test environment collects. Later calls to IsaHardwarePruefen, IsaAnzeigeAktualisieren and
 * UserPortStarten on the same window cover repeated reports, the userport tool's arguments and
 * masks, a refused right and a missing tool. One case starts a real process, and one checks the
 * rendered page.
 */
#include "BenutzerEintrag.h"
#include "platform/Betriebssystem.h"
#include "Konfiguration.h"
#include "platform/Schriften.h"
#include "seams/Prozesse.h"
#include "Statusanzeigen.h"
#include "FensterPruefung.h"
#include "TestUmgebung.h"
#include "Vyk_Manager.h"
#include "isa/IsaPortBereich.h"
#include "ui_Konfiguration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

namespace {

// Relative tool paths; the report call's program and working directory are compared as absolute
// paths built from these.
const QString Msinfo = QStringLiteral("../Vyk_Tools/msinfo32");
const QString Batch = Msinfo + "/io.bat";
const QString UserPort = QStringLiteral("../Vyk_Tools/userport/VykUserPort.exe");
const QString Weiss = QStringLiteral("12345");

QByteArray Bericht(const QByteArray& zeilen)
{
    return "[E/A]\r\n\r\nRessource\tGeraet\tStatus\r\n" + zeilen;
}

QByteArray Zeile(int erste, int letzte)
{
    return QString::asprintf("0x%08X-0x%08X   Karte  OK\r\n", erste, letzte).toLatin1();
}

QColor Farbe(const QLabel* l)
{
    // Reads the text colour of the Disabled palette group, the group every colour comparison here
    // uses.
    return l->palette().color(QPalette::Disabled, QPalette::WindowText);
}

// A fresh installation on which the operating-system check and the process
// starts are taken over: running "io.bat" records the call and the batch
// file's bytes, then leaves `bericht` as "io.dat" as "more" would.
struct Aufbau {
    TestUmgebung u;
    std::unique_ptr<Vyk_Manager> manager;
    Konfiguration* k = nullptr;
    QList<Prozesse::Aufruf> aufrufe;
    QByteArray batchBeimLauf;
    // Defaults to a report with its headings but no lines, which marks nothing.
    QByteArray bericht = Bericht("");
    bool berichtSchreiben = true;
    bool startGelingt = true;

    explicit Aufbau(bool windowsXP, bool ordner = true)
    {
        u.VerzeichnisseSetzen();
        if (ordner)
            QDir().mkpath(Msinfo);
        // The operating-system answer is forced before the manager is built, since building it
        // runs the check.
        Betriebssystem::WindowsXPVorgeben(windowsXP ? 1 : 0);
        // The recorder takes the place of every process start; its return value tells the code
        // whether the start succeeded.
        Prozesse::RekorderSetzen([this](const Prozesse::Aufruf& a) {
            aufrufe << a;
            if (a.Programm.endsWith("io.bat")) {
                // The batch file is read while it runs, because the code deletes it afterwards.
                batchBeimLauf = TestUmgebung::DateiLesen(a.Programm);
                // io.dat is written only when the start succeeds and writing is wanted, and into
                // the working directory named in the call, as the batch file's redirect would
                // write it.
                if (startGelingt && berichtSchreiben)
                    TestUmgebung::DateiSchreiben(a.Arbeitsverzeichnis + "/io.dat", bericht);
            }
            // Only io.bat can be made to fail; every other program counts as started.
            return startGelingt || !a.Programm.endsWith("io.bat");
        });
    }
    ~Aufbau()
    {
        // The manager is destroyed first, while the recorder still exists; the recorder is then
        // cleared because its lambda holds this, and last the forced operating-system answer is
        // lifted.
        manager.reset();
        Prozesse::RekorderSetzen(nullptr);
        Betriebssystem::WindowsXPVorgeben(-1);
    }

    void bauen()
    {
        // Building the manager runs the card check, so bericht, startGelingt and berichtSchreiben
        // must be set before this call.
        manager = std::make_unique<Vyk_Manager>(0, nullptr, nullptr, 0);
        k = manager->pKonfiguration;
    }

    QList<QLabel*> port(int n) const
    {
        QList<QLabel*> l;
        for (int i = 1; i <= 5; ++i)
            l << k->findChild<QLabel*>(QString("textLabelPort%1_%2").arg(n).arg(i));
        return l;
    }

    // Free ranges by the colours of their labels, e.g. "1235".
    QString gruen(int n) const
    {
        QString s;
        const QList<QLabel*> l = port(n);
        for (int i = 0; i < l.size(); ++i) {
            // A label that is neither dark green nor red gives ?, so any third colour fails a
            // comparison; all red gives the empty string.
            if (Farbe(l[i]) == QColor(Qt::darkGreen))
                s += QString::number(i + 1);
            else if (Farbe(l[i]) != QColor(Qt::red))
                return "?";
        }
        return s;
    }

    // The boxes of the card check; the window's start shows others (no COM
    // port, no layout data file) that do not matter here.
    QList<Dialoge::Anfrage> boxen() const
    {
        // Only boxes with these three titles belong to the card check; all others are dropped.
        static const QStringList isa = {"Fehler beim Aufruf von io.exe", "Fehler beim Aufruf von userport",
                                        "ACHTUNG Fehler ISA Ports"};
        QList<Dialoge::Anfrage> l;
        for (const auto& b : u.Boxen)
            if (isa.contains(b.titel))
                l << b;
        return l;
    }
    QStringList titel() const
    {
        QStringList t;
        for (const auto& b : boxen())
            t << b.titel;
        return t;
    }

    // The calls of the system report (all but the userport tool).
    QList<Prozesse::Aufruf> berichtAufrufe() const
    {
        QList<Prozesse::Aufruf> l;
        // Every call except the userport tool, which here means the report's batch file.
        for (const auto& a : aufrufe)
            if (a.Programm != UserPort)
                l << a;
        return l;
    }

    QList<Prozesse::Aufruf> userport() const
    {
        QList<Prozesse::Aufruf> l;
        for (const auto& a : aufrufe)
            if (a.Programm == UserPort)
                l << a;
        return l;
    }

    // The ISA option switched on with the two ranges chosen.
    void isaEin(int index1, int index2)
    {
        k->ui->checkBoxVirtuellerComPortEinrichten->setChecked(true);
        k->ui->checkBoxVykHardwareWindowsXP->setChecked(true);
        k->ui->comboBoxPort1->setCurrentIndex(index1);
        k->ui->comboBoxPort2->setCurrentIndex(index2);
    }
};

} // namespace

class TestIsaKarte : public QObject
{
    Q_OBJECT

    std::unique_ptr<Aufbau> mUserport;

private slots:
    // The window shared by the rows of userportArguments goes with them.
    void init()
    {
        // Only the rows of userportArguments keep the shared window; any other test drops it
        // first, so its Aufbau destructor clears the recorder and the forced answer.
        if (QByteArray(QTest::currentTestFunction()) != "userportArguments")
            mUserport.reset();
    }
    // Drops the shared window at the end, in case userportArguments was the last test.
    void cleanupTestCase() { mUserport.reset(); }

    void withoutWindowsXPNothingIsFree()
    {
        Aufbau a(false);
        a.bauen();
        // Without the forced Windows XP answer no report runs, no batch file is left, both ports
        // are all red and no range counts as free.
        QVERIFY(a.berichtAufrufe().isEmpty());
        QVERIFY(!QFile::exists(Batch));
        QCOMPARE(a.gruen(1), QString());
        QCOMPARE(a.gruen(2), QString());
        QCOMPARE(a.k->ui->textLabelISAStatus->text(),
                 QString::fromUtf8("Funktion nicht möglich, da Windows XP nicht installiert ist !"));
        QCOMPARE(Farbe(a.k->ui->textLabelISAStatus), QColor(Qt::red));
        QCOMPARE(Farbe(a.k->ui->textLabelOK), QColor(Qt::darkGreen));
        QCOMPARE(Farbe(a.k->ui->textLabelNOK), QColor(Qt::red));
        QVERIFY(!a.k->ui->textLabelPort1_1->isEnabled());
        QVERIFY(a.boxen().isEmpty());
        QVERIFY(!IsaPortsFrei());
    }

    void reportIsMadeAndRead()
    {
        Aufbau a(true);
        // 300h blocks port 1 range 4 and 330h-331h blocks port 2 range 3; the PCI-Bus line over
        // all addresses is skipped, which gives 1235 and 1245.
        a.bericht = Bericht(Zeile(0x300, 0x300) + Zeile(0x330, 0x331) + "0x00000000-0x0000FFFF   PCI-Bus OK\r\n");
        a.bauen();
        QCOMPARE(a.berichtAufrufe().size(), 1);
        const Prozesse::Aufruf l = a.berichtAufrufe()[0];
        // The batch file is started by absolute path in the tool folder and waited for, so io.dat
        // exists when it is read.
        QCOMPARE(l.Programm, QFileInfo(Batch).absoluteFilePath());
        QCOMPARE(l.Arbeitsverzeichnis, QFileInfo(Msinfo).absoluteFilePath());
        QVERIFY(l.Gewartet);
        QCOMPARE(a.batchBeimLauf, QByteArray("msinfo32.exe /report io.txt /categories +ResourcesIO\r\n"
                                             "more io.txt >io.dat\r\n"));
        // Deleted after its run; the report stays.
        QVERIFY(!QFile::exists(Batch));
        QVERIFY(QFile::exists(Msinfo + "/io.dat"));
        QCOMPARE(a.gruen(1), QString("1235"));
        QCOMPARE(a.gruen(2), QString("1245"));
        QVERIFY(a.boxen().isEmpty());
        QVERIFY(IsaPortsFrei());
    }

    void failedReports_data()
    {
        QTest::addColumn<bool>("ordner");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("bericht");
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<bool>("meldung");
        // Only a missing folder or a failed start raises the critical box; a missing io.dat or a
        // report without an I/O section leaves every range red without a message.
        QTest::newRow("no msinfo32 folder") << false << true << true << Bericht("") << true;
        QTest::newRow("batch file does not start") << true << false << true << Bericht("") << true;
        QTest::newRow("no io.dat") << true << true << false << QByteArray() << false;
        QTest::newRow("no I/O section") << true << true << true << QByteArray("Ressource\r\n") << false;
    }
    void failedReports()
    {
        QFETCH(bool, ordner);
        QFETCH(bool, start);
        QFETCH(bool, bericht);
        QFETCH(QByteArray, inhalt);
        QFETCH(bool, meldung);
        Aufbau a(true, ordner);
        a.startGelingt = start;
        a.berichtSchreiben = bericht;
        a.bericht = inhalt;
        a.bauen();
        QCOMPARE(a.gruen(1), QString());
        QCOMPARE(a.gruen(2), QString());
        if (meldung) {
            QCOMPARE(a.titel(), QStringList{"Fehler beim Aufruf von io.exe"});
            QCOMPARE(a.boxen()[0].art, Dialoge::Kritisch);
            // The box names the report tool, with backslashes, and not the batch file that was
            // started.
            QCOMPARE(a.boxen()[0].text,
                     QString("Die Datei \n\n..\\Vyk_Tools\\msinfo32\\msinfo32.exe\n\nkonnte nicht gestartet werden"));
        } else {
            QVERIFY(a.boxen().isEmpty());
        }
        // After a failed report no later report frees a range.
        a.startGelingt = true;
        a.berichtSchreiben = true;
        a.bericht = Bericht("");
        // Created again for the row without a folder, so this second check can run its batch file.
        QDir().mkpath(Msinfo);
        // The empty report would free every range, yet port 1 range 1 stays not free.
        a.k->IsaHardwarePruefen();
        QCOMPARE(IsaPortBereiche1[1].Frei, quint8(0));
        QVERIFY(!IsaPortsFrei());
    }

    void reportsAddTheirMarks()
    {
        Aufbau a(true);
        a.bericht = Bericht(Zeile(0x280, 0x29F));
        a.bauen();
        // The second report marks only 390h-393h but does not clear the first report's 280h-29Fh,
        // so port 1 range 1 and port 2 range 5 are both blocked.
        a.bericht = Bericht(Zeile(0x390, 0x393));
        a.k->IsaHardwarePruefen();
        // Called after the check so that the labels read below show its result.
        a.k->IsaAnzeigeAktualisieren();
        QCOMPARE(a.gruen(1), QString("2345"));
        QCOMPARE(a.gruen(2), QString("1234"));
    }

    void optionShowsItsStatus()
    {
        Aufbau a(true);
        a.bauen();
        // The range choices stay hidden until the option is on and hide again once it is off; the
        // labels stay all green from the empty report.
        QVERIFY(a.k->ui->comboBoxPort1->isHidden());
        a.k->ui->checkBoxVykHardwareWindowsXP->setChecked(true);
        QVERIFY(a.k->ui->groupBoxPortAdressen->isEnabled());
        QCOMPARE(a.k->ui->textLabelISAStatus->text(),
                 QString::fromUtf8("Prüfen Sie ob in diesem Computer wirklich ein ISA-Slot vorhanden ist !"));
        QVERIFY(!a.k->ui->comboBoxPort1->isHidden());
        QVERIFY(!a.k->ui->comboBoxPort2->isHidden());
        a.k->ui->checkBoxVykHardwareWindowsXP->setChecked(false);
        QVERIFY(!a.k->ui->groupBoxPortAdressen->isEnabled());
        QCOMPARE(a.k->ui->textLabelISAStatus->text(), QString());
        QVERIFY(a.k->ui->comboBoxPort1->isHidden());
        QCOMPARE(a.gruen(1), Weiss);
    }

    void userportArguments_data()
    {
        QTest::addColumn<int>("index1");
        QTest::addColumn<int>("index2");
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<int>("maske1");
        QTest::addColumn<int>("maske2");
        // Each mask has one bit per range number: index 0 sets bits 1 to 5 (62, hex 3e) and index
        // 3 sets bit 3 (8); the tool's arguments are the two masks in lower-case hex.
        QTest::newRow("all, range 3") << 0 << 3 << QStringList{"vyk37userport", "3e", "8"} << 62 << 8;
        QTest::newRow("range 5, range 1") << 5 << 1 << QStringList{"vyk37userport", "20", "2"} << 32 << 2;
        // A used range may be chosen; only one free range per port is needed.
        QTest::newRow("range 4 though used") << 4 << 0 << QStringList{"vyk37userport", "10", "3e"} << 16 << 62;
        // With no current item the port gets the all-ranges mask 62, as index 0 does.
        QTest::newRow("no current item") << -1 << 2 << QStringList{"vyk37userport", "3e", "4"} << 62 << 4;
    }
    void userportArguments()
    {
        QFETCH(int, index1);
        QFETCH(int, index2);
        QFETCH(QStringList, argumente);
        QFETCH(int, maske1);
        QFETCH(int, maske2);
        // The rows differ only in the ranges chosen on the same window.
        if (!mUserport) {
            mUserport = std::make_unique<Aufbau>(true);
            mUserport->bericht = Bericht(Zeile(0x300, 0x31F));
            mUserport->bauen();
        }
        Aufbau& a = *mUserport;
        // Both boxes are unchecked first so that isaEin's setChecked(true) is a real change on
        // every row of the shared window; old boxes and calls are cleared so each row sees only
        // its own.
        a.k->ui->checkBoxVykHardwareWindowsXP->setChecked(false);
        a.k->ui->checkBoxVirtuellerComPortEinrichten->setChecked(false);
        a.u.Boxen.clear();
        a.isaEin(index1, index2);
        a.aufrufe.clear();
        a.k->UserPortStarten(true);
        QCOMPARE(a.userport().size(), 1);
        const Prozesse::Aufruf l = a.userport()[0];
        QCOMPARE(l.Argumente, argumente);
        // The tool is started without waiting and without a working directory.
        QVERIFY(!l.Gewartet);
        QCOMPARE(l.Arbeitsverzeichnis, QString());
        QCOMPARE(a.k->IsaPortMaske1, maske1);
        QCOMPARE(a.k->IsaPortMaske2, maske2);
        QVERIFY(a.boxen().isEmpty());
    }

    void optionOffStopsTheDriver()
    {
        Aufbau a(false);
        a.bauen();
        a.aufrufe.clear();
        // Set by hand to show that stopping resets it to 0.
        a.k->IsaPortMaske1 = 62;
        a.k->UserPortStarten(false);
        QCOMPARE(a.userport().size(), 1);
        // Passing false starts the tool with the single stop argument and clears mask 1.
        QCOMPARE(a.userport()[0].Argumente, QStringList{"vyk37userportStopDriver"});
        QCOMPARE(a.k->IsaPortMaske1, 0);
    }

    void refusedRightStartsNothing()
    {
        Aufbau a(true);
        a.bauen();
        // The lowest login level, with the configuration right removed, makes the rights check
        // refuse.
        AktuellerBenutzer.Anmeldestufe = 0;
        a.manager->pStatusanzeigen->ManagerBenutzerrechte[Bedienrechte::ManagerKonfigurationAendern] = 0;
        a.u.Boxen.clear();
        a.aufrufe.clear();
        a.k->UserPortStarten(true);
        QVERIFY(a.userport().isEmpty());
        // The refusal is the rights check's own box.
        QCOMPARE(a.u.Boxen.size(), 1);
        QCOMPARE(a.u.Boxen[0].art, Dialoge::Warnung);
        // Without the check the tool is started.
        a.k->UserPortStarten(false);
        QCOMPARE(a.userport().size(), 1);
    }

    void port2WithoutFreeRange()
    {
        Aufbau a(true);
        // One line in each port 2 range leaves port 2 with no free range while port 1 stays all
        // green, so the start is refused with a box.
        a.bericht = Bericht(Zeile(0x270, 0x273) + Zeile(0x2E0, 0x2E3) + Zeile(0x330, 0x333) + Zeile(0x360, 0x363)
                            + Zeile(0x390, 0x393));
        a.bauen();
        QCOMPARE(a.gruen(1), Weiss);
        QCOMPARE(a.gruen(2), QString());
        a.isaEin(0, 0);
        a.aufrufe.clear();
        a.k->UserPortStarten(true);
        QVERIFY(a.userport().isEmpty());
        QCOMPARE(a.titel(), QStringList{"ACHTUNG Fehler ISA Ports"});
        QCOMPARE(a.boxen()[0].text,
                 QString::fromUtf8("Es muß mindestens ein Port 1 und ein Port 2 in grün angezeigt werden.\n\n"
                                   "Siehe Einstellungen unter F8-Konfiguration"));
    }

    // The real process start: the project's stand-in tool at the tool's path
    // starts; without it the user is told.
    void toolStartedOrReported()
    {
        Aufbau a(false);
        a.bauen();
        // Cleared so that UserPortStarten starts a real process; the tool file from the test
        // environment is removed first, and the removal must succeed.
        Prozesse::RekorderSetzen(nullptr);
        QVERIFY(QFile::remove(UserPort));
        a.k->UserPortStarten(false);
        QCOMPARE(a.titel(), QStringList{"Fehler beim Aufruf von userport"});
        QCOMPARE(a.boxen()[0].text,
                 QString("Die Datei \n\n..\\Vyk_Tools\\userport\\VykUserPort.exe\n\nkonnte nicht gestartet werden"));

        a.u.Boxen.clear();
        // A shell script that exits with 0, made executable for its owner, lets the start succeed,
        // so no box appears.
        TestUmgebung::DateiSchreiben(UserPort, "#!/bin/sh\nexit 0\n");
        QFile(UserPort).setPermissions(QFile(UserPort).permissions() | QFileDevice::ExeOwner);
        a.k->UserPortStarten(false);
        QVERIFY(a.boxen().isEmpty());
    }

    void configurationPageShowsItsTexts_data()
    {
        QTest::addColumn<bool>("windowsXP");
        QTest::newRow("this system") << false;
        QTest::newRow("Windows XP, card chosen") << true;
    }
    // The configuration page with the card's settings, as the operator sees
    // it: every text whole, every widget inside its parent.
    void configurationPageShowsItsTexts()
    {
        QFETCH(bool, windowsXP);
        // The program's fonts, as at its start.
        const QFont alt = QApplication::font();
        // The application font is restored on every exit from this test, so later tests keep the
        // original font.
        const auto zurueck = qScopeGuard([&] { QApplication::setFont(alt); });
        Schriften::Einrichten();
        Aufbau a(windowsXP);
        a.bericht = Bericht(Zeile(0x300, 0x300) + Zeile(0x330, 0x331));
        a.bauen();
        if (windowsXP) {
            a.k->ui->checkBoxVirtuellerComPortEinrichten->setChecked(true);
            a.k->ui->checkBoxVykHardwareWindowsXP->setChecked(true);
        }
        // The configuration tab is made current before the window is shown, so the picture and the
        // check cover that page.
        a.manager->ui.tabWidget2->setCurrentWidget(a.manager->ui.tab_Konfiguration);
        a.manager->show();
        QVERIFY(QTest::qWaitForWindowExposed(a.manager.get()));
        QVERIFY(FensterPruefung::BildAblegen(a.manager.get(), windowsXP ? "isa_konfiguration_xp" : "isa_konfiguration"));
        VYK_FENSTER_PRUEFEN(a.manager.get());
    }
};

QTEST_MAIN(TestIsaKarte)
#include "tst_IsaKarte.moc"
