/*
 * Checks the phone key table: 255 keys, each written as one line holding its 1-based number and 53
 * fields. The fields are a description, two text lines, a type, a command and eight status logic
 * entries of six numbers, and each line ends in ";;". With a non-zero Nummer, the table reads and
 * writes "<layout>_ZelmRemote<Nummer>.txt" as Latin-1 bytes with CRLF line ends, and it writes on
 * destruction, so tests reset Nummer to 0 before leaving scope. Also checked are the reader's
 * field rules, the 999-character line limit, how a write shortens an unreadable line and reports a
 * dropped command through the static Meldung callback, and how AnlagenName forms the layout name.
 */
#include "dateien/AnlagenName.h"
#include "dateien/ZelmMobilTastenTabelle.h"

#include "TestUmgebung.h"
#include "files/TextDatei.h"
#include "state/VykDaten.h"

#include <QScopeGuard>
#include <QtTest>

#include <cstring>

namespace {

// Gives n empty number fields as "0;" each; 48 of them stand for the eight entries of six numbers.
QByteArray Nullen(int n)
{
    QByteArray z;
    for (int i = 0; i < n; ++i)
        z += "0;";
    return z;
}

// A line of the file with key number `nr` and the given 53 fields.
QByteArray Zeile(int nr, const QList<QByteArray>& felder)
{
    // The 53 fields are the description, two text lines, the type and the command, then 8 × 6
    // entry numbers. The extra ';' after the last field gives the line's closing ";;".
    QByteArray z = QByteArray::number(nr) + ';';
    for (const QByteArray& f : felder)
        z += f + ';';
    return z + ';';
}

// An installation whose control program announced the layout "anlage".
struct Anlage {
    TestUmgebung u;
    Anlage()
    {
        // Without directories and a layout name there would be no file path.
        u.VerzeichnisseSetzen();
        std::strcpy(VykDatenInstanz->DatDateiName, "anlage");
    }
};

} // namespace

class TestZelmMobilTastenTabelle : public QObject
{
    Q_OBJECT
private slots:
    void defaultAndFilledLinesByteForByte()
    {
        ZelmMobilTastenTabelle t;
        // Key 0 carries the default description "Statische Taste", while other keys start with an
        // empty one.
        QCOMPARE(ZelmMobilTastenTabelle::Zeile(t.Tasten[0], 0),
                 "1;Statische Taste;;;0;;" + Nullen(48) + ";");
        QCOMPARE(ZelmMobilTastenTabelle::Zeile(t.Tasten[10], 10), "11;;;;0;;" + Nullen(48) + ";");

        ZelmMobilTaste& k = t.Tasten[11];
        k.Beschreibung = "Einfahrt West";
        k.TextZeile1 = "Gleis 3";
        k.TextZeile2 = "frei";
        k.TBSyntax = "f.123,fa456";
        // The six values of entry 1 are written in their stored order; entries 2..8 get colours 15
        // in their last two fields.
        const int erste[6] = {0, 1, 12, 1, 3, 1};
        std::memcpy(k.StatusLogik[0], erste, sizeof erste);
        for (int n = 1; n < 8; ++n)
            k.StatusLogik[n][4] = k.StatusLogik[n][5] = 15;
        QCOMPARE(ZelmMobilTastenTabelle::Zeile(k, 11),
                 QByteArray("12;Einfahrt West;Gleis 3;frei;0;f.123,fa456;0;1;12;1;3;1;0;0;0;0;15;15;0;0;0;0;15;15;"
                            "0;0;0;0;15;15;0;0;0;0;15;15;0;0;0;0;15;15;0;0;0;0;15;15;0;0;0;0;15;15;;"));
        // A key with negative values writes them signed; the text goes unchanged.
        ZelmMobilTaste n;
        // Key index 200 is written as number 201.
        n.TBTyp = -3;
        n.TextZeile1 = "\xe4\xf6";
        QVERIFY(ZelmMobilTastenTabelle::Zeile(n, 200).startsWith("201;;\xe4\xf6;;-3;;"));
    }

    void fileHas255CrLfLinesAndLatin1()
    {
        const Anlage u;
        {
            ZelmMobilTastenTabelle t;
            t.Nummer = 2;
            t.Tasten[20].Beschreibung = "Gr\xfcn";
        }
        const QByteArray datei = TestUmgebung::DateiLesen("../Vyk_Daten/anlage_ZelmRemote2.txt");
        // Equal counts of "\r\n" and '\n' mean that no line ends in a bare LF.
        QCOMPARE(datei.count("\r\n"), 255);
        QCOMPARE(datei.count('\n'), 255);
        QVERIFY(datei.contains("\r\n21;Gr\xfcn;;;0;"));
        QVERIFY(datei.endsWith("255;;;;0;;" + Nullen(48) + ";\r\n"));
    }

