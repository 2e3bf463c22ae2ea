#include "BenutzerEintrag.h"
#include "Konfiguration.h"
#include "Neubeginn.h"
#include "Statusanzeigen.h"
#include "TestUmgebung.h"
#include "files/Verzeichnisse.h"
#include "platform/NullModemPaar.h"
#include "seams/Prozesse.h"
#include "serial/SerialPort.h"
#include "state/VykDaten.h"
#include "Vyk_Manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

const QByteArray Beispiel =
    "4;5;1;8;0;0;0;0;0;0;0;0;0;0;0;0;0;zelmdemo.dat;0;0;zelmdemo.zelm;0;1;4;0;0;0;0;0;0;0;1;"
    "KSR_Config.dat;1;\r\n";

const QString DateiPfad = QStringLiteral("../Vyk_System/Manager_Konfiguration.dat");
const QString ProgrammPfad = QStringLiteral("../Vyk_System/Manager_VykProgramm.dat");

// Field k (1-based) of a settings line.
QByteArray Feld(const QByteArray& zeile, int k)
{
    return zeile.split(';').value(k - 1);
}

QByteArray MitFeld(QByteArray zeile, int k, const QByteArray& wert)
{
    QList<QByteArray> f = zeile.split(';');
    f[k - 1] = wert;
    return f.join(';');
}

// The manager window stand-in and the page on its configuration tab, in a
// fresh working directory with the directory table filled.
struct Aufbau {
    TestUmgebung umgebung;
    std::unique_ptr<Vyk_Manager> manager;
    Konfiguration* seite = nullptr;

    explicit Aufbau(const QByteArray* datei)
    {
        umgebung.VerzeichnisseSetzen();
        if (datei)
            TestUmgebung::DateiSchreiben(DateiPfad, *datei);
        // The window builds the page, which loads the file; with no users
        // file the built-in administrator logs in, so every rights check passes.
        // Every load and save starts the ISA card's userport tool; these
        // cases do not look at it, and a real start per load is slow.
        Prozesse::RekorderSetzen([](const Prozesse::Aufruf&) { return true; });
        manager = std::make_unique<Vyk_Manager>(0, nullptr, nullptr, 0);
        seite = manager->pKonfiguration;
        mNeubeginn.Merken(umgebung.Wurzel());
    }
    ~Aufbau()
    {
        manager.reset();
        Prozesse::RekorderSetzen(nullptr);
    }

    // A widget of the page by its form name.
    template <class T>
    T* W(const char* name) const
    {
        T* w = seite->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("the page has no %s", name);
        return w;
    }

    // Starts over on the same window: the files as they were when it was
    // built, then the page reloads the settings file as given (absent when
    // null), and no box or answer is left over. The page shows every field
    // of the record on each load, so nothing of an earlier case remains on
    // it; what a load at start-up alone decides needs a window of its own.
    void Laden(const QByteArray* datei)
    {
        mNeubeginn.Zuruecksetzen(umgebung);
        if (datei)
            TestUmgebung::DateiSchreiben(DateiPfad, *datei);
        else
            QFile::remove(DateiPfad);
        seite->KonfigurationLaden();
        umgebung.Boxen.clear();
    }

    QByteArray Speichern()
    {
        seite->KonfigurationSpeichern();
        return TestUmgebung::DateiLesen(DateiPfad);
    }

    QList<Dialoge::Anfrage> AndereBoxen() const
    {
        QList<Dialoge::Anfrage> andere;
        for (const auto& b : umgebung.Boxen)
            // The port box and the layout data reader's own boxes (the save
            // loads the named file, which these cases do not provide).
            if (b.titel != QLatin1String("Fehler Konfiguration Vyk-Manager")
                && b.titel != QLatin1String("Fehler Konfiguration Vyk-Programm")
                && b.titel != QLatin1String("Fehler beim laden der DAT-Datei")
                && b.titel != QLatin1String("Fehler Vyk-Dat-Dateiname !"))
                andere << b;
        return andere;
    }

private:
    Neubeginn mNeubeginn;
};

// Every COM number of the test points at a device that does not exist, so
// that the machine's own serial ports play no part; numbers entered as
// virtual ports take precedence. Undone at the end of the case.
struct PortWelt {
    PortWelt()
    {
        for (int n = 1; n <= 32; ++n)
            qputenv(Variable(n).constData(), QDir::currentPath().toLatin1() + "/fehlt/COM" + QByteArray::number(n));
    }
    ~PortWelt()
    {
        SerialPort::VirtuellePortsEntfernen();
        for (int n = 1; n <= 32; ++n)
            qunsetenv(Variable(n).constData());
    }
    static QByteArray Variable(int n) { return "VYK_COM" + QByteArray::number(n); }
};


