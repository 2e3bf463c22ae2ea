/*
 * Shows the state of the throttle currently selected on screen and turns the operator's buttons,
 * keys and table clicks into short command texts for the control program. A 300 ms timer repaints
 * the indicators, values, name inputs and message text from that throttle's entry in the shared
 * VykDaten data, and a 1000 ms timer refreshes the throttle table. Every command path checks the
 * ManagerF6 right, appends a Befehl to VykDatenInstanz->Befehle and, in most paths, hands the
 * focus back to the general-stop button. The flag EingabenErneuern links the two sides: a throttle
 * change or a selection sets it, and the next tick then overwrites the spin boxes and name inputs
 * and locks the settings group again.
 */
#include "Fahrregler.h"

#include "anzeige/Anzeigefarbe.h"
#include "anzeige/Anzeigegrenzen.h"
#include "FahrreglerRegeln.h"
#include "FahrreglerTasten.h"
#include "files/KurzSprintf.h"
#include "seams/Dialoge.h"
#include "seams/Hauptfenster.h"
#include "state/Bedienrechte.h"
#include "state/FahrreglerEintrag.h"
#include "state/VykDaten.h"

#include <QKeyEvent>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace {

// Dark grey on light grey marks an indicator of the upper group that is off; the lower groups use
// dark grey on beige.
const QColor Dunkelgrau(Qt::darkGray);
const QColor Hellgrau(Qt::lightGray);
const QColor Beige(225, 222, 206);
const QColor Dunkelcyan(Qt::darkCyan);

// Text and background colour of an indicator label.
void Farben(QWidget* w, const QColor& text, const QColor& hintergrund)
{
    Anzeigefarbe::Text(w, text);
    Anzeigefarbe::Hintergrund(w, hintergrund);
}

// Counts bits from the least significant one, so Bit(0x04, 2) is true and Bit(0x04, 1) is false.
bool Bit(quint8 byte, int bit)
{
    return (byte >> bit) & 1;
}

QString Zahl(int n)
{
    return QString::number(n);
}

// Formats a command text with a number into the control program's short
// buffer; every caller keeps its value ranges within nine characters.
template <typename... T>
QString Kurz(const char* format, T... werte)
{
    // QString::fromLatin1 reads up to the first zero byte, so the text must end within these ten
    // bytes.
    char puffer[10];
    KurzSprintf(puffer, format, werte...);
    return QString::fromLatin1(puffer);
}

// Sets a spin box's limits only when one differs: setting them stops the
// auto-repeat of an arrow the operator holds and repaints the box, and the
// view sets them on every tick. A maximum below the minimum is taken as the
// minimum, as the spin box itself does.
void GrenzenSetzen(QSpinBox* box, int minimum, int maximum)
{
    // For example, GrenzenSetzen(box, 20, 5) gives the range 20..20.
    maximum = std::max(minimum, maximum);
    if (box->minimum() != minimum || box->maximum() != maximum)
        box->setRange(minimum, maximum);
}

} // namespace

