/*
 * Tests the MelderTest panel, which shows the shared VykDaten status image in nine tables across
 * eight tab pages and, in simulation mode, writes edited tables back into that image. init gives
 * each test a fresh TestUmgebung and panel, and points Hauptfenster::Instanz at a local subclass
 * that records every right asked for and answers with rechtOk. Tests call TimerSlotUpdate directly
 * instead of waiting for pTimerUpdate. They choose the page first with seite, because a refresh
 * only touches the page in front. Write-backs are judged by comparing Ebenen byte snapshots before
 * and after the current cell moves. Simulation takes effect only after SimulationErlaubt is set,
 * ModusAnzeigen has shown it, and a mode-button click passes right 10, the order simulationEin
 * follows.
 */
#include "MelderTest.h"
#include "FensterPruefung.h"
#include "TestUmgebung.h"
#include "platform/Schriften.h"
#include "seams/Hauptfenster.h"
#include "state/VykDaten.h"
#include "ui_MelderTest.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QScopeGuard>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// The planes a write-back may touch, as bytes, to see what changed.
QByteArray Ebenen()
{
    // Reads through VykDatenInstanz, so it sees whatever the panel wrote. The planes are appended
    // in a fixed order, so two snapshots can be compared byte for byte. Fahrregler is not among
    // them, and the throttle table has no edit triggers in any mode.
    const VykDaten* d = VykDatenInstanz;
    QByteArray b;
    b.append(reinterpret_cast<const char*>(d->LedBank), sizeof d->LedBank);
    b.append(reinterpret_cast<const char*>(&d->BlockFlags), sizeof d->BlockFlags);
    b.append(reinterpret_cast<const char*>(d->Belegtmelder), sizeof d->Belegtmelder);
    b.append(reinterpret_cast<const char*>(d->Weichen), sizeof d->Weichen);
    b.append(reinterpret_cast<const char*>(d->Taster), sizeof d->Taster);
    b.append(reinterpret_cast<const char*>(d->Fahrstrasse), sizeof d->Fahrstrasse);
    b.append(reinterpret_cast<const char*>(d->MqttDouble), sizeof d->MqttDouble);
    b.append(reinterpret_cast<const char*>(d->MqttText), sizeof d->MqttText);
    return b;
}

// Dereferences each item, so it is only used on tables whose cells all carry items.
QStringList Zeile(const QTableWidget* t, int r)
{
    QStringList s;
    for (int c = 0; c < t->columnCount(); ++c)
        s << t->item(r, c)->text();
    return s;
}

// Marks throttle nr in use and fills the bytes the throttle tests read back. Meldung17[5] = 0x12
// and the low two bits of Meldung17[6] (1) give 0x12 + 1·256 = 274 in column 6. Meldung19[13..12]
// = 0x02, 0x34 give 0x234 in column 19. Meldung19[21] = 77 appears in column 26.
void Belegen(int nr, quint8 m17_1, const char* lok)
{
    FahrreglerEintrag& f = VykDatenInstanz->Fahrregler[nr];
    f.InBenutzung = 1;
    quint8 name[14];
    std::memset(name, ' ', sizeof name);
    // Copies strlen(lok) bytes with no terminator into the 14 space-filled bytes, so lok must be
    // at most 14 characters. "Lok42" is shown as "Lok42" followed by nine spaces.
    std::memcpy(name, lok, std::strlen(lok));
    f.LoknameSetzen(name);
    f.Meldung17[1] = m17_1;
    f.Meldung17[5] = 0x12;
    f.Meldung17[6] = 0xFD; // only bits 0-1 count: 1
    f.Meldung19[12] = 0x34;
    f.Meldung19[13] = 0x02;
    f.Meldung19[21] = 77;
}

// The main window as far as the panel asks it: the rights check.
struct Fenster : Hauptfenster {
    // Filled by every BedienrechtPruefen call in order. Cleared in init, so each test sees only
    // its own checks.
    QList<int> rechte; // numbers asked
    // Answer to every rights check; init resets it to true, which simulationEin relies on.
    bool rechtOk = true;
    bool BedienrechtPruefen(int recht) override
    {
        rechte << recht;
        return rechtOk;
    }
    // The panel's calls to these are not examined by any test here.
    void FokusGeneralNothalt() override {}
    void MelderTestModusSetzen() override {}
    void BetriebKnopfFreigeben(bool) override {}
    void VykDatenGueltigSetzen() override {}
};

} // namespace

