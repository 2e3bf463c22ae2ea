/*
 * Qt Test cases for the throttle panel Fahrregler. Each case builds a Panel fixture and writes
 * throttle records and the screen-throttle number into the global VykDaten status image. It then
 * drives the panel by hand through its view tick (TimerSlotFahrregler), its table tick
 * (TimerSlotFahrregler2), its buttons, its key handler or clicks on table rows. Results are read
 * back from several places: the form widgets, the command texts queued in the status image, the
 * safety questions recorded by TestUmgebung, and the rights checks and focus returns counted by
 * the Fenster double. Order inside a case matters. Records and the screen number must be set
 * before the tick that reads them, and leeren() wipes earlier traces just before the action under
 * test.
 */
#include "Fahrregler.h"
#include "anzeige/Anzeigegrenzen.h"
#include "TestUmgebung.h"
#include "seams/Hauptfenster.h"
#include "state/FahrreglerEintrag.h"
#include "state/VykDaten.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// The main window as the panel sees it: a rights check that answers as
// told and a count of the focus returns.
struct Fenster : Hauptfenster {
    // Answer given to every rights check; cases set it to false to see a refused action queue
    // nothing.
    bool recht = true;
    // Each right number asked, in order; the cases expect only 7, so the length of this list shows
    // how often the panel asked.
    QList<int> rechtFragen;
    // Counts calls to FokusGeneralNothalt; cases compare it with 0, 1 or 3 to see whether a
    // handler hands the focus back.
    int fokus = 0;
    bool BedienrechtPruefen(int r) override
    {
        rechtFragen << r;
        return recht;
    }
    void FokusGeneralNothalt() override { ++fokus; }
    // The remaining window hooks do nothing here, and no case checks them.
    void MelderTestModusSetzen() override {}
    void BetriebKnopfFreigeben(bool) override {}
    void VykDatenGueltigSetzen() override {}
};

// The throttle panel alone on a fresh status image; its timers stopped so
// that each case runs the ticks itself. The window's input line and the
// throttle-list notice are counted.
struct Panel {
    // Constructed before the window double and the panel. Its Boxen list records every safety
    // dialog asked, and its Antworten list holds the answers those dialogs take.
    TestUmgebung u;
    Fenster hf;
    // References into hf, so cases write w.recht, w.rechtFragen and w.fokus directly.
    bool& recht = hf.recht;
    QList<int>& rechtFragen = hf.rechtFragen;
    int& fokus = hf.fokus;
    // Declared before fenster, so by member order it would be destroyed after its own parent
    // widget; ~Panel therefore resets it by hand first.
    std::unique_ptr<Fahrregler> p;
    // Parent of the panel; only the cases that need real mouse input, auto-repeat or screenshots
    // show it.
    QWidget fenster;
    // Texts the panel emits through its Eingabezeile signal, in order.
    QStringList eingaben;
    // Number of FahrreglerListeAnAlleMelden signals received; tableRows checks the same count with
    // a QSignalSpy.
    int listeMeldungen = 0;
    // Message texts handed to the panel by pointer. Cases append to it afterwards, and the panel
    // marks entries as shown and empties their lines in place.
    QList<Meldetext> meldetexte;

    Panel()
    {
        // Installed before the panel is built, so that every rights check and focus return the
        // panel makes lands in hf.
        Hauptfenster::Instanz = &hf;
        fenster.resize(983, 555);
        p = std::make_unique<Fahrregler>(&fenster);
        // Both timers stopped, so the view and table ticks run only when a case calls tick() or
        // tabelle(); no result depends on wall-clock time.
        p->TimerFahrregler->stop();
        p->TimerFahrregler2->stop();
        // The list is destroyed before p by member order; the early reset in ~Panel keeps the
        // panel from outliving it.
        p->MeldetexteSetzen(&meldetexte);
        QObject::connect(p.get(), &Fahrregler::Eingabezeile, [this](const QString& t) { eingaben << t; });
        QObject::connect(p.get(), &Fahrregler::FahrreglerListeAnAlleMelden, [this] { ++listeMeldungen; });
        // Cleared after construction, so rights checks or focus returns made while building the
        // panel are not counted by any case.
        rechtFragen.clear();
        fokus = 0;
    }
    ~Panel()
    {
        // fenster is declared after p, so it is destroyed first and would delete its child panel,
        // leaving p to delete it a second time. Resetting p here deletes the panel once, while
        // fenster and the window double still exist.
        p.reset();
        // Cleared only after the panel is gone.
        Hauptfenster::Instanz = nullptr;
    }

    Ui::Fahrregler& ui() { return p->ui; }
    // The status image is global and shared by every fixture, which is why the record helpers can
    // be static.
    static VykDaten* d() { return VykDatenInstanz; }

    // Stores the screen-throttle number as two little-endian bytes. For example 12 gives 12 and 0,
    // and 300 gives 44 and 1.
    static void bildschirm(int n)
    {
        d()->BildschirmFahrregler[0] = quint8(n & 0xFF);
        d()->BildschirmFahrregler[1] = quint8(n >> 8);
    }
    // Returns throttle record n and sets its in-use flag. A bare fr(44) is how cases log a
    // throttle on; record 0 stands for no throttle.
    static FahrreglerEintrag& fr(int n, bool inBenutzung = true)
    {
        FahrreglerEintrag& f = d()->Fahrregler[n];
        f.InBenutzung = inBenutzung ? 1 : 0;
        return f;
    }
    // Pads each name to the 14 bytes the setters read. A non-empty name gets spaces ("Ludmi" plus
    // nine), and an empty one gets NUL bytes, which the view shows as "--".
    static void namen(FahrreglerEintrag& f, const QByteArray& lok, const QByteArray& zug)
    {
        const QByteArray l = lok.leftJustified(14, lok.isEmpty() ? '\0' : ' ');
        const QByteArray z = zug.leftJustified(14, zug.isEmpty() ? '\0' : ' ');
        f.LoknameSetzen(reinterpret_cast<const quint8*>(l.constData()));
        f.ZugnameSetzen(reinterpret_cast<const quint8*>(z.constData()));
    }
    // One view tick: status labels, speeds, presets and message texts.
    void tick() { p->TimerSlotFahrregler(); }
    // One table tick: throttle rows, their labels and the list notice.
    void tabelle() { p->TimerSlotFahrregler2(); }

    // Command texts queued in the status image since the last leeren().
    static QStringList befehle() { return TestUmgebung::Befehlstexte(); }
    // Forgets queued commands, rights questions, focus returns and recorded dialogs, so the
    // assertions that follow see only the next action.
    void leeren()
    {
        d()->Befehle.clear();
        rechtFragen.clear();
        fokus = 0;
        u.Boxen.clear();
    }
};

// The cases read a label's colours from its palette: WindowText for the text here, Window for the
// ground below.
QColor textFarbe(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}
QColor grund(const QWidget* w)
{
    return w->palette().color(QPalette::Window);
}

// Colours the cases expect. Hellgrau or Beige serve as off grounds and Dunkelgrau as the off text
// colour.
const QColor Weiss(255, 255, 255), Schwarz(0, 0, 0), Rot(255, 0, 0), Blau(0, 0, 255), Gelb(255, 255, 0),
    Gruen(0, 255, 0), Cyan(0, 255, 255), Magenta(255, 0, 255), Dunkelcyan(0, 128, 128), Dunkelgrau(128, 128, 128),
    Hellgrau(192, 192, 192), Beige(225, 222, 206);

} // namespace