Fahrregler::Fahrregler(QWidget* parent)
    : QWidget(parent)
{
    // The ui widgets exist only after setupUi, and everything below reaches them through ui.
    ui.setupUi(this);
    setObjectName(QStringLiteral("Fahrregler"));
    // Lets the first tick fill the spin boxes and name inputs from the throttle's data.
    EingabenErneuern = true;

    // Where the fixed-pitch font of the table and the name inputs is missing,
    // another fixed-pitch one stands in: the padded names must line up.
    for (QWidget* w : {static_cast<QWidget*>(ui.tableFahrregler), static_cast<QWidget*>(ui.lineEditLokname),
                       static_cast<QWidget*>(ui.lineEditZugname)}) {
        QFont f = w->font();
        f.setStyleHint(QFont::TypeWriter);
        w->setFont(f);
    }

    // When the table reports a changed count, FahrreglerListeAnAlleMelden is called.
    Tabelle = new FahrreglerTabelle(ui.tableFahrregler, this);
    connect(Tabelle, &FahrreglerTabelle::AnzahlGeaendert, this, &Fahrregler::FahrreglerListeAnAlleMelden);

    // Pairs each push button with its slot, so a new button needs only one entry here and is
    // connected by the loop below.
    const struct {
        QPushButton* knopf;
        void (Fahrregler::*slot)();
    } knoepfe[] = {
        {ui.pushButtonSlotFahrreglerAnwaehlen, &Fahrregler::SlotFahrreglerAnwaehlen},
        {ui.pushButtonSlotFahrreglerImBlockAnwaehlen, &Fahrregler::SlotFahrreglerImBlockAnwaehlen},
        {ui.pushButtonSlotFahrreglerAnBlockZuweisen, &Fahrregler::SlotFahrreglerAnBlockZuweisen},
        {ui.pushButtonSlotFahrreglerVomZugTrennen, &Fahrregler::SlotFahrreglerVomZugTrennen},
        {ui.pushButtonSlotFahrreglerAktuellVomZugTrennen, &Fahrregler::SlotFahrreglerAktuellVomZugTrennen},
        {ui.pushButtonSlotEinzelnothaltAUS, &Fahrregler::SlotEinzelnothaltAUS},
        {ui.pushButtonFahrauftrag, &Fahrregler::SlotFahrauftragZuweisen},
        {ui.pushButtonZugtyp, &Fahrregler::SlotZugtyp},
        {ui.pushButtonEinstellungenAendern, &Fahrregler::SlotEinstellungenAendern},
        {ui.pushButtonSlotAktuellerDatensatzA, &Fahrregler::SlotAktuellerDatensatzA},
        {ui.pushButtonSlotAktuellerDatensatzB, &Fahrregler::SlotAktuellerDatensatzB},
        {ui.pushButtonAnfahrcharakteristik, &Fahrregler::SlotAnfahrcharakteristik},
        {ui.pushButtonBremscharakteristik, &Fahrregler::SlotBremscharakteristik},
        {ui.pushButtonHp2Geschwindigkeit, &Fahrregler::SlotHp2Geschwindigkeit},
        {ui.pushButtonHp3Geschwindigkeit, &Fahrregler::SlotHp3Geschwindigkeit},
        {ui.pushButtonSchleichgeschwindigkeit, &Fahrregler::SlotSchleichgeschwindigkeit},
        {ui.pushButtonBremscharakteristikHP, &Fahrregler::SlotBremscharakteristikHP},
        {ui.pushButtonMaximalfahrstufe, &Fahrregler::SlotMaximalfahrstufe},
        {ui.pushButtonAnfahrstufe, &Fahrregler::SlotAnfahrstufe},
        {ui.pushButtonZuglaenge, &Fahrregler::SlotZuglaenge},
        {ui.pushButtonLokname, &Fahrregler::SlotLokname},
        {ui.pushButtonZugname, &Fahrregler::SlotZugname},
        {ui.pushButtonZugprioritaet, &Fahrregler::SlotZugprioritaet},
        {ui.pushButtonSlotPrioritaet, &Fahrregler::SlotPrioritaet},
        {ui.pushButtonRouteV, &Fahrregler::SlotRouteVorZuweisen},
        {ui.pushButtonRouteR, &Fahrregler::SlotRouteZurueckZuweisen},
        {ui.pushButtonSlotAb, &Fahrregler::SlotAb},
        {ui.pushButtonSlotRf, &Fahrregler::SlotRf},
        {ui.pushButtonSlotHs, &Fahrregler::SlotHs},
        {ui.pushButtonSlotHf, &Fahrregler::SlotHf},
        {ui.pushButtonSlotHg, &Fahrregler::SlotHg},
        {ui.pushButtonSlotAutomatik, &Fahrregler::SlotAutomatik},
        {ui.pushButtonSlotVor, &Fahrregler::SlotVor},
        {ui.pushButtonSlotZurueck, &Fahrregler::SlotZurueck},
        {ui.pushButtonSlotKaltlaufdauerEinstellen, &Fahrregler::SlotKaltlaufdauerEinstellen},
        {ui.pushButtonAnzahl1Strecken, &Fahrregler::Slot1Strecke},
        {ui.pushButtonAnzahl2Strecken, &Fahrregler::Slot2Strecke},
        {ui.pushButtonAnzahl3Strecken, &Fahrregler::Slot3Strecke},
        {ui.pushButtonAnzahl4Strecken, &Fahrregler::Slot4Strecke},
        {ui.pushButtonGeschwindigkeit0, &Fahrregler::pushButtonGeschwindigkeit0Slot},
        {ui.pushButtonGeschwindigkeit15, &Fahrregler::pushButtonGeschwindigkeit15Slot},
        {ui.pushButtonPlus, &Fahrregler::pushButtonPlusSlot},
        {ui.pushButtonMinus, &Fahrregler::pushButtonMinusSlot},
        {ui.pushButtonX, &Fahrregler::pushButtonXSlot},
        {ui.pushButtonSlotInformationenZumFahrregler, &Fahrregler::SlotInfoFahrregler},
        {ui.pushButtonSlotInformationenZumFahrreglerReset, &Fahrregler::SlotInfoFahrreglerReset},
        {ui.pushButtonAlleFRDatenSpeichern, &Fahrregler::SlotAlleFRDatenSpeichern},
        {ui.pushButtonAlleFRDatenLaden, &Fahrregler::SlotAlleFRDatenLaden},
        {ui.pushButtonFRDatenSpeichern, &Fahrregler::SlotFRDatenSpeichern},
        {ui.pushButtonFRDatenLaden, &Fahrregler::SlotFRDatenLaden},
    };
    for (const auto& k : knoepfe)
        connect(k.knopf, &QPushButton::clicked, this, k.slot);
    QTableWidget* t = ui.tableFahrregler;
    // Only the new row and column are passed on; the previous cell is dropped.
    connect(t, &QTableWidget::currentCellChanged, this,
            [this](int zeile, int spalte, int, int) { SlotTableFahrreglerAnwaehlen(zeile, spalte); });
    // A selection change carries no row, so the slot runs with its default arguments and looks up
    // the current row itself when the row is -1.
    connect(t, &QTableWidget::itemSelectionChanged, this, [this] { SlotTableFahrreglerAnwaehlen(); });

    // The fast timer drives the throttle view and the slow one drives the table.
    TimerFahrregler = new QTimer(this);
    connect(TimerFahrregler, &QTimer::timeout, this, &Fahrregler::TimerSlotFahrregler);
    TimerFahrregler->start(300);
    TimerFahrregler2 = new QTimer(this);
    connect(TimerFahrregler2, &QTimer::timeout, this, &Fahrregler::TimerSlotFahrregler2);
    TimerFahrregler2->start(1000);

    // Paints the view at once instead of waiting 300 ms for the first timeout.
    TimerSlotFahrregler();

    ui.groupBoxFahrreglerEinstellungen->setEnabled(false);
    ui.pushButtonAlleFRDatenLaden->setEnabled(false);
    ui.pushButtonAlleFRDatenSpeichern->setEnabled(false);
}

// The number is stored low byte first: bytes 0x2C and 0x01 give 0x012C, which is 300.
int Fahrregler::Bildschirmfahrregler()
{
    return VykDatenInstanz->BildschirmFahrregler[0] | (VykDatenInstanz->BildschirmFahrregler[1] << 8);
}

// Without a main window this is false, so every command is dropped.
bool Fahrregler::Recht()
{
    return Hauptfenster::Instanz && Hauptfenster::Instanz->BedienrechtPruefen(Bedienrechte::ManagerF6);
}

void Fahrregler::FokusGeneralNothalt()
{
    if (Hauptfenster::Instanz)
        Hauptfenster::Instanz->FokusGeneralNothalt();
}

// Every command of this panel ends here as a new entry at the end of the shared queue.
void Fahrregler::Einreihen(const QString& text)
{
    VykDatenInstanz->Befehle.append(Befehl(text, 0));
}

// ---------------------------------------------------------------------------
// Screen-throttle view

