/*
 * Tests the editor's turntable pages by building an AnlageDaten editor in a fresh TestUmgebung,
 * driving its widgets, and comparing the KSRDaten record, the widgets and the lines of the
 * turntable file under KSR. Welt builds the editor with two callbacks: one always names
 * "anlage.dat", the other reads ksrDatei at call time, so a test can switch files between reads.
 * Drehscheibe adds a fixed test clock, a virtual port on COM 9, and a KSRVerbindung link with a
 * KSRStadeMaschine bound to the editor. With a device, it also runs a SimKSRSteuerung on the other
 * end of the null-modem pair. Takte advances simulator, link, machine and clock together, and the
 * destructor releases machine, link and editor before it removes the virtual ports.
 */
#include "AnlageDaten.h"
#include "KSRSeite.h"

#include "SimKSRSteuerung.h"
#include "anzeige/Anzeigegrenzen.h"
#include "FensterPruefung.h"
#include "TestUmgebung.h"
#include "files/TextDatei.h"
#include "platform/NullModemPaar.h"
#include "platform/Schriften.h"
#include "seams/Uhr.h"
#include "serial/SerialPort.h"
#include "turntable/KSRStadeMaschine.h"
#include "turntable/KSRVerbindung.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

// Relative directory where every turntable file of these tests lives; pfad() and the direct reads
// and writes join file names onto it.
const QString KSR = QStringLiteral("../Vyk_KSR/");
// Port number of the virtual port; Drehscheibe selects it when a controller is wanted and Com - 1
// (8) otherwise.
constexpr int Com = 9;

// Finds exit-release check box n by object name, e.g. n = 48 gives "KSQ_Gleisfreigabe48";
// findChild yields null for a name the pages lack, and the tests only ask for 1, 3, 4, 25 and 48.
QCheckBox* Freigabe(AnlageDaten* e, int n)
{
    return e->findChild<QCheckBox*>(QStringLiteral("KSQ_Gleisfreigabe%1").arg(n));
}

// Returns the text of one exit-table cell, or an empty string when the cell has no item, so a
// comparison fails instead of dereferencing null.
QString Zelle(AnlageDaten* e, int zeile, int spalte)
{
    const QTableWidgetItem* it = e->ui.tableDrehscheibeGleiseKonfig->item(zeile, spalte);
    return it ? it->text() : QString();
}

// A file of the given first lines; the rest of the values stay 0.
QByteArray Datei(const QList<QByteArray>& zeilen)
{
    return TextDatei::ZeilenVerbinden(zeilen);
}

// Splits the file only at '\n', so each line keeps its '\r' (hence expectations like "12;\r"), and
// the text after the last '\n' counts as one more element in size().
QList<QByteArray> Zeilen(const QString& pfad)
{
    return TestUmgebung::DateiLesen(pfad).split('\n');
}

// Reaches QObject::receivers, which counts the connections of a signal.
struct Empfaenger : QObject {
    // receivers is protected in QObject; taking its address through this derived class gives a
    // member pointer that can be applied to any QObject, here with a SIGNAL() string.
    static int Anzahl(const QObject* o, const char* signal)
    {
        return (o->*(&Empfaenger::receivers))(signal);
    }
};

// One editor in a fresh installation; the configuration names its turntable
// file through `ksrDatei`.
struct Welt {
    // Its VerzeichnisseSetzen runs in the constructor, before any editor is built.
    TestUmgebung u;
    // Read by the callback each time the editor asks for its turntable file, so assigning it after
    // bauen redirects the next KSRKonfigurationLesen.
    QByteArray ksrDatei = "KSR_Config.dat";
    // Resetting this pointer destroys the editor, which several tests use to make pending changes
    // reach the file.
    std::unique_ptr<AnlageDaten> e;

    Welt() { u.VerzeichnisseSetzen(); }

    // Replaces any earlier editor; both callbacks return true, and the second copies ksrDatei
    // through the captured this, so the Welt must outlive the editor.
    AnlageDaten* bauen()
    {
        e = std::make_unique<AnlageDaten>(
            nullptr,
            [](QByteArray& name) {
                name = "anlage.dat";
                return true;
            },
            [this](QByteArray& name) {
                name = ksrDatei;
                return true;
            });
        return e.get();
    }

    // Path of the current turntable file, e.g. "../Vyk_KSR/KSR_Config.dat" for the default name.
    QString pfad() const { return KSR + QString::fromLatin1(ksrDatei); }
};

// The editor's turntable page driving a real link and state machine; the
// controller is simulated on a virtual null-modem pair on COM 9.
struct Drehscheibe : Welt {
    // Shared by the port registration and the simulator, so both ends talk over the same pair.
    std::shared_ptr<NullModemPaar> paar = NullModemPaar::Erzeugen();
    std::unique_ptr<KSRVerbindung> link;
    std::unique_ptr<KSRStadeMaschine> m;
    std::unique_ptr<SimKSRSteuerung> sim;

