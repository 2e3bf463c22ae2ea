/*
 * Shows the Vyk data state in one table per tab. A one-second timer refreshes only the current tab
 * and only its visible rows. While simulation is in effect, the timer stops and most tables become
 * editable. Moving the current cell in such a table writes the whole table back into
 * VykDatenInstanz and then shows the result again. Switching modes needs the administrator right.
 */
#include "MelderTest.h"

#include "seams/Hauptfenster.h"
#include "state/Bedienrechte.h"
#include "state/VykDaten.h"
#include "ui_MelderTest.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>

namespace {

// Shared texts, so that bit() can return a reference instead of building a string per cell.
const QString Eins = QStringLiteral("1");
const QString Null = QStringLiteral("0");
const QString LeerZelle = QStringLiteral(" ");
const QString LeerKopf = QStringLiteral("   ");

// Every cell gets its item once; refreshes only change texts, which keeps a
// tick cheap on tables of thousands of cells.
void zellenAnlegen(QTableWidget* t, int zeilen)
{
    // The column count comes from the ui form, so the form must define the columns before this
    // call.
    t->setRowCount(zeilen);
    const int spalten = t->columnCount();
    for (int r = 0; r < zeilen; ++r)
        for (int c = 0; c < spalten; ++c)
            t->setItem(r, c, new QTableWidgetItem);
}

// Precondition: the cell got its item in zellenAnlegen. QTableWidget::item returns null for a cell
// without one.
inline void setzen(QTableWidget* t, int r, int c, const QString& s)
{
    // An unchanged text costs a comparison, no repaint.
    t->item(r, c)->setText(s);
}

inline const QString& bit(bool an)
{
    return an ? Eins : Null;
}

// Rows [von, bis) to refresh for a table of `anzahl` elements: every row
// with a visible pixel, taken from the view itself so that a table that has
// not been laid out yet gives no division by a row height of 0.
void zeilenBereich(const QTableWidget* t, int anzahl, bool alleZeilen, int& von, int& bis)
{
    bis = qMin(anzahl, t->rowCount());
    von = 0;
    if (alleZeilen || bis == 0)
        return;
    // Example: 500 rows of 20 px in a 200 px viewport scrolled to row 100 give von 100 and bis
    // 110. rowAt returns -1 below the last row, and then bis keeps its table bound.
    const int oben = t->rowAt(0);
    const int unten = t->rowAt(t->viewport()->height() - 1);
    if (oben >= 0)
        von = oben;
    if (unten >= 0)
        bis = qMin(bis, unten + 1);
}

// A cell's text as a decimal integer, possibly signed; anything else is 0.
int zahl(const QTableWidget* t, int r, int c)
{
    bool ok = false;
    // Example: " 12 " gives 12, "-3" gives -3, while "1.5", "abc" and an empty cell give 0.
    const int n = t->item(r, c)->text().trimmed().toInt(&ok, 10);
    return ok ? n : 0;
}

// Only the low 8 bits of a flag value count, taken as signed.
qint8 flagWert(int n)
{
    // Example: 200 becomes -56, 256 becomes 0, and -1 stays -1.
    return static_cast<qint8>(static_cast<quint8>(n & 0xFF));
}

} // namespace

