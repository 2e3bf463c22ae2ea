/*
 * Qt Test cases for the main window's configuration page, its file chooser dialog, the virtual
 * port pair installation and the installation info window. Most cases share one Fenster built once
 * and returned to its fresh state by Fenster::Neu before each case through Geteilt. Cases named in
 * init build a TestUmgebung of their own, so the shared one is dropped first. Process starts go
 * through the Prozesse recorder: Stumm accepts every call without starting anything, and cleanup
 * puts it back after each case. Message boxes, dialog titles and answers are captured in the
 * TestUmgebung, and saved values are read back as fields of the configuration file with Feld.
 */
#include "BenutzerEintrag.h"
#include "FensterPruefung.h"
#include "Konfiguration.h"
#include "Neubeginn.h"
#include "PtyPaar.h"
#include "Statusanzeigen.h"
#include "SocatWache.h"
#include "TestUmgebung.h"
#include "VykDatDateiAuswaehlen.h"
#include "Vyk_Manager.h"
#include "Vyk_Manager_Install_Com0Com.h"
#include "platform/Betriebssystem.h"
#include "platform/Schriften.h"
#include "seams/Prozesse.h"
#include "serial/SerialPort.h"
#include "state/VykDaten.h"
#include "ui_Konfiguration.h"
#include "ui_VykDatDateiAuswaehlen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

// Relative paths, resolved against the working directory: the configuration file the page reads
// and writes, and whose fields the cases check with Feld.
const QString DateiPfad = QStringLiteral("../Vyk_System/Manager_Konfiguration.dat");
// Folder holding the COM n entries as links named COMn; AlsComEintragen writes them, and the cases
// check them after the port scans and the set-up tool.
const QString ComOrdner = QStringLiteral("../Vyk_System/com/");
// dateiWaehlen expects this batch file to be gone once a new file is taken and to stay when the
// name is refused.
const QString RunBatch = QStringLiteral("../../Vyk39/VYK_START_RUN.BAT");
// The doubled separator is harmless: paths built from it are compared through canonicalFilePath.
const QString Setupc = QStringLiteral("../Vyk_Tools/com0com//setupc.exe");

// Returns the k-th semicolon-separated field, counting from 1; value() yields an empty array when
// k is out of range. Example: Feld("6;5;1", 2) splits into {"6","5","1"}, takes index 1 and gives
// "5".
QByteArray Feld(const QByteArray& zeile, int k)
{
    return zeile.split(';').value(k - 1);
}

// The main window with its configuration page in a fresh installation; the
// built-in administrator is logged in.
struct Fenster {
    // Declared before f, so the environment is built before the window and is destroyed after it.
    TestUmgebung u;
    std::unique_ptr<Vyk_Manager> f;
    Konfiguration* k = nullptr;

    // Order matters: directories first, then the optional configuration file, so the window loads
    // it while it is built. The recorder is set before construction because building the window
    // already loads the page.
    explicit Fenster(const QByteArray& datei = QByteArray())
    {
        u.VerzeichnisseSetzen();
        if (!datei.isEmpty())
            TestUmgebung::DateiSchreiben(DateiPfad, datei);
        Stumm();
        f = std::make_unique<Vyk_Manager>(0, nullptr, nullptr, 0);
        k = f->pKonfiguration;
        // Taken after the window is built, so Neu returns files to the state the build left.
        mNeubeginn.Merken(u.Wurzel());
        // Login level and right are recorded here so that Neu can undo rechtVerweigern.
        mStufe = AktuellerBenutzer.Anmeldestufe;
        mRecht = f->pStatusanzeigen->ManagerBenutzerrechte[Bedienrechte::ManagerKonfigurationAendern];
    }
    ~Fenster()
    {
        // The window goes first, while the environment it uses still exists. The recorder is then
        // cleared, so later starts are real again.
        f.reset();
        Prozesse::RekorderSetzen(nullptr);
    }

    // The same window as just built in a fresh installation: what a case
    // may have changed (files, rights, answers, the link flag, the page's
    // values) is put back, then the page loads its settings again.
    void Neu()
    {
        Stumm();
        // The port check timer is stopped before anything is put back.
        k->PortPruefTimer->stop();
        mNeubeginn.Zuruecksetzen(u);
        AktuellerBenutzer.Anmeldestufe = mStufe;
        f->pStatusanzeigen->ManagerBenutzerrechte[Bedienrechte::ManagerKonfigurationAendern] = mRecht;
        f->Link.VykVerbindungOK = 0;
        k->Com0ComInstalliert = 0;
        // Loading comes after files, rights and flags are restored, so the page reads the restored
        // file.
        k->KonfigurationLaden();
        // Cleared after the load, so boxes raised while loading do not count toward the next case.
        u.Boxen.clear();
    }

    // Every load and save of the page starts the userport tool; a real start
    // per case is slow and only the cases that record calls look at it. A
    // case that needs real starts clears the recorder itself.
    static void Stumm()
    {
        // Returning true makes each call count as started, without any process being run.
        Prozesse::RekorderSetzen([](const Prozesse::Aufruf&) { return true; });
    }

    void rechtVerweigern()
    {
        // Level 0 together with the cleared change right is how the cases model a user who may not
        // change the configuration.
        AktuellerBenutzer.Anmeldestufe = 0;
        f->pStatusanzeigen->ManagerBenutzerrechte[Bedienrechte::ManagerKonfigurationAendern] = 0;
    }

    // Titles of the captured boxes, in the order they were raised; cases check for a title with
    // contains().
    QStringList titel() const
    {
        QStringList t;
        for (const auto& b : u.Boxen)
            t << b.titel;
        return t;
    }

    QByteArray datei() const { return TestUmgebung::DateiLesen(DateiPfad); }

private:
    // Restores the remembered state in Neu.
    Neubeginn mNeubeginn;
    // Login level at construction, restored by Neu.
    int mStufe = 0;
    // Value of the change-configuration right at construction, restored by Neu.
    int mRecht = 0;
};

// Links a pty end as COM n of the installation.
void AlsComEintragen(int n, const QString& geraet)
{
    // mkpath creates the folder if it is missing. The old entry is removed because QFile::link
    // does not replace an existing name.
    QDir().mkpath(ComOrdner);
    QFile::remove(ComOrdner + "COM" + QString::number(n));
    QVERIFY(QFile::link(geraet, ComOrdner + "COM" + QString::number(n)));
}