    explicit Drehscheibe(bool mitGeraet)
    {
        // Fixed start time; from here the clock only changes when Takte advances it.
        Uhr::TestzeitSetzen(QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
        // Registers the pair as COM 9 before the editor and link exist.
        SerialPort::VirtuellenPortEintragen(Com, paar, 0);
        bauen();
        link = std::make_unique<KSRVerbindung>();
        m = std::make_unique<KSRStadeMaschine>(*link);
        m->KSRStade = 0;
        // Binds link and machine to the editor, then points the machine at the editor's record so
        // it reads what the pages store.
        e->KSRAnbinden(link.get(), m.get());
        m->Konfiguration = &e->KSRDaten;
        // COM 8 has no device: the link simulates.
        e->ui.spinBoxKonfigKSRCOM->setValue(mitGeraet ? Com : Com - 1);
        // Log on, so sent frames appear in listBox_KSRLog.
        e->ui.checkBoxKSRLog->setChecked(true);
        if (mitGeraet)
            sim = SimKSRSteuerung::AufPaar(paar);
    }
    // Releases the machine first, because its Konfiguration points into the editor's record, then
    // the link and the editor, and removes the virtual ports last.
    ~Drehscheibe()
    {
        m.reset();
        link.reset();
        e.reset();
        SerialPort::VirtuellePortsEntfernen();
    }
    // Each turn lets the simulator handle input and step, fires the link's and the machine's timer
    // slots, then advances the clock by 200, so Takte(60) moves it by 12000.
    void Takte(int n)
    {
        for (int i = 0; i < n; ++i) {
            if (sim) {
                sim->Bearbeiten();
                sim->Schritt();
            }
            link->TimerSlotKSRAblauf();
            m->TimerSlotKSRStade();
            Uhr::TestzeitVorstellen(200);
        }
    }
    QString text(QLabel* l) const { return l->text(); }
};

} // namespace