// Each private slot is one test case; a slot named X_data supplies the rows that slot X fetches.
class tst_Fahrregler : public QObject
{
    Q_OBJECT
private slots:
    // One row per spin box: its object name and the range the form gives it.
    void formWidgets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        const struct {
            const char* name;
            int lo, hi;
        } zeilen[] = {
            {"spinBoxFahrreglerImBlockAnwaehlen", 0, 400}, {"spinBoxFahrregleranwaehlen", 0, 400},
            {"spinBoxFahrreglerImBlockAnmelden", 0, 400}, {"spinBoxFahrreglerBlockImBlockAnmelden", 0, 640},
            {"spinBoxFahrreglerAbmelden", 0, 400}, {"spinBoxRouteV", 0, 999}, {"spinBoxRouteR", 0, 999},
            {"spinBoxFahrauftrag", 0, 998}, {"spinBoxKaltlaufzeit", 0, 998}, {"spinBoxHebesatz", 0, 100},
            {"spinBoxZuglaenge", 0, 99}, {"spinBoxZugtyp", 0, 99}, {"spinBoxZugprioritaet", 0, 9},
            {"spinBoxAnfahrcharakteristik", 0, 99}, {"spinBoxBremscharakteristik", 0, 99},
            {"spinBoxBremscharakteristikHP", 0, 15}, {"spinBoxSchleichgeschwindigkeit", 0, 240},
            {"spinBoxHp2Geschwindigkeit", 0, 240}, {"spinBoxHp3Geschwindigkeit", 0, 240},
        };
        for (const auto& z : zeilen)
            QTest::newRow(z.name) << z.name << z.lo << z.hi;
    }
    // Finds the box by object name, checks its range, then shows that a value one above the
    // maximum is clamped to the maximum.
    void formWidgets()
    {
        QFETCH(QString, name);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        Panel w;
        auto* s = w.p->findChild<QSpinBox*>(name);
        QVERIFY(s);
        QCOMPARE(s->minimum(), minimum);
        QCOMPARE(s->maximum(), maximum);
        s->setValue(maximum + 1);
        QCOMPARE(s->value(), maximum);
    }

    void formTexts()
    {
        Panel w;
        // The panel carries the form's object name, size and title.
        QCOMPARE(w.p->objectName(), QString("Fahrregler"));
        QCOMPARE(w.p->size(), QSize(983, 555));
        QCOMPARE(w.p->windowTitle(), QString("Fahrregler"));
        const struct {
            const char* name;
            const char* text;
        } knoepfe[] = {
            {"pushButtonSlotFahrreglerImBlockAnwaehlen", "anwählen (F.#)"},
            {"pushButtonSlotFahrreglerAnwaehlen", "anwählen (F#)"},
            {"pushButtonSlotFahrreglerAnBlockZuweisen", "anmelden (F#.#)"},
            {"pushButtonSlotFahrreglerVomZugTrennen", "abmelden (F#.0)"},
            {"pushButtonSlotAutomatik", "H* / RF AUS"},
            {"pushButtonSlotFahrreglerAktuellVomZugTrennen", "aktuellen Bildschirmfahrregler abmelden"},
            {"pushButtonSlotInformationenZumFahrregler", "FR Informationen anfordern - ?"},
            {"pushButtonSlotKaltlaufdauerEinstellen", "einstellen (#m#%)"},
            {"pushButtonEinstellungenAendern", "Aktueller Bildschirmfahrregler / Einstellungen ändern"},
            {"pushButtonAlleFRDatenSpeichern", "Alle FR Einstellungen in VE speichern (VS)"},
            {"pushButtonAlleFRDatenLaden", "Alle FR Einstellungen aus VE laden (VL)"},
            {"pushButtonFRDatenSpeichern", "Aktuelle FR Einstellung in VE speichern (VS.)"},
            {"pushButtonFRDatenLaden", "Aktuelle FR Einstellung aus VE laden (VL.)"},
        };
        for (const auto& k : knoepfe) {
            auto* b = w.p->findChild<QPushButton*>(k.name);
            QVERIFY2(b, k.name);
            QCOMPARE(b->text(), QString::fromUtf8(k.text));
        }
        // The two end-speed buttons name their keyboard shortcuts in the tooltip.
        QCOMPARE(w.ui().pushButtonGeschwindigkeit0->toolTip(), QString("Taste /, O oder BildRunter"));
        QCOMPARE(w.ui().pushButtonGeschwindigkeit15->toolTip(), QString("Taste *, M oder BildHoch"));
        // Names are limited to 14 characters, matching the 14-byte name fields of a record.
        QCOMPARE(w.ui().lineEditLokname->maxLength(), 14);
        QCOMPARE(w.ui().lineEditZugname->maxLength(), 14);
        QCOMPARE(w.ui().progressBarIstGeschwindigkeit->maximum(), 255);
        QVERIFY(!w.ui().progressBarSollGeschwindigkeit->isTextVisible());
        QCOMPARE(w.ui().lCDNumberIstGeschwindigkeit->digitCount(), 3);
        QCOMPARE(w.ui().tabWidget->tabText(0), QString("FR - Informationen"));
        QCOMPARE(w.ui().tabWidget->tabText(1), QString("FR - Eigenschaften"));
        QCOMPARE(w.ui().tabWidget->currentIndex(), 0);
        QVERIFY(w.ui().textEdit->isReadOnly());
        QCOMPARE(w.ui().textLabelNothalt->text().contains("EINZEL-NOTHALT"), true);

        QTableWidget* t = w.ui().tableFahrregler;
        // The 21 header texts in column order; "Block" appears twice, at columns 2 and 4.
        const QStringList kopf = {"Lokname", "Zugname", "Block", "RI", "Block", "NH", "ABFV", "HZeit", "RF", "HG", "HF",
                                  "HS", "DT", "DT0", "DTVR", "ZK", "ZV", "ZL", "WZPKT", "SL", "STL"};
        QCOMPARE(t->columnCount(), 21);
        QCOMPARE(t->rowCount(), 0);
        // Column widths in pixels, one per header.
        const int breiten[21] = {145, 122, 43, 20, 43, 22, 45, 45, 22, 22, 22, 22, 22, 27, 35, 22, 22, 20, 45, 20, 30};
        for (int s = 0; s < 21; ++s) {
            QCOMPARE(t->horizontalHeaderItem(s)->text(), kopf[s]);
            QCOMPARE(t->columnWidth(s), breiten[s]);
        }
        // The table is neither editable nor selectable; row clicks work through the current cell
        // instead.
        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(t->selectionMode(), QAbstractItemView::NoSelection);

        // Locked after construction.
        QVERIFY(!w.ui().groupBoxFahrreglerEinstellungen->isEnabled());
        QVERIFY(!w.ui().pushButtonAlleFRDatenLaden->isEnabled());
        QVERIFY(!w.ui().pushButtonAlleFRDatenSpeichern->isEnabled());
    }

    // The form's texts come back with a re-translation, over what the view
    // wrote.
    void retranslateRestoresTheFormTexts()
    {
        Panel w;
        // Zuglaenge is byte 6 of Meldung19; after the tick the label shows 9, the value the
        // re-translation has to overwrite.
        Panel::fr(4).Meldung19[6] = 9;
        Panel::bildschirm(4);
        w.tick();
        QCOMPARE(w.ui().textLabelZuglaenge->text(), QString("9"));
        // Runs the form's own retranslateUi on the panel. The checks below then expect the
        // designer texts, such as the "0" and "4" placeholders, not the values of FR 4.
        w.ui().retranslateUi(w.p.get());
        Ui::Fahrregler& ui = w.ui();
        QCOMPARE(ui.pushButtonSlotEinzelnothaltAUS->text(), QString("Einzel Nothalt"));
        for (QLabel* l : {ui.textLabelZuglaenge, ui.textLabelZugtyp, ui.textLabelZugprioritaet, ui.textLabelMaximalfahrstufe,
                          ui.textLabelAnfahrstufe, ui.textLabelAnfahrcharakteristik, ui.textLabelBremscharakteristik,
                          ui.textLabelBremscharakteristikHP, ui.textLabelSchleichgeschwindigkeit,
                          ui.textLabelHp2Geschwindigkeit, ui.textLabelHp3Geschwindigkeit})
            QCOMPARE(l->text(), QString("0"));
        for (QLabel* l : {ui.textLabelRouteV, ui.textLabelRouteR, ui.textLabelAktuellerFahrauftrag, ui.textLabelAnzahlStrecken})
            QCOMPARE(l->text(), QString("4"));
        const struct {
            QLabel* label;
            const char* text;
        } texte[] = {
            {ui.textLabelBildschirmFahrreglerNr, "FR"}, {ui.textLabelBildschirmFahrreglerLokname, "Lokname"},
            {ui.textLabelZugKlemmt, "Zug klemmt"}, {ui.textLabelZugZuLang, "Zug zu lang"},
            {ui.textLabelZugVerloren, "Zug verloren"}, {ui.textLabelKurzzug, "Kurzzug"},
            {ui.textLabelWarteStaffellauf, "Wartet auf Staffellauf"}, {ui.textLabelWarteDTVR, "Warte DTV/R-Überfahrt"},
            {ui.textLabelWarteDT0, "Warte DT0-Überfahrt"}, {ui.textLabelWartungszeitpunkt, "Wart.Zeitpunkt erreicht"},
            {ui.textLabelStatusAutomatik, "H* / RF AUS"}, {ui.textLabelStatusRf, "Rf"},
            {ui.textLabelRichtung, "<<<<----------"}, {ui.textLabelNachVonLinksBlock, "5"},
            {ui.textLabelNachVonRechtsBlock, "17"}, {ui.textLabelHaltezeitAktiv, "läuft nicht"},
            {ui.textLabelWarteFahrerlaubniss, "Fahrerlaubniss"}, {ui.textLabelStopbit, "Stoppbit"},
            {ui.textLabelPrioritaetNichtBeachten, "Priorität nicht beachten"}, {ui.textLabelAktuellerDatensatz, "a"},
        };
        for (const auto& t : texte)
            QCOMPARE(t.label->text(), QString::fromUtf8(t.text));
    }

    void settingsLockToggles()
    {
        Panel w;
        w.ui().pushButtonAlleFRDatenLaden->setEnabled(true); // follows the group whatever it was
        // The first click unlocks the settings group and both all-data buttons.
        w.ui().pushButtonEinstellungenAendern->click();
        QVERIFY(w.ui().groupBoxFahrreglerEinstellungen->isEnabled());
        QVERIFY(w.ui().pushButtonAlleFRDatenLaden->isEnabled());
        QVERIFY(w.ui().pushButtonAlleFRDatenSpeichern->isEnabled());
        // The second click locks all three again.
        w.ui().pushButtonEinstellungenAendern->click();
        QVERIFY(!w.ui().groupBoxFahrreglerEinstellungen->isEnabled());
        QVERIFY(!w.ui().pushButtonAlleFRDatenLaden->isEnabled());
        QVERIFY(!w.ui().pushButtonAlleFRDatenSpeichern->isEnabled());
        // Toggling asks no right and hands no focus back.
        QVERIFY(w.rechtFragen.isEmpty());
        QCOMPARE(w.fokus, 0);
        // A change of the screen throttle locks them again.
        w.ui().pushButtonEinstellungenAendern->click();
        // Screen throttle 4 differs from the one shown before, so the next tick locks the settings
        // group.
        Panel::bildschirm(4);
        w.tick();
        QVERIFY(!w.ui().groupBoxFahrreglerEinstellungen->isEnabled());
        QVERIFY(!w.ui().pushButtonAlleFRDatenSpeichern->isEnabled());
    }

    void viewOfAThrottleInUse()
    {
        Panel w;
        // Throttle 12 in use; the bytes below are read by the first tick.
        FahrreglerEintrag& f = Panel::fr(12);
        Panel::namen(f, "Ludmi", "");
        f.Meldung17[2] = 0x01;               // priority observed, going forward
        f.Meldung17[3] = 0x02 | 0x40;        // train too long, waiting for DT0
        f.Meldung17[4] = 0x02;               // stop time running
        f.Meldung17[5] = 17;                 // block A 17
        f.Meldung17[7] = 5;                  // block B 5
        f.Meldung19[2] = (5 << 2) | 3;       // priority 5, four sections
        f.Meldung19[10] = 20;                // Anfahrstufe
        f.Meldung19[11] = 100;               // Maximalfahrstufe
        f.Meldung19[12] = 0x2C;              // forward route 300
        f.Meldung19[13] = 0x01;
        f.Meldung19[22] = 998 & 0xFF;        // driving order 998
        f.Meldung19[23] = 998 >> 8;
        // Actual and set speed of the screen throttle. With Maximalfahrstufe 100, the case expects
        // bar values 127 and 15.
        Panel::d()->BildschirmIst = 60;
        Panel::d()->BildschirmSoll = 10;
        Panel::bildschirm(12);
        w.tick();

        Ui::Fahrregler& ui = w.ui();
        QCOMPARE(ui.textLabelBildschirmFahrreglerNr->text(), QString("FR 12"));
        QCOMPARE(textFarbe(ui.textLabelBildschirmFahrreglerNr), Weiss);
        QCOMPARE(grund(ui.textLabelBildschirmFahrreglerNr), Blau);
        // Fourteen characters: the name with the padding namen() added.
        QCOMPARE(ui.textLabelBildschirmFahrreglerLokname->text(), QString("Ludmi         "));
        QCOMPARE(grund(ui.textLabelBildschirmFahrreglerLokname), Blau);
        // An empty train name shows as "--" on a light grey ground.
        QCOMPARE(ui.textLabelBildschirmFahrreglerZugname->text(), QString("--"));
        QCOMPARE(grund(ui.textLabelBildschirmFahrreglerZugname), Hellgrau);
        QCOMPARE(ui.lCDNumberIstGeschwindigkeit->intValue(), 60);
        QCOMPARE(ui.lCDNumberSollGeschwindigkeit->intValue(), 10);
        QCOMPARE(ui.progressBarIstGeschwindigkeit->value(), 127);
        QCOMPARE(ui.progressBarSollGeschwindigkeit->value(), 15);

        QCOMPARE(grund(ui.textLabelZugZuLang), Gelb);
        QCOMPARE(textFarbe(ui.textLabelZugZuLang), Schwarz);
        QCOMPARE(grund(ui.textLabelWarteDT0), Dunkelcyan);
        QCOMPARE(grund(ui.textLabelZugVerloren), Hellgrau);
        QCOMPARE(textFarbe(ui.textLabelZugVerloren), Dunkelgrau);
        // Byte 2 without 0x04 shows the forward arrow, with block B (5) on the left and block A
        // (17) on the right.
        QCOMPARE(ui.textLabelRichtung->text(), QString("----------->>"));
        QCOMPARE(ui.textLabelNachVonLinksBlock->text(), QString("5"));
        QCOMPARE(ui.textLabelNachVonRechtsBlock->text(), QString("17"));
        // Byte 4 bit 0x02 runs the stop time, while the departure delay stays off on beige.
        QCOMPARE(ui.textLabelHaltezeitAktiv->text(), QString("läuft"));
        QCOMPARE(grund(ui.textLabelHaltezeitAktiv), Magenta);
        QCOMPARE(ui.textLabelAbfahrverzoegerungAktiv->text(), QString("läuft nicht"));
        QCOMPARE(grund(ui.textLabelAbfahrverzoegerungAktiv), Beige);
        // Priority bit 0x01 set: the button offers "nicht beachten" and the label reads "Priorität
        // beachten".
        QCOMPARE(ui.pushButtonSlotPrioritaet->text(), QString("nicht beachten"));
        QCOMPARE(ui.textLabelPrioritaetNichtBeachten->text(), QString("Priorität beachten"));
        QCOMPARE(grund(ui.textLabelPrioritaetNichtBeachten), Dunkelcyan);

        // Meldung19 byte 2 holds the priority from bit 2 up and the section count in its low two
        // bits plus one. So (5 << 2) | 3 shows priority 5 and 4 sections, both in red, while
        // Zugtyp at 0 stays black.
        QCOMPARE(ui.textLabelZugprioritaet->text(), QString("5"));
        QCOMPARE(textFarbe(ui.textLabelZugprioritaet), Rot);
        QCOMPARE(ui.textLabelAnzahlStrecken->text(), QString("4"));
        QCOMPARE(textFarbe(ui.textLabelAnzahlStrecken), Rot);
        QCOMPARE(ui.textLabelAktuellerFahrauftrag->text(), QString("998"));
        // Route bytes 12 and 13 are little-endian: 0x2C + 0x01 × 256 = 300.
        QCOMPARE(ui.textLabelRouteV->text(), QString("300"));
        QCOMPARE(ui.textLabelZugtyp->text(), QString("0"));
        QCOMPARE(textFarbe(ui.textLabelZugtyp), Schwarz);
        // The first tick presets the inputs.
        QCOMPARE(ui.spinBoxRouteV->value(), 300);
        QCOMPARE(ui.spinBoxZugprioritaet->value(), 5);
        QCOMPARE(ui.spinBoxAnfahrstufe->value(), 20);
        QCOMPARE(ui.spinBoxMaximalfahrstufe->value(), 100);
        // The limits keep 14 steps between the two boxes. Maximalfahrstufe's minimum is 20 + 14 =
        // 34, and Anfahrstufe's maximum is 100 − 14 = 86.
        QCOMPARE(ui.spinBoxMaximalfahrstufe->minimum(), 34);
        QCOMPARE(ui.spinBoxAnfahrstufe->maximum(), 86);
        QCOMPARE(ui.lineEditLokname->text(), QString("Ludmi"));
        QCOMPARE(ui.lineEditZugname->text(), QString(""));
        QCOMPARE(ui.textLabelAktuellerDatensatz->text(), QString("a"));
        // The preset flag is clear again once the first tick has copied the record into the
        // inputs.
        QVERIFY(!w.p->EingabenErneuern);

        // Later ticks leave the operator's entries alone.
        ui.spinBoxRouteV->setValue(7);
        ui.lineEditLokname->setText("Neu");
        // The route label follows the record (now 9), while the spin box keeps the operator's 7.
        f.Meldung19[12] = 9;
        f.Meldung19[13] = 0;
        // Meldung17 byte 1 set to 1 switches the shown data set from "a" to "b".
        f.Meldung17[1] = 1;
        w.tick();
        QCOMPARE(ui.textLabelRouteV->text(), QString("9"));
        QCOMPARE(ui.spinBoxRouteV->value(), 7);
        QCOMPARE(ui.lineEditLokname->text(), QString("Neu"));
        QCOMPARE(ui.textLabelAktuellerDatensatz->text(), QString("b"));
    }

    void viewValueRows_data()
    {
        QTest::addColumn<int>("byte2");
        QTest::addColumn<int>("auftragLo");
        QTest::addColumn<int>("auftragHi");
        QTest::addColumn<bool>("inBenutzung");
        QTest::addColumn<QString>("prioritaet");
        QTest::addColumn<QString>("strecken");
        QTest::addColumn<QString>("auftrag");
        QTest::addColumn<QColor>("auftragFarbe");
        // Columns: Meldung19 byte 2 (priority and sections), the driving order's low and high
        // byte, the in-use flag, then the expected priority, section and order texts and the
        // order's colour.
        QTest::newRow("defaults") << 0 << 0 << 0 << true << "0" << "1" << "0" << Schwarz;
        // Order 999 is split into 231 and 3; it shows as 0 in black, like no order at all.
        QTest::newRow("order 999 is none") << 0 << (999 & 0xFF) << (999 >> 8) << true << "0" << "1" << "0" << Schwarz;
        // Any real order, here 1, shows in red.
        QTest::newRow("order 1") << 0 << 1 << 0 << true << "0" << "1" << "1" << Rot;
        // A record not in use shows the defaults even though its bytes are set.
        QTest::newRow("not in use shows defaults") << ((5 << 2) | 3) << 7 << 0 << false << "0" << "1" << "0" << Schwarz;
        // (9 << 2) | 1 gives priority 9 and 1 + 1 = 2 sections.
        QTest::newRow("priority 9, two sections") << ((9 << 2) | 1) << 0 << 0 << true << "9" << "2" << "0" << Schwarz;
    }
    void viewValueRows()
    {
        QFETCH(int, byte2);
        QFETCH(int, auftragLo);
        QFETCH(int, auftragHi);
        QFETCH(bool, inBenutzung);
        QFETCH(QString, prioritaet);
        QFETCH(QString, strecken);
        QFETCH(QString, auftrag);
        QFETCH(QColor, auftragFarbe);
        Panel w;
        FahrreglerEintrag& f = Panel::fr(3, inBenutzung);
        f.Meldung19[2] = quint8(byte2);
        f.Meldung19[22] = quint8(auftragLo);
        f.Meldung19[23] = quint8(auftragHi);
        Panel::bildschirm(3);
        w.tick();
        QCOMPARE(w.ui().textLabelZugprioritaet->text(), prioritaet);
        QCOMPARE(w.ui().textLabelAnzahlStrecken->text(), strecken);
        QCOMPARE(w.ui().textLabelAktuellerFahrauftrag->text(), auftrag);
        QCOMPARE(textFarbe(w.ui().textLabelAktuellerFahrauftrag), auftragFarbe);
    }

    void viewOfNoThrottle()
    {
        Panel w;
        FahrreglerEintrag& f = Panel::fr(12);
        Panel::namen(f, "Ludmi", "Eilzug");
        // Byte 2 with 0x08 lights the stop-bit label red while the record is in use; 0x02 is the
        // single stop.
        f.Meldung17[2] = 0x02 | 0x08;
        // Every flag of byte 3 set, so the checks further down show these flags going dark with
        // the record.
        f.Meldung17[3] = 0xFF;
        f.Meldung17[5] = 3;
        f.Meldung17[7] = 4;
        Panel::d()->BildschirmIst = 60;
        Panel::bildschirm(12);
        w.tick();
        QCOMPARE(w.ui().textLabelStopbit->palette().color(QPalette::Window), Rot);

        // Record 0 stands for no throttle; its blocks show.
        Panel::d()->Fahrregler[0].Meldung17[5] = 8;
        Panel::d()->Fahrregler[0].Meldung17[7] = 9;
        // With the shown record not in use, the view reads record 0: its number label reads "FR
        // --", its speeds show 0, its blocks 8 and 9 are shown, and every flag and the stop bit
        // take their off colours, though throttle 12's bytes still hold set bits.
        f.InBenutzung = 0;
        w.tick();
        Ui::Fahrregler& ui = w.ui();
        QCOMPARE(ui.textLabelBildschirmFahrreglerNr->text(), QString("FR --"));
        QCOMPARE(grund(ui.textLabelBildschirmFahrreglerNr), Hellgrau);
        QCOMPARE(textFarbe(ui.textLabelBildschirmFahrreglerNr), Dunkelgrau);
        QCOMPARE(ui.textLabelBildschirmFahrreglerLokname->text(), QString("--"));
        QCOMPARE(ui.lCDNumberIstGeschwindigkeit->intValue(), 0);
        QCOMPARE(ui.progressBarIstGeschwindigkeit->value(), 0);
        QCOMPARE(ui.textLabelRichtung->text(), QString("<<-----------"));
        QCOMPARE(ui.textLabelNachVonLinksBlock->text(), QString("8"));
        QCOMPARE(ui.textLabelNachVonRechtsBlock->text(), QString("9"));
        QCOMPARE(ui.textLabelAktuellerDatensatz->text(), QString("a"));
        for (QLabel* l : {ui.textLabelZugKlemmt, ui.textLabelZugZuLang, ui.textLabelZugVerloren, ui.textLabelWarteDTVR})
            QCOMPARE(grund(l), Hellgrau);
        QCOMPARE(grund(ui.textLabelStopbit), Beige);
        QCOMPARE(ui.pushButtonSlotEinzelnothaltAUS->text(), QString("Einzel Nothalt EIN"));
        QCOMPARE(ui.pushButtonSlotPrioritaet->text(), QString("beachten"));
    }

    void directionBackward()
    {
        Panel w;
        FahrreglerEintrag& f = Panel::fr(2);
        // 0x04 in byte 2 is the backward direction: the arrow points left, and block A moves to
        // the left label and block B to the right.
        f.Meldung17[2] = 0x04;
        f.Meldung17[5] = 17;
        f.Meldung17[7] = 5;
        f.Meldung17[8] = 1; // 10-bit block B: 261
        Panel::bildschirm(2);
        w.tick();
        QCOMPARE(w.ui().textLabelRichtung->text(), QString("<<-----------"));
        QCOMPARE(w.ui().textLabelNachVonLinksBlock->text(), QString("17"));
        QCOMPARE(w.ui().textLabelNachVonRechtsBlock->text(), QString("261"));
    }

    void speedAboveMaximumLeavesTheBar()
    {
        Panel w;
        FahrreglerEintrag& f = Panel::fr(2);
        // Maximalfahrstufe 100 with actual speed 50 puts the bar at 127.
        f.Meldung19[11] = 100;
        Panel::bildschirm(2);
        Panel::d()->BildschirmIst = 50;
        w.tick();
        QCOMPARE(w.ui().progressBarIstGeschwindigkeit->value(), 127);
        // Speed 150 is above the Maximalfahrstufe; the bar keeps 127 while the LCD shows the full
        // 150.
        Panel::d()->BildschirmIst = 150;
        w.tick();
        QCOMPARE(w.ui().progressBarIstGeschwindigkeit->value(), 127);
        QCOMPARE(w.ui().lCDNumberIstGeschwindigkeit->intValue(), 150);
    }

    // A preset is clamped by the limits of its own throttle, not by those of
    // the throttle shown before.
    void switchingThrottlesPresetsWithTheNewLimits_data()
    {
        QTest::addColumn<int>("vonA");
        QTest::addColumn<int>("vonM");
        QTest::addColumn<bool>("vonInBenutzung");
        QTest::addColumn<int>("nachA");
        QTest::addColumn<int>("nachM");
        // Columns: Anfahrstufe and Maximalfahrstufe of the throttle shown first, its in-use flag,
        // then the limits of the throttle switched to.
        QTest::newRow("from a throttle not in use") << 0 << 0 << false << 20 << 100;
        // The old maximum of Anfahrstufe, 30 − 14 = 16, would have clamped the new 40.
        QTest::newRow("from a narrow throttle") << 0 << 30 << true << 40 << 120;
        // The old minimum of Maximalfahrstufe, 200 + 14 = 214, would have clamped the new 30. The
        // new limits give maximum 30 − 14 = 16 and minimum 10 + 14 = 24.
        QTest::newRow("from a high Anfahrstufe") << 200 << 240 << true << 10 << 30;
    }
    void switchingThrottlesPresetsWithTheNewLimits()
    {
        QFETCH(int, vonA);
        QFETCH(int, vonM);
        QFETCH(bool, vonInBenutzung);
        QFETCH(int, nachA);
        QFETCH(int, nachM);
        Panel w;
        FahrreglerEintrag& von = Panel::fr(1, vonInBenutzung);
        von.Meldung19[10] = quint8(vonA);
        von.Meldung19[11] = quint8(vonM);
        FahrreglerEintrag& nach = Panel::fr(2);
        nach.Meldung19[10] = quint8(nachA);
        nach.Meldung19[11] = quint8(nachM);
        // The first tick presets from throttle 1; the second, after the screen number changes,
        // presets from throttle 2.
        Panel::bildschirm(1);
        w.tick();
        Panel::bildschirm(2);
        w.tick();
        QCOMPARE(w.ui().spinBoxAnfahrstufe->value(), nachA);
        QCOMPARE(w.ui().spinBoxMaximalfahrstufe->value(), nachM);
        QCOMPARE(w.ui().spinBoxAnfahrstufe->maximum(), nachM - 14);
        QCOMPARE(w.ui().spinBoxMaximalfahrstufe->minimum(), nachA + 14);
        // The button sends what the spin box shows.
        w.ui().pushButtonEinstellungenAendern->click();
        w.leeren();
        w.ui().pushButtonAnfahrstufe->click();
        // "u" followed by the box's value, e.g. u10 for the last row.
        QCOMPARE(Panel::befehle(), QStringList{QString("u%1").arg(nachA)});
    }

    void stateIndicators_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("byte");   // 17 or 19
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("maske");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("hintergrund");
        QTest::addColumn<QColor>("aus");
        // Each row names the label, the message array and byte index, the bit, the on text and
        // ground, and the off ground; the off text is Dunkelgrau for every row.
        QTest::newRow("Zug zu lang") << "textLabelZugZuLang" << 17 << 3 << 0x02 << Schwarz << Gelb << Hellgrau;
        QTest::newRow("Zug verloren") << "textLabelZugVerloren" << 17 << 3 << 0x01 << Schwarz << Cyan << Hellgrau;
        // The only row whose on text is not black or white: yellow on brown.
        QTest::newRow("Zug klemmt") << "textLabelZugKlemmt" << 17 << 3 << 0x08 << Gelb << QColor(170, 85, 0) << Hellgrau;
        QTest::newRow("Kurzzug") << "textLabelKurzzug" << 19 << 1 << 0x40 << Schwarz << Cyan << Hellgrau;
        QTest::newRow("Staffellauf") << "textLabelWarteStaffellauf" << 19 << 1 << 0x01 << Schwarz << Dunkelcyan << Hellgrau;
        QTest::newRow("DTV/R") << "textLabelWarteDTVR" << 17 << 3 << 0x80 << Schwarz << Dunkelcyan << Hellgrau;
        QTest::newRow("DT0") << "textLabelWarteDT0" << 17 << 3 << 0x40 << Schwarz << Dunkelcyan << Hellgrau;
        QTest::newRow("Wartung") << "textLabelWartungszeitpunkt" << 17 << 3 << 0x10 << Schwarz << Dunkelcyan << Hellgrau;
        // Fahrerlaubnis and the stop and brake labels fall back to Beige when off, the others to
        // Hellgrau.
        QTest::newRow("Fahrerlaubnis") << "textLabelWarteFahrerlaubniss" << 17 << 3 << 0x20 << Schwarz << Gruen << Beige;
        QTest::newRow("Stoppbit") << "textLabelStopbit" << 17 << 2 << 0x08 << Weiss << Rot << Beige;
        QTest::newRow("BP kurz") << "textLabelBPKurz" << 17 << 2 << 0x10 << Schwarz << QColor(255, 170, 0) << Beige;
        QTest::newRow("HP kurz") << "textLabelHPKurz" << 17 << 2 << 0x20 << Schwarz << QColor(255, 165, 165) << Beige;
        QTest::newRow("BP lang") << "textLabelBPLang" << 17 << 2 << 0x40 << Schwarz << QColor(255, 170, 0) << Beige;
        QTest::newRow("HP lang") << "textLabelHPLang" << 17 << 2 << 0x80 << Schwarz << QColor(255, 165, 165) << Beige;
    }
    void stateIndicators()
    {
        QFETCH(QString, label);
        QFETCH(int, byte);
        QFETCH(int, index);
        QFETCH(int, maske);
        QFETCH(QColor, text);
        QFETCH(QColor, hintergrund);
        QFETCH(QColor, aus);
        Panel w;
        FahrreglerEintrag& f = Panel::fr(9);
        Panel::bildschirm(9);
        auto* l = w.p->findChild<QLabel*>(label);
        QVERIFY(l);
        // Every other bit set: this label stays off.
        quint8* b = byte == 17 ? f.Meldung17 : f.Meldung19;
        // Every bit except the mask, e.g. 0xFD for mask 0x02, proving no neighbouring bit lights
        // this label.
        b[index] = quint8(0xFF & ~maske);
        w.tick();
        QCOMPARE(grund(l), aus);
        QCOMPARE(textFarbe(l), Dunkelgrau);
        b[index] = quint8(maske);
        w.tick();
        QCOMPARE(grund(l), hintergrund);
        QCOMPARE(textFarbe(l), text);
        // A record not in use turns the label off even with its bit set.
        f.InBenutzung = 0;
        w.tick();
        QCOMPARE(grund(l), aus);
    }

    void singleStopLook_data()
    {
        QTest::addColumn<bool>("inBenutzung");
        QTest::addColumn<int>("byte2");
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("hintergrund");
        // Byte 2 bit 0x02 is the single stop: the button then offers "Einzel Nothalt AUS" and the
        // label turns white on red.
        QTest::newRow("stop on") << true << 0x02 << "Einzel Nothalt AUS" << Weiss << Rot;
        QTest::newRow("stop off") << true << 0x00 << "Einzel Nothalt EIN" << Dunkelgrau << Beige;
        // 0xFD sets every bit but 0x02, so only that bit decides.
        QTest::newRow("other bits") << true << 0xFD << "Einzel Nothalt EIN" << Dunkelgrau << Beige;
        QTest::newRow("not in use") << false << 0x02 << "Einzel Nothalt EIN" << Dunkelgrau << Beige;
    }
    void singleStopLook()
    {
        QFETCH(bool, inBenutzung);
        QFETCH(int, byte2);
        QFETCH(QString, knopf);
        QFETCH(QColor, text);
        QFETCH(QColor, hintergrund);
        Panel w;
        Panel::fr(7, inBenutzung).Meldung17[2] = quint8(byte2);
        Panel::bildschirm(7);
        // Calls the display routine directly instead of a tick, so only its own output is
        // compared.
        w.p->EinzelnothaltAnzeigen();
        QCOMPARE(w.ui().pushButtonSlotEinzelnothaltAUS->text(), knopf);
        QCOMPARE(textFarbe(w.ui().textLabelNothalt), text);
        QCOMPARE(grund(w.ui().textLabelNothalt), hintergrund);
        QVERIFY(w.ui().textLabelNothalt->text().contains("EINZEL-NOTHALT"));
    }

    void modeLook_data()
    {
        QTest::addColumn<bool>("inBenutzung");
        QTest::addColumn<int>("b1");
        QTest::addColumn<int>("b2");
        QTest::addColumn<QString>("aktiv"); // of Rf, Hf, Hs, Hg, A
        // Rf and Hs are bits 0x04 and 0x08 of Meldung19 byte 1, and Hf and Hg are bits 0x40 and
        // 0x80 of byte 2. A lights only when none of these four is set.
        QTest::newRow("Rf") << true << 0x04 << 0x00 << "Rf";
        QTest::newRow("Hs") << true << 0x08 << 0x00 << "Hs";
        QTest::newRow("Hf") << true << 0x00 << 0x40 << "Hf";
        QTest::newRow("Hg") << true << 0x00 << 0x80 << "Hg";
        QTest::newRow("Hs, Hf and Hg") << true << 0x08 << 0xC0 << "Hf Hs Hg";
        QTest::newRow("automatic") << true << 0x00 << 0x00 << "A";
        // Bit 0x20 of byte 2 is not a mode, so A stays lit.
        QTest::newRow("other bits leave automatic") << true << 0x00 << 0x20 << "A";
        // Not in use: nothing is lit, not even A.
        QTest::newRow("not in use") << false << 0x04 << 0xC0 << "";
    }
    void modeLook()
    {
        QFETCH(bool, inBenutzung);
        QFETCH(int, b1);
        QFETCH(int, b2);
        QFETCH(QString, aktiv);
        Panel w;
        FahrreglerEintrag& f = Panel::fr(7, inBenutzung);
        f.Meldung19[1] = quint8(b1);
        f.Meldung19[2] = quint8(b2);
        Panel::bildschirm(7);
        w.p->BetriebsartAnzeigen();
        // Each of the five labels must be on exactly when its name is in this list: coloured and
        // bold when on, Dunkelgrau on Beige and not bold when off.
        const QStringList an = aktiv.split(' ', Qt::SkipEmptyParts);
        Ui::Fahrregler& ui = w.ui();
        const struct {
            const char* name;
            QLabel* label;
            QColor text, grund;
        } modi[] = {{"Rf", ui.textLabelStatusRf, Weiss, Rot},
                    {"Hf", ui.textLabelStatusHf, Blau, Gelb},
                    {"Hs", ui.textLabelStatusHs, Blau, Gelb},
                    {"Hg", ui.textLabelStatusHg, Blau, Gelb},
                    {"A", ui.textLabelStatusAutomatik, Schwarz, Gruen}};
        for (const auto& m : modi) {
            const bool soll = an.contains(m.name);
            QCOMPARE(textFarbe(m.label), soll ? m.text : Dunkelgrau);
            QCOMPARE(grund(m.label), soll ? m.grund : Beige);
            QCOMPARE(m.label->font().bold(), soll);
        }
        // The Hg label keeps its text whatever its state.
        QCOMPARE(ui.textLabelStatusHg->text(), QString("Hg"));
    }

    void generalStopRequest_data()
    {
        QTest::addColumn<int>("vorher");
        QTest::addColumn<bool>("recht");
        QTest::addColumn<int>("nachher");
        // Bit 0x02 of Steuerstatus is the request. While 0x80 is set it is cleared; otherwise it
        // is set, and all other bits stay, so 0x2C becomes 0x2E.
        QTest::newRow("no stop: request set") << 0x00 << true << 0x02;
        QTest::newRow("already requested") << 0x02 << true << 0x02;
        QTest::newRow("stop active: request cleared") << 0x82 << true << 0x80;
        QTest::newRow("stop active, no request") << 0x80 << true << 0x80;
        QTest::newRow("other bits stay") << 0x2C << true << 0x2E;
        // Refused: Steuerstatus stays untouched.
        QTest::newRow("refused") << 0x00 << false << 0x00;
    }
    void generalStopRequest()
    {
        QFETCH(int, vorher);
        QFETCH(bool, recht);
        QFETCH(int, nachher);
        Panel w;
        w.recht = recht;
        Panel::d()->Steuerstatus = quint8(vorher);
        w.p->SlotGeneralNothalt();
        QCOMPARE(int(Panel::d()->Steuerstatus), nachher);
        // Right 7 is asked once and the focus returns once, whether or not the request was made.
        QCOMPARE(w.rechtFragen, QList<int>{7});
        QCOMPARE(w.fokus, 1);
    }

    void infoRequestGoesToTheInputLine()
    {
        Panel w;
        // The info button emits "?" on Eingabezeile and asks no right.
        w.ui().pushButtonSlotInformationenZumFahrregler->click();
        QCOMPARE(w.eingaben, QStringList{"?"});
        QVERIFY(w.rechtFragen.isEmpty());
        QCOMPARE(w.fokus, 0);
        w.ui().textEdit->setPlainText("alt");
        // The reset button empties the text view.
        w.ui().pushButtonSlotInformationenZumFahrreglerReset->click();
        QVERIFY(w.ui().textEdit->toPlainText().isEmpty());
    }

    void messageTexts()
    {
        Panel w;
        FahrreglerEintrag& f = Panel::fr(12);
        Panel::namen(f, "Ludmi", "");
        Panel::bildschirm(12);
        // Three texts in list order: one for throttle 13, then two for throttle 12.
        Meldetext fremd;
        fremd.Nummer = 13;
        fremd.Zeilen = {MeldetextZeile(4, "anderer\n")};
        Meldetext erste;
        erste.Nummer = 12;
        erste.Zeilen = {MeldetextZeile(4, "Zeile 1\n"), MeldetextZeile(2, "Zeile 2\n")};
        Meldetext zweite;
        zweite.Nummer = 12;
        zweite.Zeilen = {MeldetextZeile(1, "Neu\n")};
        w.meldetexte << fremd << erste << zweite;

        // The first tick shows only the first pending text for the screen throttle. It marks that
        // text shown and empties its lines, while the second text for 12 waits.
        w.tick();
        // The header is "FR 12", two spaces, the padded locomotive name, two spaces, then "--" for
        // the empty train name.
        const QString kopf = "FR 12  Ludmi           --";
        const QString gleich(55, '=');
        QCOMPARE(w.ui().textEdit->toPlainText(), gleich + "\n" + kopf + "\nMeldung:\nZeile 1\nZeile 2\n\n");
        QCOMPARE(w.meldetexte[1].Angezeigt, quint8(1));
        QVERIFY(w.meldetexte[1].Zeilen.empty());
        QCOMPARE(w.meldetexte[2].Angezeigt, quint8(0));
        QCOMPARE(w.meldetexte[0].Angezeigt, quint8(0));
        QCOMPARE(w.meldetexte.size(), 3);

        // Colours of the first message: rule black, header red, "Meldung:" blue, lines black.
        QTextDocument* doc = w.ui().textEdit->document();
        // Colour of the first fragment in a block: block 0 is the rule of 55 '=', block 1 the
        // header, block 2 "Meldung:", block 3 the first line.
        auto farbeIn = [doc](int block) { return doc->findBlockByNumber(block).begin().fragment().charFormat().foreground().color(); };
        QCOMPARE(farbeIn(0), Schwarz);
        QCOMPARE(farbeIn(1), Rot);
        QCOMPARE(farbeIn(2), Blau);
        QCOMPARE(farbeIn(3), Schwarz);

        // The second tick puts the new text above the old one.
        w.tick();
        QVERIFY(w.ui().textEdit->toPlainText().startsWith(gleich + "\n" + kopf + "\nMeldung:\nNeu\n\n" + gleich));
        QCOMPARE(w.meldetexte[2].Angezeigt, quint8(1));
        // The older message turned grey.
        QCOMPARE(farbeIn(5), QColor(150, 150, 150));
        QCOMPARE(farbeIn(6), QColor(150, 150, 150));

        // Nothing new: the view stays.
        const QString jetzt = w.ui().textEdit->toPlainText();
        w.tick();
        // With no pending text for the screen throttle, the view stays unchanged.
        QCOMPARE(w.ui().textEdit->toPlainText(), jetzt);
        // The other throttle's message shows once it is the screen throttle.
        Panel::fr(13);
        Panel::bildschirm(13);
        w.tick();
        QVERIFY(w.ui().textEdit->toPlainText().contains("anderer"));
        QCOMPARE(w.meldetexte[0].Angezeigt, quint8(1));
    }

    // The text view keeps its newest lines; the newest text stands at the top.
    void messageTextViewKeepsItsNewestLines()
    {
        Panel w;
        Panel::fr(12);
        Panel::bildschirm(12);
        // Fifteen texts of 100 lines each for throttle 12, one shown per tick.
        for (int t = 0; t < 15; ++t) {
            Meldetext m;
            m.Nummer = 12;
            for (int z = 0; z < 100; ++z)
                m.Zeilen.push_back(MeldetextZeile(4, QString("Text %1 Zeile %2\n").arg(t).arg(z).toStdString()));
            w.meldetexte << m;
        }
        for (int t = 0; t < 15; ++t)
            w.tick();
        QTextDocument* doc = w.ui().textEdit->document();
        // The document is trimmed to Anzeigegrenzen::KurzeAnsichtZeilen blocks, losing the oldest
        // text at the bottom first.
        QCOMPARE(doc->blockCount(), Anzeigegrenzen::KurzeAnsichtZeilen);
        // Block 3 is the first line of the newest text, after its rule, header and "Meldung:"
        // blocks.
        QCOMPARE(doc->findBlockByNumber(3).text(), QString("Text 14 Zeile 0"));
        // The last line of text 6 survives while every line of text 0 is gone.
        QVERIFY(w.ui().textEdit->toPlainText().contains("Text 6 Zeile 99"));
        QVERIFY(!w.ui().textEdit->toPlainText().contains("Text 0 Zeile"));
    }

    // The view ticks every 300 ms; an arrow the operator holds on one of the
    // two speed-step boxes keeps stepping through the ticks.
    void heldArrowRepeatsThroughViewTicks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Maximalfahrstufe") << "spinBoxMaximalfahrstufe";
        QTest::newRow("Anfahrstufe") << "spinBoxAnfahrstufe";
    }
    void heldArrowRepeatsThroughViewTicks()
    {
        QFETCH(QString, name);
        Panel w;
        FahrreglerEintrag& f = Panel::fr(12);
        // Anfahrstufe 20 may rise to 100 − 14 = 86, so four steps up fit below the limit.
        f.Meldung19[10] = 20;
        f.Meldung19[11] = 100;
        Panel::bildschirm(12);
        w.tick();
        // Unlocks the settings group so the boxes take mouse input.
        w.p->SlotEinstellungenAendern();
        // Real mouse presses and the spin box's auto-repeat need an exposed window.
        w.fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.fenster));
        QSpinBox* box = w.p->findChild<QSpinBox*>(name);
        QVERIFY(box && box->isEnabled());
        const int start = box->value();

        // Builds the style option the way the box would, to ask the style where its up arrow lies;
        // clicking its centre works under any style.
        QStyleOptionSpinBox opt;
        opt.initFrom(box);
        opt.rect = box->rect();
        opt.subControls = QStyle::SC_All;
        opt.buttonSymbols = box->buttonSymbols();
        opt.frame = box->hasFrame();
        opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QPoint pfeil =
            box->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, box).center();

        QTimer takt;
        // View ticks keep running while the button is held; a tick that reset the box or broke the
        // press would stop the count short.
        QObject::connect(&takt, &QTimer::timeout, [&w] { w.tick(); });
        takt.start(50);
        QTest::mousePress(box, Qt::LeftButton, {}, pfeil);
        // The press steps once at once; auto-repeat must then carry the value at least three steps
        // further within 15 seconds.
        QCOMPARE(box->value(), start + 1);
        QTRY_VERIFY_WITH_TIMEOUT(box->value() >= start + 4, 15000);
        QTest::mouseRelease(box, Qt::LeftButton, {}, pfeil);
        takt.stop();
    }

    // Each command button: its inputs, the screen throttle's record, the
    // answer to a safety question, the texts queued and the focus returns.
    void commands_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QString>("eingaben");   // "object=value;..."
        QTest::addColumn<int>("n");              // screen throttle
        QTest::addColumn<bool>("inBenutzung");
        QTest::addColumn<int>("zustand2");       // state byte 2 of the record
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<int>("fokus");
        QTest::addColumn<QString>("frage");
        // The answer labels as the safety dialog offers them; rows without a question pass an
        // empty answer.
        const QString ja = "&Ja", nein = "&Nein";
        // Adds one row; frage defaults to empty, meaning no safety dialog may appear.
        auto zeile = [](const char* name, const char* knopf, const char* eingaben, int n, bool inBenutzung, int z2,
                        const QString& antwort, const QStringList& texte, int fokus, const QString& frage = QString()) {
            QTest::newRow(name) << knopf << eingaben << n << inBenutzung << z2 << antwort << texte << fokus << frage;
        };
        const QStringList keine;
        zeile("select 37", "pushButtonSlotFahrreglerAnwaehlen", "spinBoxFahrregleranwaehlen=37", 0, false, 0, "", {"F37"}, 1);
        // Selecting throttle 0 queues nothing and returns no focus.
        zeile("select 0", "pushButtonSlotFahrreglerAnwaehlen", "", 0, false, 0, "", keine, 0);
        zeile("select in block 12", "pushButtonSlotFahrreglerImBlockAnwaehlen", "spinBoxFahrreglerImBlockAnwaehlen=12", 0, false, 0, "", {"F.12"}, 1);
        // The in-block select with 0 also queues nothing, but does return the focus.
        zeile("select in block 0", "pushButtonSlotFahrreglerImBlockAnwaehlen", "", 0, false, 0, "", keine, 1);
        // The assignment text is F, the throttle, a dot and the block, e.g. F5.233.
        zeile("assign 5 to 233", "pushButtonSlotFahrreglerAnBlockZuweisen",
              "spinBoxFahrreglerImBlockAnmelden=5;spinBoxFahrreglerBlockImBlockAnmelden=233", 0, false, 0, "", {"F5.233"}, 1);
        // 400 and 640 are the tops of the two spin boxes.
        zeile("assign 400 to 640", "pushButtonSlotFahrreglerAnBlockZuweisen",
              "spinBoxFahrreglerImBlockAnmelden=400;spinBoxFahrreglerBlockImBlockAnmelden=640", 0, false, 0, "", {"F400.640"}, 1);
        // Block 0 queues nothing.
        zeile("assign to block 0", "pushButtonSlotFahrreglerAnBlockZuweisen", "spinBoxFahrreglerImBlockAnmelden=5", 0, false, 0, "", keine, 1);
        // Releasing asks the safety question first: yes queues F7.0, no queues nothing, and both
        // hand the focus back.
        zeile("release 7, yes", "pushButtonSlotFahrreglerVomZugTrennen", "spinBoxFahrreglerAbmelden=7", 0, false, 0, ja, {"F7.0"}, 1,
              "Soll der Fahrregler FR 7 wirklich abgemeldet werden ?");
        zeile("release 7, no", "pushButtonSlotFahrreglerVomZugTrennen", "spinBoxFahrreglerAbmelden=7", 0, false, 0, nein, keine, 1,
              "Soll der Fahrregler FR 7 wirklich abgemeldet werden ?");
        zeile("release 0", "pushButtonSlotFahrreglerVomZugTrennen", "", 0, false, 0, "", keine, 0);
        // Releasing the screen throttle takes its number, 12, from the screen rather than from a
        // box.
        zeile("release screen throttle, yes", "pushButtonSlotFahrreglerAktuellVomZugTrennen", "", 12, true, 0, ja, {"F12.0"}, 1,
              "Soll der aktuelle Bildschirmfahrregler FR 12 wirklich abgemeldet werden ?");
        zeile("release screen throttle, no", "pushButtonSlotFahrreglerAktuellVomZugTrennen", "", 12, true, 0, nein, keine, 1,
              "Soll der aktuelle Bildschirmfahrregler FR 12 wirklich abgemeldet werden ?");
        // With no screen throttle there is no question, nothing is queued and the focus does not
        // return.
        zeile("release no screen throttle", "pushButtonSlotFahrreglerAktuellVomZugTrennen", "", 0, false, 0, "", keine, 0);
        // The single-stop button queues the same text whether the stop is off or on (0x02); with
        // the record not in use it does nothing.
        zeile("single stop", "pushButtonSlotEinzelnothaltAUS", "", 12, true, 0, "", {"AktionBefehl>F12,-"}, 1);
        zeile("single stop off again", "pushButtonSlotEinzelnothaltAUS", "", 12, true, 0x02, "", {"AktionBefehl>F12,-"}, 1);
        zeile("single stop, not in use", "pushButtonSlotEinzelnothaltAUS", "", 12, false, 0, "", keine, 0);
        zeile("driving order", "pushButtonFahrauftrag", "spinBoxFahrauftrag=998", 0, false, 0, "", {"FA998"}, 1);
        zeile("train type", "pushButtonZugtyp", "spinBoxZugtyp=99", 0, false, 0, "", {"y99"}, 1);
        zeile("data set a", "pushButtonSlotAktuellerDatensatzA", "", 0, false, 0, "", {"a"}, 1);
        zeile("data set b", "pushButtonSlotAktuellerDatensatzB", "", 0, false, 0, "", {"b"}, 1);
        zeile("Anfahrcharakteristik", "pushButtonAnfahrcharakteristik", "spinBoxAnfahrcharakteristik=5", 0, false, 0, "", {"a5"}, 1);
        zeile("Bremscharakteristik", "pushButtonBremscharakteristik", "spinBoxBremscharakteristik=7", 0, false, 0, "", {"b7"}, 1);
        zeile("Hp2", "pushButtonHp2Geschwindigkeit", "spinBoxHp2Geschwindigkeit=240", 0, false, 0, "", {"h240"}, 1);
        zeile("Hp3", "pushButtonHp3Geschwindigkeit", "spinBoxHp3Geschwindigkeit=3", 0, false, 0, "", {"H3"}, 1);
        zeile("Schleichgeschwindigkeit", "pushButtonSchleichgeschwindigkeit", "spinBoxSchleichgeschwindigkeit=10", 0, false, 0, "", {"s10"}, 1);
        zeile("Bremscharakteristik HP", "pushButtonBremscharakteristikHP", "spinBoxBremscharakteristikHP=15", 0, false, 0, "", {"c15"}, 1);
        zeile("Maximalfahrstufe", "pushButtonMaximalfahrstufe", "spinBoxMaximalfahrstufe=240", 0, false, 0, "", {"o240"}, 1);
        zeile("Anfahrstufe", "pushButtonAnfahrstufe", "spinBoxAnfahrstufe=226", 0, false, 0, "", {"u226"}, 1);
        zeile("Zuglaenge", "pushButtonZuglaenge", "spinBoxZuglaenge=99", 0, false, 0, "", {"L99"}, 1);
        zeile("train priority", "pushButtonZugprioritaet", "spinBoxZugprioritaet=9", 0, false, 0, "", {"x9"}, 1);
        // The priority button queues x- when bit 0x01 is set and x+ when it is clear; a record not
        // in use gives x+ although its byte holds 0x01.
        zeile("priority observed", "pushButtonSlotPrioritaet", "", 12, true, 0x01, "", {"x-"}, 1);
        zeile("priority not observed", "pushButtonSlotPrioritaet", "", 12, true, 0x00, "", {"x+"}, 1);
        zeile("priority of record 0", "pushButtonSlotPrioritaet", "", 12, false, 0x01, "", {"x+"}, 1);
        zeile("route forward", "pushButtonRouteV", "spinBoxRouteV=999", 0, false, 0, "", {"v999"}, 1);
        // The backward route with its box left at 0 still queues r0.
        zeile("route backward", "pushButtonRouteR", "", 0, false, 0, "", {"r0"}, 1);
        zeile("ab", "pushButtonSlotAb", "", 0, false, 0, "", {"ab"}, 1);
        // Each mode button first clears the other three modes and then sets its own; automatic
        // clears all four.
        zeile("Rf", "pushButtonSlotRf", "", 0, false, 0, "", {"Hf0", "Hs0", "Hg0", "Rf1"}, 1);
        zeile("Hs", "pushButtonSlotHs", "", 0, false, 0, "", {"Rf0", "Hf0", "Hg0", "Hs1"}, 1);
        zeile("Hf", "pushButtonSlotHf", "", 0, false, 0, "", {"Rf0", "Hs0", "Hg0", "Hf1"}, 1);
        zeile("Hg", "pushButtonSlotHg", "", 0, false, 0, "", {"Rf0", "Hs0", "Hf0", "Hg1"}, 1);
        zeile("automatic", "pushButtonSlotAutomatik", "", 0, false, 0, "", {"Rf0", "Hs0", "Hf0", "Hg0"}, 1);
        // V queues x only when going backward (0x04), R only when going forward, and X in both
        // directions. With the record not in use none queues, yet the focus returns.
        zeile("V going backward", "pushButtonSlotVor", "", 12, true, 0x04, "", {"x"}, 1);
        zeile("V going forward", "pushButtonSlotVor", "", 12, true, 0x00, "", keine, 1);
        zeile("R going forward", "pushButtonSlotZurueck", "", 12, true, 0x00, "", {"x"}, 1);
        zeile("R going backward", "pushButtonSlotZurueck", "", 12, true, 0x04, "", keine, 1);
        zeile("X going backward", "pushButtonX", "", 12, true, 0x04, "", {"x"}, 1);
        zeile("X going forward", "pushButtonX", "", 12, true, 0x00, "", {"x"}, 1);
        zeile("V not in use", "pushButtonSlotVor", "", 12, false, 0x04, "", keine, 1);
        zeile("X not in use", "pushButtonX", "", 12, false, 0x04, "", keine, 1);
        // The warm-up text is the minutes, "m", the percentage and "%".
        zeile("warm-up", "pushButtonSlotKaltlaufdauerEinstellen", "spinBoxKaltlaufzeit=998;spinBoxHebesatz=100", 0, false, 0, "", {"998m100%"}, 1);
        zeile("1s", "pushButtonAnzahl1Strecken", "", 0, false, 0, "", {"1s"}, 1);
        zeile("4s", "pushButtonAnzahl4Strecken", "", 0, false, 0, "", {"4s"}, 1);
        // MIN and MAX queue their step text 16 times.
        zeile("MIN", "pushButtonGeschwindigkeit0", "", 0, false, 0, "", QStringList(16, "^75"), 1);
        zeile("MAX", "pushButtonGeschwindigkeit15", "", 0, false, 0, "", QStringList(16, "^77"), 1);
        zeile("plus", "pushButtonPlus", "", 0, false, 0, "", {"^77"}, 1);
        zeile("minus", "pushButtonMinus", "", 0, false, 0, "", {"^75"}, 1);
        // VS, VL and the single-throttle forms VS. and VL. each ask their own question before
        // queuing.
        zeile("VS yes", "pushButtonAlleFRDatenSpeichern", "", 0, false, 0, ja, {"VS"}, 1,
              "Sollen alle Fahrreglerdaten in die VE Formulare gespeichert werden ?");
        zeile("VS no", "pushButtonAlleFRDatenSpeichern", "", 0, false, 0, nein, keine, 1,
              "Sollen alle Fahrreglerdaten in die VE Formulare gespeichert werden ?");
        zeile("VL yes", "pushButtonAlleFRDatenLaden", "", 0, false, 0, ja, {"VL"}, 1,
              "Sollen alle Fahrreglerdaten aus den VE Formularen geladen werden ?");
        zeile("VS. yes", "pushButtonFRDatenSpeichern", "", 0, false, 0, ja, {"VS."}, 1,
              "Sollen die Bildschirm-Fahrreglerdaten in das VE Formular gespeichert werden ?");
        // The answer "1" queues nothing, though the question was asked.
        zeile("VL. escape", "pushButtonFRDatenLaden", "", 0, false, 0, "1", keine, 1,
              "Sollen die Bildschirm-Fahrreglerdaten aus den VE Formularen geladen werden ?");
        // Names go out in two halves of seven characters, padded with spaces to 14, so "Ludmi"
        // becomes "Ludmi  " and seven spaces. The number after the throttle is the data set, 0 for
        // a and 1 for b. These buttons hand no focus back.
        zeile("locomotive name", "pushButtonLokname", "lineEditLokname=Ludmi", 12, true, 0, "",
              {"Lokname1_7>12>>0>>>Ludmi  ", "Lokname8_14>12>>0>>>       "}, 0);
        // "Rheingold 1234" is exactly 14 characters, split into "Rheingo" and "ld 1234".
        zeile("train name, data set b", "pushButtonZugname", "lineEditZugname=Rheingold 1234", 12, true, 0, "",
              {"Zugname1_7>12>>1>>>Rheingo", "Zugname8_14>12>>1>>>ld 1234"}, 0);
        zeile("name, not in use", "pushButtonLokname", "lineEditLokname=Ludmi", 12, false, 0, "", keine, 0);
    }
    void commands()
    {
        QFETCH(QString, knopf);
        QFETCH(QString, eingaben);
        QFETCH(int, n);
        QFETCH(bool, inBenutzung);
        QFETCH(int, zustand2);
        QFETCH(QString, antwort);
        QFETCH(QStringList, texte);
        QFETCH(int, fokus);
        QFETCH(QString, frage);
        Panel w;
        FahrreglerEintrag& f = Panel::fr(n, inBenutzung);
        // State byte 2 of the screen record, read by the V, R, X, single-stop and priority
        // buttons.
        f.Meldung17[2] = quint8(zustand2);
        // Data set b only for the train-name row, so its texts carry 1.
        f.Meldung17[1] = knopf == "pushButtonZugname" ? 1 : 0;
        // With Maximalfahrstufe 240 and Anfahrstufe 0, the tick presets limits that let
        // Anfahrstufe accept 226 (240 − 14) and Maximalfahrstufe 240.
        f.Meldung19[11] = 240;
        Panel::bildschirm(n);
        // The tick presets the inputs from the record before the case writes its own values over
        // them.
        w.tick();
        // Unlocks the settings group so all its buttons and boxes are enabled.
        w.ui().pushButtonEinstellungenAendern->click();
        // Each "name=value" goes to the spin box or line edit of that name; an unknown name fails
        // the case.
        for (const QString& e : eingaben.split(';', Qt::SkipEmptyParts)) {
            const QString name = e.section('=', 0, 0);
            const QString wert = e.section('=', 1);
            if (auto* s = w.p->findChild<QSpinBox*>(name))
                s->setValue(wert.toInt());
            else if (auto* l = w.p->findChild<QLineEdit*>(name))
                l->setText(wert);
            else
                QFAIL(qPrintable(name));
        }
        // The answer is queued before the click so the dialog the click raises takes it.
        if (!antwort.isEmpty())
            w.u.Antworten << antwort;
        // Cleared after the setup, so only the click's commands, rights checks, focus returns and
        // dialogs remain.
        w.leeren();
        auto* b = w.p->findChild<QPushButton*>(knopf);
        QVERIFY(b && b->isEnabled());
        b->click();
        QCOMPARE(Panel::befehle(), texte);
        QCOMPARE(w.fokus, fokus);
        // Each button asks the throttle right, and only that.
        QVERIFY(!w.rechtFragen.isEmpty());
        // Compares with a list of the same length filled with 7, so any other right number fails.
        QCOMPARE(w.rechtFragen, QList<int>(w.rechtFragen.size(), 7));
        if (frage.isEmpty()) {
            QVERIFY(w.u.Boxen.isEmpty());
        } else {
            QCOMPARE(w.u.Boxen.size(), 1);
            const Dialoge::Anfrage& a = w.u.Boxen[0];
            QCOMPARE(a.titel, QString("! Sicherheitsabfrage !"));
            QCOMPARE(a.text, frage);
            QCOMPARE(a.knoepfe, (QStringList{"&Ja", "&Nein"}));
            // Default and escape are both index 1, the "&Nein" button.
            QCOMPARE(a.standard, 1);
            QCOMPARE(a.abbruch, 1);
            QCOMPARE(a.art, Dialoge::Frage);
        }
    }

    void selectingPresetsOnTheNextTick()
    {
        Panel w;
        Panel::fr(37).Meldung19[12] = 44;
        // No screen throttle is set; the tick leaves the preset flag clear.
        w.tick();
        QVERIFY(!w.p->EingabenErneuern);
        w.ui().spinBoxFahrregleranwaehlen->setValue(37);
        // Selecting 37 queues it, resets the box to 0 and sets the flag, so the next tick presets
        // the inputs from throttle 37.
        w.ui().pushButtonSlotFahrreglerAnwaehlen->click();
        QCOMPARE(w.ui().spinBoxFahrregleranwaehlen->value(), 0);
        QVERIFY(w.p->EingabenErneuern);
        // Nothing selected: the flag stays as it was.
        w.tick();
        w.ui().pushButtonSlotFahrreglerAnwaehlen->click();
        QVERIFY(!w.p->EingabenErneuern);
    }

    // Without the throttle right nothing is queued; the focus still returns
    // except for the direction key and the name buttons.
    void commandsRefused_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<int>("fokus");
        const char* mitFokus[] = {
            "pushButtonSlotFahrreglerAnwaehlen", "pushButtonSlotFahrreglerImBlockAnwaehlen",
            "pushButtonSlotFahrreglerAnBlockZuweisen", "pushButtonSlotFahrreglerVomZugTrennen",
            "pushButtonSlotFahrreglerAktuellVomZugTrennen", "pushButtonSlotEinzelnothaltAUS", "pushButtonFahrauftrag",
            "pushButtonZugtyp", "pushButtonSlotAktuellerDatensatzA", "pushButtonAnfahrcharakteristik",
            "pushButtonAnfahrstufe", "pushButtonSlotPrioritaet", "pushButtonRouteV", "pushButtonSlotAb",
            "pushButtonSlotRf", "pushButtonSlotHg", "pushButtonSlotAutomatik", "pushButtonSlotVor",
            "pushButtonSlotZurueck", "pushButtonSlotKaltlaufdauerEinstellen", "pushButtonAnzahl2Strecken",
            "pushButtonGeschwindigkeit0", "pushButtonGeschwindigkeit15", "pushButtonPlus", "pushButtonMinus",
            "pushButtonAlleFRDatenSpeichern", "pushButtonFRDatenLaden"};
        for (const char* k : mitFokus)
            QTest::newRow(k) << k << 1;
        for (const char* k : {"pushButtonX", "pushButtonLokname", "pushButtonZugname"})
            QTest::newRow(k) << k << 0;
    }
    void commandsRefused()
    {
        QFETCH(QString, knopf);
        QFETCH(int, fokus);
        Panel w;
        FahrreglerEintrag& f = Panel::fr(12);
        // Going backward, so V would queue x if allowed.
        f.Meldung17[2] = 0x04;
        Panel::bildschirm(12);
        w.tick();
        w.ui().pushButtonEinstellungenAendern->click();
        // Nonzero inputs and a name, so no refused button can stay silent merely because its input
        // is 0 or empty.
        w.ui().spinBoxFahrregleranwaehlen->setValue(3);
        w.ui().spinBoxFahrreglerAbmelden->setValue(3);
        w.ui().spinBoxFahrreglerImBlockAnwaehlen->setValue(3);
        w.ui().spinBoxFahrreglerImBlockAnmelden->setValue(3);
        w.ui().spinBoxFahrreglerBlockImBlockAnmelden->setValue(3);
        w.ui().lineEditLokname->setText("Ludmi");
        w.leeren();
        // Refusal is switched on only after the setup, so the setup's own click still works.
        w.recht = false;
        w.p->findChild<QPushButton*>(knopf)->click();
        QVERIFY(Panel::befehle().isEmpty());
        QVERIFY(w.u.Boxen.isEmpty());
        // The right is asked exactly once, and nothing runs after the refusal.
        QCOMPARE(w.rechtFragen, QList<int>{7});
        QCOMPARE(w.fokus, fokus);
    }

    void keys_data()
    {
        QTest::addColumn<int>("taste");
        QTest::addColumn<int>("zustand2");
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<int>("steuerstatus");
        const QStringList keine;
        const QString stopp = "AktionBefehl>F12,-";
        // The plus and minus keys and the cursor keys left and right queue one step text each.
        QTest::newRow("+") << int(Qt::Key_Plus) << 0 << QStringList{"^77"} << 0;
        QTest::newRow("cursor right") << int(Qt::Key_Right) << 0 << QStringList{"^77"} << 0;
        QTest::newRow("-") << int(Qt::Key_Minus) << 0 << QStringList{"^75"} << 0;
        QTest::newRow("cursor left") << int(Qt::Key_Left) << 0 << QStringList{"^75"} << 0;
        // The * key sets the request bit 0x02 in Steuerstatus instead of queuing a command.
        QTest::newRow("*") << int(Qt::Key_Asterisk) << 0 << keine << 0x02;
        // The keys , . ; N and Delete all queue the single stop for screen throttle 12.
        QTest::newRow(",") << int(Qt::Key_Comma) << 0 << QStringList{stopp} << 0;
        QTest::newRow(".") << int(Qt::Key_Period) << 0 << QStringList{stopp} << 0;
        QTest::newRow(";") << int(Qt::Key_Semicolon) << 0 << QStringList{stopp} << 0;
        QTest::newRow("N") << int(Qt::Key_N) << 0 << QStringList{stopp} << 0;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << QStringList{stopp} << 0;
        // The / key queues x going backward, like the V button.
        QTest::newRow("/") << int(Qt::Key_Slash) << 0x04 << QStringList{"x"} << 0;
        QTest::newRow("X") << int(Qt::Key_X) << 0 << QStringList{"x"} << 0;
        // The keys 0 and 9 queue 16 step texts, like MIN and MAX.
        QTest::newRow("0") << int(Qt::Key_0) << 0 << QStringList(16, "^75") << 0;
        QTest::newRow("9") << int(Qt::Key_9) << 0 << QStringList(16, "^77") << 0;
        // The mode keys queue the same texts as their buttons.
        QTest::newRow("Q") << int(Qt::Key_Q) << 0 << QStringList{"Rf0", "Hs0", "Hf0", "Hg0"} << 0;
        QTest::newRow("F") << int(Qt::Key_F) << 0 << QStringList{"Rf0", "Hs0", "Hg0", "Hf1"} << 0;
        QTest::newRow("A") << int(Qt::Key_A) << 0 << QStringList{"Hf0", "Hs0", "Hg0", "Rf1"} << 0;
        QTest::newRow("S") << int(Qt::Key_S) << 0 << QStringList{"Rf0", "Hf0", "Hg0", "Hs1"} << 0;
        QTest::newRow("V backward") << int(Qt::Key_V) << 0x04 << QStringList{"x"} << 0;
        QTest::newRow("V forward") << int(Qt::Key_V) << 0 << keine << 0;
        QTest::newRow("R forward") << int(Qt::Key_R) << 0 << QStringList{"x"} << 0;
        // G, 1 and the cursor keys up and down queue nothing, yet the rights check is still asked.
        QTest::newRow("G has no entry") << int(Qt::Key_G) << 0 << keine << 0;
        QTest::newRow("1") << int(Qt::Key_1) << 0 << keine << 0;
        QTest::newRow("cursor up") << int(Qt::Key_Up) << 0 << keine << 0;
        QTest::newRow("cursor down") << int(Qt::Key_Down) << 0 << keine << 0;
    }
    void keys()
    {
        QFETCH(int, taste);
        QFETCH(int, zustand2);
        QFETCH(QStringList, texte);
        QFETCH(int, steuerstatus);
        Panel w;
        Panel::fr(12).Meldung17[2] = quint8(zustand2);
        Panel::bildschirm(12);
        // Steuerstatus zeroed, so only the * key's bit can show.
        Panel::d()->Steuerstatus = 0;
        w.leeren();
        QKeyEvent e(QEvent::KeyPress, taste, Qt::NoModifier);
        w.p->TasteVerarbeiten(&e);
        QCOMPARE(Panel::befehle(), texte);
        QCOMPARE(int(Panel::d()->Steuerstatus), steuerstatus);
        // At least one focus return; the exact count is not fixed for allowed keys.
        QVERIFY(w.fokus >= 1);
        QVERIFY(!w.rechtFragen.isEmpty());
        QCOMPARE(w.rechtFragen.first(), 7);

        // Refused: nothing runs, the check is asked once, the focus returns.
        w.leeren();
        w.recht = false;
        w.p->TasteVerarbeiten(&e);
        QVERIFY(Panel::befehle().isEmpty());
        QCOMPARE(int(Panel::d()->Steuerstatus), steuerstatus);
        QCOMPARE(w.rechtFragen, QList<int>{7});
        QCOMPARE(w.fokus, 1);
    }

    void tableRows()
    {
        Panel w;
        QSignalSpy melden(w.p.get(), &Fahrregler::FahrreglerListeAnAlleMelden);
        FahrreglerEintrag& f3 = Panel::fr(3);
        Panel::namen(f3, "V 200 033", "Rheingold");
        f3.Meldung17[5] = 17;
        f3.Meldung17[7] = 5;
        // Hg alone sets only the HG column of this row.
        f3.Meldung19[2] = 0x80; // Hg alone
        FahrreglerEintrag& f12 = Panel::fr(12);
        // Backward with the single stop: the row shows << and NH 1.
        f12.Meldung17[2] = 0x04 | 0x02;
        f12.Meldung17[5] = 17;
        f12.Meldung17[7] = 5;
        // The high bits of block B are 2: 5 + 2 × 256 = 517.
        f12.Meldung17[8] = 2;
        FahrreglerEintrag& f207 = Panel::fr(207);
        Panel::namen(f207, "", "Gueterzug 4711");
        // Every flag byte is set, so every flag column of this row reads 1.
        f207.Meldung17[3] = 0xFF;
        f207.Meldung17[4] = 0x03;
        f207.Meldung19[1] = 0x2F;
        f207.Meldung19[2] = 0xC0;
        // The first table tick builds three rows in throttle order and sends one notice for the
        // changed list.
        w.tabelle();
        QCOMPARE(melden.count(), 1);
        QTableWidget* t = w.ui().tableFahrregler;
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(w.p->Tabelle->Fahrregler(0), 3);
        QCOMPARE(w.p->Tabelle->Fahrregler(1), 12);
        QCOMPARE(w.p->Tabelle->Fahrregler(2), 207);
        // Past the last row, Fahrregler returns 0.
        QCOMPARE(w.p->Tabelle->Fahrregler(3), 0);
        // Labels are set before the rows come: right from the next tick on.
        w.tabelle();
        // No throttle changed, so no new notice.
        QCOMPARE(melden.count(), 1);
        // Row labels are the throttle number right-aligned in three characters.
        QCOMPARE(t->verticalHeaderItem(0)->text(), QString("  3"));
        QCOMPARE(t->verticalHeaderItem(1)->text(), QString(" 12"));
        QCOMPARE(t->verticalHeaderItem(2)->text(), QString("207"));

        auto zeile = [t](int r) {
            QStringList l;
            for (int s = 0; s < 21; ++s)
                l << t->item(r, s)->text();
            return l;
        };
        // Throttle 3 going forward: column 2 shows block B (5), column 4 block A (17), and the
        // arrow is >>. The name columns join the number, " - " and the padded name, and HG at
        // column 9 is 1.
        QCOMPARE(zeile(0), (QStringList{"  3 - V 200 033     ", "  3 - Rheingold     ", "5", ">>", "17", "0", "0", "0",
                                        "0", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
        // Throttle 12 going backward: block A 17 first, then 517, with << and NH 1. Without names
        // both columns are dashes, the first led by the number.
        QCOMPARE(zeile(1), (QStringList{"- 12 ------------------------", QString(29, '-'), "17", "<<", "517", "1", "0",
                                        "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
        // An empty locomotive name gives the dashed column, while the train name joins its number;
        // all flag columns read 1.
        QCOMPARE(zeile(2), (QStringList{"- 207 ------------------------", "207 - Gueterzug 4711", "0", ">>", "0", "0", "1",
                                        "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"}));

        // A fourth throttle: one notice, one row more.
        Panel::fr(44);
        w.tabelle();
        QCOMPARE(melden.count(), 2);
        QCOMPARE(t->rowCount(), 4);
        QCOMPARE(w.p->Tabelle->Fahrregler(2), 44);
        QCOMPARE(w.p->Tabelle->Fahrregler(3), 207);
        // Throttle 12 logs off: one notice, the rows refill.
        f12.InBenutzung = 0;
        w.tabelle();
        QCOMPARE(melden.count(), 3);
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(zeile(1).first(), QString("- 44 ------------------------"));
        QCOMPARE(w.p->Tabelle->Fahrregler(3), 0);
        // One off, one on within a second: no notice.
        f3.InBenutzung = 0;
        Panel::fr(5);
        w.tabelle();
        QCOMPARE(melden.count(), 3);
        QCOMPARE(w.p->Tabelle->Fahrregler(0), 5);
        // None left.
        Panel::d()->AlleFahrreglerLoeschen();
        w.tabelle();
        QCOMPARE(melden.count(), 4);
        QCOMPARE(t->rowCount(), 0);
        QCOMPARE(w.p->Tabelle->Fahrregler(0), 0);
        QVERIFY(Panel::befehle().isEmpty());
    }

    void clickingARowSelectsItsThrottle()
    {
        Panel w;
        w.fenster.show();
        for (int n : {3, 12, 207})
            Panel::fr(n);
        // Two ticks: one for the rows, one for their labels.
        w.tabelle();
        w.tabelle();
        QTableWidget* t = w.ui().tableFahrregler;
        w.leeren();
        // A click on row 1 (throttle 12) selects it like the select button: F12 is queued, the box
        // is reset and the preset flag is set.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(1, 2)).center());
        QCOMPARE(Panel::befehle(), QStringList{"F12"});
        QCOMPARE(w.ui().spinBoxFahrregleranwaehlen->value(), 0);
        QVERIFY(w.p->EingabenErneuern);
        QVERIFY(w.fokus >= 1);
        // The current row again: no change, no selection.
        w.leeren();
        // The same cell again is no change of current cell, so nothing is queued.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(1, 2)).center());
        QVERIFY(Panel::befehle().isEmpty());
        // Refused: nothing, the focus returns.
        w.recht = false;
        // Row 2 with the right refused: one check, one focus return and nothing queued.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(2, 0)).center());
        QVERIFY(Panel::befehle().isEmpty());
        QCOMPARE(w.rechtFragen, QList<int>{7});
        QCOMPARE(w.fokus, 1);
    }

    void rowsComingAndGoingSelectNothing()
    {
        Panel w;
        w.fenster.show();
        for (int n : {3, 12, 207})
            Panel::fr(n);
        w.tabelle();
        QTableWidget* t = w.ui().tableFahrregler;
        // Row 0 is made current by clicking, then the traces are cleared.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(0, 0)).center());
        w.leeren();
        // The first row goes: the current cell moves, but nobody clicked.
        Panel::d()->Fahrregler[12].InBenutzung = 0;
        w.tabelle();
        // Two new throttles add rows and move the current cell again.
        Panel::fr(300);
        Panel::fr(301);
        w.tabelle();
        // Neither move queues a selection or asks a right.
        QVERIFY(Panel::befehle().isEmpty());
        QVERIFY(w.rechtFragen.isEmpty());
    }

    void rowOutsideTheTableSelectsNothing()
    {
        Panel w;
        Panel::fr(3);
        w.tabelle();
        w.leeren();
        // Invoked through the meta-object with row −1, row 1 while only one row exists, and row
        // 5000.
        QVERIFY(QMetaObject::invokeMethod(w.p.get(), "SlotTableFahrreglerAnwaehlen", Q_ARG(int, -1), Q_ARG(int, -1)));
        QVERIFY(QMetaObject::invokeMethod(w.p.get(), "SlotTableFahrreglerAnwaehlen", Q_ARG(int, 1), Q_ARG(int, 0)));
        QVERIFY(QMetaObject::invokeMethod(w.p.get(), "SlotTableFahrreglerAnwaehlen", Q_ARG(int, 5000), Q_ARG(int, 0)));
        QVERIFY(Panel::befehle().isEmpty());
        // Each call hands the focus back, three in all, though none selects.
        QCOMPARE(w.fokus, 3);
    }

    // A header click sorts once; a click then selects the throttle the
    // clicked row shows, and the next tick puts the rows back in order.
    void headerClickSortsOnce()
    {
        Panel w;
        w.fenster.show();
        // Column 2 shows the second block; the sort compares texts.
        const int bloecke[] = {5, 17, 30};
        const int nummern[] = {3, 12, 207};
        // Block B in byte 7: throttle 3 shows 5, throttle 12 shows 17 and throttle 207 shows 30.
        for (int i = 0; i < 3; ++i)
            Panel::fr(nummern[i]).Meldung17[7] = quint8(bloecke[i]);
        w.tabelle();
        w.tabelle();
        QTableWidget* t = w.ui().tableFahrregler;
        QHeaderView* kopf = t->horizontalHeader();
        // Clicks column 2's header section five pixels in.
        auto kopfKlick = [kopf] { QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(kopf->sectionViewportPosition(2) + 5, 5)); };
        // Sorting as text ascending puts "17" < "30" < "5", so the rows read 12, 207, 3, and the
        // row-to-throttle map follows them.
        kopfKlick();
        QCOMPARE(t->item(0, 2)->text(), QString("17"));
        QCOMPARE(t->item(2, 2)->text(), QString("5"));
        QCOMPARE(t->verticalHeaderItem(0)->text(), QString(" 12"));
        QCOMPARE(w.p->Tabelle->Fahrregler(0), 12);
        QCOMPARE(w.p->Tabelle->Fahrregler(1), 207);
        QCOMPARE(w.p->Tabelle->Fahrregler(2), 3);
        // Sorting queues nothing.
        QVERIFY(Panel::befehle().isEmpty());
        w.leeren();
        // Row 2 now shows throttle 3, so clicking it selects F3.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(2, 4)).center());
        QCOMPARE(Panel::befehle(), QStringList{"F3"});
        // Again: descending.
        kopfKlick();
        QCOMPARE(w.p->Tabelle->Fahrregler(0), 3);
        QCOMPARE(t->item(0, 2)->text(), QString("5"));
        // The next tick fills the rows in throttle order again.
        w.tabelle();
        QCOMPARE(t->item(0, 2)->text(), QString("5"));
        QCOMPARE(t->item(1, 2)->text(), QString("17"));
        QCOMPARE(w.p->Tabelle->Fahrregler(1), 12);
        QCOMPARE(w.p->Tabelle->Fahrregler(2), 207);
    }

    void screenshots()
    {
        // Images are written only when VYK_BILDER names a directory; otherwise the case is
        // skipped.
        const QString ziel = qEnvironmentVariable("VYK_BILDER");
        if (ziel.isEmpty())
            QSKIP("VYK_BILDER not set");
        Panel w;
        w.fenster.show();
        QVERIFY(w.ui().tableFahrregler->isVisible());
        // Image of the empty panel.
        QVERIFY(w.fenster.grab().save(ziel + "/fahrregler_leer.png"));

        const char* namen[][2] = {{"V 200 033", "Rheingold"}, {"BR 218", ""}, {"", "Gueterzug 47"}, {"E 94", "Kies"}};
        const int nummern[] = {3, 12, 207, 44};
        // Four throttles with blocks 10–13 and 30–33. The second goes backward with its single
        // stop and has train-too-long and DT0 wait set, and the third has Rf.
        for (int i = 0; i < 4; ++i) {
            FahrreglerEintrag& f = Panel::fr(nummern[i]);
            Panel::namen(f, namen[i][0], namen[i][1]);
            f.Meldung17[5] = quint8(10 + i);
            f.Meldung17[7] = quint8(30 + i);
            f.Meldung17[2] = quint8(i == 1 ? 0x06 : 0x01);
            f.Meldung17[3] = quint8(i == 1 ? 0x42 : 0);
            f.Meldung19[1] = quint8(i == 2 ? 0x04 : 0);
            f.Meldung19[2] = quint8((3 << 2) | 1);
            f.Meldung19[10] = 20;
            f.Meldung19[11] = 160;
            f.Meldung19[12] = 14;
            f.Meldung19[3] = 5;
        }
        Panel::d()->BildschirmIst = 90;
        Panel::d()->BildschirmSoll = 120;
        Panel::bildschirm(12);
        Meldetext m;
        m.Nummer = 12;
        m.Zeilen = {MeldetextZeile(4, "Zug steht vor Signal 17\n"), MeldetextZeile(4, "Fahrauftrag 3 wartet\n")};
        w.meldetexte << m;
        // Two table ticks for the rows and their labels, then a view tick for FR 12 and its
        // message.
        w.tabelle();
        w.tabelle();
        w.tick();
        // Unlocks the settings group so the image shows it enabled.
        w.ui().pushButtonEinstellungenAendern->click();
        QVERIFY(w.fenster.grab().save(ziel + "/fahrregler_fr12.png"));
        // The second tab, for the properties image.
        w.ui().tabWidget->setCurrentIndex(1);
        QVERIFY(w.fenster.grab().save(ziel + "/fahrregler_eigenschaften.png"));
    }
};

// Creates the application and runs every case of tst_Fahrregler; the moc include below supplies
// the meta-object code for the Q_OBJECT class defined in this file.
QTEST_MAIN(tst_Fahrregler)
#include "tst_Fahrregler.moc"