    void tableZeroWritesNothing()
    {
        const Anlage u;
        { ZelmMobilTastenTabelle t; }
        // A table created without a Nummer stays at 0 and writes no file.
        QVERIFY(QDir("../Vyk_Daten").entryList(QDir::Files).isEmpty());
    }

    void readerRules_data()
    {
        QTest::addColumn<int>("taste");
        QTest::addColumn<QByteArray>("zeile");
        QTest::addColumn<QByteArray>("beschreibung");
        QTest::addColumn<QByteArray>("text1");
        QTest::addColumn<int>("typ");
        QTest::addColumn<QList<int>>("logik1");

        const QList<int> leer = {0, 0, 0, 0, 0, 0};
        // f[0..4] are description, text 1, text 2, type and command, and f[5..10] hold entry 1.
        QList<QByteArray> f(53, "0");
        f[0] = "Weiche 7";
        f[1] = "";
        f[2] = "";
        f[4] = "";
        // Key 3 keeps its default description although the line names another one. Its entry 1 has
        // kind 0, so its colours are forced to 15.
        QTest::newRow("static key keeps its description") << 3 << Zeile(4, f) << QByteArray("Statische Taste")
                                                          << QByteArray() << 0 << QList<int>{0, 0, 0, 0, 15, 15};
        QList<QByteArray> g(53, "");
        g[1] = "oben";
        g[3] = "1";
        QTest::newRow("empty fields keep, later ones stay in place")
            << 20 << Zeile(21, g) << QByteArray() << QByteArray("oben") << 1 << leer;
        QList<QByteArray> h(53, "");
        h[5] = "0"; h[6] = "0"; h[7] = "5"; h[8] = "1"; h[9] = "4"; h[10] = "5";
        // Entry 1 reads {0, 0, 5, 1, 4, 5}. Its kind 0 replaces the colours 4 and 5 with 15.
        QTest::newRow("kind 0 forces colour 15") << 30 << Zeile(31, h) << QByteArray() << QByteArray() << 0
                                                 << QList<int>{0, 0, 5, 1, 15, 15};
        QList<QByteArray> i(53, "");
        i[6] = "3";
        QTest::newRow("kind 3, empty colours stay") << 30 << Zeile(31, i) << QByteArray() << QByteArray() << 0
                                                    << QList<int>{0, 3, 0, 0, 0, 0};
        QList<QByteArray> j(53, "");
        j[3] = "12abc";
        j[6] = " -2x";
        j[7] = "+7";
        // "12abc" reads as 12, " -2x" as -2 and "+7" as 7: leading blanks and a sign are taken,
        // and reading stops at the first non-digit.
        QTest::newRow("numbers in the C manner") << 40 << Zeile(41, j) << QByteArray() << QByteArray() << 12
                                                 << QList<int>{0, -2, 7, 0, 0, 0};
        // "auf" still fills text 2, but the final "1" has no ';' after it, so the type stays 0.
        QTest::newRow("text after the last ';' is not taken")
            << 40 << QByteArray("41;Halle;Tor;auf;1") << QByteArray("Halle") << QByteArray("Tor") << 0 << leer;
        QTest::newRow("face text taken whole")
            << 40 << QByteArray("41;;Stellwerk1;") << QByteArray() << QByteArray("Stellwerk1") << 0 << leer;
        // The line stands at key 40's place and fills key 40, although it starts with 7.
        QTest::newRow("the line's place chooses the key, not its number")
            << 40 << QByteArray("7;Lok;") << QByteArray("Lok") << QByteArray() << 0 << leer;
        QTest::newRow("description taken whole")
            << 40 << QByteArray("41;Einfahrt West Gleis 3;") << QByteArray("Einfahrt West Gleis 3") << QByteArray()
            << 0 << leer;
    }