void Fahrregler::TimerSlotFahrregler()
{
    // A call that arrives while an earlier one is still running returns at once; the flag is
    // cleared only at the very end.
    if (AnzeigeLaeuft)
        return;
    AnzeigeLaeuft = true;

    VykDaten* d = VykDatenInstanz;
    const int n = Bildschirmfahrregler();
    // A different throttle on screen forces the inputs to be reloaded, so the spin boxes show its
    // values and not the ones typed for the previous throttle.
    if (n != LetzterBildschirmFahrregler)
        EingabenErneuern = true;
    LetzterBildschirmFahrregler = n;
    // A number outside 0..AnzahlFahrregler-1, or a throttle not in use, makes entry 0 stand in as
    // the source of the bytes; inBenutzung is false then, so most indicators below show their off
    // state.
    const bool inBenutzung = n >= 0 && n < VykDaten::AnzahlFahrregler && d->Fahrregler[n].InBenutzung;
    const FahrreglerEintrag& r = d->Fahrregler[inBenutzung ? n : 0];
    const quint8* m17 = r.Meldung17;
    const quint8* m19 = r.Meldung19;

    // Collects the header for the message text, for example "FR 12  --  --" when neither name is
    // set.
    QString kopf;
    if (inBenutzung) {
        ui.textLabelBildschirmFahrreglerNr->setText(QStringLiteral("FR %1").arg(n));
        Farben(ui.textLabelBildschirmFahrreglerNr, Qt::white, Qt::blue);
    } else {
        ui.textLabelBildschirmFahrreglerNr->setText(QStringLiteral("FR --"));
        Farben(ui.textLabelBildschirmFahrreglerNr, Dunkelgrau, Hellgrau);
    }
    kopf = ui.textLabelBildschirmFahrreglerNr->text();
    const struct {
        QLabel* label;
        QString name;
    } namen[] = {{ui.textLabelBildschirmFahrreglerLokname, r.Lokname()},
                 {ui.textLabelBildschirmFahrreglerZugname, r.Zugname()}};
    for (const auto& nm : namen) {
        if (inBenutzung && !nm.name.isEmpty()) {
            nm.label->setText(nm.name);
            Farben(nm.label, Qt::white, Qt::blue);
        } else {
            nm.label->setText(QStringLiteral("--"));
            Farben(nm.label, Dunkelgrau, Hellgrau);
        }
        kopf += QStringLiteral("  ") + nm.label->text();
    }

    if (inBenutzung) {
        ui.lCDNumberIstGeschwindigkeit->display(d->BildschirmIst);
        ui.lCDNumberSollGeschwindigkeit->display(d->BildschirmSoll);
        const struct {
            QProgressBar* balken;
            int v;
        } balken[] = {{ui.progressBarIstGeschwindigkeit, d->BildschirmIst},
                      {ui.progressBarSollGeschwindigkeit, d->BildschirmSoll}};
        for (const auto& b : balken) {
            // BalkenWert takes the speed together with bytes 10 and 11 of message 19; a result
            // above 255 leaves the bar at its previous value.
            const int wert = FahrreglerRegeln::BalkenWert(b.v, m19[10], m19[11]);
            if (wert <= 255)
                b.balken->setValue(wert);
        }
    } else {
        ui.lCDNumberIstGeschwindigkeit->display(0);
        ui.lCDNumberSollGeschwindigkeit->display(0);
        ui.progressBarIstGeschwindigkeit->setValue(0);
        ui.progressBarSollGeschwindigkeit->setValue(0);
    }

    // Each entry pairs a label with one status bit and its on colours; an unused throttle shows
    // every label off.
    const struct {
        QLabel* label;
        bool an;
        QColor text, grund;
    } gruppe1[] = {
        {ui.textLabelZugZuLang, Bit(m17[3], 1), Qt::black, Qt::yellow},
        {ui.textLabelZugVerloren, Bit(m17[3], 0), Qt::black, Qt::cyan},
        {ui.textLabelZugKlemmt, Bit(m17[3], 3), Qt::yellow, QColor(170, 85, 0)},
        {ui.textLabelKurzzug, Bit(m19[1], 6), Qt::black, Qt::cyan},
        {ui.textLabelWarteStaffellauf, Bit(m19[1], 0), Qt::black, Dunkelcyan},
        {ui.textLabelWarteDTVR, Bit(m17[3], 7), Qt::black, Dunkelcyan},
        {ui.textLabelWarteDT0, Bit(m17[3], 6), Qt::black, Dunkelcyan},
        {ui.textLabelWartungszeitpunkt, Bit(m17[3], 4), Qt::black, Dunkelcyan},
    };
    for (const auto& z : gruppe1) {
        if (inBenutzung && z.an)
            Farben(z.label, z.text, z.grund);
        else
            Farben(z.label, Dunkelgrau, Hellgrau);
    }

    // The block the arrow points to stands on the arrow's side.
    const int a = r.Block1();
    const int b = r.Block2();
    // Bit 2 of m17[2] cleared means the forward arrow; an unused throttle shows the backward arrow
    // with entry 0's blocks.
    if (inBenutzung && !Bit(m17[2], 2)) {
        ui.textLabelRichtung->setText(QStringLiteral("----------->>"));
        ui.textLabelNachVonLinksBlock->setText(Zahl(b));
        ui.textLabelNachVonRechtsBlock->setText(Zahl(a));
    } else {
        ui.textLabelRichtung->setText(QStringLiteral("<<-----------"));
        ui.textLabelNachVonLinksBlock->setText(Zahl(a));
        ui.textLabelNachVonRechtsBlock->setText(Zahl(b));
    }

    const struct {
        QLabel* label;
        bool an;
    } laufzeiten[] = {{ui.textLabelAbfahrverzoegerungAktiv, Bit(m17[4], 0)},
                      {ui.textLabelHaltezeitAktiv, Bit(m17[4], 1)}};
    // Shows whether the departure delay and the holding time are running, from bits 0 and 1 of
    // m17[4].
    for (const auto& l : laufzeiten) {
        if (inBenutzung && l.an) {
            l.label->setText(QStringLiteral("läuft"));
            Farben(l.label, Qt::black, Qt::magenta);
        } else {
            l.label->setText(QStringLiteral("läuft nicht"));
            Farben(l.label, Dunkelgrau, Beige);
        }
    }

    const struct {
        QLabel* label;
        bool an;
        QColor text, grund;
    } gruppe2[] = {
        {ui.textLabelWarteFahrerlaubniss, Bit(m17[3], 5), Qt::black, Qt::green},
        {ui.textLabelStopbit, Bit(m17[2], 3), Qt::white, Qt::red},
        {ui.textLabelBPKurz, Bit(m17[2], 4), Qt::black, QColor(255, 170, 0)},
        {ui.textLabelHPKurz, Bit(m17[2], 5), Qt::black, QColor(255, 165, 165)},
        {ui.textLabelBPLang, Bit(m17[2], 6), Qt::black, QColor(255, 170, 0)},
        {ui.textLabelHPLang, Bit(m17[2], 7), Qt::black, QColor(255, 165, 165)},
    };
    for (const auto& z : gruppe2) {
        if (inBenutzung && z.an)
            Farben(z.label, z.text, z.grund);
        else
            Farben(z.label, Dunkelgrau, Beige);
    }

    // Both helpers look the screen throttle up again through FahrreglerHolen instead of using r.
    EinzelnothaltAnzeigen();
    BetriebsartAnzeigen();

    // The button offers the opposite of the current state; SlotPrioritaet reads the same bit and
    // sends "x-" or "x+".
    if (inBenutzung && Bit(m17[2], 0)) {
        ui.pushButtonSlotPrioritaet->setText(QStringLiteral("nicht beachten"));
        ui.textLabelPrioritaetNichtBeachten->setText(QStringLiteral("Priorität beachten"));
        Farben(ui.textLabelPrioritaetNichtBeachten, Qt::white, Dunkelcyan);
    } else {
        ui.pushButtonSlotPrioritaet->setText(QStringLiteral("beachten"));
        ui.textLabelPrioritaetNichtBeachten->setText(QStringLiteral("Priorität nicht beachten"));
        Farben(ui.textLabelPrioritaetNichtBeachten, Dunkelgrau, Beige);
    }

    // The limits of the two speed steps go first: a preset is clamped by the
    // limits of the throttle it belongs to, not by those of the previous one.
    GrenzenSetzen(ui.spinBoxMaximalfahrstufe, m19[10] + 14, 240);
    // With a start step of 20 the maximum step may range over 34..240; with a maximum step of 100
    // the start step may range over 0..86, so the two always stay at least 14 steps apart.
    GrenzenSetzen(ui.spinBoxAnfahrstufe, 0, std::max(m19[11] - 14, 0));

    // Each row holds a value, its label, its spin box and the default that counts as unset. The
    // track count (m19[2] & 3) + 1 ranges from 1 to 4, the routes are 16-bit values stored low
    // byte first, and the train priority is bits 2 to 5 of m19[2]: 0x2D gives 11.
    const struct {
        int wert;
        QLabel* label;
        QSpinBox* spinBox;
        int standard;
    } werte[] = {
        {(m19[2] & 0x03) + 1, ui.textLabelAnzahlStrecken, nullptr, 1},
        {m19[12] + 256 * m19[13], ui.textLabelRouteV, ui.spinBoxRouteV, 0},
        {m19[14] + 256 * m19[15], ui.textLabelRouteR, ui.spinBoxRouteR, 0},
        {r.Fahrauftrag(), ui.textLabelAktuellerFahrauftrag, ui.spinBoxFahrauftrag, 0},
        {(m19[2] >> 2) & 0x0F, ui.textLabelZugprioritaet, ui.spinBoxZugprioritaet, 0},
        {m19[21], ui.textLabelZugtyp, ui.spinBoxZugtyp, 0},
        {m19[3], ui.textLabelAnfahrcharakteristik, ui.spinBoxAnfahrcharakteristik, 0},
        {m19[4], ui.textLabelBremscharakteristik, ui.spinBoxBremscharakteristik, 0},
        {m19[8], ui.textLabelHp2Geschwindigkeit, ui.spinBoxHp2Geschwindigkeit, 0},
        {m19[9], ui.textLabelHp3Geschwindigkeit, ui.spinBoxHp3Geschwindigkeit, 0},
        {m19[7], ui.textLabelSchleichgeschwindigkeit, ui.spinBoxSchleichgeschwindigkeit, 0},
        {m19[5], ui.textLabelBremscharakteristikHP, ui.spinBoxBremscharakteristikHP, 0},
        {m19[6], ui.textLabelZuglaenge, ui.spinBoxZuglaenge, 0},
        {m19[11], ui.textLabelMaximalfahrstufe, ui.spinBoxMaximalfahrstufe, 0},
        {m19[10], ui.textLabelAnfahrstufe, ui.spinBoxAnfahrstufe, 0},
    };
    for (const auto& w : werte)
        WertAnzeigen(w.standard, w.wert, w.label, w.spinBox, inBenutzung);

    // Runs on every tick but writes only when an unshown message exists for this throttle.
    MeldetextZeigen(n, kopf);

    // The names are overwritten only on a refresh, so the operator's typing survives the ticks in
    // between.
    if (EingabenErneuern) {
        ui.lineEditLokname->setText(FahrreglerRegeln::NameFuerEingabe(r.Lokname()));
        ui.lineEditZugname->setText(FahrreglerRegeln::NameFuerEingabe(r.Zugname()));
    }

    // The same bit 0 of m17[1] chooses the data set that NameSenden passes on.
    ui.textLabelAktuellerDatensatz->setText(inBenutzung && Bit(m17[1], 0) ? QStringLiteral("b") : QStringLiteral("a"));

    // After a throttle change the settings lock again and have to be unlocked once more through
    // SlotEinstellungenAendern.
    if (EingabenErneuern) {
        ui.groupBoxFahrreglerEinstellungen->setEnabled(false);
        ui.pushButtonAlleFRDatenLaden->setEnabled(false);
        ui.pushButtonAlleFRDatenSpeichern->setEnabled(false);
    }

    // Cleared only after both WertAnzeigen and the name inputs have used it in this tick.
    EingabenErneuern = false;
    AnzeigeLaeuft = false;
}