QColor Hintergrund(const QLabel* l)
{
    // Background the status label paints; the cases compare it against green for a usable port and
    // red otherwise.
    return l->palette().color(QPalette::Window);
}

} // namespace

// Test class: the private slots are run in declaration order by QTEST_MAIN, with init and cleanup
// around each case and each data row.
class TestKonfigurationFenster : public QObject
{
    Q_OBJECT

    // Building the main window is the largest cost of a case; the cases on
    // the page share one, started over before each (Fenster::Neu).
    std::unique_ptr<Fenster> mGeteilt;

    Fenster& Geteilt()
    {
        // A first call builds the window. Later calls reset the existing one instead of paying for
        // a new build.
        if (mGeteilt)
            mGeteilt->Neu();
        else
            mGeteilt = std::make_unique<Fenster>();
        return *mGeteilt;
    }

private slots:
    // Cases that set up a test environment of their own: two must never
    // be alive at once.
    void init()
    {
        // currentTestFunction gives the bare slot name, compared against this list. Dropping
        // mGeteilt before such a case keeps its own environment from living next to the shared
        // one.
        static const QByteArrayList eigene {"auswahlDialogListe", "auswahlDialogWahl", "auswahlDialogLeer",
                                            "werkzeugMachtUndEntferntDasPaar", "infoFenster", "seiteZeigtAlleTexte",
                                            "auswahlZeigtAlleTexte"};
        if (eigene.contains(QTest::currentTestFunction()))
            mGeteilt.reset();
    }
    // A case's own recorder may hold its locals: gone with the case.
    void cleanup() { Fenster::Stumm(); }
    // The shared window is destroyed before the application object goes away.
    void cleanupTestCase() { mGeteilt.reset(); }

    // ---- saving and applying ---------------------------------------------

    void schalterSpeichertUndWendetAn()
    {
        // Ticking the autostart box saves at once. Field 20 of the file becomes "1", and each of
        // the three signals fires exactly once. The title carries the file names of the fresh
        // installation, zelmdemo.dat and zelmdemo.zelm.
        Fenster& w = Geteilt();
        QSignalSpy port(w.k, &Konfiguration::PortNeuOeffnen);
        QSignalSpy dateien(w.k, &Konfiguration::DateienNeuLesen);
        QSignalSpy titel(w.k, &Konfiguration::FensterTitel);
        w.k->ui->checkBoxAutostartVykZelm->setChecked(true);
        QCOMPARE(Feld(w.datei(), 20), QByteArray("1"));
        QCOMPARE(w.k->AutostartZelm, 1);
        QCOMPARE(port.size(), 1);
        QCOMPARE(dateien.size(), 1);
        QCOMPARE(titel.size(), 1);
        QCOMPARE(titel[0][0].toString(), QStringLiteral("zelmdemo.dat"));
        QCOMPARE(w.f->windowTitle(), QStringLiteral("Vyk-Manager : zelmdemo.dat | zelmdemo.zelm"));
    }

    void ohneRechtBleibtAllesStehen()
    {
        // Saving first makes sure the file exists, so vorher holds its real content. Without the
        // right the box still shows the tick, but the value, the file and the port signal stay as
        // they were.
        Fenster& w = Geteilt();
        w.k->KonfigurationSpeichern();
        const QByteArray vorher = w.datei();
        w.rechtVerweigern();
        QSignalSpy port(w.k, &Konfiguration::PortNeuOeffnen);
        w.k->ui->checkBoxAutostartVykZelm->setChecked(true);
        QVERIFY(w.k->ui->checkBoxAutostartVykZelm->isChecked());
        QCOMPARE(w.k->AutostartZelm, 0);
        QCOMPARE(w.datei(), vorher);
        QCOMPARE(port.size(), 0);
    }

    // Showing a file read after the start switches the boxes; that must not
    // save the half-shown page over what was just read.
    void ladenNachDemStartSpeichertNichtZwischendurch()
    {
        Fenster& w = Geteilt();
        // Fields of this line, counting from 1: 18 is the data file, 20 the Zelm autostart, 21 the
        // track plan, 33 the KSR file. An unchanged file and no port signal show that loading did
        // not save part of the page.
        const QByteArray neu = "6;5;1;8;0;0;0;0;0;0;0;0;0;0;0;0;0;neu.dat;1;1;neu.zelm;1;2;6;0;0;0;0;0;0;0;0;"
                               "neu_ksr.dat;0;\r\n";
        TestUmgebung::DateiSchreiben(DateiPfad, neu);
        QSignalSpy port(w.k, &Konfiguration::PortNeuOeffnen);
        w.k->KonfigurationLaden();
        QCOMPARE(w.datei(), neu);
        QCOMPARE(port.size(), 0);
        QCOMPARE(w.k->AutostartZelm, 1);
        QCOMPARE(w.k->KSRDateiVerwenden, 0);
        QCOMPARE(w.k->VykDatenEmpfangen, 0);
        QVERIFY(!w.k->ui->checkBoxVYK_DatenEmpfangen->isChecked());
        QCOMPARE(QByteArray(w.k->DatDatei), QByteArray("neu.dat"));
    }

    void leitungsindexAusserhalbDerTabelle_data()
    {
        // Rows: baud index 10, the combo's eleventh entry, is saved as 5; parity 200 is saved as
        // 0; 9 and 9 are kept. BaudTabelle[5] is expected to be 115200 and BaudTabelle[9] 3686400.
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("baudGespeichert");
        QTest::addColumn<int>("parityGespeichert");
        QTest::newRow("11th baud rate") << 10 << 0 << 5 << 0;
        QTest::newRow("parity 200") << 5 << 200 << 5 << 0;
        QTest::newRow("last table entries") << 9 << 9 << 9 << 9;
    }
    void leitungsindexAusserhalbDerTabelle()
    {
        QFETCH(int, baud);
        QFETCH(int, parity);
        QFETCH(int, baudGespeichert);
        QFETCH(int, parityGespeichert);
        Fenster& w = Geteilt();
        w.k->ui->comboBoxKonfigBaudrate->setCurrentIndex(baud);
        w.k->ui->spinBoxKonfigParityBit->setValue(parity);
        w.k->KonfigurationSpeichern();
        QCOMPARE(w.k->BaudIndex, baudGespeichert);
        QCOMPARE(w.k->ParityIndex, parityGespeichert);
        QCOMPARE(w.k->BaudTabelle[w.k->BaudIndex], baudGespeichert == 5 ? 115200 : 3686400);
    }