MelderTest::MelderTest(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::MelderTest)
{
    ui->setupUi(this);
    // Both flags start false, so the page starts as a status display.
    SimulationAktiv = false;
    SimulationErlaubt = false;

    // Every refresh and write-back function dereferences these items without checking, so each
    // table must get its cells here.
    zellenAnlegen(ui->tableBlockStatus, AnzahlBloecke);
    zellenAnlegen(ui->tableBelegt, AnzahlBelegtmelder);
    zellenAnlegen(ui->tableLED, AnzahlLeds);
    zellenAnlegen(ui->tableTaster, AnzahlTasterZeilen);
    zellenAnlegen(ui->tableWeichen, AnzahlWeichen);
    zellenAnlegen(ui->tableFahrregler, AnzahlFahrreglerZeilen);
    // FahrreglerZeigen reads and compares the vertical header items, so they must exist. No other
    // table needs them.
    for (int r = 0; r < AnzahlFahrreglerZeilen; ++r)
        ui->tableFahrregler->setVerticalHeaderItem(r, new QTableWidgetItem);
    // Names of 14 characters and the two long block headers.
    for (int c : {0, 1, 6, 7})
        ui->tableFahrregler->setColumnWidth(c, 115);
    zellenAnlegen(ui->tableFahrstrassen, AnzahlFahrstrassen);
    zellenAnlegen(ui->tableMQTTDoubleWerte, AnzahlMqttWerte);
    zellenAnlegen(ui->tableMQTTTexte, AnzahlMqttWerte);

    // This returns at once when VykDatenInstanz is still null.
    TasterZeigen();

    // The timer is only started by ModusSetzen.
    pTimerUpdate = new QTimer(this);
    connect(pTimerUpdate, &QTimer::timeout, this, &MelderTest::TimerSlotUpdate);

    // currentCellChanged fires when the current cell moves, for instance when the user leaves an
    // edited cell. The write-back therefore follows leaving a cell, not every keystroke.
    connect(ui->tableBlockStatus, &QTableWidget::currentCellChanged, this, &MelderTest::SlotMelderUpdateBlock);
    connect(ui->tableBelegt, &QTableWidget::currentCellChanged, this, &MelderTest::SlotMelderUpdateBelegt);
    connect(ui->tableLED, &QTableWidget::currentCellChanged, this, &MelderTest::SlotMelderUpdateLED);
    connect(ui->tableTaster, &QTableWidget::currentCellChanged, this, &MelderTest::SlotMelderUpdateTaster);
    connect(ui->tableWeichen, &QTableWidget::currentCellChanged, this, &MelderTest::SlotMelderUpdateWeichen);
    connect(ui->tableFahrregler, &QTableWidget::currentCellChanged, this, &MelderTest::SlotMelderUpdateFahrregler);
    connect(ui->tableFahrstrassen, &QTableWidget::currentCellChanged, this,
            &MelderTest::SlotMelderUpdateFahrstrassen);
    connect(ui->tableMQTTDoubleWerte, &QTableWidget::currentCellChanged, this,
            &MelderTest::SlotMelderUpdateMQTTDoubleWerte);
    connect(ui->tableMQTTTexte, &QTableWidget::currentCellChanged, this, &MelderTest::SlotMelderUpdateMQTTTexte);
    connect(ui->pushButtonVykDatenSimu, &QPushButton::clicked, this, &MelderTest::VykDatenSimuUmschalten);
}

MelderTest::~MelderTest()
{
    // Deleting the timer removes it from this widget's children, so the QWidget destructor does
    // not delete it a second time.
    delete pTimerUpdate;
    delete ui;
}

QList<QTableWidget*> MelderTest::BearbeitbareTabellen() const
{
    // tableFahrregler is left out, so throttle rows are never editable. tableTaster can be edited,
    // but its slot discards the edit.
    return {ui->tableBlockStatus, ui->tableBelegt,       ui->tableLED,             ui->tableTaster,
            ui->tableWeichen,     ui->tableFahrstrassen, ui->tableMQTTDoubleWerte, ui->tableMQTTTexte};
}

void MelderTest::BearbeitbarSetzen(bool bearbeitbar)
{
    const QAbstractItemView::EditTriggers ausloeser =
        bearbeitbar ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                          | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                    : QAbstractItemView::NoEditTriggers;
    for (QTableWidget* t : BearbeitbareTabellen())
        t->setEditTriggers(ausloeser);
}

void MelderTest::ModusSetzen(bool timerAn, bool simulation)
{
    SimulationAktiv = simulation;
    if (SimulationWirksam()) {
        pTimerUpdate->stop();
        // mSimulationFuellt limits the full fill to once per entry into simulation. The status
        // branch below resets it.
        if (!mSimulationFuellt) {
            // A write-back takes every row of its table; rows that no refresh
            // has shown yet would otherwise clear their elements' states.
            for (int seite = S_Bloecke; seite <= S_Mqtt; ++seite)
                SeiteAktualisieren(seite, true);
            mSimulationFuellt = true;
        }
        BearbeitbarSetzen(true);
        return;
    }
    mSimulationFuellt = false;
    // timerAn false stops updates entirely while keeping the tables read-only.
    if (timerAn)
        pTimerUpdate->start(1000);
    else
        pTimerUpdate->stop();
    BearbeitbarSetzen(false);
}

void MelderTest::ModusAnzeigen(bool simulation)
{
    // The timer is always requested here. Whether it runs depends on the mode.
    ModusSetzen(true, simulation);
    const bool simu = SimulationWirksam();
    ui->pushButtonVykDatenSimu->setText(simu ? QStringLiteral("Vyk-Daten-Simulation ist EIN")
                                             : QStringLiteral("Vyk-Daten-Statusanzeige ist EIN"));
    QPalette farben = ui->pushButtonVykDatenSimu->palette();
    farben.setColor(QPalette::ButtonText, simu ? Qt::red : Qt::darkGreen);
    ui->pushButtonVykDatenSimu->setPalette(farben);
}

