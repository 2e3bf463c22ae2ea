/*
 * Checks the query services that the phone app server uses for the key tables. These services
 * evaluate a key's status logic entries against a status image prepared in VykDaten, give the
 * texts of an entry, the key's texts, command, type and colours, and the throttle values. Keys and
 * entries are filled directly through Tabellen with the Logik helper. The "column" argument picks
 * an entry, as the tests show: column 6n stands for entry n (1..8) and columns 6n+3 and 6n+4 for
 * its two colours. Phones outside 1..4, keys outside the table and other columns get neutral
 * answers.
 */
#include "dateien/ZelmMobilTastenDienste.h"

#include "TestUmgebung.h"
#include "state/VykDaten.h"

#include <QtTest>

namespace {

// Entry n (1..8) of key `taste` in table `tabelle`.
void Logik(ZelmMobilTastenDienste& d, int tabelle, int taste, int n, int art, int nummer, int zustand,
           int ein = 3, int aus = 1)
{
    // StatusLogik counts entries from 0, hence n - 1. Only the five named fields are set, and
    // unless given, the colours default to 3 and 1.
    int* l = d.Tabellen[tabelle].Tasten[taste].StatusLogik[n - 1];
    l[ZelmMobilTaste::Art] = art;
    l[ZelmMobilTaste::Nummer] = nummer;
    l[ZelmMobilTaste::Zustand] = zustand;
    l[ZelmMobilTaste::FarbeEin] = ein;
    l[ZelmMobilTaste::FarbeAus] = aus;
}

} // namespace

class TestZelmMobilTastenDienste : public QObject
{
    Q_OBJECT
private slots:
    // One entry against a prepared status image: kind, number, state, and
    // whether it is met.
    void statusLogic_data()
    {
        // Each row sets one entry, entry 3, and checks whether it is met against the status image
        // built in statusLogic().
        QTest::addColumn<int>("art");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<int>("zustand");
        QTest::addColumn<bool>("erfuellt");

        // Block 12 occupied, block 13 free.
        QTest::newRow("block occupied, state 1") << 1 << 12 << 1 << true;
        // An occupied block is met only by state 1.
        QTest::newRow("block occupied, state 0") << 1 << 12 << 0 << false;
        QTest::newRow("block free, state 0") << 1 << 13 << 0 << true;
        // Block 1016 is also set occupied, so a number clipped to 1016 reads as occupied.
        QTest::newRow("block above 1016 reads block 1016") << 1 << 5000 << 1 << true;
        QTest::newRow("block 0 reads free") << 1 << 0 << 0 << true;
        // Detector 7 occupied.
        QTest::newRow("detector occupied") << 2 << 7 << 1 << true;
        QTest::newRow("detector free") << 2 << 8 << 1 << false;
        // Route 5 set.
        QTest::newRow("route set") << 3 << 5 << 1 << true;
        QTest::newRow("route not set") << 3 << 6 << 1 << false;
        // A route number past the range reads as not set, so state 0 matches it and state 1 does
        // not.
        QTest::newRow("route above 1025 reads 0, state 1") << 3 << 1026 << 1 << false;
        QTest::newRow("route above 1025 reads 0, state 0") << 3 << 1026 << 0 << true;
        // LED 1001 on.
        QTest::newRow("LED on") << 4 << 1001 << 1 << true;
        // LED 1001 is on. State 12 matches it like state 1, and a negative state matches neither
        // LED.
        QTest::newRow("LED state 12 acts as 1") << 4 << 1001 << 12 << true;
        QTest::newRow("LED off") << 4 << 1002 << 1 << false;
        QTest::newRow("negative state never met") << 4 << 1002 << -1 << false;
        // Button 600 on.
        QTest::newRow("button on") << 5 << 600 << 1 << true;
        QTest::newRow("button off, state 0") << 5 << 601 << 0 << true;
        // Turnout 20 thrown and interlocked, 21 straight and locked, 510 straight.
        QTest::newRow("turnout thrown, state 1") << 6 << 20 << 1 << true;
        // Turnout 20 is thrown, and states 1 and 2 ask for thrown and straight in turn. The rows
        // below check the interlocked and locked states 4 and 3 the same way.
        QTest::newRow("turnout thrown, state 2") << 6 << 20 << 2 << false;
        QTest::newRow("turnout thrown and interlocked, state 4") << 6 << 20 << 4 << true;
        QTest::newRow("turnout thrown, not locked, state 3") << 6 << 20 << 3 << false;
        QTest::newRow("turnout locked in any position, state 3") << 6 << 21 << 3 << true;
        QTest::newRow("turnout straight, state 2") << 6 << 21 << 2 << true;
        QTest::newRow("turnout state 0 never met") << 6 << 22 << 0 << false;
        QTest::newRow("second turnout plane") << 6 << 510 << 2 << true;
        // No kind letters: met exactly when the state begins with "0".
        QTest::newRow("kind 7 from a file, state 0") << 7 << 12 << 0 << true;
        // Kind 7 compares only the state: 0 is met and 1 is not.
        QTest::newRow("kind 7 from a file, state 1") << 7 << 12 << 1 << false;
    }