    void userportBeimLadenUndSpeichern()
    {
        // Each save, from the page or for the program, starts the userport tool once with the stop
        // argument. Without the right, loading still starts it (count 3) and saving does not
        // (count stays 3). No error title appears because the recorder reports every start as
        // done.
        Fenster& w = Geteilt();
        QList<Prozesse::Aufruf> aufrufe;
        Prozesse::RekorderSetzen([&aufrufe](const Prozesse::Aufruf& a) {
            aufrufe << a;
            return true;
        });
        w.k->KonfigurationSpeichern();
        QCOMPARE(aufrufe.size(), 1);
        QCOMPARE(aufrufe[0].Programm, QStringLiteral("../Vyk_Tools/userport/VykUserPort.exe"));
        QCOMPARE(aufrufe[0].Argumente, QStringList{"vyk37userportStopDriver"});
        w.k->KonfigurationVykProgrammSpeichern();
        QCOMPARE(aufrufe.size(), 2);
        // Loading asks no right.
        w.rechtVerweigern();
        w.k->KonfigurationLaden();
        QCOMPARE(aufrufe.size(), 3);
        w.k->KonfigurationSpeichern();
        QCOMPARE(aufrufe.size(), 3);
        QVERIFY(!w.titel().contains("Fehler beim Aufruf von userport"));
    }