// Holds one environment, panel and main window per test. cleanup destroys the panel before the
// environment it was built on.
class tst_MelderTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestUmgebung> u;
    std::unique_ptr<MelderTest> p;
    Fenster fenster;

    // Looks tables up by object name and yields null if none matches; the construction test checks
    // that each name resolves.
    QTableWidget* tabelle(const char* name) const { return p->findChild<QTableWidget*>(QLatin1String(name)); }

    // Simulation switched on by an administrator with the mode button.
    void simulationEin()
    {
        // Must precede ModusAnzeigen, which evaluates the permission when it applies the status
        // display; the click then asks right 10 of fenster.
        p->SimulationErlaubt = true;
        p->ModusAnzeigen(false);
        p->ui->pushButtonVykDatenSimu->click();
        QVERIFY(p->SimulationAktiv);
    }

    // Only the page in front is refreshed, so tests call this before TimerSlotUpdate or before
    // entering simulation.
    void seite(int n)
    {
        p->ui->tabWidgetVykDaten->setCurrentIndex(n);
    }

private slots:
    void init()
    {
        // The environment is created before the panel, whose constructor fills the tables.
        u = std::make_unique<TestUmgebung>();
        p = std::make_unique<MelderTest>();
        fenster.rechte.clear();
        // Resets state a previous data row may have left, such as a refused right.
        fenster.rechtOk = true;
        Hauptfenster::Instanz = &fenster;
    }
    void cleanup()
    {
        // Clears the global pointer so no later code reaches this fixture's window.
        Hauptfenster::Instanz = nullptr;
        p.reset();
        u.reset();
    }

    void constructionShowsNothingYet()
    {
        QCOMPARE(p->ui->pushButtonVykDatenSimu->text(),
                 QString("Vyk-Daten-Statusanzeige / Vyk-Daten-Simulation"));
        // The panel opens on the MQTT page, index 7.
        QCOMPARE(p->ui->tabWidgetVykDaten->currentIndex(), 7);
        QCOMPARE(p->ui->tabWidgetVykDaten->tabText(7), QString("MQtt-Werte"));
        QVERIFY(!p->pTimerUpdate->isActive());
        QVERIFY(!p->SimulationAktiv);
        QVERIFY(!p->SimulationErlaubt);
        // Switching the status display on starts the refresh timer at 1000 ms. It is stopped at
        // once, so later refreshes happen only through explicit TimerSlotUpdate calls.
        p->ModusSetzen(true, false);
        QCOMPARE(p->pTimerUpdate->interval(), 1000);
        p->pTimerUpdate->stop();
        const struct {
            const char* name;
            int zeilen, spalten;
        } soll[] = {{"tableBlockStatus", 1016, 9}, {"tableBelegt", 512, 2},     {"tableLED", 992, 4},
                    {"tableWeichen", 756, 3},      {"tableFahrregler", 400, 27}, {"tableTaster", 999, 3},
                    {"tableFahrstrassen", 1024, 1}, {"tableMQTTDoubleWerte", 100, 1},
                    {"tableMQTTTexte", 100, 1}};
        for (const auto& s : soll) {
            QTableWidget* t = tabelle(s.name);
            QVERIFY2(t, s.name);
            QCOMPARE(t->rowCount(), s.zeilen);
            QCOMPARE(t->columnCount(), s.spalten);
            QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        }
        // Nothing refreshed, but the button table is filled once.
        QCOMPARE(tabelle("tableMQTTDoubleWerte")->item(0, 0)->text(), QString());
        // Only the button table is filled at construction: column 0 down to row 998, column 2
        // through row 511, and row 512 of column 2 stays empty.
        QCOMPARE(tabelle("tableTaster")->item(998, 0)->text(), QString("0"));
        QCOMPARE(tabelle("tableTaster")->item(511, 2)->text(), QString("0"));
        QCOMPARE(tabelle("tableTaster")->item(512, 2)->text(), QString());
        QCOMPARE(tabelle("tableFahrregler")->horizontalHeaderItem(6)->text(), QString("1.vorgem.Block"));
        QCOMPARE(tabelle("tableFahrregler")->horizontalHeaderItem(26)->text(), QString("19-21"));
    }

    void displayShowsStatusImage_data()
    {
        // Each row names a page, a table, a row index and that row's expected texts after the
        // shared setup in displayShowsStatusImage.
        QTest::addColumn<int>("seite");
        QTest::addColumn<QString>("tabelle");
        QTest::addColumn<int>("zeile");
        QTest::addColumn<QStringList>("soll");
        QTest::newRow("block occupied") << 0 << "tableBlockStatus" << 2
                                        << QStringList{"0", "1", "0", "0", "0", "0", "0", "0", "0"};
        QTest::newRow("block only MBelegt") << 0 << "tableBlockStatus" << 3
                                            << QStringList{"1", "0", "1", "0", "0", "0", "0", "0", "0"};
        QTest::newRow("block route flags") << 0 << "tableBlockStatus" << 4
                                           << QStringList{"1", "0", "0", "1", "0", "0", "0", "1", "1"};
        // Elements are numbered from 1 and rows from 0: detector 7 set occupied shows in row 6 as
        // Frei 0, Belegt 1.
        QTest::newRow("detector occupied") << 1 << "tableBelegt" << 6 << QStringList{"0", "1"};
        QTest::newRow("detector free") << 1 << "tableBelegt" << 7 << QStringList{"1", "0"};
        // LEDs 5 and 2005 both land in row 4, in columns 0 and 2, so a column spans a bank of 1000
        // elements.
        QTest::newRow("LED banks") << 2 << "tableLED" << 4 << QStringList{"1", "0", "1", "0"};
        QTest::newRow("turnout 13") << 3 << "tableWeichen" << 0 << QStringList{"0", "13", "0"};
        QTest::newRow("turnout 6") << 3 << "tableWeichen" << 1 << QStringList{"0", "0", "6"};
        QTest::newRow("turnout 4, no position") << 3 << "tableWeichen" << 2 << QStringList{"0", "0", "0"};
        // Buttons 2 and 2002 land in row 1, columns 0 and 2, on the same banking.
        QTest::newRow("button banks") << 5 << "tableTaster" << 1 << QStringList{"1", "0", "1"};
        QTest::newRow("route switched") << 6 << "tableFahrstrassen" << 8 << QStringList{"1"};
        // Route 10 holds state 2, yet its cell shows "0"; only route 9 with state 1 shows "1".
        QTest::newRow("route state 2") << 6 << "tableFahrstrassen" << 9 << QStringList{"0"};
        QTest::newRow("MQTT double") << 7 << "tableMQTTDoubleWerte" << 0 << QStringList{"2.500000"};
        QTest::newRow("MQTT text") << 7 << "tableMQTTTexte" << 1 << QStringList{QString("Weiche")};
        // Text slot 3 is never written and still shows its 20 spaces.
        QTest::newRow("MQTT text untouched") << 7 << "tableMQTTTexte" << 2 << QStringList{QString(20, ' ')};
    }
    void displayShowsStatusImage()
    {
        QFETCH(int, seite);
        QFETCH(QString, tabelle);
        QFETCH(int, zeile);
        QFETCH(QStringList, soll);
        VykDaten* d = VykDatenInstanz;
        // The same status image is built for every data row; only the table and row that are read
        // differ.
        d->BlockStatusSetzen(3, 1, -1, -1, -1, -1, -1, -1, -1);
        d->BlockStatusSetzen(4, -1, 1, -1, -1, -1, -1, -1, -1);
        d->BlockStatusSetzen(5, -1, -1, 1, -1, -1, -1, -1, -1);
        d->BelegtmelderSetzen(7, true);
        d->LedSetzen(5, 1);
        d->LedSetzen(2005, 1);
        d->WeicheSetzen(1, true, false, true, true);
        d->WeicheSetzen(2, false, true, true, false);
        d->WeicheSetzen(3, false, false, true, false);
        d->TasterSetzen(2, 1);
        d->TasterSetzen(2002, 1);
        d->FahrstrasseSetzen(9, 1);
        d->FahrstrasseSetzen(10, 2);
        d->MqttDoubleSetzen(1, 2.5);
        d->MqttTextSetzen(2, "Weiche");
        // After the routes, which make the block route flags anew.
        d->BlockFahrstrSetzen(5, 1, 1, 0);

        // Status display is applied before the refresh, so the tables are read-only views of the
        // image.
        p->ModusAnzeigen(false);
        this->seite(seite);
        p->TimerSlotUpdate();
        QCOMPARE(Zeile(this->tabelle(qPrintable(tabelle)), zeile), soll);
    }

    void onlyThePageInFrontIsRefreshed()
    {
        // Both planes change, but only the LED page is put in front.
        VykDatenInstanz->LedSetzen(1, 1);
        VykDatenInstanz->BelegtmelderSetzen(1, true);
        seite(2);
        p->TimerSlotUpdate();
        QCOMPARE(tabelle("tableLED")->item(0, 0)->text(), QString("1"));
        // The detector page was not in front, so its cell was never filled.
        QCOMPARE(tabelle("tableBelegt")->item(0, 1)->text(), QString());
    }

    void refreshTakesTheVisibleRows()
    {
        // Never shown: the view has not been laid out, and still the rows at
        // its top are filled, with nothing divided by a row height of 0.
        seite(0);
        p->TimerSlotUpdate();
        QCOMPARE(tabelle("tableBlockStatus")->item(0, 0)->text(), QString("1"));

        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.get()));
        QTableWidget* t = tabelle("tableBlockStatus");
        // Block 1016 sits in the last row, 1015, far below the first screenful.
        VykDatenInstanz->BlockStatusSetzen(1016, 1, -1, -1, -1, -1, -1, -1, -1);
        p->TimerSlotUpdate();
        QCOMPARE(t->item(1015, 1)->text(), QString());
        // Row under the last viewport pixel. Requiring more than five rows makes sure the window
        // really shows a screenful.
        const int unten = t->rowAt(t->viewport()->height() - 1);
        QVERIFY(unten > 5);
        // Every row with a visible pixel, the one cut by the bottom edge too.
        QCOMPARE(t->item(unten, 0)->text(), QString("1"));
        QCOMPARE(t->item(unten + 1, 0)->text(), QString());

        // After scrolling, the same refresh fills the bottom rows: block 1016 occupied reads 0
        // under Frei and 1 under Belegt.
        t->scrollToBottom();
        p->TimerSlotUpdate();
        QCOMPARE(t->item(1015, 1)->text(), QString("1"));
        QCOMPARE(t->item(1015, 0)->text(), QString("0"));
    }

    // Records in use are listed at the top in ascending number order, so 7 comes before 42 even
    // though 42 was filled first. Row headers are right-aligned to three characters, and unused
    // rows have a header of three spaces and 27 cells of one space each.
    void throttleTableListsRecordsInUse()
    {
        Belegen(42, 9, "Lok42");
        Belegen(7, 3, "Lok7");
        QTableWidget* t = tabelle("tableFahrregler");
        seite(4);
        p->TimerSlotUpdate();
        QCOMPARE(t->verticalHeaderItem(0)->text(), QString("  7"));
        QCOMPARE(t->verticalHeaderItem(1)->text(), QString(" 42"));
        QCOMPARE(t->verticalHeaderItem(2)->text(), QString("   "));
        QCOMPARE(t->verticalHeaderItem(399)->text(), QString("   "));
        const QStringList z = Zeile(t, 1);
        QCOMPARE(z.value(0), QString("Lok42         "));
        // Column 2 shows Meldung17[1], here 9.
        QCOMPARE(z.value(2), QString("9"));
        QCOMPARE(z.value(6), QString::number(0x12 + 256));
        QCOMPARE(z.value(19), QString::number(0x234));
        QCOMPARE(z.value(26), QString("77"));
        QCOMPARE(Zeile(t, 2), QStringList(QList<QString>(27, " ")));

        // Released: its row is blank at the next refresh.
        VykDatenInstanz->Fahrregler[42].InBenutzung = 0;
        // The list is rebuilt from the records, so throttle 42's row becomes blank and throttle 7
        // keeps row 0.
        p->TimerSlotUpdate();
        QCOMPARE(t->verticalHeaderItem(1)->text(), QString("   "));
        QCOMPARE(Zeile(t, 1), QStringList(QList<QString>(27, " ")));
        QCOMPARE(Zeile(t, 0).value(0), QString("Lok7          "));
    }

    // The throttle page tells its views of the rows that changed only.
    void throttleViewsHearOfChanges()
    {
        // Throttles 7 and 9 fill rows 0 and 1. The first refresh fills them, and a second refresh
        // with nothing changed must emit no model signals.
        Belegen(7, 3, "Lok7");
        Belegen(9, 3, "Lok9");
        QTableWidget* t = tabelle("tableFahrregler");
        seite(4);
        p->TimerSlotUpdate();
        QSignalSpy daten(t->model(), &QAbstractItemModel::dataChanged);
        QSignalSpy koepfe(t->model(), &QAbstractItemModel::headerDataChanged);
        p->TimerSlotUpdate();
        QCOMPARE(daten.count(), 0);
        QCOMPARE(koepfe.count(), 0);

        // One byte of throttle 9 changes. The single dataChanged covers row 1 from its top-left
        // through column 26, and the value shows in column 3.
        VykDatenInstanz->Fahrregler[9].Meldung17[2] = 5;
        p->TimerSlotUpdate();
        QCOMPARE(daten.count(), 1);
        QCOMPARE(daten[0][0].value<QModelIndex>().row(), 1);
        QCOMPARE(daten[0][1].value<QModelIndex>().row(), 1);
        QCOMPARE(daten[0][1].value<QModelIndex>().column(), 26);
        QCOMPARE(koepfe.count(), 0);
        QCOMPARE(t->item(1, 3)->text(), QString("5"));

        // Throttle 7 released: both rows and their headers change.
        VykDatenInstanz->Fahrregler[7].InBenutzung = 0;
        p->TimerSlotUpdate();
        QCOMPARE(koepfe.count(), 1);
        QCOMPARE(koepfe[0][1].toInt(), 0);
        QCOMPARE(koepfe[0][2].toInt(), 1);
        QCOMPARE(daten.count(), 2);
        QCOMPARE(daten[1][0].value<QModelIndex>().row(), 0);
        QCOMPARE(daten[1][1].value<QModelIndex>().row(), 1);
    }

    void modeButtonNeedsRightTen_data()
    {
        // erlaubt is SimulationErlaubt, recht is the rights answer, and simulation says whether
        // simulation takes effect, which needs both.
        QTest::addColumn<bool>("erlaubt");
        QTest::addColumn<bool>("recht");
        QTest::addColumn<bool>("simulation");
        QTest::newRow("administrator") << true << true << true;
        QTest::newRow("not an administrator") << false << true << false;
        QTest::newRow("right refused") << true << false << false;
    }
    void modeButtonNeedsRightTen()
    {
        QFETCH(bool, erlaubt);
        QFETCH(bool, recht);
        QFETCH(bool, simulation);
        p->SimulationErlaubt = erlaubt;
        p->ModusAnzeigen(false);
        fenster.rechtOk = recht;
        p->ui->pushButtonVykDatenSimu->click();
        // Every row asks right 10 exactly once, whether or not the panel is permitted.
        QCOMPARE(fenster.rechte, QList<int>{10});
        // A passed check sets the wish even where it is not permitted.
        QCOMPARE(p->SimulationAktiv, recht);
        // The timer runs during status display and stops in effective simulation.
        QCOMPARE(p->pTimerUpdate->isActive(), !simulation);
        const QPalette::ColorRole rolle = p->ui->pushButtonVykDatenSimu->foregroundRole();
        QCOMPARE(p->ui->pushButtonVykDatenSimu->palette().color(rolle),
                 simulation ? QColor(Qt::red) : QColor(Qt::darkGreen));
        // The button text is only compared when the check passed and the mode was reapplied.
        if (recht)
            QCOMPARE(p->ui->pushButtonVykDatenSimu->text(),
                     simulation ? QString("Vyk-Daten-Simulation ist EIN") : QString("Vyk-Daten-Statusanzeige ist EIN"));
        // These eight tables become editable only in effective simulation; the throttle table
        // stays read-only in every case.
        for (const char* n : {"tableBlockStatus", "tableBelegt", "tableLED", "tableTaster", "tableWeichen",
                              "tableFahrstrassen", "tableMQTTDoubleWerte", "tableMQTTTexte"})
            QCOMPARE(tabelle(n)->editTriggers() != QAbstractItemView::NoEditTriggers, simulation);
        QCOMPARE(tabelle("tableFahrregler")->editTriggers(), QAbstractItemView::NoEditTriggers);

        // The next press returns to status display.
        if (simulation) {
            p->ui->pushButtonVykDatenSimu->click();
            QVERIFY(!p->SimulationAktiv);
            QVERIFY(p->pTimerUpdate->isActive());
            QCOMPARE(tabelle("tableLED")->editTriggers(), QAbstractItemView::NoEditTriggers);
        }
    }

    void withoutMainWindowTheModeStays()
    {
        // With no main window the rights check cannot be asked, so the click leaves the wish off.
        Hauptfenster::Instanz = nullptr;
        p->SimulationErlaubt = true;
        p->ui->pushButtonVykDatenSimu->click();
        QVERIFY(!p->SimulationAktiv);
    }

    void loginReturnsToStatusDisplay()
    {
        simulationEin();
        QVERIFY(!p->pTimerUpdate->isActive());
        // What the main window does after a login.
        p->SimulationErlaubt = false;
        p->ModusAnzeigen(false);
        QVERIFY(!p->SimulationAktiv);
        QVERIFY(p->pTimerUpdate->isActive());
        QCOMPARE(p->ui->pushButtonVykDatenSimu->text(), QString("Vyk-Daten-Statusanzeige ist EIN"));
    }

    void reapplyingSimulationKeepsEdits()
    {
        simulationEin();
        QTableWidget* t = tabelle("tableLED");
        // Typed into a cell while simulation runs, without moving the current cell.
        t->item(0, 0)->setText("1");
        // Reapplying simulation must not refill the tables from the image, or the typed value
        // would be lost. It also writes nothing back, so LED 1 stays off.
        p->ModusSetzen(true, p->SimulationAktiv);
        QVERIFY(!p->pTimerUpdate->isActive());
        QCOMPARE(t->item(0, 0)->text(), QString("1"));
        QCOMPARE(VykDatenInstanz->LedLesen(1), false);
    }

    void statusDisplayWritesNothing()
    {
        VykDatenInstanz->LedSetzen(3, 1);
        p->ModusAnzeigen(false);
        // Row 0 of every table is overwritten and the current cell then moves from row 0 to row 1,
        // which in simulation would write the tables back.
        for (QTableWidget* t : p->findChildren<QTableWidget*>())
            for (int c = 0; c < t->columnCount(); ++c)
                t->item(0, c)->setText("1");
        const QByteArray vorher = Ebenen();
        for (QTableWidget* t : p->findChildren<QTableWidget*>()) {
            t->setCurrentCell(0, 0);
            t->setCurrentCell(1, 0);
        }
        QCOMPARE(Ebenen(), vorher);
    }

    // The user types into one cell and moves on: the whole table is written,
    // and only the edited element changes, even where rows were never shown.
    void editedCellWritesBackOnLeaving_data()
    {
        QTest::addColumn<int>("seite");
        QTest::addColumn<QString>("tabelle");
        QTest::addColumn<int>("zeile");
        QTest::addColumn<int>("spalte");
        QTest::addColumn<QString>("text");
        QTest::newRow("block Kurzschluss") << 0 << "tableBlockStatus" << 0 << 3 << "1";
        QTest::newRow("detector") << 1 << "tableBelegt" << 1 << 1 << "1";
        QTest::newRow("LED bank 3") << 2 << "tableLED" << 2 << 3 << "1";
        QTest::newRow("turnout") << 3 << "tableWeichen" << 3 << 1 << "5";
        QTest::newRow("route") << 6 << "tableFahrstrassen" << 4 << 0 << "1";
        QTest::newRow("MQTT double") << 7 << "tableMQTTDoubleWerte" << 5 << 0 << "-3.75";
        QTest::newRow("MQTT text") << 7 << "tableMQTTTexte" << 6 << 0 << "Bahnhof Nord";
    }
    void editedCellWritesBackOnLeaving()
    {
        QFETCH(int, seite);
        QFETCH(QString, tabelle);
        QFETCH(int, zeile);
        QFETCH(int, spalte);
        QFETCH(QString, text);
        VykDaten* d = VykDatenInstanz;
        // States far down every table, in rows no refresh has shown.
        d->BlockStatusSetzen(1000, 1, 1, 1, -1, -1, -1, -1, -1);
        d->BlockFahrstrSetzen(1000, 1, 0, 0);
        d->BelegtmelderSetzen(500, true);
        d->LedSetzen(3990, 1);
        d->LedSetzen(990, 1);
        d->WeicheSetzen(750, false, true, true, false);
        d->TasterSetzen(900, 1);
        d->FahrstrasseSetzen(1000, 1);
        d->MqttDoubleSetzen(99, 7.25);
        d->MqttTextSetzen(99, "fern");

        // The page is chosen before entering simulation.
        this->seite(seite);
        simulationEin();
        // What the status image must hold afterwards: the before state with
        // the one element changed.
        const QByteArray vorher = Ebenen();
        QByteArray soll;
        {
            // Applies the expected effect of the edit directly to the image to get soll, then
            // undoes it. Worked example: "1" in LED bank 3, row 2, is element 3003; "5" typed in
            // turnout row 3 sets turnout 4.
            switch (seite) {
            case 0: d->BlockStatusSetzen(1, -1, -1, 1, -1, -1, -1, -1, -1); break;
            case 1: d->BelegtmelderSetzen(2, true); break;
            case 2: d->LedSetzen(3003, 1); break;
            case 3: d->WeicheSetzen(4, true, false, true, false); break;
            case 6: d->FahrstrasseSetzen(5, 1); break;
            case 7:
                // Page 7 holds two tables; the table name tells which row is being run.
                if (spalte == 0 && tabelle.contains("Double"))
                    d->MqttDoubleSetzen(6, -3.75);
                else
                    d->MqttTextSetzen(7, "Bahnhof Nord");
                break;
            }
            soll = Ebenen();
            // soll must differ from the before state, or a write-back that changed nothing would
            // pass.
            QVERIFY(soll != vorher);
            // Back to the before state for the edit itself.
            d->BlockStatusSetzen(1, -1, -1, 0, -1, -1, -1, -1, -1);
            d->BelegtmelderSetzen(2, false);
            d->LedSetzen(3003, 0);
            d->WeicheSetzen(4, false, false, false, false);
            d->FahrstrasseSetzen(5, 0);
            d->MqttDoubleSetzen(6, 0.0);
            d->MqttTextSetzen(7, "                    ");
            QCOMPARE(Ebenen(), vorher);
        }

        QTableWidget* t = this->tabelle(qPrintable(tabelle));
        t->setCurrentCell(zeile, spalte);
        // Typing starts the editor; the edit is still open when the current
        // cell moves.
        QTest::keyClick(t, Qt::Key_X);
        // The editor opened by the keystroke; its text replaces the typed X.
        QLineEdit* editor = t->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setText(text);
        // An open edit writes nothing until the current cell leaves it.
        QCOMPARE(Ebenen(), vorher);
        t->setCurrentCell(zeile + 1, spalte);
        QCOMPARE(Ebenen(), soll);
    }

    void writeBackRules_data()
    {
        QTest::addColumn<int>("seite");
        QTest::addColumn<QString>("tabelle");
        // Only row 0, element 1, is edited; for turnouts soll is read with WeicheLesen(1, 7,
        // false).
        QTest::addColumn<QStringList>("zelle");   // the row's cells as typed
        QTest::addColumn<int>("soll");             // what the element reads afterwards
        QTest::newRow("5 under Abgebogen") << 3 << "tableWeichen" << QStringList{"0", "5", "0"} << 5;
        QTest::newRow("all 0 clears") << 3 << "tableWeichen" << QStringList{"0", "0", "0"} << 0;
        QTest::newRow("8 undefined") << 3 << "tableWeichen" << QStringList{"8", "0", "0"} << 8;
        // Both position columns hold numbers; the row expects the Abgebogen value 1 to win over
        // the Gerade value 2.
        QTest::newRow("both positions") << 3 << "tableWeichen" << QStringList{"0", "1", "2"} << 1;
        QTest::newRow("14 under Gerade") << 3 << "tableWeichen" << QStringList{"3", "-1", "14"} << 14;
        QTest::newRow("letters") << 3 << "tableWeichen" << QStringList{"", "abc", "x"} << 0;
        // Block flags as the mask of selector 9; the block starts with
        // Kurzschluss (4) and Fahrstr (64) set.
        QTest::newRow("-1 keeps Kurzschluss, clears Fahrstr")
            << 0 << "tableBlockStatus" << QStringList{"0", "1", "0", "-1", "0", "0", "0", "-1", "0"} << (1 | 4);
        // 256 & 0xFF = 0 clears flag 1 in column 1, and 257 & 0xFF = 1 sets flag 2 in column 2,
        // giving 2.
        QTest::newRow("low 8 bits: 256 clears, 257 sets")
            << 0 << "tableBlockStatus" << QStringList{"0", "256", "257", "0", "0", "0", "0", "0", "0"} << 2;
        // The "1" under Frei changes nothing; only the column-7 "1" sets Fahrstr (64).
        QTest::newRow("Frei not written")
            << 0 << "tableBlockStatus" << QStringList{"1", "0", "0", "0", "0", "0", "0", "1", "0"} << 64;
        // Column 1 holding -4 counts as occupied and reads back as 1.
        QTest::newRow("detector from Belegt") << 1 << "tableBelegt" << QStringList{"1", "-4"} << 1;
        QTest::newRow("LED any number") << 2 << "tableLED" << QStringList{"7", "0", "0", "0"} << 1;
        QTest::newRow("route letters") << 6 << "tableFahrstrassen" << QStringList{"ja"} << 0;
    }
    void writeBackRules()
    {
        QFETCH(int, seite);
        QFETCH(QString, tabelle);
        QFETCH(QStringList, zelle);
        QFETCH(int, soll);
        VykDaten* d = VykDatenInstanz;
        // Element 1 starts set in each plane, so a write-back that clears it shows up.
        d->BlockStatusSetzen(1, -1, -1, 1, -1, -1, -1, -1, -1);
        d->BlockFahrstrSetzen(1, 1, -1, 0);
        d->WeicheSetzen(1, true, false, true, true);
        d->FahrstrasseSetzen(1, 1);
        this->seite(seite);
        simulationEin();
        QTableWidget* t = this->tabelle(qPrintable(tabelle));
        for (int c = 0; c < zelle.size(); ++c)
            t->item(0, c)->setText(zelle[c]);
        // Leaving row 0 writes the whole table back.
        t->setCurrentCell(1, 0);
        int ist = -1;
        switch (seite) {
        case 0: ist = d->BlockStatusLesen(1, 9); break;
        case 1: ist = d->BelegtmelderLesen(1); break;
        case 2: ist = d->LedLesen(1) ? 1 : 0; break;
        case 3: ist = d->WeicheLesen(1, 7, false); break;
        case 6: ist = d->FahrstrasseLesen(1); break;
        }
        QCOMPARE(ist, soll);
    }

    void mqttLettersAndLongTexts()
    {
        seite(7);
        simulationEin();
        // "zwei" does not parse and is written as 0.0 over the 9.0 set directly, while "1.5e3"
        // becomes 1500. The cell is then rewritten as "0.000000".
        tabelle("tableMQTTDoubleWerte")->item(0, 0)->setText("zwei");
        tabelle("tableMQTTDoubleWerte")->item(1, 0)->setText("1.5e3");
        VykDatenInstanz->MqttDoubleSetzen(1, 9.0);
        tabelle("tableMQTTDoubleWerte")->setCurrentCell(5, 0);
        QCOMPARE(VykDatenInstanz->MqttDoubleLesen(1), 0.0);
        QCOMPARE(VykDatenInstanz->MqttDoubleLesen(2), 1500.0);
        QCOMPARE(tabelle("tableMQTTDoubleWerte")->item(0, 0)->text(), QString("0.000000"));

        // 26 letters are cut to the slot's 20 in both the image and the cell.
        tabelle("tableMQTTTexte")->item(0, 0)->setText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        tabelle("tableMQTTTexte")->setCurrentCell(5, 0);
        QCOMPARE(QByteArray(VykDatenInstanz->MqttTextLesen(1)), QByteArray("ABCDEFGHIJKLMNOPQRST"));
        QCOMPARE(tabelle("tableMQTTTexte")->item(0, 0)->text(), QString("ABCDEFGHIJKLMNOPQRST"));
    }

    void buttonEditsAreNotKept()
    {
        seite(5);
        simulationEin();
        QTableWidget* t = tabelle("tableTaster");
        const QByteArray vorher = Ebenen();
        // Edits on the button page are discarded: moving the current cell writes nothing and
        // restores the cell from the image.
        t->item(0, 0)->setText("1");
        t->setCurrentCell(3, 1);
        QCOMPARE(Ebenen(), vorher);
        QCOMPARE(t->item(0, 0)->text(), QString("0"));
    }

    void nonAdministratorWishRefreshesButtonPage()
    {
        // Simulation asked for without permission: status display in every
        // respect, but moving on the button page refreshes it at once.
        p->SimulationErlaubt = false;
        p->ModusAnzeigen(false);
        p->ui->pushButtonVykDatenSimu->click();
        // The passed check sets the wish even though simulation is not permitted.
        QVERIFY(p->SimulationAktiv);
        seite(5);
        VykDatenInstanz->TasterSetzen(1, 1);
        tabelle("tableTaster")->setCurrentCell(2, 0);
        // Moving on the button page shows the image's new button state at once, with no timer
        // refresh.
        QCOMPARE(tabelle("tableTaster")->item(0, 0)->text(), QString("1"));
    }

    // Each page of the panel as the operator sees it: every text whole,
    // every widget inside its parent, at the program's fonts.
    void everyPageShowsItsTexts()
    {
        const QFont alt = QApplication::font();
        // Restores the previous application font even if a check fails midway.
        const auto zurueck = qScopeGuard([&] { QApplication::setFont(alt); });
        Schriften::Einrichten();
        VykDaten* d = VykDatenInstanz;
        // Blocks 1, 4, …, 40 get Belegt values alternating by parity, so column 1 shows mixed
        // values.
        for (int b = 1; b <= 40; b += 3)
            d->BlockStatusSetzen(b, 1, b % 2, 0, 0, 0, 0, -1, -1);
        d->BlockFahrstrSetzen(5, 1, 1, 0);
        Belegen(7, 3, "BR 218");
        Belegen(42, 1, "ICE 4");
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.get()));
        p->ModusAnzeigen(false);
        seite(0);
        p->TimerSlotUpdate();
        // A snapshot of each state is saved before the layout is checked.
        QVERIFY(FensterPruefung::BildAblegen(p.get(), "meldertest_anzeige"));
        VYK_FENSTER_PRUEFEN(p.get());
        seite(4);
        p->TimerSlotUpdate();
        QVERIFY(FensterPruefung::BildAblegen(p.get(), "meldertest_fahrregler"));
        VYK_FENSTER_PRUEFEN(p.get());
        seite(3);
        simulationEin();
        QVERIFY(FensterPruefung::BildAblegen(p.get(), "meldertest_simulation"));
        VYK_FENSTER_PRUEFEN(p.get());
    }
};

// Runs the slots in order with init and cleanup around each. The moc include is needed because the
// Q_OBJECT class is defined in this file.
QTEST_MAIN(tst_MelderTest)
#include "tst_MelderTest.moc"
