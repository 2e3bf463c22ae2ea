/*
 * Checks MeldetextListe::Anfuegen, which appends a text and trims the list back to a bound. The
 * table rows build texts numbered 1.. with some marked shown, append number 99 under a bound of 4
 * and compare the surviving numbers. Together the rows show that shown texts are dropped before
 * unshown ones, oldest first in each group. The long run appends under the default bound and
 * checks that the size never exceeds Anzeigegrenzen::Meldetexte.
 */
#include "anzeige/Anzeigegrenzen.h"
#include "state/MeldetextListe.h"

#include <QtTest>

namespace {

// Texts numbered 1.. in arrival order; `angezeigt` lists those the throttle
// page has shown.
QList<Meldetext> Liste(int anzahl, const QList<int>& angezeigt)
{
    QList<Meldetext> liste;
    for (int n = 1; n <= anzahl; ++n) {
        Meldetext m;
        m.Nummer = quint32(n);
        // Angezeigt is 1 for the numbers listed in angezeigt and 0 otherwise; list order is the
        // arrival order Anfuegen trims from.
        m.Angezeigt = angezeigt.contains(n) ? 1 : 0;
        liste << m;
    }
    return liste;
}

QList<int> Nummern(const QList<Meldetext>& liste)
{
    QList<int> n;
    for (const Meldetext& m : liste)
        n << int(m.Nummer);
    return n;
}

} // namespace

class TestMeldetextListe : public QObject
{
    Q_OBJECT
private slots:

    void anfuegen_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QList<int>>("angezeigt");
        QTest::addColumn<QList<int>>("bleiben");
        QTest::newRow("below the bound") << 3 << QList<int>{} << QList<int>{1, 2, 3, 99};
        QTest::newRow("nothing shown: the oldest goes") << 4 << QList<int>{} << QList<int>{2, 3, 4, 99};
        QTest::newRow("the oldest shown goes first") << 4 << QList<int>{2, 4} << QList<int>{1, 3, 4, 99};
        QTest::newRow("all shown: the oldest goes") << 4 << QList<int>{1, 2, 3, 4} << QList<int>{2, 3, 4, 99};
        // A list that grew past the bound before comes back to it at once.
        QTest::newRow("far over the bound") << 7 << QList<int>{3, 6} << QList<int>{4, 5, 7, 99};
    }

    void anfuegen()
    {
        QFETCH(int, anzahl);
        QFETCH(QList<int>, angezeigt);
        QFETCH(QList<int>, bleiben);
        QList<Meldetext> liste = Liste(anzahl, angezeigt);
        Meldetext neu;
        neu.Nummer = 99;
        MeldetextListe::Anfuegen(liste, neu, 4);
        // Traced for the far row: 7 texts plus 99 make 8, so four must go; the shown 3 and 6 leave
        // first, then the oldest unshown 1 and 2, leaving 4, 5, 7, 99.
        QCOMPARE(Nummern(liste), bleiben);
    }

    // The program's own bound, over a long run without any screen panel.
    void langerLauf()
    {
        QList<Meldetext> liste;
        for (int n = 1; n <= 3 * Anzeigegrenzen::Meldetexte; ++n) {
            Meldetext m;
            m.Nummer = quint32(n);
            MeldetextListe::Anfuegen(liste, m);
            QVERIFY(liste.size() <= Anzeigegrenzen::Meldetexte);
        }
        QCOMPARE(int(liste.last().Nummer), 3 * Anzeigegrenzen::Meldetexte);
        // Only the newest bound-many survive: were the bound 10, the 30 appends would keep 21 to
        // 30, so the first is 2 × 10 + 1.
        QCOMPARE(int(liste.first().Nummer), 2 * Anzeigegrenzen::Meldetexte + 1);
    }
};

QTEST_GUILESS_MAIN(TestMeldetextListe)
#include "tst_MeldetextListe.moc"