// What a save can find wrong, set up for one case and undone at its end: the
// user may not change the settings, the configured port is missing, the
// layout data file named is missing, the userport tool does not start, the
// ISA card is on (on Windows XP) while its hardware report cannot be made,
// so that no range is free.
struct Stoerung {
    Aufbau& a;
    QString art;
    std::unique_ptr<PortWelt> ports;

    Stoerung(Aufbau& aufbau, const QString& was)
        : a(aufbau)
        , art(was)
    {
        if (art == QLatin1String("recht")) {
            AktuellerBenutzer.Anmeldestufe = BenutzerEintrag::StufeBenutzer;
            a.manager->pStatusanzeigen->ManagerBenutzerrechte[Bedienrechte::ManagerKonfigurationAendern] = 0;
        } else if (art == QLatin1String("port")) {
            ports = std::make_unique<PortWelt>();
            a.W<QSpinBox>("spinBoxKonfigCOM")->setValue(29);
        } else if (art == QLatin1String("userport")) {
            Prozesse::RekorderSetzen([](const Prozesse::Aufruf& r) {
                return !r.Programm.endsWith(QLatin1String("VykUserPort.exe"));
            });
        } else if (art == QLatin1String("isa")) {
            Prozesse::RekorderSetzen([](const Prozesse::Aufruf& r) {
                return !r.Programm.endsWith(QLatin1String("io.bat"));
            });
            IsaPortBereich::AlleBelegt();
            a.seite->WindowsXPErkannt = 1;
            a.W<QCheckBox>("checkBoxVirtuellerComPortEinrichten")->setChecked(true);
            a.W<QCheckBox>("checkBoxVykHardwareWindowsXP")->setChecked(true);
        }
    }
    ~Stoerung()
    {
        a.seite->WindowsXPErkannt = 0;
        AktuellerBenutzer.Anmeldestufe = BenutzerEintrag::StufeAdministrator;
        a.manager->pStatusanzeigen->ManagerBenutzerrechte[Bedienrechte::ManagerKonfigurationAendern] = 1;
        Prozesse::RekorderSetzen([](const Prozesse::Aufruf&) { return true; });
    }
};

// The boxes on the screen now with this title, and whether any box is modal.
int OffeneBoxen(const QString& titel, bool* modal)
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible())
            continue;
        if (box->isModal() || box->windowModality() != Qt::NonModal)
            *modal = true;
        if (box->windowTitle() == titel)
            ++n;
    }
    return n;
}

} // namespace

class TestKonfiguration : public QObject
{
    Q_OBJECT

    // Building and tearing down the main window is by far the largest cost
    // of a case, so the cases that only load, change and save the page share
    // one window; it is dropped before a case builds its own (two test
    // environments must not overlap).
    std::unique_ptr<Aufbau> mGeteilt;

    Aufbau& Geteilt(const QByteArray* datei)
    {
        if (!mGeteilt)
            mGeteilt = std::make_unique<Aufbau>(nullptr);
        mGeteilt->Laden(datei);
        return *mGeteilt;
    }

    std::unique_ptr<Aufbau> Eigenes(const QByteArray* datei)
    {
        mGeteilt.reset();
        return std::make_unique<Aufbau>(datei);
    }

private slots:
    void cleanupTestCase() { mGeteilt.reset(); }

    void ohneDateiGiltDasBeispiel()
    {
        const auto eigenes = Eigenes(nullptr);
        Aufbau& a = *eigenes;
        QCOMPARE(a.seite->ComPort, 4);
        QCOMPARE(a.W<QSpinBox>("spinBoxKonfigCOM")->value(), 4);
        QCOMPARE(a.W<QLineEdit>("lineEditAutostartVykZelmGleisplan")->text(), QStringLiteral("zelmdemo.zelm"));
        QCOMPARE(a.W<QComboBox>("comboBoxKonfigBaudrate")->currentText(), QStringLiteral("115200"));
        QCOMPARE(a.Speichern(), Beispiel);
        QVERIFY(a.AndereBoxen().isEmpty());
    }

    void leereDateiBeimStartSpeichertVorgaben()
    {
        const QByteArray leer;
        const auto eigenes = Eigenes(&leer);
        Aufbau& a = *eigenes;
        // Not the form's own values (port 1, "zelmdemo.zlm").
        QCOMPARE(a.Speichern(), Beispiel);
    }