void MelderTest::VykDatenSimuUmschalten()
{
    // The check tells the user when it refuses.
    Hauptfenster* fenster = Hauptfenster::Instanz;
    // A refusal leaves the mode and the button unchanged.
    if (!fenster || !fenster->BedienrechtPruefen(Bedienrechte::NurAdministrator))
        return;
    ModusAnzeigen(!SimulationAktiv);
}

void MelderTest::TimerSlotUpdate()
{
    // Refreshing only the visible rows of the current tab keeps each tick short.
    SeiteAktualisieren(ui->tabWidgetVykDaten->currentIndex(), false);
    update();
}

void MelderTest::SeiteAktualisieren(int seite, bool alleZeilen)
{
    if (!VykDatenInstanz)
        return;
    // seite is a tab index, compared against the S_ constants. An unknown index does nothing.
    switch (seite) {
    case S_Bloecke: BloeckeZeigen(alleZeilen); break;
    case S_Belegtmelder: BelegtmelderZeigen(alleZeilen); break;
    case S_Leds: LedsZeigen(alleZeilen); break;
    case S_Weichen: WeichenZeigen(alleZeilen); break;
    // These two always fill all their rows and ignore alleZeilen.
    case S_Fahrregler: FahrreglerZeigen(); break;
    case S_Taster: TasterZeigen(); break;
    case S_Fahrstrassen: FahrstrassenZeigen(alleZeilen); break;
    case S_Mqtt: MqttZeigen(alleZeilen); break;
    default: break;
    }
}

void MelderTest::BloeckeZeigen(bool alleZeilen)
{
    QTableWidget* t = ui->tableBlockStatus;
    int von, bis;
    zeilenBereich(t, AnzahlBloecke, alleZeilen, von, bis);
    for (int r = von; r < bis; ++r) {
        const int block = r + 1;
        // Column 0 is "1" when selection 1 reads 0. Columns 1 to 8 show whether selections 1 to 8
        // are non-zero.
        setzen(t, r, 0, bit(VykDatenInstanz->BlockStatusLesen(block, 1) == 0));
        for (int auswahl = 1; auswahl <= 8; ++auswahl)
            setzen(t, r, auswahl, bit(VykDatenInstanz->BlockStatusLesen(block, auswahl) != 0));
    }
}

void MelderTest::BelegtmelderZeigen(bool alleZeilen)
{
    QTableWidget* t = ui->tableBelegt;
    int von, bis;
    zeilenBereich(t, AnzahlBelegtmelder, alleZeilen, von, bis);
    for (int r = von; r < bis; ++r) {
        const int belegt = VykDatenInstanz->BelegtmelderLesen(r + 1);
        // A value other than 0 or 1 shows "0" in both columns.
        setzen(t, r, 0, bit(belegt == 0));
        setzen(t, r, 1, bit(belegt == 1));
    }
}

void MelderTest::LedsZeigen(bool alleZeilen)
{
    QTableWidget* t = ui->tableLED;
    int von, bis;
    zeilenBereich(t, AnzahlLeds, alleZeilen, von, bis);
    for (int c = 0; c < 4; ++c)
        for (int r = von; r < bis; ++r)
            setzen(t, r, c, bit(VykDatenInstanz->LedLesen(c * 1000 + r + 1)));
}

void MelderTest::WeichenZeigen(bool alleZeilen)
{
    QTableWidget* t = ui->tableWeichen;
    int von, bis;
    zeilenBereich(t, AnzahlWeichen, alleZeilen, von, bis);
    for (int r = von; r < bis; ++r) {
        const int s = VykDatenInstanz->WeicheLesen(r + 1, 7, false);
        const QString zustand = QString::number(s);
        // Column 0 always shows 0. Example: s=5 has bit 0 set, so column 1 shows "5" and column 2
        // shows "0". s=6 puts "6" in column 2 instead.
        setzen(t, r, 0, Null);
        setzen(t, r, 1, (s & 1) ? zustand : Null);
        setzen(t, r, 2, (!(s & 1) && (s & 2)) ? zustand : Null);
    }
}