    // Every field is kept as the file holds it, and written back so. Only a
    // key whose line would grow past what a reading takes (the reader stops
    // there and loses every later key) is written shorter: its description,
    // then its text lines to the editor's lengths, and a command that still
    // does not fit is left out of the file and reported.
    void longFieldsAreKeptAndOnlyAnUnreadableLineIsCut_data()
    {
        QTest::addColumn<QByteArray>("beschreibung");
        QTest::addColumn<QByteArray>("text1");
        QTest::addColumn<QByteArray>("befehl");
        // What the file holds for key 11 after writing.
        QTest::addColumn<QByteArray>("beschreibungDanach");
        QTest::addColumn<QByteArray>("text1Danach");
        QTest::addColumn<QByteArray>("befehlDanach");

        // 12 × 50 = 600 characters.
        const QByteArray befehl600 = QByteArray("f.123,fa456#").repeated(50);
        // A written line has 106 characters beside the description d, text 1 t and command c, so
        // its length is d + t + c + 106. Here 40 + 20 + 600 + 106 = 766, which fits in 999.
        QTest::newRow("long command and description fit")
            << QByteArray(40, 'd') << QByteArray(20, 't') << befehl600 << QByteArray(40, 'd') << QByteArray(20, 't')
            << befehl600;
        // The empty number fields are written as "0": the line grows.
        QTest::newRow("description cut")
            << QByteArray(200, 'd') << QByteArray(20, 't') << QByteArray(680, 's') << QByteArray(15, 'd')
            << QByteArray(20, 't') << QByteArray(680, 's');
        // 100 + 100 + 780 + 106 = 1086. Cutting the description to 15 gives 1001, still too long,
        // and cutting text 1 to 8 gives 909.
        QTest::newRow("description and text lines cut")
            << QByteArray(100, 'd') << QByteArray(100, 't') << QByteArray(780, 's') << QByteArray(15, 'd')
            << QByteArray(8, 't') << QByteArray(780, 's');
        // 10 + 0 + 980 + 106 = 1096 does not fit even with short texts, so the command is dropped,
        // leaving 116.
        QTest::newRow("command left out") << QByteArray(10, 'd') << QByteArray() << QByteArray(980, 's')
                                          << QByteArray(10, 'd') << QByteArray() << QByteArray();
    }

    void longFieldsAreKeptAndOnlyAnUnreadableLineIsCut()
    {
        QFETCH(QByteArray, beschreibung);
        QFETCH(QByteArray, text1);
        QFETCH(QByteArray, befehl);
        const QByteArray zeile = "11;" + beschreibung + ';' + text1 + ";;;" + befehl + ';';
        // The input line itself must stay readable, or the reading would stop there.
        QVERIFY(zeile.size() <= 999);
        QByteArray inhalt;
        for (int i = 1; i <= 255; ++i)
            inhalt += (i == 11 ? zeile : QByteArray::number(i) + ";;;;;B" + QByteArray::number(i) + ';') + "\r\n";

        ZelmMobilTastenTabelle t;
        t.InhaltAnwenden(inhalt);
        QCOMPARE(t.Tasten[10].Beschreibung, beschreibung);
        QCOMPARE(t.Tasten[10].TextZeile1, text1);
        QCOMPARE(t.Tasten[10].TBSyntax, befehl);

        QList<int> ohneBefehl;
        // The list passed in receives the index of every key whose command was left out.
        const QByteArray geschrieben = t.Inhalt(&ohneBefehl);
        // The key in memory stays whole.
        QCOMPARE(t.Tasten[10].TBSyntax, befehl);
        QFETCH(QByteArray, befehlDanach);
        // Only a dropped command reports key index 10, and a command that is kept reports nothing.
        QCOMPARE(ohneBefehl, befehlDanach.isEmpty() ? QList<int>{10} : QList<int>{});

        ZelmMobilTastenTabelle wieder;
        wieder.InhaltAnwenden(geschrieben);
        QTEST(wieder.Tasten[10].Beschreibung, "beschreibungDanach");
        QTEST(wieder.Tasten[10].TextZeile1, "text1Danach");
        QTEST(wieder.Tasten[10].TBSyntax, "befehlDanach");
        // Every other key as it was, the later ones too.
        for (int i = 0; i < 255; ++i) {
            if (i == 10)
                continue;
            QCOMPARE(wieder.Tasten[i].TBSyntax, "B" + QByteArray::number(i + 1));
            QCOMPARE(wieder.Tasten[i].Beschreibung, t.Tasten[i].Beschreibung);
        }
    }