    void statusLogic()
    {
        QFETCH(int, art);
        QFETCH(int, nummer);
        QFETCH(int, zustand);
        TestUmgebung u;
        VykDaten& v = *VykDatenInstanz;
        // Builds the status image that the data rows describe in their comments.
        v.BlockStatusSetzen(12, 1, -1, -1, -1, -1, -1, -1, -1);
        v.BlockStatusSetzen(1016, 1, -1, -1, -1, -1, -1, -1, -1);
        v.BelegtmelderSetzen(7, true);
        v.FahrstrasseSetzen(5, 1);
        v.LedSetzen(1001, 1);
        v.TasterSetzen(600, 1);
        v.WeicheSetzen(20, true, false, false, true);
        v.WeicheSetzen(21, false, true, true, false);
        v.WeicheSetzen(510, false, true, false, false);

        ZelmMobilTastenDienste d;
        // Entry 3 of key 40 of phone 2, all other entries unused.
        Logik(d, 2, 40, 3, art, nummer, zustand);
        // Entry 3 is asked for through column 6 × 3 = 18.
        QTEST(d.StatusLogikErfuellt(2, 40, 18), "erfuellt");
        // Every row has a kind of 1 or more, so the entry always counts as defined.
        QVERIFY(d.StatusLogikDefiniert(2, 40, 18) == (art >= 1));
    }

    void textsOfAnEntry()
    {
        TestUmgebung u;
        ZelmMobilTastenDienste d;
        // Kinds 1..6 map to these letters, while kind 0 and kind 7 have no letter and give an
        // empty text.
        const char* buchstaben[] = {"", "bl", "bm", "f", "d", "t", "w", ""};
        for (int art = 0; art <= 7; ++art) {
            Logik(d, 1, 10, 1, art, 1, -4);
            QCOMPARE(d.StatusLogikKennungText(1, 10, 6), QString(buchstaben[art]));
        }
        // The value text is the state as a signed number. A key with no entry shows "0", phone 0
        // is out of range, and column 7 is not an entry column, so those two give empty texts.
        QCOMPARE(d.StatusLogikWertText(1, 10, 6), QString("-4"));
        QCOMPARE(d.StatusLogikWertText(1, 11, 6), QString("0"));
        QCOMPARE(d.StatusLogikKennungText(0, 10, 6), QString());
        QCOMPARE(d.StatusLogikWertText(1, 10, 7), QString());
    }