// A value counts as set only on a throttle in use and only when it is above the default: route 5
// shows a red 5, while route 0 or an unused throttle shows the default in black.
void Fahrregler::WertAnzeigen(int standard, int wert, QLabel* label, QSpinBox* spinBox, bool inBenutzung)
{
    const bool gesetzt = inBenutzung && wert > standard;
    label->setText(Zahl(gesetzt ? wert : standard));
    Anzeigefarbe::Text(label, gesetzt ? Qt::red : Qt::black);
    // On a refresh an unset value puts 0 into the box; QSpinBox clamps that to its minimum, so the
    // maximum-step box shows m19[10] + 14 instead.
    if (EingabenErneuern && spinBox)
        spinBox->setValue(gesetzt ? wert : 0);
}

// Shows the first message for throttle nr that is not yet marked as shown; older text in the view
// turns grey and the new text is placed above it.
void Fahrregler::MeldetextZeigen(int nr, const QString& kopf)
{
    if (!mMeldetexte)
        return;
    auto it = std::find_if(mMeldetexte->begin(), mMeldetexte->end(), [nr](const Meldetext& m) {
        return m.Nummer == static_cast<quint32>(nr) && m.Angezeigt == 0;
    });
    if (it == mMeldetexte->end())
        return;

    // Greys the whole document first, so only the block added below stands out in colour.
    QTextDocument* doc = ui.textEdit->document();
    QTextCursor c(doc);
    QTextCharFormat grau;
    grau.setForeground(QColor(150, 150, 150));
    c.select(QTextCursor::Document);
    c.mergeCharFormat(grau);

    QTextCharFormat f;
    f.setFont(QFont(QStringLiteral("Courier New"), 8, QFont::Normal));
    f.setFontStyleHint(QFont::TypeWriter);
    c.movePosition(QTextCursor::Start);
    f.setForeground(QColor(Qt::black));
    c.insertText(QStringLiteral("\n"), f);
    // The first inserted line break ends up below the new block, because every later insert goes
    // to the start again.
    it->Angezeigt = 1;

    // The cursor moves forward with each insert, so from top to bottom the block reads: separator,
    // header in red, "Meldung:" in blue, then the lines in black.
    c.movePosition(QTextCursor::Start);
    c.insertText(QString(55, QLatin1Char('=')) + QLatin1Char('\n'), f);
    f.setForeground(QColor(Qt::red));
    c.insertText(kopf + QLatin1Char('\n'), f);
    f.setForeground(QColor(Qt::blue));
    c.insertText(QStringLiteral("Meldung:\n"), f);
    f.setForeground(QColor(Qt::black));
    for (const MeldetextZeile& z : it->Zeilen)
        c.insertText(QString::fromLatin1(z.Text.data(), static_cast<int>(z.Text.size())), f);
    // The lines are dropped once shown; the entry stays in the list and is marked as shown, so it
    // is never picked again.
    it->Zeilen.clear();

    // The newest text stands at the top: the oldest lines at the bottom go.
    const int grenze = Anzeigegrenzen::KurzeAnsichtZeilen;
    // Blocks 0 to grenze-1 stay; everything from the end of the last kept block to the end of the
    // document is removed, together with the line break before it.
    if (doc->blockCount() > grenze) {
        QTextCursor rest(doc->findBlockByNumber(grenze - 1));
        rest.movePosition(QTextCursor::EndOfBlock);
        rest.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        rest.removeSelectedText();
    }
}