    void virtuellesPaarSteuertAutostart_data()
    {
        QTest::addColumn<QByteArray>("paar");
        QTest::addColumn<int>("autostart");
        QTest::newRow("pair off clears the autostart") << QByteArray("0") << 0;
        QTest::newRow("pair on keeps it") << QByteArray("1") << 1;
    }
    void virtuellesPaarSteuertAutostart()
    {
        QFETCH(QByteArray, paar);
        QFETCH(int, autostart);
        const QByteArray datei = MitFeld(MitFeld(Beispiel, 22, paar), 19, "1");
        const auto eigenes = Eigenes(&datei);
        Aufbau& a = *eigenes;
        auto* start = a.manager->ui.pushButtonSlotBetriebBeenden;
        QCOMPARE(a.seite->AutostartVykProgramm, autostart);
        QCOMPARE(a.W<QCheckBox>("checkBoxAutostartVykProgramm")->isChecked(), autostart == 1);
        QCOMPARE(a.W<QCheckBox>("checkBoxAutostartVykProgramm")->isEnabled(), autostart == 1);
        QCOMPARE(start->isEnabled(), autostart == 1);
        QCOMPARE(a.W<QGroupBox>("groupBoxVirtuellerPort")->isEnabled(), autostart == 1);
        QCOMPARE(Feld(a.Speichern(), 19), QByteArray::number(autostart));

        // Switching the pair off later does the same.
        a.W<QCheckBox>("checkBoxVirtuellerComPortEinrichten")->setChecked(false);
        QCOMPARE(a.seite->AutostartVykProgramm, 0);
        QVERIFY(!start->isEnabled());
        QVERIFY(!a.W<QCheckBox>("checkBoxAutostartVykProgramm")->isChecked());
        a.W<QCheckBox>("checkBoxVirtuellerComPortEinrichten")->setChecked(true);
        QVERIFY(start->isEnabled());
        QVERIFY(a.W<QCheckBox>("checkBoxAutostartVykProgramm")->isEnabled());
    }

    void datenEmpfangen_data()
    {
        QTest::addColumn<QByteArray>("wert");
        QTest::addColumn<int>("bereit");
        QTest::newRow("receive off: files on disk count") << QByteArray("0") << 1;
        QTest::newRow("receive on: wait for the transfer") << QByteArray("1") << 0;
    }
    void datenEmpfangen()
    {
        QFETCH(QByteArray, wert);
        QFETCH(int, bereit);
        const QByteArray datei = MitFeld(Beispiel, 32, wert);
        const auto eigenes = Eigenes(&datei);
        Aufbau& a = *eigenes;
        QCOMPARE(int(VykDatenInstanz->DateienBereit), bereit);
        QCOMPARE(int(a.manager->Link.VykDatenGueltig), bereit);
        QCOMPARE(a.W<QCheckBox>("checkBoxVYK_DatenEmpfangen")->isChecked(), bereit == 0);
    }

    // Reading a file and saving it again writes the same bytes.
    void speichernGibtDieDateiZurueck_data()
    {
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<QByteArray>("erwartet");
        QTest::newRow("example") << Beispiel << Beispiel;
        const QByteArray paar =
            "7;5;1;8;0;1;2;3;4;5;6;7;8;9;10;11;-12;meine.dat;1;1;anlage.zelm;1;3;7;0;0;0;0;0;0;0;0;"
            "ksr_neu.dat;0;\r\n";
        QTest::newRow("virtual pair, autostarts, reserve values") << paar << paar;
        QByteArray lf = paar;
        lf.chop(2);
        QTest::newRow("LF line end is written as CR LF") << lf + "\n" << paar;
        QTest::newRow("no line end") << lf << paar;
        QTest::newRow("32 fields gain the turntable file")
            << Beispiel.left(Beispiel.indexOf("KSR_Config")) + "\r\n" << Beispiel;
        QTest::newRow("control program port 7 is saved as 4")
            << MitFeld(paar, 23, "7") << MitFeld(paar, 23, "4");
        QTest::newRow("manager pair port follows the manager port")
            << MitFeld(paar, 24, "2") << paar;
        // Cut, it would name a file that does not exist.
        QTest::newRow("layout file name longer than 12 characters takes the preset")
            << MitFeld(Beispiel, 18, "grossanlage2024.dat") << Beispiel;
        QTest::newRow("layout file name of 12 characters is kept")
            << MitFeld(Beispiel, 18, "grossanl.dat") << MitFeld(Beispiel, 18, "grossanl.dat");
        QTest::newRow("ISA values dropped while the option is off")
            << MitFeld(MitFeld(Beispiel, 27, "31"), 30, "7") << Beispiel;
    }
    void speichernGibtDieDateiZurueck()
    {
        QFETCH(QByteArray, datei);
        QFETCH(QByteArray, erwartet);
        {
            Aufbau& a = Geteilt(&datei);
            QCOMPARE(a.Speichern(), erwartet);
            QVERIFY(a.AndereBoxen().isEmpty());
        }
        // Reading what was written gives the same record back.
        Aufbau& b = Geteilt(&erwartet);
        QCOMPARE(b.seite->KonfigurationZeile(), erwartet);
    }