    // The eight entries of a key: which are set and which are met, as the
    // app server packs them into one byte each.
    void eightEntriesOfOneKey()
    {
        // LED 5 is on, the only status the entries below look at.
        TestUmgebung u;
        VykDatenInstanz->LedSetzen(5, 1);
        ZelmMobilTastenDienste d;
        // A fresh key has no entry yet.
        QVERIFY(!d.TasteHatStatusLogik(1, 50));
        Logik(d, 1, 50, 2, 4, 5, 1);  // met
        Logik(d, 1, 50, 4, 4, 6, 1);  // set, not met
        Logik(d, 1, 50, 7, 4, 5, 0);  // set, not met
        Logik(d, 1, 50, 8, -1, 5, 0); // negative kind counts as unset
        int gesetzt = 0, erfuellt = 0;
        for (int n = 1; n <= 8; ++n) {
            if (d.StatusLogikDefiniert(1, 50, 6 * n)) {
                gesetzt |= 1 << (n - 1);
                if (d.StatusLogikErfuellt(1, 50, 6 * n))
                    erfuellt |= 1 << (n - 1);
            }
        }
        // Entries 2, 4 and 7 are set, which gives bits 1, 3 and 6, so 0x02 + 0x08 + 0x40 = 0x4A.
        // Entry 8 has kind -1 and stays unset.
        QCOMPARE(gesetzt, 0x4A);
        // Only entry 2 (LED 5 on, state 1) is met. Entry 4 asks for LED 6, which is off, and entry
        // 7 wants LED 5 off.
        QCOMPARE(erfuellt, 0x02);
        QVERIFY(d.TasteHatStatusLogik(1, 50));

        // A key whose only entry is SL7.
        Logik(d, 3, 20, 7, 2, 1, 0);
        // TasteHatStatusLogik looks past entry 1: a key whose only entry is entry 7 still counts.
        QVERIFY(d.TasteHatStatusLogik(3, 20));
        QVERIFY(d.StatusLogikDefiniert(3, 20, 42));
        // Column 42 is 6 × 7, entry 7, while column 36 is entry 6, which stays unset.
        QVERIFY(!d.StatusLogikDefiniert(3, 20, 36));
    }

    void keyServices()
    {
        TestUmgebung u;
        ZelmMobilTastenDienste d;
        ZelmMobilTaste& k = d.Tabellen[2].Tasten[30];
        k.TextZeile1 = "abcdefghij";
        k.TextZeile2 = "zwei";
        k.TBSyntax = "  ";
        k.TBTyp = 7;
        Logik(d, 2, 30, 1, 1, 99, 1, 200, 4);
        Logik(d, 2, 30, 2, 3, 44, 1, 6, 9);

        QCOMPARE(d.ZelmMobilTextZeile1(2, 30), QByteArray("abcdefgh"));
        QCOMPARE(d.ZelmMobilTextZeile2(2, 30), QByteArray("zwei"));
        QVERIFY(d.HatAktionsBefehl(2, 30)); // blanks count as a command
        QCOMPARE(d.AktionsBefehl(2, 30), QString("  "));
        // TBTyp values 7 and -1 both give type 2, and only 1 comes back unchanged.
        QCOMPARE(d.TastenTyp(2, 30), 2);
        k.TBTyp = -1;
        QCOMPARE(d.TastenTyp(2, 30), 2);
        k.TBTyp = 1;
        QCOMPARE(d.TastenTyp(2, 30), 1);
        QCOMPARE(d.StatusFarbe(2, 30, 9), 200); // not tested against 0..16
        // Columns 9 and 10 are entry 1's on and off colours, and columns 15 and 16 those of entry
        // 2.
        QCOMPARE(d.StatusFarbe(2, 30, 10), 4);
        QCOMPARE(d.StatusFarbe(2, 30, 15), 6);
        QCOMPARE(d.StatusFarbe(2, 30, 16), 9);
        // Columns that are not colour columns, such as 11 and 53, give 15.
        QCOMPARE(d.StatusFarbe(2, 30, 11), 15);
        QCOMPARE(d.StatusFarbe(2, 30, 53), 15);
        // Column 12 is entry 2, whose number is 44, and column 11 is no entry column.
        QCOMPARE(d.StatusLogikNummer(2, 30, 12), 44);
        QCOMPARE(d.StatusLogikNummer(2, 30, 11), 0);
        QCOMPARE(d.AktionsBefehl(2, 31), QString());
        QVERIFY(!d.HatAktionsBefehl(2, 31));

        // The throttle setters store -12 and 300 without limiting them.
        d.SetzeZelmMobilFahrregler(4, -12);
        d.SetzeZelmMobilFahrreglerWert1(4, 300);
        d.SetzeZelmMobilFahrreglerWert2(4, 7);
        QCOMPARE(d.ZelmMobilFahrregler(4), -12);
        QCOMPARE(d.ZelmMobilFahrreglerWert1(4), 300);
        QCOMPARE(d.ZelmMobilFahrreglerWert2(4), 7);
        QCOMPARE(d.ZelmMobilUpdateZeit(), 1000);
    }