void MelderTest::FahrreglerZeigen()
{
    QTableWidget* t = ui->tableFahrregler;
    const int spalten = t->columnCount();
    // All 10,800 cells each second: the views hear once of the rows that
    // changed, not once per cell, and not at all when nothing changed.
    QAbstractItemModel* modell = t->model();
    // Without the blocker, every changed cell would notify the views separately.
    QSignalBlocker sperre(modell);
    // A range starts empty: von is past the last row and bis is -1, so bis < 0 means nothing
    // changed.
    struct Bereich {
        int von = AnzahlFahrreglerZeilen;
        int bis = -1;
        void dazu(int r)
        {
            von = qMin(von, r);
            bis = qMax(bis, r);
        }
    } zellen, koepfe;
    auto zelle = [&](int r, int c, const QString& text) {
        QTableWidgetItem* i = t->item(r, c);
        if (i->text() != text) {
            i->setText(text);
            zellen.dazu(r);
        }
    };
    auto kopf = [&](int r, const QString& text) {
        QTableWidgetItem* i = t->verticalHeaderItem(r);
        if (i->text() != text) {
            i->setText(text);
            koepfe.dazu(r);
        }
    };

    int zeile = 0;
    // Rows take the throttles in use in number order. The loop stops when the table has no row
    // left.
    for (int nr = 1; nr <= AnzahlFahrreglerZeilen && zeile < t->rowCount(); ++nr) {
        const FahrreglerEintrag& f = VykDatenInstanz->Fahrregler[nr];
        if (f.InBenutzung == 0)
            continue;
        kopf(zeile, QString::asprintf("%3d", nr));
        const quint8* m17 = f.Meldung17;
        const quint8* m19 = f.Meldung19;
        zelle(zeile, 0, f.Lokname());
        zelle(zeile, 1, f.Zugname());
        for (int k = 1; k <= 4; ++k)
            zelle(zeile, 1 + k, QString::number(m17[k]));
        // Low byte plus the low two bits of the next byte times 256. Example: 44 and 7 give 44 +
        // 256*3 = 812.
        zelle(zeile, 6, QString::number(m17[5] + 256 * (m17[6] & 3)));
        zelle(zeile, 7, QString::number(m17[7] + 256 * (m17[8] & 3)));
        for (int k = 1; k <= 11; ++k)
            zelle(zeile, 7 + k, QString::number(m19[k]));
        // The full next byte counts here. Example: 10 and 2 give 522.
        zelle(zeile, 19, QString::number(m19[12] + 256 * m19[13]));
        zelle(zeile, 20, QString::number(m19[14] + 256 * m19[15]));
        // Bytes 16 to 21 of message 19 go to columns 21 to 26.
        for (int k = 16; k <= 21; ++k)
            zelle(zeile, 5 + k, QString::number(m19[k]));
        ++zeile;
    }
    // Rows left over from throttles no longer in use are blanked.
    for (; zeile < t->rowCount(); ++zeile) {
        kopf(zeile, LeerKopf);
        for (int c = 0; c < spalten; ++c)
            zelle(zeile, c, LeerZelle);
    }

    // The blocker is released first; otherwise the two summary signals below would be blocked as
    // well.
    sperre.unblock();
    if (koepfe.bis >= 0)
        emit modell->headerDataChanged(Qt::Vertical, koepfe.von, koepfe.bis);
    if (zellen.bis >= 0)
        emit modell->dataChanged(modell->index(zellen.von, 0), modell->index(zellen.bis, spalten - 1));
}

void MelderTest::TasterZeigen()
{
    if (!VykDatenInstanz)
        return;
    QTableWidget* t = ui->tableTaster;
    for (int r = 0; r < AnzahlTasterZeilen; ++r)
        setzen(t, r, 0, QString::number(VykDatenInstanz->TasterLesen(r + 1)));
    // Columns 1 and 2 fill only the first 512 rows, with buttons 1001… and 2001….
    for (int r = 0; r < 512; ++r) {
        setzen(t, r, 1, QString::number(VykDatenInstanz->TasterLesen(1001 + r)));
        setzen(t, r, 2, QString::number(VykDatenInstanz->TasterLesen(2001 + r)));
    }
}

void MelderTest::FahrstrassenZeigen(bool alleZeilen)
{
    QTableWidget* t = ui->tableFahrstrassen;
    int von, bis;
    zeilenBereich(t, AnzahlFahrstrassen, alleZeilen, von, bis);
    for (int r = von; r < bis; ++r)
        setzen(t, r, 0, bit(VykDatenInstanz->FahrstrasseLesen(r + 1) == 1));
}

void MelderTest::MqttZeigen(bool alleZeilen)
{
    QTableWidget* t = ui->tableMQTTDoubleWerte;
    int von, bis;
    zeilenBereich(t, AnzahlMqttWerte, alleZeilen, von, bis);
    for (int r = von; r < bis; ++r)
        setzen(t, r, 0, QString::asprintf("%lf", VykDatenInstanz->MqttDoubleLesen(r + 1)));

    t = ui->tableMQTTTexte;
    zeilenBereich(t, AnzahlMqttWerte, alleZeilen, von, bis);
    for (int r = von; r < bis; ++r) {
        const char* text = VykDatenInstanz->MqttTextLesen(r + 1);
        // A null text shows as 20 blanks.
        setzen(t, r, 0, text ? QString::fromLatin1(text) : QString(20, QLatin1Char(' ')));
    }
}