    void leitungswerteImmer115200()
    {
        const QByteArray datei = MitFeld(MitFeld(MitFeld(MitFeld(Beispiel, 2, "7"), 3, "0"), 4, "7"), 5, "1");
        Aufbau& a = Geteilt(&datei);
        QCOMPARE(a.seite->BaudTabelle[a.seite->BaudIndex], 115200);
        QCOMPARE(a.seite->DatenBitsTabelle[a.seite->DatenBitsIndex], 8);
        QCOMPARE(a.seite->StopBitsTabelle[a.seite->StopBitsIndex], 1);
        QCOMPARE(a.seite->ParityTabelle[a.seite->ParityIndex], 0);
        QCOMPARE(a.W<QSpinBox>("spinBoxKonfigDatenBits")->value(), 8);
        QVERIFY(!a.W<QSpinBox>("spinBoxKonfigStopBits")->isEnabled());
        QCOMPARE(a.Speichern(), Beispiel);
    }

    // A damaged file must not leave the page showing the values of an earlier
    // load: the record falls back to its presets and the page shows them.
    void beschaedigteDateiGiltAlsVorgabe_data()
    {
        QTest::addColumn<QByteArray>("datei");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("ends after field 10") << QByteArray("9;5;1;8;0;0;0;0;0;0;");
        QTest::newRow("ends after field 31")
            << Beispiel.left(Beispiel.indexOf(";1;KSR")) + ";";
        QTest::newRow("field of 255 characters") << MitFeld(Beispiel, 21, QByteArray(255, 'x'));
    }
    void beschaedigteDateiGiltAlsVorgabe()
    {
        QFETCH(QByteArray, datei);
        const QByteArray vorher =
            "9;5;1;8;0;0;0;0;0;0;0;0;0;0;0;0;0;alt_anlage.dat;0;1;alt_plan.zelm;1;3;9;0;0;0;0;0;0;0;0;"
            "alt_ksr.dat;0;\r\n";
        Aufbau& a = Geteilt(&vorher);
        QCOMPARE(a.W<QSpinBox>("spinBoxKonfigCOM")->value(), 9);

        TestUmgebung::DateiSchreiben(DateiPfad, datei);
        a.seite->KonfigurationLaden();
        QCOMPARE(a.seite->ComPort, 4);
        QCOMPARE(QByteArray(a.seite->DatDatei), QByteArray("zelmdemo.dat"));
        QCOMPARE(a.W<QSpinBox>("spinBoxKonfigCOM")->value(), 4);
        QCOMPARE(a.W<QLineEdit>("lineEditVykDatDatei")->text(), QStringLiteral("zelmdemo.dat"));
        QVERIFY(!a.W<QCheckBox>("checkBoxVirtuellerComPortEinrichten")->isChecked());
        QVERIFY(a.W<QCheckBox>("checkBoxVYK_DatenEmpfangen")->isChecked());
        QCOMPARE(a.Speichern(), Beispiel);
    }

    void zweiunddreissigFelderZeigenDieWerte()
    {
        const QByteArray datei = MitFeld(Beispiel.left(Beispiel.indexOf("KSR_Config")), 1, "7") + "\r\n";
        Aufbau& a = Geteilt(&datei);
        QCOMPARE(a.seite->ComPort, 7);
        QCOMPARE(a.W<QSpinBox>("spinBoxKonfigCOM")->value(), 7);
        QCOMPARE(QByteArray(a.seite->KSRDatei), QByteArray("KSR_Config.dat"));
        QCOMPARE(a.W<QLineEdit>("lineEditCFK_KSRDatei")->text(), QStringLiteral("KSR_Config.dat"));
        QCOMPARE(a.seite->KSRDateiVerwenden, 1);
        QVERIFY(a.W<QCheckBox>("checkBoxKSR_DateiVerwenden")->isChecked());
    }

    void speichernNimmtDieWidgets()
    {
        Aufbau& a = Geteilt(nullptr);
        a.W<QLineEdit>("lineEditVykDatDatei")->setText(QStringLiteral("neu.dat"));
        a.W<QLineEdit>("lineEditAutostartVykZelmGleisplan")->setText(QString::fromUtf8("Grün.zelm"));
        a.W<QLineEdit>("lineEditCFK_KSRDatei")->setText(QStringLiteral("drehsch.dat"));
        a.W<QCheckBox>("checkBoxAutostartVykZelm")->setChecked(true);
        a.W<QCheckBox>("checkBoxKSR_DateiVerwenden")->setChecked(false);
        a.W<QCheckBox>("checkBoxVYK_DatenEmpfangen")->setChecked(false);
        a.W<QCheckBox>("checkBoxVirtuellerComPortEinrichten")->setChecked(true);
        a.W<QCheckBox>("checkBoxAutostartVykProgramm")->setChecked(true);
        a.W<QSpinBox>("spinBoxVirtuellerPortVykProgramm")->setValue(3);
        a.W<QSpinBox>("spinBoxKonfigCOM")->setValue(6);

        const QByteArray erwartet =
            "6;5;1;8;0;0;0;0;0;0;0;0;0;0;0;0;0;neu.dat;1;1;Gr\xFCn.zelm;1;3;6;0;0;0;0;0;0;0;0;"
            "drehsch.dat;0;\r\n";
        QCOMPARE(a.Speichern(), erwartet);
        QCOMPARE(QByteArray(a.seite->DatDatei), QByteArray("neu.dat"));
        QCOMPARE(a.seite->AutostartZelm, 1);
        QCOMPARE(a.seite->VirtuellerPortVykManager, 6);
    }