void Fahrregler::EinzelnothaltAnzeigen()
{
    // No throttle on screen counts as no single stop: the button then offers "EIN".
    const FahrreglerEintrag* f = VykDatenInstanz->FahrreglerHolen(Bildschirmfahrregler());
    if (f && Bit(f->Meldung17[2], 1)) {
        ui.pushButtonSlotEinzelnothaltAUS->setText(QStringLiteral("Einzel Nothalt AUS"));
        Farben(ui.textLabelNothalt, Qt::white, Qt::red);
    } else {
        ui.pushButtonSlotEinzelnothaltAUS->setText(QStringLiteral("Einzel Nothalt EIN"));
        Farben(ui.textLabelNothalt, Dunkelgrau, Beige);
    }
}

// Lights the label of the current operating mode, using bits 2 and 3 of m19[1] and bits 6 and 7 of
// m19[2]; Automatik lights when none of the four is set.
void Fahrregler::BetriebsartAnzeigen()
{
    const FahrreglerEintrag* f = VykDatenInstanz->FahrreglerHolen(Bildschirmfahrregler());
    const quint8 b1 = f ? f->Meldung19[1] : 0;
    const quint8 b2 = f ? f->Meldung19[2] : 0;
    const bool rf = Bit(b1, 2), hs = Bit(b1, 3), hf = Bit(b2, 6), hg = Bit(b2, 7);
    QFont schrift = ui.pushButtonSlotAutomatik->font();
    const struct {
        QLabel* label;
        bool an;
        QColor text, grund;
    } modi[] = {
        {ui.textLabelStatusRf, rf, Qt::white, Qt::red},
        {ui.textLabelStatusHf, hf, Qt::blue, Qt::yellow},
        {ui.textLabelStatusHs, hs, Qt::blue, Qt::yellow},
        {ui.textLabelStatusHg, hg, Qt::blue, Qt::yellow},
        {ui.textLabelStatusAutomatik, !(rf || hs || hf || hg), Qt::black, Qt::green},
    };
    // Without a throttle every label is off, including Automatik; a lit label is bold, and every
    // label takes the Automatik button's font.
    for (const auto& m : modi) {
        const bool an = f && m.an;
        if (an)
            Farben(m.label, m.text, m.grund);
        else
            Farben(m.label, Dunkelgrau, Beige);
        schrift.setWeight(an ? QFont::Bold : QFont::Normal);
        m.label->setFont(schrift);
    }
}