    void netzwerkadresse_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("wert");
        QTest::newRow("network") << "192.168.1.5" << "192.168.1.5" << quint32(0xC0A80105);
        QTest::newRow("loopback") << "127.0.0.1" << QString::fromUtf8("Beim Start des Vyk-Managers, war kein Netzwerk verfügbar.")
                                  << quint32(2130706433);
        QTest::newRow("IPv6 first") << "fe80::1" << "fe80::1" << quint32(0);
        QTest::newRow("failed lookup") << QString() << QString() << quint32(0);
    }
    void netzwerkadresse()
    {
        QFETCH(QString, adresse);
        QFETCH(QString, text);
        QFETCH(quint32, wert);
        Fenster& w = Geteilt();
        // A nonzero start value shows that every row overwrites it, the failed lookup included.
        w.k->LokaleIPAdresse = 77;
        QHostInfo info;
        if (adresse.isEmpty())
            info.setError(QHostInfo::HostNotFound);
        else
            info.setAddresses({QHostAddress(adresse)});
        w.k->lookedUpLocalHost(info);
        QCOMPARE(w.k->ui->textLabelNetzwerkadrese->text(), text);
        QCOMPARE(w.k->LokaleIPAdresse, wert);
    }

    void formBereiche()
    {
        Fenster& w = Geteilt();
        // The 11 baud entries are why index 10 is reachable in leitungsindexAusserhalbDerTabelle.
        // The 12-character data file field matches the limit DateinameZulaessig gets for .dat
        // names.
        QCOMPARE(w.k->ui->spinBoxKonfigCOM->maximum(), 32);
        QCOMPARE(w.k->ui->spinBoxVirtuellerPortVykManager->maximum(), 32);
        QCOMPARE(w.k->ui->spinBoxVirtuellerPortVykProgramm->maximum(), 4);
        QCOMPARE(w.k->ui->comboBoxKonfigBaudrate->count(), 11);
        QCOMPARE(w.k->ui->lineEditVykDatDatei->maxLength(), 12);
        QCOMPARE(w.k->ui->lineEditCFK_KSRDatei->maxLength(), 14);
        QCOMPARE(w.k->ui->lineEditAutostartVykZelmGleisplan->maxLength(), 30);
        // Out of the user's reach.
        QVERIFY(!w.k->ui->pushButtonVirtuellerPortInstallieren->isVisibleTo(w.k));
        QVERIFY(!w.k->ui->pushButtonKonfigWerteSpeichen->isVisibleTo(w.k));
        QVERIFY(w.k->ui->pushButtonDATDateiImportieren->isEnabled());
    }

    // ---- COM ports --------------------------------------------------------

    void portsUeberPtyUndBelegterPort()
    {
        // A pty end is linked as COM7. A port counts as present only while it can be opened: while
        // another SerialPort holds it, the check fails and the label turns red. After Close it
        // passes again, and ComPortsSuchen(-1) drops it once its link is gone.
        Fenster& w = Geteilt();
        PtyPaar paar;
        if (!paar.Bereit())
            QSKIP("socat is not available");
        AlsComEintragen(7, paar.A());
        QVERIFY(w.k->ComPortVorhanden(7));
        QCOMPARE(int(w.k->ComVorhanden[7]), 1);

        w.k->ui->spinBoxKonfigCOM->setValue(7);
        w.k->ComStatusAnzeigen();
        QCOMPARE(w.k->ui->textLabeKonfigCOM->text(), QStringLiteral("COM7 OK"));
        QCOMPARE(Hintergrund(w.k->ui->textLabeKonfigCOM), QColor(Qt::green));

        // Held by someone else: not free.
        SerialPort halter;
        QCOMPARE(halter.Open(7), 0);
        QVERIFY(!w.k->ComPortVorhanden(7));
        w.k->ComStatusAnzeigen();
        QCOMPARE(w.k->ui->textLabeKonfigCOM->text(), QStringLiteral("COM7 NOK"));
        QCOMPARE(Hintergrund(w.k->ui->textLabeKonfigCOM), QColor(Qt::red));
        halter.Close();
        QVERIFY(w.k->ComPortVorhanden(7));

        // A removed port drops out of the scan.
        QFile::remove(ComOrdner + "COM7");
        w.k->ComPortsSuchen(-1);
        QCOMPARE(int(w.k->ComVorhanden[7]), 0);
    }

    void programmPortStatus()
    {
        // With the one-computer box off, the program port label reads not used on red. With the
        // box on and COM3 linked, it reads OK on green and group 8 shows.
        // VirtuellerPortStatus(false) alone switches the text to NOK.
        Fenster& w = Geteilt();
        PtyPaar paar;
        if (!paar.Bereit())
            QSKIP("socat is not available");
        AlsComEintragen(3, paar.B());
        w.k->ui->checkBoxVirtuellerComPortEinrichten->setChecked(false);
        w.k->ComStatusAnzeigen();
        QCOMPARE(w.k->ui->textLabelVirtuellerPortVykProgramm->text(), QStringLiteral("Nicht verwendet"));
        QCOMPARE(Hintergrund(w.k->ui->textLabelVirtuellerPortVykProgramm), QColor(Qt::red));
        // The control program sends its file: nothing to choose here.
        QVERIFY(w.k->ui->groupBox8->isHidden());
        QVERIFY(w.k->ui->progressBarNullModemkabel->isHidden());

        w.k->ui->checkBoxVirtuellerComPortEinrichten->setChecked(true);
        w.k->ui->spinBoxVirtuellerPortVykProgramm->setValue(3);
        w.k->ComStatusAnzeigen();
        QCOMPARE(w.k->ui->textLabelVirtuellerPortVykProgramm->text(), QStringLiteral("COM3 OK"));
        QCOMPARE(Hintergrund(w.k->ui->textLabelVirtuellerPortVykProgramm), QColor(Qt::green));
        QVERIFY(!w.k->ui->groupBox8->isHidden());
        QVERIFY(w.k->ui->groupBox8->isEnabled());
        w.k->VirtuellerPortStatus(false);
        QCOMPARE(w.k->ui->textLabelVirtuellerPortVykProgramm->text(), QStringLiteral("COM3 NOK"));
    }

    // ---- file choice ------------------------------------------------------

    void auswahlDialogListe()
    {
        // The constructor arguments are the title, the starting number, the name to preselect, the
        // directory text to show, the directory listed and the extension. Only .dat names in any
        // case are listed, so plan.zelm stays out, and zwei.dat selects Zwei.DAT. No box is raised
        // while the list has entries.
        TestUmgebung u;
        QDir().mkpath("liste");
        for (const char* n : {"eins.dat", "Zwei.DAT", "drei.dat", "plan.zelm"})
            TestUmgebung::DateiSchreiben(QString("liste/") + n, "x");
        // The listing's order is the platform's; compare as a set.
        VykDatDateiAuswaehlen d(nullptr, "Titel", -1, "zwei.dat", "..\\Liste", "liste", "dat");
        QCOMPARE(d.windowTitle(), QStringLiteral("Titel"));
        QCOMPARE(d.ui->label_Verzeichniss->text(), QStringLiteral("..\\Liste"));
        QCOMPARE(d.Dateifilter, QStringLiteral("*.dat"));
        QCOMPARE(d.DateiNummer, -1);
        QStringList namen;
        for (int i = 0; i < d.ui->listWidget->count(); ++i)
            namen << d.ui->listWidget->item(i)->text();
        // The pattern ignores case, as the original platform's listing does.
        QCOMPARE(QSet<QString>(namen.begin(), namen.end()), (QSet<QString>{"eins.dat", "Zwei.DAT", "drei.dat"}));
        QCOMPARE(d.ui->listWidget->currentItem()->text(), QStringLiteral("Zwei.DAT"));
        QVERIFY(u.Boxen.isEmpty());
        QCOMPARE(d.size(), QSize(320, 318));
    }

    void auswahlDialogWahl()
    {
        // OK copies the current row into DateiNummer and its text into DateiName, then accepts.
        // Cancel leaves -1 and the preselected name. With no current row, OK takes nothing and the
        // result stays 0.
        TestUmgebung u;
        for (const char* n : {"a.dat", "b.dat", "c.dat"})
            TestUmgebung::DateiSchreiben(QString("liste/") + n, "x");
        VykDatDateiAuswaehlen d(nullptr, "T", -1, "B.DAT", "L", "liste", "dat");
        // Preselected without regard to case, shown as listed.
        QCOMPARE(d.ui->listWidget->currentItem()->text(), QStringLiteral("b.dat"));
        QCOMPARE(d.ui->lineEditAuswahl->text(), QStringLiteral("b.dat"));
        d.ui->listWidget->setCurrentRow(2);
        const QString dritte = d.ui->listWidget->item(2)->text();
        d.ui->pushButtonOK->click();
        QCOMPARE(d.DateiNummer, 2);
        QCOMPARE(d.DateiName, dritte);
        QCOMPARE(d.result(), int(QDialog::Accepted));

        VykDatDateiAuswaehlen abbruch(nullptr, "T", -1, "a.dat", "L", "liste", "dat");
        abbruch.ui->listWidget->setCurrentRow(1);
        abbruch.ui->pushButtonAbbrechen->click();
        QCOMPARE(abbruch.DateiNummer, -1);
        QCOMPARE(abbruch.DateiName, QStringLiteral("a.dat"));

        // Entries, none current: nothing to take, the dialog stays.
        VykDatDateiAuswaehlen keine(nullptr, "T", -1, "fehlt.dat", "L", "liste", "dat");
        QCOMPARE(keine.ui->listWidget->currentRow(), -1);
        keine.ui->pushButtonOK->click();
        QCOMPARE(keine.DateiNummer, -1);
        QCOMPARE(keine.DateiName, QString());
        QCOMPARE(keine.result(), 0);
    }

    void auswahlDialogLeer()
    {
        // An empty directory raises exactly one critical box, naming the shown directory text and
        // the filter, and disables OK.
        TestUmgebung u;
        QDir().mkpath("leer");
        VykDatDateiAuswaehlen d(nullptr, "T", -1, "x.dat", "..\\Vyk_Leer", "leer", "dat");
        QCOMPARE(u.Boxen.size(), 1);
        QCOMPARE(u.Boxen[0].art, Dialoge::Kritisch);
        QCOMPARE(u.Boxen[0].titel, QStringLiteral("Fehler"));
        QCOMPARE(u.Boxen[0].text, QStringLiteral("Im Verzeichniss <..\\Vyk_Leer> konnten keine Dateien mit der "
                                                 "Endung <*.dat> gefunden werden."));
        QVERIFY(!d.ui->pushButtonOK->isEnabled());
    }

    void dateinamen_data()
    {
        // The length limit counts the whole name with its extension: anlage_1.dat has 12
        // characters and passes, anlage_12.dat has 13 and fails. Blanks, & and quotes are refused,
        // and a bare extension with no base name is refused. The extension is compared without
        // case, so Gross-Plan.ZELM passes for zelm.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("endung");
        QTest::addColumn<int>("hoechstens");
        QTest::addColumn<bool>("gut");
        QTest::newRow("8.3") << "anlage_1.dat" << "dat" << 12 << true;
        QTest::newRow("13 characters") << "anlage_12.dat" << "dat" << 12 << false;
        QTest::newRow("blank") << "an lage.dat" << "dat" << 12 << false;
        QTest::newRow("batch metacharacter") << "a&b.dat" << "dat" << 12 << false;
        QTest::newRow("quote") << "a\"b.zelm" << "zelm" << 30 << false;
        QTest::newRow("other extension") << "plan.dat" << "zelm" << 30 << false;
        QTest::newRow("only extension") << ".dat" << "dat" << 12 << false;
        QTest::newRow("dash and capitals") << "Gross-Plan.ZELM" << "zelm" << 30 << true;
    }
    void dateinamen()
    {
        QFETCH(QString, name);
        QFETCH(QString, endung);
        QFETCH(int, hoechstens);
        QFETCH(bool, gut);
        QCOMPARE(Konfiguration::DateinameZulaessig(name, endung, hoechstens), gut);
    }

    void dateiWaehlen_data()
    {
        // Each path lies in the directory the matching chooser lists. anlage123.dat has 13
        // characters, one over the limit of 12.
        QTest::addColumn<bool>("dat");
        QTest::addColumn<QString>("datei");
        QTest::addColumn<bool>("genommen");
        QTest::newRow("layout data file") << true << "../Vyk_Dat/Manager/anlage.dat" << true;
        QTest::newRow("track plan") << false << "../Vyk_Stellpult/plan_2.zelm" << true;
        QTest::newRow("layout data file of 13 characters") << true << "../Vyk_Dat/Manager/anlage123.dat" << false;
        QTest::newRow("track plan with a blank") << false << "../Vyk_Stellpult/mein plan.zelm" << false;
    }
    // A chosen file is saved and the old layout cleared; a name that cannot
    // be used is refused as it stands and clears nothing.
    void dateiWaehlen()
    {
        // The captured answer picks row 0 and clicks OK, as a user would.
        QFETCH(bool, dat);
        QFETCH(QString, datei);
        QFETCH(bool, genommen);
        Fenster& w = Geteilt();
        TestUmgebung::DateiSchreiben(datei, "x");
        TestUmgebung::DateiSchreiben(RunBatch, "start");
        // Marker for the clearing of the old layout: it reads 0 afterwards only when a file was
        // taken.
        VykDatenInstanz->Fahrregler[5].InBenutzung = 1;
        w.u.DialogAntwort = [](QDialog* d) {
            auto* a = static_cast<VykDatDateiAuswaehlen*>(d);
            a->ui->listWidget->setCurrentRow(0);
            a->ui->pushButtonOK->click();
            return int(QDialog::Accepted);
        };
        w.u.Boxen.clear();
        if (dat)
            w.k->DATDateiAuswaehlen();
        else
            w.k->ZELMDateiAuswaehlen();
        QCOMPARE(w.u.DialogTitel, QStringList{dat ? "Vyk DAT-Datei auswaehlen" : "Vyk Zelm-Gleisplan Datei auswaehlen"});
        const QString name = QFileInfo(datei).fileName();
        const QString alt = dat ? "zelmdemo.dat" : "zelmdemo.zelm";
        QLineEdit* zeile = dat ? w.k->ui->lineEditVykDatDatei : w.k->ui->lineEditAutostartVykZelmGleisplan;
        QCOMPARE(zeile->text(), genommen ? name : alt);
        // The data file name is field 18 and the track plan field 21. A refused name leaves the
        // installation's default there.
        QCOMPARE(Feld(w.datei(), dat ? 18 : 21), (genommen ? name : alt).toLatin1());
        QCOMPARE(QFile::exists(RunBatch), !genommen);
        QCOMPARE(int(VykDatenInstanz->Fahrregler[5].InBenutzung), genommen ? 0 : 1);
        QCOMPARE(w.titel().contains("Fehler Dateiname"), !genommen);
        if (genommen)
            QVERIFY(w.f->windowTitle().contains(name));
    }

    void datDateiBeiLaufenderSteuerung()
    {
        // While the link flag is set, the data file choice stops with a critical box before any
        // chooser opens, and the batch file stays. The track plan and KSR choosers still open in
        // turn.
        Fenster& w = Geteilt();
        TestUmgebung::DateiSchreiben(RunBatch, "start");
        w.f->Link.VykVerbindungOK = 1;
        w.u.Boxen.clear();
        w.k->DATDateiAuswaehlen();
        QVERIFY(w.u.DialogTitel.isEmpty());
        QCOMPARE(w.titel(), QStringList{QString::fromUtf8("Fehler : Einstellen der DAT-Datei nicht möglich")});
        QCOMPARE(w.u.Boxen[0].text, QString::fromUtf8("Um eine neue DAT-Datei auswählen zu können, muß zuvor die "
                                                      "Vyk-Steuerung beendet werden."));
        QVERIFY(QFile::exists(RunBatch));
        // The other two still open their choosers.
        w.k->ZELMDateiAuswaehlen();
        w.k->KSRDateiAuswaehlen();
        QCOMPARE(w.u.DialogTitel, (QStringList{"Vyk Zelm-Gleisplan Datei auswaehlen", "KSR-Datei auswaehlen"}));
        // Reset here as well, although Neu clears it for the next case.
        w.f->Link.VykVerbindungOK = 0;
    }

    void waehlenOhneRechtAendertNichts()
    {
        // Without the right, the chooser never opens and neither the batch file nor the layout
        // marker changes.
        Fenster& w = Geteilt();
        TestUmgebung::DateiSchreiben("../Vyk_Dat/Manager/anlage.dat", "x");
        TestUmgebung::DateiSchreiben(RunBatch, "start");
        VykDatenInstanz->Fahrregler[5].InBenutzung = 1;
        w.rechtVerweigern();
        w.k->DATDateiAuswaehlen();
        QVERIFY(w.u.DialogTitel.isEmpty());
        QVERIFY(QFile::exists(RunBatch));
        QCOMPARE(int(VykDatenInstanz->Fahrregler[5].InBenutzung), 1);
    }

    void ksrAbbruchSpeichertTrotzdem()
    {
        // The file is removed first. That it exists again, with field 33 set to KSR_Config.dat,
        // shows the page saves even though the chooser was not accepted.
        Fenster& w = Geteilt();
        QFile::remove(DateiPfad);
        w.k->KSRDateiAuswaehlen();
        QCOMPARE(w.u.DialogTitel, QStringList{"KSR-Datei auswaehlen"});
        QCOMPARE(Feld(w.datei(), 33), QByteArray("KSR_Config.dat"));
    }

    // ---- virtual port pair ------------------------------------------------

    void paarBefehleUndFehler_data()
    {
        QTest::addColumn<bool>("startGelingt");
        QTest::newRow("commands run") << true;
        QTest::newRow("tool does not start") << false;
    }
    void paarBefehleUndFehler()
    {
        // Manager on COM6, program on COM4. Only setupc calls are recorded, and each reports
        // startGelingt. Both questions are answered Ja.
        QFETCH(bool, startGelingt);
        Fenster& w = Geteilt();
        TestUmgebung::Com0ComInstallieren();
        w.k->ui->checkBoxVirtuellerComPortEinrichten->setChecked(true);
        w.k->ui->spinBoxKonfigCOM->setValue(6);
        w.k->ui->spinBoxVirtuellerPortVykProgramm->setValue(4);
        QList<Prozesse::Aufruf> aufrufe;
        Prozesse::RekorderSetzen([&](const Prozesse::Aufruf& a) {
            if (a.Programm.endsWith("setupc.exe")) {
                aufrufe << a;
                return startGelingt;
            }
            return true;
        });
        w.u.Boxen.clear();
        w.u.Antworten = {"&Ja", "&Ja"};
        w.k->VirtuellerPortInstallieren();
        if (startGelingt) {
            // On success there are five waited calls, each run from the com0com folder with one
            // argument: four removes, then an install naming the program port first and the
            // manager port second.
            QCOMPARE(aufrufe.size(), 5);
            QStringList befehle;
            for (const auto& a : aufrufe) {
                QCOMPARE(a.Argumente.size(), 1);
                befehle << a.Argumente[0];
                QCOMPARE(QFileInfo(a.Programm).canonicalFilePath(), QFileInfo(Setupc).canonicalFilePath());
                QCOMPARE(QFileInfo(a.Arbeitsverzeichnis).canonicalFilePath(),
                         QFileInfo("../Vyk_Tools/com0com").canonicalFilePath());
                QVERIFY(a.Gewartet);
            }
            QCOMPARE(befehle, (QStringList{"remove 0", "remove 1", "remove 2", "remove 4",
                                           "install PortName=COM4 PortName=COM6"}));
            QCOMPARE(w.k->Com0ComInstalliert, quint8(1));
        } else {
            // The first refused start ends the run: one call, and a box naming the tool with
            // backslashes.
            QCOMPARE(aufrufe.size(), 1);
            QVERIFY(w.titel().contains("Fehler virtuelle COM Schnittstellen"));
            QCOMPARE(w.u.Boxen.last().text,
                     QStringLiteral("Die Datei \n\n..\\Vyk_Tools\\com0com\\setupc.exe\n\nkonnte nicht gestartet werden"));
            // Nothing installed: no later "finished" message.
            QCOMPARE(w.k->Com0ComInstalliert, quint8(0));
        }
        // In both rows the first question offers Ja and Nein with the second button as default,
        // the second asks to close the program, and field 22 is saved as "1".
        QCOMPARE(w.u.Boxen[0].titel, QStringLiteral("! Installation der virtuellen COM-Port Verbindung !"));
        QCOMPARE(w.u.Boxen[0].knoepfe, (QStringList{"&Ja", "&Nein"}));
        QCOMPARE(w.u.Boxen[0].standard, 1);
        QCOMPARE(w.u.Boxen[1].titel, QStringLiteral("! Bitte beenden und schliessen Sie das Vyk-Programm !"));
        QCOMPARE(Feld(w.datei(), 22), QByteArray("1"));
    }

    void paarAbbrueche_data()
    {
        QTest::addColumn<int>("fall");
        QTest::addColumn<QString>("titel");
        QTest::newRow("equal ports") << 0 << "Fehler COM Schnittstelle";
        QTest::newRow("no inf file") << 1 << "Datei nicht vorhanden";
        QTest::newRow("no files at all") << 2 << "Datei nicht vorhanden";
        QTest::newRow("one-computer box off") << 3 << QString();
        QTest::newRow("no at the first question") << 4 << QString();
    }
    void paarAbbrueche()
    {
        // Cases: 0 sets both ports to 4; 1 removes the inf file; 2 removes the whole tool folder;
        // 3 turns the one-computer box off; 4 answers Nein to the first question. No row starts
        // setupc or sets the installed flag. Rows without a title raise exactly one box. Rows 1
        // and 2 show the missing path with its doubled separators.
        QFETCH(int, fall);
        QFETCH(QString, titel);
        Fenster& w = Geteilt();
        TestUmgebung::Com0ComInstallieren();
        w.k->ui->checkBoxVirtuellerComPortEinrichten->setChecked(fall != 3);
        w.k->ui->spinBoxKonfigCOM->setValue(fall == 0 ? 4 : 6);
        w.k->ui->spinBoxVirtuellerPortVykProgramm->setValue(4);
        if (fall == 1)
            QFile::remove("../Vyk_Tools/com0com/com0com.inf");
        if (fall == 2)
            QDir("../Vyk_Tools/com0com").removeRecursively();
        int aufrufe = 0;
        Prozesse::RekorderSetzen([&](const Prozesse::Aufruf& a) {
            aufrufe += a.Programm.endsWith("setupc.exe");
            return true;
        });
        w.u.Boxen.clear();
        w.u.Antworten = {fall == 4 ? "&Nein" : "&Ja", "&Ja"};
        w.k->VirtuellerPortInstallieren();
        QCOMPARE(aufrufe, 0);
        if (titel.isEmpty()) {
            QCOMPARE(w.u.Boxen.size(), 1);
        } else {
            QCOMPARE(w.u.Boxen.last().titel, titel);
            QCOMPARE(w.u.Boxen.last().art, Dialoge::Kritisch);
        }
        if (fall == 0)
            QCOMPARE(w.u.Boxen.last().text,
                     QString::fromUtf8("Die COM-Schnittstellen für \nden Vyk-Manager und das Vyk-Programm \nsind gleich !"));
        if (fall == 1)
            QCOMPARE(w.u.Boxen.last().text, QStringLiteral("../Vyk_Tools//com0com//com0com.inf"));
        if (fall == 2)
            QCOMPARE(w.u.Boxen.last().text, QStringLiteral("../Vyk_Tools//com0com//setupc.exe"));
        QCOMPARE(w.k->Com0ComInstalliert, quint8(0));
    }

    // The project's set-up tool: install makes a linked pty pair that
    // carries data; remove ends it.
    void werkzeugMachtUndEntferntDasPaar()
    {
        // The real tool is run outside the page. lauf returns -1 if the tool has not finished
        // after 10 seconds, and its exit code otherwise.
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        TestUmgebung::Com0ComInstallieren();
        if (Prozesse::ImSuchpfad("socat").isEmpty())
            QSKIP("socat is not available");
        SocatWache wache(u.Wurzel());
        auto lauf = [](const QString& befehl) {
            QProcess p;
            p.setWorkingDirectory("../Vyk_Tools/com0com");
            p.setProgram(QFileInfo(Setupc).absoluteFilePath());
            p.setArguments({befehl});
            p.start();
            if (!p.waitForFinished(10000))
                return -1;
            return p.exitCode();
        };
        QCOMPARE(lauf("install PortName=COM21 PortName=COM22"), 0);
        QVERIFY(QFileInfo::exists(ComOrdner + "COM21"));
        QVERIFY(QFileInfo::exists(ComOrdner + "COM22"));
        // The first field of the pair file paar0 is taken as the process id of the pair.
        const qint64 pid = TestUmgebung::DateiLesen(ComOrdner + "paar0").split(';').value(0).toLongLong();
        QVERIFY(pid > 0);

        SerialPort a;
        SerialPort b;
        QCOMPARE(a.Open(21), 0);
        QCOMPARE(b.Open(22), 0);
        QVERIFY(a.SetParameter(115200, 8, 0, 1));
        QVERIFY(b.SetParameter(115200, 8, 0, 1));
        b.SetTimeouts(-1, 0, 0);
        const QByteArray nachricht("\x01\x02Vyk\xff", 6);
        QCOMPARE(a.Write(nachricht.constData(), nachricht.size()), nachricht.size());
        QByteArray empfangen;
        QElapsedTimer uhr;
        uhr.start();
        // Reads up to 8 bytes at a time until all six bytes arrive or 5 seconds pass, waiting 5 ms
        // whenever nothing came.
        while (empfangen.size() < nachricht.size() && uhr.elapsed() < 5000) {
            char puffer[16];
            const int n = b.Read(puffer, 8);
            if (n > 0)
                empfangen.append(puffer, n);
            else
                QTest::qWait(5);
        }
        QCOMPARE(empfangen, nachricht);
        a.Close();
        b.Close();

        QCOMPARE(lauf("remove 0"), 0);
        // exists follows links, so isSymLink is checked as well to rule out a dangling COM21
        // entry.
        QVERIFY(!QFileInfo::exists(ComOrdner + "COM21") && !QFileInfo(ComOrdner + "COM21").isSymLink());
        QVERIFY(!QFile::exists(ComOrdner + "paar0"));
        // Ended (gone, or a zombie until its parent, this test, reaps it).
        const QString stat = QString("/proc/%1/stat").arg(pid);
        // In /proc/<pid>/stat, the state letter Z after the closing parenthesis of the name marks
        // a zombie.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(stat) || TestUmgebung::DateiLesen(stat).contains(") Z "), 5000);
        // Removing a pair that is not there is no error; a wrong command is.
        QCOMPARE(lauf("remove 3"), 0);
        // A port name with a path in it must make the tool fail.
        QVERIFY(lauf("install PortName=../x PortName=COM2") != 0);
    }

    // From the page with the real tool: the pair appears and the port
    // opener reports the finished installation.
    void installationEndeZuEnde()
    {
        // The recorder is cleared so setupc really runs. The case expects the pair's entries and
        // the finished title, with the installed flag back at 0 afterwards.
        Fenster& w = Geteilt();
        Prozesse::RekorderSetzen(nullptr);
        TestUmgebung::Com0ComInstallieren();
        if (Prozesse::ImSuchpfad("socat").isEmpty())
            QSKIP("socat is not available");
        SocatWache wache(w.u.Wurzel());
        w.k->ui->checkBoxVirtuellerComPortEinrichten->setChecked(true);
        w.k->ui->spinBoxKonfigCOM->setValue(26);
        w.k->ui->spinBoxVirtuellerPortVykProgramm->setValue(3);
        w.u.Boxen.clear();
        // A serial device of the machine may already answer as COM3: then
        // one more question.
        w.u.Antworten = {"&Ja", "&Ja", "&Ja", "&Ja"};
        w.k->VirtuellerPortInstallieren();
        QVERIFY2(QFileInfo::exists(ComOrdner + "COM3"), qPrintable(w.titel().join(" | ")));
        QVERIFY(QFileInfo::exists(ComOrdner + "COM26"));
        QVERIFY2(w.titel().contains("Installation com0com fertig"), qPrintable(w.titel().join(" | ")));
        QCOMPARE(w.k->Com0ComInstalliert, quint8(0));
        // The tool's pair outlives the page; the guard ends it.
    }

    void infoFenster()
    {
        // Checks the fixed form: object name, title, size, text browser geometry, the start and
        // end of the text, and the colour #32cd32 in its HTML.
        Vyk_Manager_Install_Com0Com f;
        QCOMPARE(f.objectName(), QStringLiteral("Vyk_Manager_Install_Com0ComClass"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Installation Virtuelle Schnittstelle - com0com"));
        QCOMPARE(f.size(), QSize(1007, 138));
        QCOMPARE(f.ui.textBrowser->geometry(), QRect(10, 10, 991, 121));
        const QString text = f.ui.textBrowser->toPlainText();
        QVERIFY(text.startsWith(QString::fromUtf8(
            "Installation com0com startet jetzt, bestätigen Sie bitte die Eingaben während des Installationsvorganges!\n\n"
            "Bitte warten Sie bis die Installation abgeschlossen ist, die Statusanzeigen der COM-Schnittstellen werden "
            "dann in GRÜN angezeigt. \n\nDieses Fenster wird, sobald beide COM-Schnittstellen installiert sind, "
            "automatisch geschlossen.\n\nDer Windows Assistent wird 2 mal neue Hardware finden. \n")));
        QVERIFY(text.endsWith(QString::fromUtf8("Wählen Sie im Windows Assistenten <Software automatisch installieren> "
                                                "aus und betätigen Sie mit <Weiter> und danach <Fertig stellen>.")));
        QVERIFY(f.ui.textBrowser->toHtml().contains("#32cd32"));
    }

    // ---- how it looks -----------------------------------------------------

    void seiteZeigtAlleTexte_data()
    {
        QTest::addColumn<bool>("einRechner");
        QTest::addColumn<bool>("datenEmpfangen");
        QTest::addColumn<bool>("windowsXP");
        QTest::addColumn<QString>("name");
        QTest::newRow("control program elsewhere") << false << true << false << "konfiguration_getrennt";
        QTest::newRow("one computer") << true << false << false << "konfiguration_ein_rechner";
        QTest::newRow("one computer, ISA card on Windows XP") << true << false << true << "konfiguration_isa";
    }
    // The page on its tab of the main window (F8), as the operator sees it
    // at the program's fonts: every text whole, every widget inside the tab.
    // Which groups, selection boxes and status texts show depends on the
    // settings: each row is one of the page's faces.
    void seiteZeigtAlleTexte()
    {
        // The scope guard puts back the font and the XP override (-1), even when a check leaves
        // the case early. The local Fenster is the case's own environment. Only the XP row is
        // expected to show comboBoxPort1. A picture named after the row is stored before the
        // layout check.
        QFETCH(bool, einRechner);
        QFETCH(bool, datenEmpfangen);
        QFETCH(bool, windowsXP);
        QFETCH(QString, name);
        const QFont alt = QApplication::font();
        const auto zurueck = qScopeGuard([&] {
            QApplication::setFont(alt);
            Betriebssystem::WindowsXPVorgeben(-1);
        });
        Schriften::Einrichten();
        Betriebssystem::WindowsXPVorgeben(windowsXP ? 1 : 0);
        Fenster w;
        w.k->ui->checkBoxVirtuellerComPortEinrichten->setChecked(einRechner);
        w.k->ui->checkBoxVYK_DatenEmpfangen->setChecked(datenEmpfangen);
        if (windowsXP)
            w.k->ui->checkBoxVykHardwareWindowsXP->setChecked(true);
        w.k->ComStatusAnzeigen();
        QHostInfo info;
        info.setAddresses({QHostAddress("192.168.178.20")});
        w.k->lookedUpLocalHost(info);
        w.f->ui.tabWidget2->setCurrentWidget(w.f->ui.tab_Konfiguration);
        w.f->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.f.get()));
        QCOMPARE(w.k->ui->comboBoxPort1->isVisible(), windowsXP);
        QVERIFY(FensterPruefung::BildAblegen(w.f->ui.tab_Konfiguration, name));
        VYK_FENSTER_PRUEFEN(w.f->ui.tab_Konfiguration);
    }

    void auswahlZeigtAlleTexte_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("datei");
        QTest::newRow("layout data file") << 0 << "../Vyk_Dat/Manager/anlage12.dat";
        QTest::newRow("track plan") << 1 << "../Vyk_Stellpult/gleisplan_bahnhof_nord_2.zelm";
        QTest::newRow("turntable file") << 2 << "../Vyk_KSR/KSR_Config_12.dat";
    }
    // The file chooser as the page opens it, at the program's fonts, with
    // its directory and a long name listed and chosen.
    void auswahlZeigtAlleTexte()
    {
        // The captured answer shows the chooser, stores its picture and collects its layout
        // faults, then rejects, so nothing is taken. Each fault is logged before the single check.
        // A DialogTitel count of 1 shows the chooser opened exactly once.
        QFETCH(int, art);
        QFETCH(QString, datei);
        const QFont alt = QApplication::font();
        const auto zurueck = qScopeGuard([&] { QApplication::setFont(alt); });
        Schriften::Einrichten();
        Fenster w;
        TestUmgebung::DateiSchreiben(datei, "x");
        QStringList fehler;
        QString fenster;
        w.u.DialogAntwort = [&](QDialog* d) {
            auto* a = static_cast<VykDatDateiAuswaehlen*>(d);
            a->ui->listWidget->setCurrentRow(0);
            a->show();
            if (QTest::qWaitForWindowExposed(a)) {
                FensterPruefung::BildAblegen(a, QStringLiteral("auswahl_%1").arg(art));
                fehler = FensterPruefung::Fehler(a);
                fenster = FensterPruefung::Bericht(a, fehler);
            } else {
                fenster = QStringLiteral("not shown");
                fehler << fenster;
            }
            return int(QDialog::Rejected);
        };
        if (art == 0)
            w.k->DATDateiAuswaehlen();
        else if (art == 1)
            w.k->ZELMDateiAuswaehlen();
        else
            w.k->KSRDateiAuswaehlen();
        QCOMPARE(w.u.DialogTitel.size(), 1);
        for (const QString& zeile : fehler)
            qWarning("%s", qPrintable(zeile));
        QVERIFY2(fehler.isEmpty(), qPrintable(fenster));
    }
};

// Builds the application object and runs the slots. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestKonfigurationFenster)
#include "tst_KonfigurationFenster.moc"