    void nichtSchreibbareDateiWirdNichtGemeldet()
    {
        Aufbau& a = Geteilt(nullptr);
        // The system directory is blocked by a plain file of that name.
        QDir(QStringLiteral("../Vyk_System")).removeRecursively();
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_System"), "x");
        a.W<QSpinBox>("spinBoxKonfigCOM")->setValue(9);
        a.seite->KonfigurationSpeichern();
        QVERIFY(a.AndereBoxen().isEmpty());
        QCOMPARE(a.seite->ComPort, 9);
        QCOMPARE(TestUmgebung::DateiLesen(QStringLiteral("../Vyk_System")), QByteArray("x"));
    }

    // Saving loads the named layout data file; a file that cannot be loaded
    // is reported by the page with the reader's texts.
    void datDateiFehlerWirdGezeigt_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("textAnfang");
        QTest::newRow("unknown version") << QByteArray(300, '\0') << int(Dialoge::Kritisch)
                                         << QStringLiteral("Fehler beim lesen der Vyk-DAT-Datei")
                                         << QStringLiteral("Die verwendete DAT-Datei ist mit einer unbekannten "
                                                           "Vyk-Programmversion  gespeichert worden !");
        // After the row above: the file it wrote is gone with the new start.
        QTest::newRow("missing") << QByteArray() << int(Dialoge::Warnung)
                                 << QStringLiteral("Fehler beim laden der DAT-Datei")
                                 << QStringLiteral("Vyk-DAT-Datei <probe.dat> nicht vorhanden !\n\n");
    }
    void datDateiFehlerWirdGezeigt()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(int, art);
        QFETCH(QString, titel);
        QFETCH(QString, textAnfang);
        Aufbau& a = Geteilt(nullptr);
        if (!inhalt.isEmpty())
            TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_Dat/Manager/probe.dat"), inhalt);
        a.umgebung.Boxen.clear();
        a.W<QLineEdit>("lineEditVykDatDatei")->setText(QStringLiteral("probe.dat"));
        a.seite->KonfigurationSpeichern();
        QList<Dialoge::Anfrage> dat;
        for (const auto& b : a.umgebung.Boxen)
            if (b.titel == titel)
                dat << b;
        QCOMPARE(dat.size(), 1);
        QCOMPARE(int(dat[0].art), art);
        QVERIFY2(dat[0].text.startsWith(textAnfang), qPrintable(dat[0].text));
        QCOMPARE(dat[0].knoepfe, QStringList{QStringLiteral("OK")});
    }

    void vykProgrammDatei_data()
    {
        QTest::addColumn<bool>("isa");
        QTest::addColumn<QByteArray>("erwartet");
        QTest::newRow("ISA card") << true << QByteArray("1;3;6;1;2;31;5;4;7;8;\r\n");
        QTest::newRow("no ISA card clears its values") << false << QByteArray("1;3;6;0;0;0;0;0;0;0;\r\n");
    }
    void vykProgrammDatei()
    {
        QFETCH(bool, isa);
        QFETCH(QByteArray, erwartet);
        Aufbau& a = Geteilt(nullptr);
        Konfiguration& k = *a.seite;
        a.W<QCheckBox>("checkBoxVirtuellerComPortEinrichten")->setChecked(true);
        a.W<QSpinBox>("spinBoxVirtuellerPortVykProgramm")->setValue(3);
        a.W<QSpinBox>("spinBoxKonfigCOM")->setValue(6);
        a.W<QCheckBox>("checkBoxVykHardwareWindowsXP")->setChecked(isa);
        a.W<QComboBox>("comboBoxPort1")->setCurrentIndex(2);
        a.W<QComboBox>("comboBoxPort2")->setCurrentIndex(4);
        k.IsaPortMaske1 = 31;
        k.IsaReserve1 = 5;
        k.IsaPortMaske2 = 7;
        k.IsaReserve2 = 8;
        k.KonfigurationVykProgrammSpeichern();
        QCOMPARE(TestUmgebung::DateiLesen(ProgrammPfad), erwartet);
        // That file is for the control program only; the main file is untouched.
        QVERIFY(!QFile::exists(DateiPfad));
    }

    void comPortNummernAusserhalb_data()
    {
        QTest::addColumn<int>("nummer");
        QTest::newRow("0") << 0;
        QTest::newRow("33") << 33;
        QTest::newRow("-2") << -2;
        QTest::newRow("large") << 100000;
    }
    void comPortNummernAusserhalb()
    {
        QFETCH(int, nummer);
        Aufbau& a = Geteilt(nullptr);
        std::fill(std::begin(a.seite->ComVorhanden), std::end(a.seite->ComVorhanden), quint8(1));
        a.seite->ComPortsSuchen(nummer);
        QVERIFY(!a.seite->ComPortVorhanden(nummer));
        for (int k = 0; k <= 32; ++k)
            QCOMPARE(int(a.seite->ComVorhanden[k]), 1);
    }

    // Which ports exist and are free is set up here, not taken from the
    // machine: COM5 one side of an in-process pair, COM6 the other side held
    // open by someone else, every other number a device that is missing.
    void comPortsSuchenEinzeln()
    {
        Aufbau& a = Geteilt(nullptr);
        PortWelt ports;
        const auto paar = NullModemPaar::Erzeugen();
        SerialPort::VirtuellenPortEintragen(5, paar, 0);
        SerialPort::VirtuellenPortEintragen(6, paar, 1);
        SerialPort halter;
        QCOMPARE(halter.Open(6), 0);

        // One number probes that port only and leaves the others alone.
        Konfiguration& k = *a.seite;
        std::fill(std::begin(k.ComVorhanden), std::end(k.ComVorhanden), quint8(7));
        QVERIFY(k.ComPortVorhanden(5));
        QVERIFY(!k.ComPortVorhanden(6));
        QVERIFY(!k.ComPortVorhanden(7));
        for (int n = 0; n <= 32; ++n)
            QCOMPARE(int(k.ComVorhanden[n]), n == 5 ? 1 : n == 6 || n == 7 ? 0 : 7);
        // The probe closed what it opened: the port is free for the next.
        SerialPort danach;
        QCOMPARE(danach.Open(5), 0);
        danach.Close();

        // -1 probes every port and clears the rest.
        std::fill(std::begin(k.ComVorhanden), std::end(k.ComVorhanden), quint8(7));
        k.ComPortsSuchen(-1);
        for (int n = 0; n <= 32; ++n)
            QCOMPARE(int(k.ComVorhanden[n]), n == 5 ? 1 : 0);

        // Released, the held port is found again by its own probe.
        halter.Close();
        k.ComPortsSuchen(6);
        QCOMPARE(int(k.ComVorhanden[6]), 1);
        QCOMPARE(int(k.ComVorhanden[5]), 1);
        QCOMPARE(int(k.ComVorhanden[7]), 0);
    }

    void fehlenderPortWirdGemeldetUndTrotzdemUebernommen()
    {
        Aufbau& a = Geteilt(nullptr);
        PortWelt ports;
        const int n = 29;
        a.umgebung.Boxen.clear();
        const int paar = a.seite->VirtuellerPortVykManager;
        a.W<QSpinBox>("spinBoxKonfigCOM")->setValue(n);
        a.seite->OpenCOMButton();
        QCOMPARE(a.umgebung.Boxen.size(), 1);
        const Dialoge::Anfrage& box = a.umgebung.Boxen.first();
        QCOMPARE(box.art, Dialoge::Kritisch);
        QCOMPARE(box.titel, QStringLiteral("Fehler Konfiguration Vyk-Manager"));
        QCOMPARE(box.text, QString::fromUtf8("Serielle Schnittstelle COM29 ist nicht verfügbar !"));
        QCOMPARE(box.knoepfe, QStringList{QStringLiteral("OK")});
        QCOMPARE(a.seite->ComPort, n);
        QCOMPARE(a.seite->VirtuellerPortVykManager, paar); // only a save takes the pair ports
    }

    // The set-up tool of the virtual pair runs while the window goes on. A
    // port that appears meanwhile is not opened by the receive ticks, and
    // "finished" is said only after the last command has ended, never when
    // one of them could not be started.
    void paarFertigErstNachDemWerkzeug_data()
    {
        QTest::addColumn<QString>("portBei");   // the command while which the pair appears
        QTest::addColumn<QString>("scheitert"); // the command that cannot be started
        QTest::newRow("the install command makes the pair and runs on")
            << "install PortName=COM4 PortName=COM6" << QString();
        QTest::newRow("the pair appears early, a later command cannot start") << "remove 1" << "remove 2";
    }
    void paarFertigErstNachDemWerkzeug()
    {
        QFETCH(QString, portBei);
        QFETCH(QString, scheitert);
        PortWelt ports;
        const auto eigenes = Eigenes(nullptr);
        Aufbau& a = *eigenes;
        TestUmgebung::Com0ComInstallieren();
        a.W<QCheckBox>("checkBoxVirtuellerComPortEinrichten")->setChecked(true);
        a.W<QSpinBox>("spinBoxKonfigCOM")->setValue(6);
        a.W<QSpinBox>("spinBoxVirtuellerPortVykProgramm")->setValue(4);
        const auto paar = NullModemPaar::Erzeugen();
        const QString fertig = QStringLiteral("Installation com0com fertig");
        auto fertigBoxen = [&] {
            int n = 0;
            for (const auto& b : a.umgebung.Boxen)
                n += b.titel == fertig;
            return n;
        };
        int fertigWaehrend = 0;
        QStringList befehle;
        Prozesse::RekorderSetzen([&](const Prozesse::Aufruf& aufruf) {
            if (!aufruf.Programm.endsWith(QLatin1String("setupc.exe")))
                return true;
            const QString befehl = aufruf.Argumente.value(0);
            befehle << befehl;
            if (befehl == scheitert)
                return false;
            if (befehl == portBei) {
                SerialPort::VirtuellenPortEintragen(6, paar, 0);
                SerialPort::VirtuellenPortEintragen(4, paar, 1);
            }
            // The tool is still running: the window's receive ticks come.
            for (int i = 0; i < 3; ++i)
                a.manager->Link.timerAblauf();
            fertigWaehrend += fertigBoxen();
            return true;
        });
        a.umgebung.Boxen.clear();
        a.umgebung.Antworten = {"&Ja", "&Ja"};
        a.seite->VirtuellerPortInstallieren();
        QCOMPARE(fertigWaehrend, 0);
        QCOMPARE(befehle.size(), scheitert.isEmpty() ? 5 : 3);
        QCOMPARE(a.seite->Com0ComLaeuft, quint8(0));
        QCOMPARE(a.seite->Com0ComInstalliert, quint8(0));
        if (scheitert.isEmpty()) {
            // Opened once the tool was done, and said so as the last thing.
            QCOMPARE(fertigBoxen(), 1);
            QCOMPARE(a.umgebung.Boxen.last().titel, fertig);
            QCOMPARE(int(a.manager->Link.VykPortOffen), 1);
        } else {
            QCOMPARE(a.umgebung.Boxen.last().titel, QStringLiteral("Fehler virtuelle COM Schnittstellen"));
            // The next tick takes the port that is there, without a word.
            a.manager->Link.timerAblauf();
            QCOMPARE(int(a.manager->Link.VykPortOffen), 1);
            QCOMPARE(fertigBoxen(), 0);
        }
    }

    // The same faults, found by a save the operator makes and by one that
    // taking over a transferred layout data file makes.
    static void stoerungen()
    {
        QTest::addColumn<QString>("stoerung");
        QTest::addColumn<int>("art");
        QTest::addColumn<int>("symbol");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("text");   // the text's start
        // A box only the reading back after a takeover raises, -1 none.
        QTest::addColumn<int>("auchBeimLesen");
        QTest::newRow("no right") << "recht" << int(Aussenhinweise::KonfigurationOhneRecht) << int(Dialoge::Warnung)
                                  << "ACHTUNG ! Funktion nicht möglich, Sie haben keine Berechtigung !"
                                  << "Bitte wenden Sie sich an einen Administrator." << -1;
        QTest::newRow("port missing") << "port" << int(Aussenhinweise::KonfigurationComFehlt) << int(Dialoge::Kritisch)
                                      << "Fehler Konfiguration Vyk-Manager"
                                      << QString::fromUtf8("Serielle Schnittstelle COM29 ist nicht verfügbar !") << -1;
        QTest::newRow("layout file missing") << "dat" << int(Aussenhinweise::DatLadefehler) << int(Dialoge::Warnung)
                                             << "Fehler beim laden der DAT-Datei"
                                             << "Vyk-DAT-Datei <probe.dat> nicht vorhanden !" << -1;
        QTest::newRow("userport tool missing")
            << "userport" << int(Aussenhinweise::KonfigurationUserPort) << int(Dialoge::Kritisch)
            << "Fehler beim Aufruf von userport"
            << "Die Datei \n\n..\\Vyk_Tools\\userport\\VykUserPort.exe\n\nkonnte nicht gestartet werden" << -1;
        QTest::newRow("ISA card without a free range")
            << "isa" << int(Aussenhinweise::KonfigurationIsaPorts) << int(Dialoge::Kritisch)
            << "ACHTUNG Fehler ISA Ports"
            << QString::fromUtf8("Es muß mindestens ein Port 1 und ein Port 2 in grün angezeigt werden.")
            << int(Aussenhinweise::KonfigurationIoBericht);
    }

    // The control program may send file after file: however many transfers
    // find the fault, it is one box of its kind, not modal, and the takeover
    // does not wait for it. What is saved or refused stays as before.
    void uebernahmeWartetAufKeineBox_data() { stoerungen(); }
    void uebernahmeWartetAufKeineBox()
    {
        QFETCH(QString, stoerung);
        QFETCH(int, art);
        QFETCH(int, symbol);
        QFETCH(QString, titel);
        QFETCH(QString, text);
        QFETCH(int, auchBeimLesen);
        const Aussenhinweise::Art a_art = Aussenhinweise::Art(art);
        Aufbau& a = Geteilt(&Beispiel);
        Stoerung s(a, stoerung);
        const bool verweigert = stoerung == QLatin1String("recht");
        a.umgebung.Hinweise.clear();

        for (int i = 0; i < 20; ++i)
            a.seite->DatDateiUebernehmen("probe.dat");
        QCOMPARE(a.umgebung.Boxen.size(), 0);
        QVERIFY(Aussenhinweise::IstOffen(a_art));
        const Dialoge::Anfrage inhalt = Aussenhinweise::Inhalt(a_art);
        QCOMPARE(int(inhalt.art), symbol);
        QCOMPARE(inhalt.titel, titel);
        QVERIFY2(inhalt.text.startsWith(text), qPrintable(inhalt.text));
        if (auchBeimLesen >= 0)
            QVERIFY(Aussenhinweise::IstOffen(Aussenhinweise::Art(auchBeimLesen)));
        // A refused save keeps the settings; a granted one takes the name.
        QCOMPARE(QByteArray(a.seite->DatDatei), verweigert ? QByteArray("zelmdemo.dat") : QByteArray("probe.dat"));
        QCOMPARE(Feld(TestUmgebung::DateiLesen(DateiPfad), 18),
                 verweigert ? QByteArray("zelmdemo.dat") : QByteArray("probe.dat"));

        // The real boxes: one on the screen, none of them modal.
        Aussenhinweise::AlleSchliessen();
        Aussenhinweise::RekorderSetzen(nullptr);
        for (int i = 0; i < 20; ++i)
            a.seite->DatDateiUebernehmen("probe.dat");
        bool modal = false;
        const int offen = OffeneBoxen(titel, &modal);
        const bool fremdModal = QApplication::activeModalWidget() != nullptr;
        Aussenhinweise::AlleSchliessen();
        TestUmgebung& u = a.umgebung;
        Aussenhinweise::RekorderSetzen([&u](Aussenhinweise::Art k, const Dialoge::Anfrage& h) { u.Hinweise.append({h, k}); });
        QCOMPARE(offen, 1);
        QVERIFY(!modal);
        QVERIFY(!fremdModal);
        QCOMPARE(a.umgebung.Boxen.size(), 0);
    }

    // The operator's own save shows its modal box as it always did.
    void bedienerSpeichernZeigtModaleBox_data() { stoerungen(); }
    void bedienerSpeichernZeigtModaleBox()
    {
        QFETCH(QString, stoerung);
        QFETCH(int, art);
        QFETCH(int, symbol);
        QFETCH(QString, titel);
        QFETCH(QString, text);
        Aufbau& a = Geteilt(&Beispiel);
        Stoerung s(a, stoerung);
        a.W<QLineEdit>("lineEditVykDatDatei")->setText(QStringLiteral("probe.dat"));
        a.umgebung.Hinweise.clear();
        a.umgebung.Boxen.clear();
        // A switch of the page saves at once.
        QCheckBox* ksr = a.W<QCheckBox>("checkBoxKSR_DateiVerwenden");
        ksr->setChecked(!ksr->isChecked());
        QList<Dialoge::Anfrage> boxen;
        for (const auto& b : a.umgebung.Boxen)
            if (b.titel == titel)
                boxen << b;
        QCOMPARE(boxen.size(), 1);
        QCOMPARE(int(boxen[0].art), symbol);
        QVERIFY2(boxen[0].text.startsWith(text), qPrintable(boxen[0].text));
        QCOMPARE(boxen[0].knoepfe, QStringList{QStringLiteral("OK")});
        QVERIFY(!Aussenhinweise::IstOffen(Aussenhinweise::Art(art)));
        QCOMPARE(a.umgebung.Hinweise.size(), 0);
    }

    void comSpinFolgtDemManagerPort()
    {
        Aufbau& a = Geteilt(nullptr);
        QCOMPARE(a.W<QSpinBox>("spinBoxKonfigCOM")->maximum(), 32);
        QCOMPARE(a.W<QSpinBox>("spinBoxVirtuellerPortVykProgramm")->maximum(), 4);
        a.W<QSpinBox>("spinBoxKonfigCOM")->setValue(7);
        QCOMPARE(a.W<QSpinBox>("spinBoxVirtuellerPortVykManager")->value(), 7);
    }
};

QTEST_MAIN(TestKonfiguration)
#include "tst_Konfiguration.moc"