// ---------------------------------------------------------------------------
// Stop, information and settings lock

void Fahrregler::SlotGeneralNothalt()
{
    // Bit 7 of the status decides the direction: 0x82 becomes 0x80, and 0x00 becomes 0x02. Without
    // the right nothing changes, but the focus still moves.
    if (Recht()) {
        quint8& s = VykDatenInstanz->Steuerstatus;
        if (s & 0x80)
            s &= static_cast<quint8>(~0x02);
        else
            s |= 0x02;
    }
    FokusGeneralNothalt();
}

// Only emits "?" on Eingabezeile; the reply reaches the text view through MeldetextZeigen.
void Fahrregler::SlotInfoFahrregler()
{
    emit Eingabezeile(QStringLiteral("?"));
}

void Fahrregler::SlotInfoFahrreglerReset()
{
    ui.textEdit->clear();
}

void Fahrregler::SlotEinstellungenAendern()
{
    // Toggles: one press unlocks the settings group and both all-data buttons, and the next press
    // locks them again.
    const bool frei = !ui.groupBoxFahrreglerEinstellungen->isEnabled();
    ui.groupBoxFahrreglerEinstellungen->setEnabled(frei);
    ui.pushButtonAlleFRDatenLaden->setEnabled(frei);
    ui.pushButtonAlleFRDatenSpeichern->setEnabled(frei);
}

// ---------------------------------------------------------------------------
// Throttle commands. Each asks the throttle right first and gives the focus
// back to the general-stop button at its end, unless said otherwise.

void Fahrregler::EinfacherBefehl(const QString& text)
{
    // The text goes out unchanged; only the right check and the focus handling are added.
    if (Recht())
        Einreihen(text);
    FokusGeneralNothalt();
}

// A negative box value sends nothing; "FA%d" with 12 sends "FA12".
void Fahrregler::WertBefehl(const char* format, const QSpinBox* spinBox)
{
    if (Recht()) {
        const int v = spinBox->value();
        if (v >= 0)
            Einreihen(Kurz(format, v));
    }
    FokusGeneralNothalt();
}

// Only the first button, "Ja", counts as consent; every other result refuses.
bool Fahrregler::Nachfragen(const QString& frage)
{
    return Dialoge::Zeigen(this, Dialoge::Frage, tr("! Sicherheitsabfrage !"), frage,
                           {tr("&Ja"), tr("&Nein")}, 1, 1) == 0;
}

void Fahrregler::FrageBefehl(const QString& frage, const QString& text)
{
    if (Recht() && Nachfragen(frage))
        Einreihen(text);
    FokusGeneralNothalt();
}

// Values outside 1..400 send nothing and leave the focus where it is. A value of 12 sends "F12",
// then asks the next tick to load the new throttle's values and resets the box to 0.
void Fahrregler::SlotFahrreglerAnwaehlen()
{
    if (!Recht()) {
        FokusGeneralNothalt();
        return;
    }
    const int v = ui.spinBoxFahrregleranwaehlen->value();
    if (v < 1 || v > 400)
        return;
    Einreihen(Kurz("F%d", v));
    EingabenErneuern = true;
    ui.spinBoxFahrregleranwaehlen->setValue(0);
    FokusGeneralNothalt();
}

// Block 7 sends "F.7"; 0 sends nothing.
void Fahrregler::SlotFahrreglerImBlockAnwaehlen()
{
    if (Recht()) {
        const int v = ui.spinBoxFahrreglerImBlockAnwaehlen->value();
        if (v > 0)
            Einreihen(Kurz("F.%d", v));
    }
    FokusGeneralNothalt();
}

// Throttle 12 and block 5 send "F12.5"; 0 in either box sends nothing.
void Fahrregler::SlotFahrreglerAnBlockZuweisen()
{
    if (Recht()) {
        const int t = ui.spinBoxFahrreglerImBlockAnmelden->value();
        const int b = ui.spinBoxFahrreglerBlockImBlockAnmelden->value();
        if (t > 0 && b > 0)
            Einreihen(Kurz("F%d.%d", t, b));
    }
    FokusGeneralNothalt();
}

// Throttle 12 sends "F12.0" after confirmation; values outside 1..400 return without a dialog or a
// focus change.
void Fahrregler::SlotFahrreglerVomZugTrennen()
{
    if (!Recht()) {
        FokusGeneralNothalt();
        return;
    }
    const int v = ui.spinBoxFahrreglerAbmelden->value();
    if (v < 1 || v > 400)
        return;
    if (Nachfragen(tr("Soll der Fahrregler FR %1 wirklich abgemeldet werden ?").arg(v)))
        Einreihen(Kurz("F%d.0", v));
    FokusGeneralNothalt();
}

// Same as SlotFahrreglerVomZugTrennen, but for the throttle on screen.
void Fahrregler::SlotFahrreglerAktuellVomZugTrennen()
{
    if (!Recht()) {
        FokusGeneralNothalt();
        return;
    }
    const int n = Bildschirmfahrregler();
    if (n < 1 || n > 400)
        return;
    if (Nachfragen(tr("Soll der aktuelle Bildschirmfahrregler FR %1 wirklich abgemeldet werden ?").arg(n)))
        Einreihen(Kurz("F%d.0", n));
    FokusGeneralNothalt();
}

void Fahrregler::SlotEinzelnothaltAUS()
{
    if (!Recht()) {
        FokusGeneralNothalt();
        return;
    }
    // Refreshes the button text from the current data before the toggle is queued; without a
    // throttle on screen nothing is sent and the focus stays.
    EinzelnothaltAnzeigen();
    const int n = Bildschirmfahrregler();
    if (!VykDatenInstanz->FahrreglerHolen(n))
        return;
    // One text both ways: the control program toggles the throttle's stop.
    Einreihen(QStringLiteral("AktionBefehl>F%1,-").arg(n));
    FokusGeneralNothalt();
}