    // The program reports a command it could not keep in the communication
    // log; the file still holds the rest of the key.
    void commandLeftOutIsReported()
    {
        const Anlage u;
        QList<QByteArray> meldungen;
        ZelmMobilTastenTabelle::Meldung = [&meldungen](const QByteArray& text) { meldungen << text; };
        // Also when a check below fails: the callback must not outlive the
        // list it fills, or the next table written reaches into a dead frame.
        const auto loesen = qScopeGuard([] { ZelmMobilTastenTabelle::Meldung = nullptr; });
        {
            ZelmMobilTastenTabelle t;
            t.Nummer = 2;
            t.Tasten[40].Beschreibung = "Ausfahrt";
            // 8 + 0 + 950 + 106 = 1064. The description is already short and no text is set, so
            // only dropping the command makes the line fit.
            t.Tasten[40].TBSyntax = QByteArray(950, 's');
            t.Tasten[41].TBSyntax = "f.1";
            t.Speichern();
            QCOMPARE(meldungen.size(), 1);
            // The report names key index 40 by its 1-based number, 41.
            QVERIFY(meldungen.first().startsWith("!! Tastentabelle 2, Taste 41: "));
            QVERIFY(meldungen.first().endsWith(" >> " + QByteArray(950, 's')));
            // Set back to 0 so that leaving the block neither writes nor reports again.
            t.Nummer = 0;
        }
        ZelmMobilTastenTabelle r;
        r.Nummer = 2;
        r.Lesen();
        QCOMPARE(r.Tasten[40].Beschreibung, QByteArray("Ausfahrt"));
        QCOMPARE(r.Tasten[40].TBSyntax, QByteArray());
        QCOMPARE(r.Tasten[41].TBSyntax, QByteArray("f.1"));
        r.Nummer = 0;
    }

    void readerRules()
    {
        QFETCH(int, taste);
        QFETCH(QByteArray, zeile);
        ZelmMobilTastenTabelle t;
        QByteArray inhalt;
        // One empty line for each earlier key puts the row's line at index taste; those keys keep
        // their defaults.
        for (int n = 0; n < taste; ++n)
            inhalt += "\r\n";
        t.InhaltAnwenden(inhalt + zeile + "\r\n");
        const ZelmMobilTaste& k = t.Tasten[taste];
        QTEST(k.Beschreibung, "beschreibung");
        QTEST(k.TextZeile1, "text1");
        QTEST(k.TBTyp, "typ");
        QList<int> logik;
        for (int v : k.StatusLogik[0])
            logik << v;
        QTEST(logik, "logik1");
    }

    void longLineEndsReadingAndLinesPast255AreIgnored()
    {
        ZelmMobilTastenTabelle t;
        QByteArray inhalt;
        inhalt += "1;;a;\n";
        inhalt += "2;;" + QByteArray(996, 'x') + ";\n"; // 1001 characters: reading stops
        inhalt += "3;;c;\n";
        t.InhaltAnwenden(inhalt);
        QCOMPARE(t.Tasten[0].TextZeile1, QByteArray("a"));
        // The reading stops at the over-long second line, so neither key 2 nor key 3 gets a value.
        QCOMPARE(t.Tasten[1].TextZeile1, QByteArray());
        QCOMPARE(t.Tasten[2].TextZeile1, QByteArray());

        // 999 characters are still a line.
        ZelmMobilTastenTabelle u;
        // "1;;;;" plus 992 zeros plus "7;" makes 999 characters; the zeros read as part of the
        // type, which becomes 7.
        u.InhaltAnwenden("1;;;;" + QByteArray(992, '0') + "7;\n2;;b;\n");
        QCOMPARE(u.Tasten[0].TBTyp, 7);
        QCOMPARE(u.Tasten[1].TextZeile1, QByteArray("b"));

        ZelmMobilTastenTabelle v;
        QByteArray viele;
        // Only the first 255 of these 300 lines fill keys.
        for (int n = 1; n <= 300; ++n)
            viele += QByteArray::number(n) + ";B" + QByteArray::number(n) + ";\r\n";
        v.InhaltAnwenden(viele);
        QCOMPARE(v.Tasten[254].Beschreibung, QByteArray("B255"));
    }