    void neutralAnswersOutOfRange_data()
    {
        QTest::addColumn<int>("tabelle");
        QTest::addColumn<int>("taste");
        QTest::addColumn<int>("spalte");
        QTest::newRow("phone 0") << 0 << 30 << 6;
        QTest::newRow("phone 5") << 5 << 30 << 6;
        QTest::newRow("phone -1") << -1 << 30 << 6;
        QTest::newRow("key 255") << 2 << 255 << 6;
        QTest::newRow("key -1") << 2 << -1 << 6;
        QTest::newRow("column 7") << 2 << 30 << 7;
        QTest::newRow("column 54") << 2 << 30 << 54;
        QTest::newRow("column 0") << 2 << 30 << 0;
    }

    void neutralAnswersOutOfRange()
    {
        QFETCH(int, tabelle);
        QFETCH(int, taste);
        QFETCH(int, spalte);
        TestUmgebung u;
        VykDatenInstanz->LedSetzen(5, 1);
        ZelmMobilTastenDienste d;
        // Every table holds a full key 30, so only the range decides.
        for (int t = 0; t < 5; ++t) {
            // Tables 0..4 are all filled, table 0 too, so a neutral answer for phone 0 comes from
            // the range check and not from an empty table.
            d.Tabellen[t].Tasten[30].TBSyntax = "12g";
            d.Tabellen[t].Tasten[30].TextZeile1 = "x";
            d.Tabellen[t].FahrreglerNr = 9;
            d.Tabellen[t].Wert1 = d.Tabellen[t].Wert2 = 9;
            Logik(d, t, 30, 1, 4, 5, 1, 2, 2);
        }
        QVERIFY(!d.StatusLogikErfuellt(tabelle, taste, spalte));
        QVERIFY(!d.StatusLogikDefiniert(tabelle, taste, spalte));
        QCOMPARE(d.StatusLogikNummer(tabelle, taste, spalte), 0);
        QCOMPARE(d.StatusLogikKennungText(tabelle, taste, spalte), QString());
        QCOMPARE(d.StatusLogikWertText(tabelle, taste, spalte), QString());
        if (spalte == 6) { // key or phone out of range
            QVERIFY(!d.TasteHatStatusLogik(tabelle, taste));
            QVERIFY(!d.HatAktionsBefehl(tabelle, taste));
            QCOMPARE(d.AktionsBefehl(tabelle, taste), QString());
            QCOMPARE(d.ZelmMobilTextZeile1(tabelle, taste), QByteArray());
            QCOMPARE(d.TastenTyp(tabelle, taste), 0);
            QCOMPARE(d.StatusFarbe(tabelle, taste, 9), 15);
        }
        // For a phone outside 1..4 the getters give 0 and the setters change nothing: every table
        // still holds 9 + 9 + 9 = 27.
        if (tabelle < 1 || tabelle > 4) {
            QCOMPARE(d.ZelmMobilFahrregler(tabelle), 0);
            QCOMPARE(d.ZelmMobilFahrreglerWert1(tabelle), 0);
            QCOMPARE(d.ZelmMobilFahrreglerWert2(tabelle), 0);
            d.SetzeZelmMobilFahrregler(tabelle, 77);
            d.SetzeZelmMobilFahrreglerWert1(tabelle, 77);
            d.SetzeZelmMobilFahrreglerWert2(tabelle, 77);
            for (int t = 0; t < 5; ++t)
                QCOMPARE(d.Tabellen[t].FahrreglerNr + d.Tabellen[t].Wert1 + d.Tabellen[t].Wert2, 27);
        }
    }
};

QTEST_GUILESS_MAIN(TestZelmMobilTastenDienste)
#include "tst_ZelmMobilTastenDienste.moc"
