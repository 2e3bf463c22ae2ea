/*
 * Qt tests for how a VykDatDatei finds a route by its two endpoints, how VykDaten marks the blocks
 * of chained routes with the route flag (7) or the shunting flag (8), and how records are looked
 * up by number. The helpers in the anonymous namespace fill route records, block records and
 * chains directly, so each case builds only the data it needs. The marking tests create a
 * TestUmgebung first and then work through VykDatenInstanz and its DatDatei. They check the
 * results by reading every block's status through markiert.
 */
#include "TestUmgebung.h"
#include "state/VykDaten.h"

#include <QtTest>

namespace {
// Setting Nummer is what makes a record count. Record 2 below and record 30 in the range test have
// data but no Nummer, and the search and the marking both ignore them.
void route(VykDatDatei& d, int nr, int e1, int e2, int b1 = 0, int b2 = 0)
{
    FahrstrassenEintrag& f = d.Fahrstrassen[nr];
    f.Nummer = nr;
    f.Endpunkt1 = e1;
    f.Endpunkt2 = e2;
    f.Block1 = b1;
    f.Block2 = b2;
}

// The number goes in field 0 and the point in field 2. When a route's own endpoints are 0, the
// endpoint search reaches points through these records via Block1 and Block2.
void block(VykDatDatei& d, int nummer, int punkt)
{
    BlockEintrag b;
    b.Felder[0] = nummer;
    b.Felder[2] = punkt;
    d.Abschnitte.Bloecke.append(b);
}

// Successors fill Verknuepfte from slot 0 in the given order, and the count becomes the number of
// items passed.
void verkette(VykDatDatei& d, int von, std::initializer_list<int> nach)
{
    FahrstrassenEintrag& f = d.Fahrstrassen[von];
    int i = 0;
    for (int n : nach)
        f.Verknuepfte[i++] = n;
    f.AnzahlVerknuepfte = i;
}

// Blocks carrying the route flag (7) or the shunting flag (8).
QList<int> markiert(const VykDaten* d, int auswahl)
{
    QList<int> l;
    // The scan stops at 1016, so a flag on a higher block number would not show up in any
    // comparison.
    for (int b = 1; b <= 1016; ++b) {
        if (d->BlockStatusLesen(b, auswahl))
            l.append(b);
    }
    return l;
}
}

class TestVykDatDateiSuchen : public QObject
{
    Q_OBJECT
private slots:
    void endpointSearch_data()
    {
        QTest::addColumn<int>("p1");
        QTest::addColumn<int>("p2");
        QTest::addColumn<bool>("nurReihenfolge");
        QTest::addColumn<int>("erwartet");
        // Reversed points match only when nurReihenfolge is false. A row with a 0 point matches
        // either way, as row "9 and 0" shows.
        QTest::newRow("reverse order found") << 5 << 7 << false << 3;
        QTest::newRow("reverse order refused") << 5 << 7 << true << -1;
        QTest::newRow("stored order") << 7 << 5 << true << 3;
        QTest::newRow("0 and 9 -> 0/9") << 0 << 9 << true << 4;
        QTest::newRow("9 and 0 -> 0/9 ignoring order flag") << 9 << 0 << true << 4;
        QTest::newRow("0 and 11 -> 11/0") << 0 << 11 << true << 6;
        QTest::newRow("both 0") << 0 << 0 << false << -1;
        // Routes 8 and 9 are identical, and the search returns the lower index, 8.
        QTest::newRow("lower index wins") << 20 << 21 << false << 8;
        QTest::newRow("block points") << 30 << 31 << true << 10;
        QTest::newRow("block points reversed") << 31 << 30 << true << 10;
        // Both of route 12's blocks point at 40, so asking for 40 twice finds it.
        QTest::newRow("same point twice") << 40 << 40 << false << 12;
        QTest::newRow("unknown") << 99 << 98 << false << -1;
        QTest::newRow("block point 0 matches a 0 point") << 0 << 50 << false << 14;
    }
    void endpointSearch()
    {
        QFETCH(int, p1);
        QFETCH(int, p2);
        QFETCH(bool, nurReihenfolge);
        QFETCH(int, erwartet);
        VykDatDatei d;
        // An empty record with matching points never counts.
        d.Fahrstrassen[2].Endpunkt1 = 5;
        d.Fahrstrassen[2].Endpunkt2 = 7;
        route(d, 3, 7, 5);
        route(d, 4, 0, 9);
        route(d, 6, 11, 0);
        route(d, 8, 20, 21);
        route(d, 9, 20, 21);
        route(d, 10, 0, 0, 100, 101);
        route(d, 12, 0, 0, 200, 201);
        route(d, 14, 0, 0, 300, 301);
        block(d, 100, 30);
        block(d, 101, 31);
        block(d, 200, 40);
        block(d, 201, 40);
        block(d, 300, 50);
        block(d, 301, 0);
        QCOMPARE(d.FahrstrasseZuEndpunktenSuchen(p1, p2, nurReihenfolge), erwartet);
    }