    void roundTrip()
    {
        const Anlage u;
        {
            ZelmMobilTastenTabelle t;
            t.Nummer = 3;
            ZelmMobilTaste& k = t.Tasten[100];
            k.Beschreibung = "Bahnhof";
            k.TextZeile1 = "Gl 1";
            k.TextZeile2 = "Ausf";
            k.TBTyp = 1;
            k.TBSyntax = "f.1#nh";
            const int l[6] = {0, 6, 501, 3, 16, 2};
            std::memcpy(k.StatusLogik[7], l, sizeof l);
            t.FahrreglerNr = 17; // not part of the file
        }
        ZelmMobilTastenTabelle r;
        r.Nummer = 3;
        r.Lesen();
        const ZelmMobilTaste& k = r.Tasten[100];
        QCOMPARE(k.Beschreibung, QByteArray("Bahnhof"));
        QCOMPARE(k.TextZeile1, QByteArray("Gl 1"));
        QCOMPARE(k.TextZeile2, QByteArray("Ausf"));
        QCOMPARE(k.TBTyp, 1);
        QCOMPARE(k.TBSyntax, QByteArray("f.1#nh"));
        QCOMPARE(QList<int>(std::begin(k.StatusLogik[7]), std::end(k.StatusLogik[7])), (QList<int>{0, 6, 501, 3, 16, 2}));
        // Entries without an element come back transparent.
        QCOMPARE(k.StatusLogik[0][4], 15);
        QCOMPARE(r.FahrreglerNr, 0);
        r.Nummer = 0; // nothing more to write
    }

    void missingFileKeepsTheTable()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        ZelmMobilTastenTabelle t;
        t.Nummer = 4;
        t.Tasten[50].Beschreibung = "bleibt";
        // No file exists for table 4, so reading leaves the table as it was.
        t.Lesen();
        QCOMPARE(t.Tasten[50].Beschreibung, QByteArray("bleibt"));
        t.Nummer = 0;
    }

    void layoutName_data()
    {
        QTest::addColumn<QByteArray>("angekuendigt");
        QTest::addColumn<QByteArray>("konfiguriert");
        QTest::addColumn<QString>("name");
        // A plain announced name wins over the configured one.
        QTest::newRow("announced") << QByteArray("nord") << QByteArray("sued.dat") << "nord";
        // Otherwise the configured name loses its last four characters, so "sued.dat" gives
        // "sued", ".dat" gives an empty name and "ab" is too short.
        QTest::newRow("configured") << QByteArray() << QByteArray("sued.dat") << "sued";
        QTest::newRow("four characters") << QByteArray() << QByteArray(".dat") << "";
        QTest::newRow("too short") << QByteArray() << QByteArray("ab") << "";
        // Announced names with '/', '\\', a control character or ".." are refused, and the
        // configured name is used instead.
        QTest::newRow("announced with a path") << QByteArray("../../etc/x") << QByteArray("sued.dat") << "sued";
        QTest::newRow("announced with backslash") << QByteArray("a\\b") << QByteArray("sued.dat") << "sued";
        QTest::newRow("announced with control character") << QByteArray("a\tb") << QByteArray("sued.dat") << "sued";
        QTest::newRow("announced dots") << QByteArray("..") << QByteArray("sued.dat") << "sued";
    }

    void layoutName()
    {
        QFETCH(QByteArray, angekuendigt);
        QFETCH(QByteArray, konfiguriert);
        QTEST(AnlagenName::Bilden(angekuendigt, konfiguriert), "name");
    }

    void noDirectoryTableNoFile()
    {
        TestUmgebung u; // directory table left empty
        std::strcpy(VykDatenInstanz->DatDateiName, "anlage");
        // With an empty directory table no path is formed.
        QCOMPARE(AnlagenName::PfadFuer("anlage", "_Route.txt"), QString());
        {
            ZelmMobilTastenTabelle t;
            t.Nummer = 2;
        }
        // So a table with a Nummer but no path writes nothing, not even at the root.
        QVERIFY(!QFile::exists("/anlage_ZelmRemote2.txt"));
    }

    void keptConfiguredNameOutlivesItsSource()
    {
        TestUmgebung u;
        QByteArray konfig = "west.dat";
        bool da = true;
        AnlagenName n;
        // The source fills in the configured name and returns false while none is available.
        n.Quelle = [&](QByteArray& name) {
            if (!da)
                return false;
            name = konfig;
            return true;
        };
        QCOMPARE(n.Name(), QString("west"));
        konfig = "ost.dat";
        // QuelleLoesen takes the source's current value, "ost.dat", and keeps it, so Name() still
        // gives "ost" after the source has gone.
        n.QuelleLoesen();
        konfig = "gone";
        da = false;
        QCOMPARE(n.Name(), QString("ost"));
    }
};

QTEST_GUILESS_MAIN(TestZelmMobilTastenTabelle)
#include "tst_ZelmMobilTastenTabelle.moc"