void MelderTest::SlotMelderUpdateBlock()
{
    if (!SimulationWirksam() || !VykDatenInstanz)
        return;
    const QTableWidget* t = ui->tableBlockStatus;
    // Every row is written, not only the visible ones. ModusSetzen fills all rows first for this
    // reason.
    for (int r = 0; r < AnzahlBloecke; ++r) {
        // Index 0 stays unused, so that f[c] matches column c.
        qint8 f[9];
        for (int c = 1; c <= 8; ++c)
            f[c] = flagWert(zahl(t, r, c));
        // The first call clears both route flags; the second sets them.
        VykDatenInstanz->BlockStatusSetzen(r + 1, f[1], f[2], f[3], f[4], f[5], f[6], 0, 0);
        VykDatenInstanz->BlockFahrstrSetzen(r + 1, f[7], f[8], 1);
    }
    TimerSlotUpdate();
}

void MelderTest::SlotMelderUpdateBelegt()
{
    if (!SimulationWirksam() || !VykDatenInstanz)
        return;
    for (int r = 0; r < AnzahlBelegtmelder; ++r)
        VykDatenInstanz->BelegtmelderSetzen(r + 1, zahl(ui->tableBelegt, r, 1) != 0);
    TimerSlotUpdate();
}

void MelderTest::SlotMelderUpdateLED()
{
    if (!SimulationWirksam() || !VykDatenInstanz)
        return;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < AnzahlLeds; ++r)
            VykDatenInstanz->LedSetzen(c * 1000 + r + 1, zahl(ui->tableLED, r, c));
    TimerSlotUpdate();
}

void MelderTest::SlotMelderUpdateTaster()
{
    // Button edits are not kept: the table shows the status image again.
    if (SimulationAktiv)
        TimerSlotUpdate();
}

void MelderTest::SlotMelderUpdateWeichen()
{
    if (!SimulationWirksam() || !VykDatenInstanz)
        return;
    const QTableWidget* t = ui->tableWeichen;
    for (int r = 0; r < AnzahlWeichen; ++r) {
        const int u = zahl(t, r, 0);
        const int a = zahl(t, r, 1);
        const int g = zahl(t, r, 2);
        // The position comes from the first column that holds a positive
        // number; locked and interlocked are bits 2 and 3 of that number.
        const int wert = a > 0 ? a : (g > 0 ? g : u);
        // Example: columns 0, 0 and 6 give wert 6. The second position is set, bit 2 gives true
        // and bit 3 false.
        VykDatenInstanz->WeicheSetzen(r + 1, a > 0, a <= 0 && g > 0, (wert & 4) != 0, (wert & 8) != 0);
    }
    TimerSlotUpdate();
}

void MelderTest::SlotMelderUpdateFahrregler()
{
    // Throttle rows are not written back. A cell move in simulation only refreshes the tables.
    if (SimulationAktiv)
        TimerSlotUpdate();
}

void MelderTest::SlotMelderUpdateFahrstrassen()
{
    if (!SimulationWirksam() || !VykDatenInstanz)
        return;
    for (int r = 0; r < AnzahlFahrstrassen; ++r)
        VykDatenInstanz->FahrstrasseSetzen(r + 1, zahl(ui->tableFahrstrassen, r, 0) != 0 ? 1 : 0);
    TimerSlotUpdate();
}

void MelderTest::SlotMelderUpdateMQTTDoubleWerte()
{
    if (!SimulationWirksam() || !VykDatenInstanz)
        return;
    for (int r = 0; r < AnzahlMqttWerte; ++r) {
        bool ok = false;
        const double wert = ui->tableMQTTDoubleWerte->item(r, 0)->text().trimmed().toDouble(&ok);
        // A text that does not parse as a number is stored as 0.0.
        VykDatenInstanz->MqttDoubleSetzen(r + 1, ok ? wert : 0.0);
    }
    TimerSlotUpdate();
}

void MelderTest::SlotMelderUpdateMQTTTexte()
{
    if (!SimulationWirksam() || !VykDatenInstanz)
        return;
    for (int r = 0; r < AnzahlMqttWerte; ++r)
        VykDatenInstanz->MqttTextSetzen(r + 1, ui->tableMQTTTexte->item(r, 0)->text().toLatin1().constData());
    TimerSlotUpdate();
}