    // The second block record must be another record than the first.
    void endpointSearchNeedsTwoBlockRecords()
    {
        VykDatDatei d;
        // Both block references name 100. With only one record numbered 100 there is no second
        // point, so the search gives -1. Appending another record numbered 100 with point 31 makes
        // route 10 match.
        route(d, 10, 0, 0, 100, 100);
        block(d, 100, 30);
        QCOMPARE(d.FahrstrasseZuEndpunktenSuchen(30, 31, false), -1);
        block(d, 100, 31);
        QCOMPARE(d.FahrstrasseZuEndpunktenSuchen(30, 31, false), 10);
        // A default-constructed file has no routes, so the search gives -1.
        QCOMPARE(VykDatDatei().FahrstrasseZuEndpunktenSuchen(30, 31, false), -1);
    }

    void markingCycleEnds()
    {
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        VykDatDatei& dat = d->DatDatei;
        // Routes 12 and 13 chain to each other. Setting either one marks blocks 1 to 4, and the
        // calls still return, so the walk stops on the cycle.
        route(dat, 12, 0, 0, 1, 2);
        route(dat, 13, 0, 0, 3, 4);
        verkette(dat, 12, {13});
        verkette(dat, 13, {12});
        d->FahrstrasseSetzen(12, 1);
        QCOMPARE(markiert(d, 7), (QList<int>{1, 2, 3, 4}));
        QVERIFY(markiert(d, 8).isEmpty());
        d->FahrstrasseSetzen(13, 1);
        QCOMPARE(markiert(d, 7), (QList<int>{1, 2, 3, 4}));
        d->FahrstrasseSetzen(12, 0);
        d->FahrstrasseSetzen(13, 0);
        QVERIFY(markiert(d, 7).isEmpty());
    }

    // The shunting choice comes from the switched route that chains this one.
    void markingTakesPredecessorRF()
    {
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        VykDatDatei& dat = d->DatDatei;
        route(dat, 20, 0, 0, 200, 201);
        route(dat, 21, 0, 0, 210, 211);
        route(dat, 22, 0, 0, 220, 0);
        dat.Fahrstrassen[20].RF = 1;
        verkette(dat, 20, {21});
        verkette(dat, 21, {22});
        // Although AnzahlBloecke is 1, slot 0 (212) and slot 9 (219) are both in the expected
        // list. Route 22 contributes only its Block1, 220.
        dat.Fahrstrassen[21].Bloecke[0] = 212;
        dat.Fahrstrassen[21].Bloecke[9] = 219;
        dat.Fahrstrassen[21].AnzahlBloecke = 1;
        // Further blocks without a count are not marked.
        dat.Fahrstrassen[22].Bloecke[0] = 229;
        // Route 20 is switched, has RF 1 and chains to 21, so marking 21 uses the shunting flag.
        d->Fahrstrasse[20] = 1;
        d->FahrstrasseMarkieren(21);
        QCOMPARE(markiert(d, 8), (QList<int>{210, 211, 212, 219, 220}));
        QVERIFY(markiert(d, 7).isEmpty());
        // Not switched: its own flag.
        d->Fahrstrasse[20] = 0;
        d->FahrstrasseMarkieren(21);
        QCOMPARE(markiert(d, 7), (QList<int>{210, 211, 212, 219, 220}));
        QVERIFY(markiert(d, 8).isEmpty());
    }