// Each setting sends its letter followed by the box value: a train length of 8 sends "L8".
void Fahrregler::SlotFahrauftragZuweisen() { WertBefehl("FA%d", ui.spinBoxFahrauftrag); }
void Fahrregler::SlotZugtyp() { WertBefehl("y%d", ui.spinBoxZugtyp); }
void Fahrregler::SlotAktuellerDatensatzA() { EinfacherBefehl(QStringLiteral("a")); }
void Fahrregler::SlotAktuellerDatensatzB() { EinfacherBefehl(QStringLiteral("b")); }
void Fahrregler::SlotAnfahrcharakteristik() { WertBefehl("a%d", ui.spinBoxAnfahrcharakteristik); }
void Fahrregler::SlotBremscharakteristik() { WertBefehl("b%d", ui.spinBoxBremscharakteristik); }
void Fahrregler::SlotHp2Geschwindigkeit() { WertBefehl("h%d", ui.spinBoxHp2Geschwindigkeit); }
void Fahrregler::SlotHp3Geschwindigkeit() { WertBefehl("H%d", ui.spinBoxHp3Geschwindigkeit); }
void Fahrregler::SlotSchleichgeschwindigkeit() { WertBefehl("s%d", ui.spinBoxSchleichgeschwindigkeit); }
void Fahrregler::SlotBremscharakteristikHP() { WertBefehl("c%d", ui.spinBoxBremscharakteristikHP); }
void Fahrregler::SlotMaximalfahrstufe() { WertBefehl("o%d", ui.spinBoxMaximalfahrstufe); }
void Fahrregler::SlotAnfahrstufe() { WertBefehl("u%d", ui.spinBoxAnfahrstufe); }
void Fahrregler::SlotZuglaenge() { WertBefehl("L%d", ui.spinBoxZuglaenge); }
void Fahrregler::SlotZugprioritaet() { WertBefehl("x%d", ui.spinBoxZugprioritaet); }
void Fahrregler::SlotRouteVorZuweisen() { WertBefehl("v%d", ui.spinBoxRouteV); }
void Fahrregler::SlotRouteZurueckZuweisen() { WertBefehl("r%d", ui.spinBoxRouteR); }
// Track counts 1 to 4 send "1s" to "4s".
void Fahrregler::SlotAb() { EinfacherBefehl(QStringLiteral("ab")); }
void Fahrregler::Slot1Strecke() { EinfacherBefehl(QStringLiteral("1s")); }
void Fahrregler::Slot2Strecke() { EinfacherBefehl(QStringLiteral("2s")); }
void Fahrregler::Slot3Strecke() { EinfacherBefehl(QStringLiteral("3s")); }
void Fahrregler::Slot4Strecke() { EinfacherBefehl(QStringLiteral("4s")); }

void Fahrregler::NameSenden(const char* praefix1, const char* praefix2, const QString& name)
{
    // The name inputs keep the focus: the operator may go on typing.
    if (!Recht())
        return;
    const int n = Bildschirmfahrregler();
    // Throttle 0 or an unknown number sends nothing.
    const FahrreglerEintrag* f = n > 0 ? VykDatenInstanz->FahrreglerHolen(n) : nullptr;
    if (!f)
        return;
    // NamenTexte builds the texts from both prefixes, the throttle number, the current data set
    // bit and the name; they are queued in the order returned.
    for (const QString& text : FahrreglerRegeln::NamenTexte(praefix1, praefix2, n, f->Meldung17[1] & 1, name))
        Einreihen(text);
}

void Fahrregler::SlotLokname()
{
    NameSenden("Lokname1_7>", "Lokname8_14>", ui.lineEditLokname->text());
}

void Fahrregler::SlotZugname()
{
    NameSenden("Zugname1_7>", "Zugname8_14>", ui.lineEditZugname->text());
}

void Fahrregler::SlotPrioritaet()
{
    if (Recht()) {
        const FahrreglerEintrag* f = VykDatenInstanz->FahrreglerHolen(Bildschirmfahrregler());
        // Without a throttle on screen, entry 0's priority bit decides between "x-" and "x+".
        const FahrreglerEintrag& r = f ? *f : VykDatenInstanz->Fahrregler[0];
        Einreihen(Bit(r.Meldung17[2], 0) ? QStringLiteral("x-") : QStringLiteral("x+"));
    }
    FokusGeneralNothalt();
}

// Queues all four texts in order, so the three mode switches come before the one being set, then
// repaints the mode labels from the data as it stands.
void Fahrregler::ModusBefehl(const char* const texte[4])
{
    if (Recht()) {
        for (int i = 0; i < 4; ++i)
            Einreihen(QLatin1String(texte[i]));
        BetriebsartAnzeigen();
    }
    FokusGeneralNothalt();
}

// Rf switches Hf, Hs and Hg off first and then Rf on; SlotHs, SlotHf and SlotHg follow the same
// pattern.
void Fahrregler::SlotRf()
{
    static const char* const texte[4] = {"Hf0", "Hs0", "Hg0", "Rf1"};
    ModusBefehl(texte);
}

void Fahrregler::SlotHs()
{
    static const char* const texte[4] = {"Rf0", "Hf0", "Hg0", "Hs1"};
    ModusBefehl(texte);
}

void Fahrregler::SlotHf()
{
    static const char* const texte[4] = {"Rf0", "Hs0", "Hg0", "Hf1"};
    ModusBefehl(texte);
}

void Fahrregler::SlotHg()
{
    static const char* const texte[4] = {"Rf0", "Hs0", "Hf0", "Hg1"};
    ModusBefehl(texte);
}

// Automatik is all four modes switched off.
void Fahrregler::SlotAutomatik()
{
    static const char* const texte[4] = {"Rf0", "Hs0", "Hf0", "Hg0"};
    ModusBefehl(texte);
}

// "x" turns the train round; V and R only turn it when it is not already
// going their way.
void Fahrregler::SlotVor()
{
    if (Recht()) {
        const FahrreglerEintrag* f = VykDatenInstanz->FahrreglerHolen(Bildschirmfahrregler());
        if (f && Bit(f->Meldung17[2], 2))
            Einreihen(QStringLiteral("x"));
    }
    FokusGeneralNothalt();
}