class TestKSRSeiten : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before every case, so all widgets are built with the same fonts.
    void initTestCase() { Schriften::Einrichten(); }

    void withoutFileThePagesShowTheResetRecordAndNothingIsWritten()
    {
        Welt w;
        AnlageDaten* e = w.bauen();
        // Precondition: the fresh installation has no turntable file.
        QVERIFY(!QFileInfo::exists(w.pfad()));
        QCOMPARE(e->KSRDaten.RichtungStartP, 0);
        QCOMPARE(e->ui.spinBox_Block->value(), 0);
        // The record holds 0, yet the page shows 1 here, as does the COM box below.
        QCOMPARE(e->ui.spinBox_RichtungStartP->value(), 1);
        QCOMPARE(e->ui.spinBoxKonfigKSRCOM->value(), 1);
        QVERIFY(!e->ui.checkBox_SteuertastenAnzeigen->isChecked());
        QVERIFY(!Freigabe(e, 48)->isChecked());
        QCOMPARE(Zelle(e, 47, 4), QString("0"));
        QCOMPARE(e->ui.textLabeKonfigKSRCOM->text(), QString("COM ???"));
        QTableWidget* t = e->ui.tableDrehscheibeGleiseKonfig;
        QCOMPARE(t->rowCount(), 48);
        QCOMPARE(t->horizontalHeaderItem(2)->text(), QString("Q-Sch."));
        QCOMPARE(t->columnWidth(2), 37);
        QCOMPARE(t->columnWidth(4), 33);
        QCOMPARE(e->ui.tabWidget_2->currentWidget(), e->ui.Seite);

        // The first connected change writes the whole file from the pages,
        // once they are still.
        e->ui.spinBox_Block->setValue(12);
        e->KSRAenderungSchreiben();
        const QList<QByteArray> z = Zeilen(w.pfad());
        QCOMPARE(z.size(), 22);
        QCOMPARE(z[0], QByteArray("1;\r"));
        QCOMPARE(z[1], QByteArray("12;\r"));
        QCOMPARE(z[2], QByteArray("1;\r"));
        QCOMPARE(z[20], QByteArray(";\r"));
        // After the write the record takes the page's COM 1, not the 0 it held before.
        QCOMPARE(e->KSRDaten.ComPort, 1);
    }

    void fileFillsThePagesClampedWhileTheRecordKeepsItsValues()
    {
        Welt w;
        // Twelve single-value lines: COM 7, Block 700, and two texts, one longer than its box
        // allows and one with a space.
        QList<QByteArray> z = {"7;", "700;", "5;", "29;", "1;", "0;", "3000;", "12;", "Haeuschen12;", "ab cd;",
                               "1;", "1;"};
        QByteArray freigabe;
        for (int n = 1; n <= 48; ++n)
            freigabe += n == 3 ? "2;" : n == 4 ? "256;" : "0;";
        QByteArray nullen;
        for (int n = 1; n <= 47; ++n)
            nullen += "0;";
        // Five 48-field lines hold the exit table's columns 0 to 4 per row, e.g. 11 and 5 for row
        // 0 and 1192 for row 48, followed by three single lines.
        z << freigabe << "11;" + nullen << "5;" + nullen << nullen + "0;" << nullen + "0;" << nullen + "1192;"
          << "1;" << "0;" << ";";
        TestUmgebung::DateiSchreiben(w.pfad(), Datei(z));
        AnlageDaten* e = w.bauen();
        QCOMPARE(e->KSRDaten.Block, 700);
        // The record keeps 700 while the box shows 620.
        QCOMPARE(e->ui.spinBox_Block->value(), 620);
        QCOMPARE(e->ui.spinBoxKonfigKSRCOM->value(), 7);
        QCOMPARE(e->ui.spinBox_RichtungStartM->value(), 29);
        QVERIFY(e->ui.checkBox_SteuertastenAnzeigen->isChecked());
        QVERIFY(!e->ui.checkBox_BuehnentastenAnzeigen->isChecked());
        QCOMPARE(e->ui.VykTastennummer_Buehne->value(), 3000);
        // "Haeuschen12" shows only its first five characters; the record keeps all of it.
        QCOMPARE(e->ui.lineEditTextB1->text(), QString("Haeus"));
        QCOMPARE(QByteArray(e->KSRDaten.TextB1), QByteArray("Haeuschen12"));
        QCOMPARE(e->ui.lineEditTextB2->text(), QString("ab"));
        QVERIFY(e->ui.checkBox_BuehneLeerAuffahrtHaeuschen->isChecked());
        QVERIFY(Freigabe(e, 3)->isChecked());
        QVERIFY(!Freigabe(e, 4)->isChecked());
        QCOMPARE(Zelle(e, 0, 0), QString("11"));
        QCOMPARE(Zelle(e, 0, 1), QString("5"));
        QCOMPARE(Zelle(e, 47, 4), QString("1192"));
        QVERIFY(e->ui.checkBox_AbgangsGleiseAusblendenPol->isChecked());
        // Reading did not write.
        QCOMPARE(TestUmgebung::DateiLesen(w.pfad()), Datei(z));

        // A transfer from the pages stores what they show.
        e->ui.pushButtonKSR_KonfigurationSpeichern->click();
        QCOMPARE(e->KSRDaten.Block, 620);
        const QList<QByteArray> neu = Zeilen(w.pfad());
        QCOMPARE(neu[1], QByteArray("620;\r"));
        QCOMPARE(neu[8], QByteArray("Haeus;\r"));
        // Exit 3 is written as 1 from its checked box, not as the 2 that was read.
        QVERIFY(neu[12].startsWith("0;0;1;0;0;"));
    }

    void reReadAfterAFileSwitchRefreshesThePagesAndWritesNothing()
    {
        Welt w;
        TestUmgebung::DateiSchreiben(KSR + "alt.dat", Datei({"3;", "100;", "1;", "25;", "1;", "1;", "0;", "0;", "AAA;"}));
        TestUmgebung::DateiSchreiben(KSR + "neu.dat", Datei({"4;", "200;", "2;", "26;", "0;", "0;", "0;", "0;", "BB;"}));
        w.ksrDatei = "alt.dat";
        AnlageDaten* e = w.bauen();
        QCOMPARE(e->ui.spinBox_Block->value(), 100);
        // A runtime flag set before the switch; re-reading must leave it as it is.
        e->KSRDaten.Laufzeitflags[5] = 1;

        w.ksrDatei = "neu.dat";
        e->KSRKonfigurationLesen();
        QCOMPARE(e->KSRDaten.Block, 200);
        QCOMPARE(e->ui.spinBox_Block->value(), 200);
        QCOMPARE(e->ui.spinBoxKonfigKSRCOM->value(), 4);
        QCOMPARE(e->ui.lineEditTextB1->text(), QString("BB"));
        QVERIFY(!e->ui.checkBox_SteuertastenAnzeigen->isChecked());
        QCOMPARE(e->KSRDaten.Laufzeitflags[5], quint8(1));
        // Only the two files exist and neither was rewritten: alt.dat still holds 100 and neu.dat
        // keeps its 9 lines.
        QCOMPARE(QDir(KSR).entryList(QDir::Files, QDir::Name), (QStringList{"alt.dat", "neu.dat"}));
        QCOMPARE(Zeilen(KSR + "alt.dat")[1], QByteArray("100;\r"));
        QCOMPARE(Zeilen(KSR + "neu.dat").size(), 10);

        // The next change goes to the new file with the new file's values.
        e->ui.spinBox_SchalterKehr->setValue(9);
        e->KSRAenderungSchreiben();
        const QList<QByteArray> z = Zeilen(KSR + "neu.dat");
        QCOMPARE(z.size(), 22);
        QCOMPARE(z[1], QByteArray("200;\r"));
        QCOMPARE(z[7], QByteArray("9;\r"));
        QCOMPARE(z[8], QByteArray("BB;\r"));
        QCOMPARE(Zeilen(KSR + "alt.dat")[1], QByteArray("100;\r"));
    }

    // The exit table and the empty-bridge check box save themselves like
    // every other widget of the pages: the record the turntable link reads
    // follows at once, and the file has them at exit with nothing else
    // changed.
    void everyWidgetOfThePagesReachesTheRecordAndTheFile()
    {
        Welt w;
        AnlageDaten* e = w.bauen();
        QTableWidget* t = e->ui.tableDrehscheibeGleiseKonfig;
        t->item(2, 4)->setText(QStringLiteral("1005"));
        // Row 2 of column 4 lands in GleisSpalteRel[3]: table rows count from 0, the record's exit
        // index from 1.
        QCOMPARE(e->KSRDaten.GleisSpalteRel[3], 1005);
        t->item(3, 1)->setText(QStringLiteral("55"));
        QCOMPARE(e->KSRDaten.GleisSpalteFstr[4], 55);
        t->item(3, 1)->setText(QStringLiteral("Relais"));
        // Text that is not a number stores 0.
        QCOMPARE(e->KSRDaten.GleisSpalteFstr[4], 0);
        t->item(0, 1)->setText(QStringLiteral(" 77"));
        // A leading space still parses, giving 77.
        QCOMPARE(e->KSRDaten.GleisSpalteFstr[1], 77);
        e->ui.checkBox_BuehneLeerAuffahrtHaeuschen->setChecked(true);
        QCOMPARE(e->KSRDaten.BuehneLeerAuffahrtHaeuschen, 1);

        // A cell edited as the user does it, through its editor.
        t->setCurrentCell(5, 2);
        t->editItem(t->item(5, 2));
        QLineEdit* ed = t->findChild<QLineEdit*>();
        QVERIFY(ed);
        ed->selectAll();
        QTest::keyClicks(ed, "412");
        QTest::keyClick(ed, Qt::Key_Return); // commits on the next turn of the event loop
        // Waits up to 20000 ms, since the editor's value commits only after the event loop runs.
        QTRY_COMPARE_WITH_TIMEOUT(e->KSRDaten.GleisSpalteQSch[6], 412, 20000);

        // Destroying the editor writes the file; no explicit write was called.
        w.e.reset();
        const QList<QByteArray> z = Zeilen(w.pfad());
        QCOMPARE(z.size(), 22);
        QCOMPARE(z[11], QByteArray("1;\r"));
        QVERIFY(z[14].startsWith("77;0;0;0;"));
        QVERIFY(z[15].startsWith("0;0;0;0;0;412;0;"));
        QVERIFY(z[17].startsWith("0;0;1005;0;"));
    }

    // Each step of a spin box (a held arrow, a typed number) is one change:
    // the record follows every one, the file is written once they settle.
    void stepsAreWrittenOnceTheValueSettles()
    {
        Welt w;
        AnlageDaten* e = w.bauen();
        for (int i = 0; i < 20; ++i)
            e->ui.spinBox_Block->stepUp();
        QTest::keyClicks(e->ui.lineEditTextB1, "abc");
        // The record already follows all 20 steps and each typed character.
        QCOMPARE(e->KSRDaten.Block, 20);
        QCOMPARE(QByteArray(e->KSRDaten.TextB1), QByteArray("abc"));
        // The file does not exist yet; it appears only after the values settle, waited for up to
        // 20000 ms.
        QVERIFY(!QFileInfo::exists(w.pfad()));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(w.pfad()), 20000);
        const QList<QByteArray> z = Zeilen(w.pfad());
        QCOMPARE(z[1], QByteArray("20;\r"));
        QCOMPARE(z[8], QByteArray("abc;\r"));
    }

    // Nothing typed is lost when the program ends right after it.
    void aChangeRightBeforeTheEndReachesTheFile_data()
    {
        // Object name of the widget to change.
        QTest::addColumn<QString>("widget");
        // Index of the file line that must hold the change.
        QTest::addColumn<int>("zeile");
        QTest::addColumn<QByteArray>("inhalt");
        QTest::newRow("spin box") << "spinBox_SchalterKehr" << 7 << QByteArray("1;\r");
        QTest::newRow("check box") << "checkBox_BuehnentastenAnzeigen" << 5 << QByteArray("1;\r");
        QTest::newRow("exit") << "KSQ_Gleisfreigabe48" << 12 << QByteArray("0;").repeated(47) + "1;\r";
        QTest::newRow("text") << "lineEditTextB2" << 9 << QByteArray("x;\r");
        QTest::newRow("COM port") << "spinBoxKonfigKSRCOM" << 0 << QByteArray("2;\r");
    }

    void aChangeRightBeforeTheEndReachesTheFile()
    {
        QFETCH(QString, widget);
        QFETCH(int, zeile);
        QFETCH(QByteArray, inhalt);
        Welt w;
        AnlageDaten* e = w.bauen();
        QWidget* x = e->findChild<QWidget*>(widget);
        QVERIFY(x);
        // Spin boxes step up once, check boxes are checked and line edits get "x"; every name in
        // the table is one of these three kinds.
        if (auto* s = qobject_cast<QSpinBox*>(x))
            s->stepUp();
        else if (auto* c = qobject_cast<QCheckBox*>(x))
            c->setChecked(true);
        else if (auto* l = qobject_cast<QLineEdit*>(x))
            QTest::keyClicks(l, "x");
        // The configuration window goes first, then the editor.
        e->KonfigurationLoesen();
        w.e.reset();
        // value() yields an empty array for a missing line, so a missing file fails the
        // comparison.
        QCOMPARE(Zeilen(w.pfad()).value(zeile), inhalt);
    }

    // Another turntable file chosen while a change waits: the change goes
    // to the file it was made in, the new file is read untouched.
    void aWaitingChangeGoesToItsOwnFileBeforeAnotherIsRead()
    {
        Welt w;
        // neu.dat has only two lines; alt.dat does not exist until the pending change is written.
        TestUmgebung::DateiSchreiben(KSR + "neu.dat", Datei({"4;", "200;"}));
        w.ksrDatei = "alt.dat";
        AnlageDaten* e = w.bauen();
        e->ui.spinBox_Block->setValue(33);
        w.ksrDatei = "neu.dat";
        e->KSRKonfigurationLesen();
        // The Block 33 made while alt.dat was current lands in alt.dat.
        QCOMPARE(Zeilen(KSR + "alt.dat").value(1), QByteArray("33;\r"));
        QCOMPARE(TestUmgebung::DateiLesen(KSR + "neu.dat"), Datei({"4;", "200;"}));
        QCOMPARE(e->KSRDaten.Block, 200);
        w.e.reset();
        // Even after the editor is destroyed, neu.dat stays byte for byte as written; no change
        // was carried over.
        QCOMPARE(TestUmgebung::DateiLesen(KSR + "neu.dat"), Datei({"4;", "200;"}));
    }

    // With the log on for a long run the list keeps its newest lines only.
    void logKeepsTheNewestLines()
    {
        Welt w;
        AnlageDaten* e = w.bauen();
        KSRSeite seite(e->ui);
        const int grenze = Anzeigegrenzen::ProtokollZeilen;
        for (int i = 0; i < grenze + 5; ++i)
            seite.Protokollieren(QString::number(i));
        QListWidget* liste = e->ui.listBox_KSRLog;
        QCOMPARE(liste->count(), grenze);
        // The newest line sits at row 0; the oldest kept is "5", since "0" to "4" were dropped.
        QCOMPARE(liste->item(0)->text(), QString::number(grenze + 4));
        QCOMPARE(liste->item(grenze - 1)->text(), QString("5"));
    }

    void turntableTextsRefuseSemicolonAndWhiteSpace()
    {
        Welt w;
        AnlageDaten* e = w.bauen();
        QTest::keyClicks(e->ui.lineEditTextB1, QStringLiteral("a;b c"));
        QTest::keyClicks(e->ui.lineEditTextB2, QStringLiteral("Ü\tx;yz12"));
        // Semicolon and space are refused, so "a;b c" becomes "abc".
        QCOMPARE(e->ui.lineEditTextB1->text(), QString("abc"));
        // Tab and semicolon are refused and only five characters fit, so the trailing "2" is lost.
        QCOMPARE(e->ui.lineEditTextB2->text(), QString("Üxyz1"));
        // The record holds Ü as the single Latin-1 byte 0xDC.
        QCOMPARE(QByteArray(e->KSRDaten.TextB2), QByteArray("\xDCxyz1"));
        e->KSRAenderungSchreiben();
        const QList<QByteArray> z = Zeilen(w.pfad());
        QCOMPARE(z[8], QByteArray("abc;\r"));
        QCOMPARE(z[9], QByteArray("\xDCxyz1;\r"));
    }

    void eachButtonRunsItsSlotOnce()
    {
        Welt w;
        AnlageDaten* e = w.bauen();
        const QList<QPushButton*> knoepfe = e->findChildren<QPushButton*>(QRegularExpression("^pushButtonKSR_"));
        // Exactly 13 buttons carry the prefix.
        QCOMPARE(knoepfe.size(), 13);
        for (QPushButton* k : knoepfe)
            QVERIFY2(Empfaenger::Anzahl(k, SIGNAL(clicked(bool))) == 1, qPrintable(k->objectName()));
        for (QRadioButton* r : {e->ui.radioButton_ModusAutomatik, e->ui.radioButton_ModusTest})
            QCOMPARE(Empfaenger::Anzahl(r, SIGNAL(clicked(bool))), 1);
    }

    void buttonsReachTheStateMachine_data()
    {
        QTest::addColumn<QString>("knopf");
        // Machine state expected after the click.
        QTest::addColumn<int>("stade");
        // The port marked usable after the click; the link simulates before.
        QTest::addColumn<int>("schnittstelleOk");
        QTest::newRow("Stade-Init") << "pushButtonKSR_StadeInit" << 2 << 0;
        QTest::newRow("Werte lesen") << "pushButtonKSR_WerteLesen" << 31 << 0;
        QTest::newRow("Werte schreiben") << "pushButtonKSR_WerteSchreiben" << 35 << 0;
        QTest::newRow("Start") << "pushButtonKSR_Start" << 18 << 0;
        QTest::newRow("Halt") << "pushButtonKSR_Halt" << 21 << 0;
        QTest::newRow("Notstop") << "pushButtonKSR_Notstop" << 22 << 0;
        QTest::newRow("Notstop Reset") << "pushButtonKSR_NotstopReset" << 23 << 0;
        QTest::newRow("Polaritaet") << "pushButtonKSR_PolaritaetBruecke" << 29 << 0;
        QTest::newRow("Relais") << "pushButtonKSR_Relais" << 28 << 0;
        QTest::newRow("unterbrechen") << "pushButtonKSR_VerbindungUnterbrechen" << 5 << 0;
        // Only the connect button leaves state 0 and marks the port usable.
        QTest::newRow("aufbauen") << "pushButtonKSR_VerbindungAufbauen" << 0 << 1;
    }

    void buttonsReachTheStateMachine()
    {
        QFETCH(QString, knopf);
        QFETCH(int, stade);
        Drehscheibe d(false);
        d.m->KSRStade = 2;
        d.link->KSRSchnittstelleOk = 0;
        // Only the connect button starts disconnected, so it has a connection to rebuild.
        d.link->KSRVerbindungGetrennt = knopf.endsWith("Aufbauen") ? 1 : 0;
        // Set to 1 so each click is seen to clear it.
        d.link->KSRAntwortWerte2 = 1;
        QPushButton* k = d.e->findChild<QPushButton*>(knopf);
        // Enables the button and every ancestor, since the test groups start disabled and click()
        // does nothing on a disabled button.
        k->setEnabled(true);
        k->window()->setEnabled(true);
        for (QWidget* p = k->parentWidget(); p; p = p->parentWidget())
            p->setEnabled(true);
        k->click();
        QCOMPARE(d.m->KSRStade, stade);
        QCOMPARE(d.link->KSRAntwortWerte2, quint8(0));
        // Only the disconnect button leaves the link disconnected; the connect button clears the 1
        // set above.
        QCOMPARE(d.link->KSRVerbindungGetrennt, quint8(knopf.endsWith("Unterbrechen") ? 1 : 0));
        // Only the connect button marks the port usable again; every other
        // button leaves the simulation as it was.
        QTEST(d.link->KSRSchnittstelleOk, "schnittstelleOk");
    }

    void modeSwitchEnablesTheTestGroups()
    {
        Welt w;
        AnlageDaten* e = w.bauen();
        QVERIFY(e->ui.radioButton_ModusAutomatik->isChecked());
        QVERIFY(!e->ui.groupBox_KSRParameter->isEnabled());
        QVERIFY(!e->ui.groupBox_KSRTestbetrieb->isEnabled());
        QVERIFY(!e->ui.pushButtonKSR_WerteSchreiben->isEnabled());
        e->ui.radioButton_ModusTest->click();
        QVERIFY(e->ui.groupBox_KSRParameter->isEnabled());
        QVERIFY(e->ui.groupBox_KSRTestbetrieb->isEnabled());
        // Clicking test mode a second time does not toggle the groups off.
        e->ui.radioButton_ModusTest->click();
        QVERIFY(e->ui.groupBox_KSRTestbetrieb->isEnabled());
        e->ui.radioButton_ModusAutomatik->click();
        QVERIFY(!e->ui.groupBox_KSRParameter->isEnabled());
        QVERIFY(!e->ui.groupBox_KSRTestbetrieb->isEnabled());
    }

    void turnChoiceGivesTheTurnMode_data()
    {
        QTest::addColumn<QString>("wahl");
        QTest::addColumn<bool>("zusatz");
        QTest::addColumn<bool>("weitester");
        QTest::addColumn<int>("modus");
        QTest::newRow("Uhr") << "radioButton_DrehUhr" << false << false << 2;
        QTest::newRow("GegenUhr") << "radioButton_DrehGegenUhr" << true << true << 3;
        QTest::newRow("Kehren") << "radioButton_DrehKehren" << false << false << 0;
        QTest::newRow("Kehren gegen Uhr") << "radioButton_DrehKehren" << true << false << 1;
        QTest::newRow("Kurzer Weg") << "radioButton_DrehKurzerWeg" << true << true << 5;
        QTest::newRow("Langer Weg") << "radioButton_DrehLangerWeg" << false << false << 4;
        QTest::newRow("Haeuschen kuerzester") << "radioButton_DrehZielHaeuschen" << false << false << 6;
        QTest::newRow("Haeuschen weitester") << "radioButton_DrehZielHaeuschen" << false << true << 7;
        QTest::newRow("Gegen kuerzester") << "radioButton_DrehZielAbgangGegen" << true << false << 8;
        QTest::newRow("Gegen weitester") << "radioButton_DrehZielAbgangGegen" << false << true << 9;
    }

    void turnChoiceGivesTheTurnMode()
    {
        QFETCH(QString, wahl);
        QFETCH(bool, zusatz);
        QFETCH(bool, weitester);
        QFETCH(int, modus);
        Drehscheibe d(false);
        // Before any choice the panel reports mode 5.
        QCOMPARE(d.link->Bedienfeld->DrehModus(), 5);
        d.e->findChild<QRadioButton*>(wahl)->setChecked(true);
        d.e->ui.checkBox_DrehKehrenVR->setChecked(zusatz);
        (weitester ? d.e->ui.radioButton_DrehWeitesterWeg : d.e->ui.radioButton_DrehKuerzesterWeg)->setChecked(true);
        QCOMPARE(d.link->Bedienfeld->DrehModus(), modus);
    }

    void testPanelInputsAndParameterBoxes()
    {
        Drehscheibe d(false);
        KSRBedienfeld* f = d.link->Bedienfeld;
        d.e->ui.spinBox_Relais->setValue(1005);
        d.e->ui.checkBoxKSR_Relais->setChecked(true);
        QCOMPARE(f->RelaisNummer(), 1005);
        QVERIFY(f->RelaisAn());
        // The constructor chose COM 8, as there is no device.
        QCOMPARE(f->ComNummer(), Com - 1);
        QVERIFY(!f->TestModus());
        d.e->ui.radioButton_ModusTest->click();
        QVERIFY(f->TestModus());

        int werte[13];
        f->ParameterLesen(werte);
        // Parameter values right after set-up, in the order ParameterLesen fills them.
        const int nachSetup[13] = {50, 50, 300, 0, 3, 50, 1000, 15, 0, 0, 12700, 5000, 5000};
        QVERIFY(std::equal(werte, werte + 13, nachSetup));
        // Values beyond a box's range show clamped.
        f->Parameter1Zeigen({110, 90, 300, -20, 2, 60, 800, 16});
        f->Parameter2Zeigen({100, 200, 300, 400, 13000});
        QCOMPARE(d.e->ui.spinBox_Vmin->value(), 100);
        QCOMPARE(d.e->ui.spinBox_VKorrEnde->value(), -20);
        QCOMPARE(d.e->ui.spinBox_AnzBremsenPos->value(), 2);
        QCOMPARE(d.e->ui.spinBox_VerzoegerungAbschaltenBruecke->value(), 12700);
        f->ParameterLesen(werte);
        QCOMPARE(werte[3], -20);
        QCOMPARE(werte[4], 2);
        QCOMPARE(werte[8], 100);
        // The write button stays disabled until WerteSchreibenFreigeben.
        QVERIFY(!d.e->ui.pushButtonKSR_WerteSchreiben->isEnabled());
        f->WerteSchreibenFreigeben();
        QVERIFY(d.e->ui.pushButtonKSR_WerteSchreiben->isEnabled());
    }

    void withoutControllerTheLinkSimulatesOnThePage()
    {
        Drehscheibe d(false);
        // Six turns on COM 8 without a device make the link fall back to simulation.
        d.Takte(6);
        QCOMPARE(d.e->ui.textLabeKonfigKSRCOM->text(), QString("COM NOK"));
        QCOMPARE(d.e->ui.textLabeKonfigKSRCOM->palette().color(QPalette::Window), QColor(Qt::red));
        QCOMPARE(d.e->ui.textLabeKonfigKSR_Version->text(), QString("Simulation"));
        QCOMPARE(d.e->ui.textLabeKonfigKSR_Stade->text(), QString("KSR_STADE_LEERLAUF"));
        QCOMPARE(d.e->ui.textLabeKonfigKSR_Verbindung->text(), QString("Verbindung nicht OK"));

        // Test mode, "Kehren" from exit 30: the opposite exit, whatever the
        // target box said; the frame is logged although nothing is written.
        d.e->ui.radioButton_ModusTest->click();
        d.e->ui.radioButton_DrehKehren->setChecked(true);
        d.e->ui.spinBox_Sollposition->setValue(17);
        d.link->KSRAktuellerAbgang = 30;
        d.e->ui.pushButtonKSR_Start->click();
        d.Takte(1);
        // Kehren replaces target 17 with 6, the exit opposite 30 among 48.
        QCOMPARE(d.e->ui.spinBox_Sollposition->value(), 6);
        QCOMPARE(d.e->ui.listBox_KSRLog->count(), 1);
        QVERIFY(d.e->ui.listBox_KSRLog->item(0)->text().startsWith(">> KSR: H193 5 3 1 6 0 "));

        d.e->ui.pushButtonKSR_ClearLog->click();
        QCOMPARE(d.e->ui.listBox_KSRLog->count(), 0);
        // With the log off, a further start adds no line.
        d.e->ui.checkBoxKSRLog->setChecked(false);
        d.e->ui.pushButtonKSR_Start->click();
        d.Takte(1);
        QCOMPARE(d.e->ui.listBox_KSRLog->count(), 0);
    }

    void connectAndTurnAgainstTheController()
    {
        Drehscheibe d(true);
        // Eight turns bring the link up against the simulator; the machine then rests in state 2.
        d.Takte(8);
        QCOMPARE(d.e->ui.textLabeKonfigKSRCOM->text(), QString("COM OK"));
        QCOMPARE(d.e->ui.textLabeKonfigKSR_Verbindung->text(), QString("Verbindung OK"));
        QCOMPARE(d.e->ui.textLabeKonfigKSR_Verbindung->palette().color(QPalette::Window), QColor(Qt::green));
        QCOMPARE(d.e->ui.textLabeKonfigKSR_Version->text(), QString("Version 2.7, Build(31)"));
        QCOMPARE(d.m->KSRStade, 2);

        d.e->ui.radioButton_ModusTest->click();
        d.e->ui.radioButton_DrehUhr->setChecked(true);
        d.e->ui.spinBox_Sollposition->setValue(48);
        d.e->ui.pushButtonKSR_Start->click();
        // Sixty turns give the simulated turn time to reach exit 48 and stop.
        d.Takte(60);
        QCOMPARE(d.sim->Abgang, 48);
        QCOMPARE(d.e->ui.spinBox_Sollposition->value(), 48);
        QCOMPARE(d.e->ui.textLabe_KSRStatus_Position->text(), QString("Gleisabgang Nr.: 48"));
        QCOMPARE(d.e->ui.textLabe_KSRStatus_DrehRichtung->text(), QString("Stillstand"));

        d.e->ui.pushButtonKSR_WerteLesen->click();
        d.Takte(6);
        // Reading values shows the controller's parameters and enables the write button.
        QCOMPARE(d.e->ui.spinBox_Vmin->value(), 40);
        QCOMPARE(d.e->ui.spinBox_BeschlVerzoeg->value(), 300);
        QCOMPARE(d.e->ui.spinBox_VKorrEnde->value(), 2);
        QCOMPARE(d.e->ui.spinBox_VerzoegerungAbschaltenBruecke->value(), 500);
        QVERIFY(d.e->ui.pushButtonKSR_WerteSchreiben->isEnabled());

        d.e->ui.pushButtonKSR_VerbindungUnterbrechen->click();
        // After disconnecting, four turns update both labels.
        d.Takte(4);
        QCOMPARE(d.e->ui.textLabeKonfigKSR_Verbindung->text(), QString("Verbindung geschlossen"));
        QCOMPARE(d.e->ui.textLabeKonfigKSRCOM->text(), QString("COM NOK"));
    }

    // Each page of the turntable set-up as the operator sees it: every text
    // and every selection box entry whole, no label running on under its
    // neighbour, every widget inside its parent.
    void everyPageShowsItsTexts()
    {
        Drehscheibe d(false);
        AnlageDaten* e = d.e.get();
        QTableWidget* t = e->ui.tableDrehscheibeGleiseKonfig;
        // Rows 0, 5, up to 45 get texts 100 to 145, so the table shows numbers.
        for (int n = 0; n < 48; n += 5)
            t->item(n, 0)->setText(QString::number(100 + n));
        Freigabe(e, 1)->setChecked(true);
        Freigabe(e, 25)->setChecked(true);
        // Six turns fill the status labels with simulation texts.
        d.Takte(6);
        e->ui.tabWidget->setCurrentWidget(e->ui.KSRDrehscheibe);
        // The editor sits at the top left of the main window's "Anlage-Daten" page.
        e->resize(FensterPruefung::TabSeite(QSize(991, 581)));
        e->show();
        for (QWidget* s : {e->ui.tab, e->ui.Seite_3, e->ui.tab_2, e->ui.Seite}) {
            // Test mode goes on before this page, so its groups are enabled when captured.
            if (s == e->ui.Seite_3)
                e->ui.radioButton_ModusTest->click();
            e->ui.tabWidget_2->setCurrentWidget(s);
            // Saves a picture of the page named "ksr_" plus the page's object name.
            QVERIFY(FensterPruefung::BildAblegen(e, "ksr_" + s->objectName()));
            VYK_FENSTER_PRUEFEN(e);
        }
    }
};

// Builds the application and runs every private slot in order; the moc include is needed because
// the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestKSRSeiten)
#include "tst_KSRSeiten.moc"