    void markingWalksFiveStepsBack_data()
    {
        QTest::addColumn<int>("rfRoute");
        QTest::addColumn<bool>("rangier");
        QTest::newRow("route 2, five steps back") << 2 << true;
        QTest::newRow("route 1, six steps back") << 1 << false;
        QTest::newRow("route 6, passed by the walk") << 6 << false;
        QTest::newRow("route 7 itself, overridden") << 7 << false;
    }
    void markingWalksFiveStepsBack()
    {
        QFETCH(int, rfRoute);
        QFETCH(bool, rangier);
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        VykDatDatei& dat = d->DatDatei;
        // This builds a chain 1→2→…→7 with every route switched and one block per route (10·r).
        // Marking 7 reaches only block 70 because route 7 has no successors.
        for (int r = 1; r <= 7; ++r) {
            route(dat, r, 0, 0, 10 * r, 0);
            if (r < 7)
                verkette(dat, r, {r + 1});
            d->Fahrstrasse[r] = 1;
        }
        // The backward walk finds RF on route 2, five steps back, and uses shunting. Route 1 is
        // six steps back and is not reached. An RF on route 6 or on route 7 itself still gives the
        // route flag.
        dat.Fahrstrassen[rfRoute].RF = 1;
        d->FahrstrasseMarkieren(7);
        QCOMPARE(markiert(d, rangier ? 8 : 7), QList<int>{70});
        QVERIFY(markiert(d, rangier ? 7 : 8).isEmpty());
    }

    void markingIgnoresOutOfRange_data()
    {
        QTest::addColumn<int>("fahrstrasse");
        QTest::newRow("-1") << -1;
        QTest::newRow("1025 marks nothing") << 1025;
        QTest::newRow("1026") << 1026;
        QTest::newRow("empty record") << 30;
    }
    void markingIgnoresOutOfRange()
    {
        QFETCH(int, fahrstrasse);
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        VykDatDatei& dat = d->DatDatei;
        // Records 1025 and 0 hold blocks, but marking index 1025 sets nothing.
        route(dat, 1025, 0, 0, 5, 6);
        route(dat, 0, 0, 0, 5, 6);
        dat.Fahrstrassen[30].Block1 = 7;
        d->FahrstrasseMarkieren(fahrstrasse);
        QVERIFY(markiert(d, 7).isEmpty());
        QVERIFY(markiert(d, 8).isEmpty());
    }

    void searchByNumberGivesFirst()
    {
        VykDatDatei d;
        // On an empty file both lookups return nullptr.
        QVERIFY(d.FahrauftragSuchen(1) == nullptr);
        QVERIFY(d.RouteSuchen(1) == nullptr);
        FahrauftragsEintrag f;
        f.Nummer = 5;
        f.Wert = 1;
        // Two records share number 5, and the lookup returns the first one, whose Wert is 1.
        d.Abschnitte.Fahrauftraege.append(f);
        f.Wert = 2;
        d.Abschnitte.Fahrauftraege.append(f);
        QCOMPARE(d.FahrauftragSuchen(5)->Wert, 1);
        d.FahrauftragSuchen(5)->BeschreibungSetzen(QByteArray(400, 'x'));
        // A 400-byte description is cut to 254 characters.
        QCOMPARE(qstrlen(d.FahrauftragSuchen(5)->Beschreibung), 254u);
        d.Loeschen();
        // Loeschen empties the lists, so the lookup fails again.
        QVERIFY(d.FahrauftragSuchen(5) == nullptr);
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestVykDatDateiSuchen)
#include "tst_VykDatDateiSuchen.moc"