void Fahrregler::SlotZurueck()
{
    if (Recht()) {
        const FahrreglerEintrag* f = VykDatenInstanz->FahrreglerHolen(Bildschirmfahrregler());
        if (f && !Bit(f->Meldung17[2], 2))
            Einreihen(QStringLiteral("x"));
    }
    FokusGeneralNothalt();
}

void Fahrregler::pushButtonXSlot()
{
    if (!Recht())
        return;
    const FahrreglerEintrag* f = VykDatenInstanz->FahrreglerHolen(Bildschirmfahrregler());
    // Either branch queues exactly one "x" when a throttle exists, because each of the two slots
    // sends only in the state that takes this branch; without a throttle nothing is sent.
    if (f && Bit(f->Meldung17[2], 2))
        SlotVor();
    else
        SlotZurueck();
}

void Fahrregler::SlotKaltlaufdauerEinstellen()
{
    if (Recht()) {
        const int m = ui.spinBoxKaltlaufzeit->value();
        const int p = ui.spinBoxHebesatz->value();
        // Ten minutes and 50 percent send "10m50%"; "%%" yields a single percent sign.
        if (m >= 0 && p >= 0)
            Einreihen(Kurz("%dm%d%%", m, p));
    }
    FokusGeneralNothalt();
}

// "^75" and "^77" are the control program's cursor-left and cursor-right
// keys: one speed step down or up.
void Fahrregler::pushButtonGeschwindigkeit0Slot()
{
    // Queues sixteen single step-downs one after another; pushButtonGeschwindigkeit15Slot does the
    // same with step-ups.
    if (Recht())
        for (int i = 0; i < 16; ++i)
            Einreihen(QStringLiteral("^75"));
    FokusGeneralNothalt();
}

void Fahrregler::pushButtonGeschwindigkeit15Slot()
{
    if (Recht())
        for (int i = 0; i < 16; ++i)
            Einreihen(QStringLiteral("^77"));
    FokusGeneralNothalt();
}

void Fahrregler::pushButtonPlusSlot() { EinfacherBefehl(QStringLiteral("^77")); }
void Fahrregler::pushButtonMinusSlot() { EinfacherBefehl(QStringLiteral("^75")); }

void Fahrregler::SlotAlleFRDatenSpeichern()
{
    FrageBefehl(tr("Sollen alle Fahrreglerdaten in die VE Formulare gespeichert werden ?"), QStringLiteral("VS"));
}

void Fahrregler::SlotAlleFRDatenLaden()
{
    FrageBefehl(tr("Sollen alle Fahrreglerdaten aus den VE Formularen geladen werden ?"), QStringLiteral("VL"));
}

void Fahrregler::SlotFRDatenSpeichern()
{
    FrageBefehl(tr("Sollen die Bildschirm-Fahrreglerdaten in das VE Formular gespeichert werden ?"),
                QStringLiteral("VS."));
}

void Fahrregler::SlotFRDatenLaden()
{
    FrageBefehl(tr("Sollen die Bildschirm-Fahrreglerdaten aus den VE Formularen geladen werden ?"),
                QStringLiteral("VL."));
}

// ---------------------------------------------------------------------------
// Keys of the throttle page

void Fahrregler::TasteVerarbeiten(QKeyEvent* e)
{
    if (Recht()) {
        // FahrreglerTasten::Zuordnung maps the key to an action; each handler checks the right
        // again itself, and the focus returns here even for Keine.
        switch (FahrreglerTasten::Zuordnung(e->key())) {
        case FahrreglerTasten::Keine: break;
        case FahrreglerTasten::Schneller: pushButtonPlusSlot(); break;
        case FahrreglerTasten::Langsamer: pushButtonMinusSlot(); break;
        case FahrreglerTasten::GeneralNothalt: SlotGeneralNothalt(); break;
        case FahrreglerTasten::Einzelnothalt: SlotEinzelnothaltAUS(); break;
        case FahrreglerTasten::Wenden: pushButtonXSlot(); break;
        case FahrreglerTasten::Stufe0: pushButtonGeschwindigkeit0Slot(); break;
        case FahrreglerTasten::Stufe15: pushButtonGeschwindigkeit15Slot(); break;
        case FahrreglerTasten::Automatik: SlotAutomatik(); break;
        case FahrreglerTasten::Hf: SlotHf(); break;
        case FahrreglerTasten::Rf: SlotRf(); break;
        case FahrreglerTasten::Hs: SlotHs(); break;
        case FahrreglerTasten::Vor: SlotVor(); break;
        case FahrreglerTasten::Zurueck: SlotZurueck(); break;
        }
    }
    FokusGeneralNothalt();
}

// ---------------------------------------------------------------------------
// Throttle table

void Fahrregler::TimerSlotFahrregler2()
{
    // Rebuilds the table from the shared data once per second.
    Tabelle->Erneuern(*VykDatenInstanz);
}

void Fahrregler::SlotTableFahrreglerAnwaehlen(int zeile, int)
{
    // Rows coming, going or sorted move the current cell too; only the
    // operator's click selects.
    if (Tabelle->Beschaeftigt())
        return;
    if (!Recht()) {
        FokusGeneralNothalt();
        return;
    }
    // -1 comes from the selection-change connection, which passes no row.
    if (zeile == -1)
        zeile = ui.tableFahrregler->currentRow();
    // The row must exist in the widget and lie within FahrreglerTabelle::Zeilen; its throttle
    // number goes into the selection box and is sent as "F<n>" through SlotFahrreglerAnwaehlen.
    if (zeile >= 0 && zeile < ui.tableFahrregler->rowCount() && zeile < FahrreglerTabelle::Zeilen) {
        ui.spinBoxFahrregleranwaehlen->setValue(Tabelle->Fahrregler(zeile));
        SlotFahrreglerAnwaehlen();
    }
    FokusGeneralNothalt();
}
