/*
 * Tests how a KSRKonfiguration record is written as 21 CRLF-ended lines of ';'-terminated values
 * in the KSR directory and read back token by token. Beispiel fills the written fields with
 * distinct values, BeispielDatei builds the exact bytes expected for it, and Unterschied names the
 * first field in which two records differ. init gives each test a fresh TestUmgebung with
 * directories set, and cleanup drops it. The cases cover the byte layout, token limits, moving an
 * old file out of the system directory, and refusing to work when the KSR directory entry is
 * empty.
 */
#include "TestUmgebung.h"

#include "files/Verzeichnisse.h"
#include "dateien/KSRKonfigurationsDatei.h"

#include <QFile>
#include <QtTest>

#include <cstring>

namespace {

// Every field written to the file gets a value unlike its reset value, so a field that is skipped
// or swapped on the way shows up in the comparison.
KSRKonfiguration Beispiel()
{
    KSRKonfiguration k;
    k.ComPort = 7;
    k.Block = 612;
    k.RichtungStartP = 3;
    k.RichtungStartM = 27;
    k.SteuertastenAnzeigen = 1;
    k.BuehnentastenAnzeigen = 0;
    k.TastennummerBuehne = 3512;
    k.SchalterKehr = -4;
    // A byte above 127 checks that text goes through byte for byte.
    std::strcpy(k.TextB1, "H\xE4us");
    k.DrehbuehneAusblendenPol = 0;
    k.BuehneLeerAuffahrtHaeuschen = 1;
    // Arrays are used from index 1 to 48; index 0 keeps its reset value.
    for (int i = 1; i <= 48; ++i) {
        k.Gleisfreigabe[i] = i % 3 == 0 ? 1 : 0;
        k.GleisSpalteBl[i] = i;
        k.GleisSpalteFstr[i] = 100 + i;
        k.GleisSpalteQSch[i] = i == 5 ? -1 : 0;
        k.GleisSpalteBlTa[i] = 2000 + i;
        k.GleisSpalteRel[i] = 1000 + i;
    }
    k.AbgangsGleiseAusblendenPol = 1;
    k.AbgangsGleiseAusblendenKreis = 0;
    return k;
}

// One line of 48 values, von + i * schritt for i = 1..48: Reihe(100) gives "101;102;...;148;", and
// with nurBei5 it gives -1 at position 5 and 0 elsewhere, as in GleisSpalteQSch.
QByteArray Reihe(int von, int schritt = 1, bool nurBei5 = false)
{
    QByteArray z;
    for (int i = 1; i <= 48; ++i)
        z += QByteArray::number(nurBei5 ? (i == 5 ? -1 : 0) : von + i * schritt) + ';';
    return z;
}

QByteArray BeispielDatei()
{
    QByteArray freigabe;
    for (int i = 1; i <= 48; ++i)
        freigabe += i % 3 == 0 ? "1;" : "0;";
    // There are twelve one-value lines, with the lone ";" standing for the empty TextB2, then six
    // 48-value lines, then three more: 12 + 6 + 3 = 21, the count checked after writing.
    const QList<QByteArray> z = {"7;", "612;", "3;", "27;", "1;", "0;", "3512;", "-4;", "H\xE4us;", ";", "0;", "1;",
                                 freigabe, Reihe(0), Reihe(100), Reihe(0, 1, true), Reihe(2000), Reihe(1000),
                                 "1;", "0;", ";"};
    QByteArray d;
    for (const QByteArray& zeile : z)
        d += zeile + "\r\n";
    return d;
}

// Raw bytes of the whole array, so every element, index 0 included, and the bytes after a string's
// terminator all count.
template <typename T, size_t N>
QByteArray Roh(const T (&feld)[N])
{
    return QByteArray(reinterpret_cast<const char*>(feld), int(sizeof feld));
}

// The name of the first field in which the records differ, empty when they
// agree. Field by field: the padding between fields holds nothing.
QString Unterschied(const KSRKonfiguration& a, const KSRKonfiguration& b)
{
// Each macro returns the field's name at the first mismatch, so a failing test shows which field
// broke.
#define VYK_FELD(f)                                                                                                    \
    if (a.f != b.f)                                                                                                    \
        return QStringLiteral(#f);
#define VYK_REIHE(f)                                                                                                   \
    if (Roh(a.f) != Roh(b.f))                                                                                          \
        return QStringLiteral(#f);
    VYK_FELD(ComPort)
    VYK_FELD(Block)
    VYK_FELD(RichtungStartP)
    VYK_FELD(RichtungStartM)
    VYK_FELD(SteuertastenAnzeigen)
    VYK_FELD(BuehnentastenAnzeigen)
    VYK_FELD(TastennummerBuehne)
    VYK_FELD(SchalterKehr)
    VYK_REIHE(TextB1)
    VYK_REIHE(TextB2)
    VYK_FELD(DrehbuehneAusblendenPol)
    VYK_FELD(BuehneLeerAuffahrtHaeuschen)
    VYK_REIHE(Gleisfreigabe)
    VYK_REIHE(GleisSpalteBl)
    VYK_REIHE(GleisSpalteFstr)
    VYK_REIHE(GleisSpalteQSch)
    VYK_REIHE(GleisSpalteBlTa)
    VYK_REIHE(GleisSpalteRel)
    VYK_REIHE(Laufzeitflags)
    VYK_FELD(AbgangsGleiseAusblendenPol)
    VYK_FELD(AbgangsGleiseAusblendenKreis)
#undef VYK_FELD
#undef VYK_REIHE
    return QString();
}

} // namespace

class TestKSRKonfigurationsDatei : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test, so every test starts with fresh directories and no file left by the
    // one before.
    void init()
    {
        mU.reset(new TestUmgebung);
        mU->VerzeichnisseSetzen();
    }
    void cleanup() { mU.reset(); }

    void writtenByteForByteAndReadBack()
    {
        const KSRKonfiguration k = Beispiel();
        QVERIFY(KSRKonfigurationsDatei::Schreiben("KSR_Config.dat", k));
        // The written file lands in ../Vyk_KSR, relative to the working directory the environment
        // sets.
        const QByteArray datei = TestUmgebung::DateiLesen("../Vyk_KSR/KSR_Config.dat");
        QCOMPARE(datei, BeispielDatei());
        QCOMPARE(datei.count("\r\n"), 21);

        KSRKonfiguration gelesen;
        // Laufzeitflags is never read from the file, so this value must survive Lesen; it is
        // cleared afterwards because Beispiel never sets it.
        gelesen.Laufzeitflags[9] = 1;
        QVERIFY(KSRKonfigurationsDatei::Lesen("KSR_Config.dat", gelesen));
        QCOMPARE(gelesen.Laufzeitflags[9], quint8(1)); // never from the file
        gelesen.Laufzeitflags[9] = 0;
        QCOMPARE(Unterschied(gelesen, k), QString());
    }

    void schalterAreWrittenAsZeroOrOne()
    {
        KSRKonfiguration k;
        k.SteuertastenAnzeigen = 5;
        k.Gleisfreigabe[1] = 2;
        // Splitting on '\n' leaves each line's '\r' at its end.
        const QList<QByteArray> z = QByteArray(KSRKonfigurationsDatei::Inhalt(k)).split('\n');
        QCOMPARE(z.at(4), QByteArray("1;\r"));
        QVERIFY(z.at(12).startsWith("1;0;"));
    }

    void tokenRules_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<int>("comPort");
        QTest::addColumn<int>("block");
        QTest::addColumn<QByteArray>("text1");
        QTest::addColumn<int>("freigabe1");
        QTest::addColumn<int>("freigabe2");
        QTest::addColumn<int>("kreis");

        // vorne covers the first eight numbers, and bis12 adds TextB1, TextB2 and two flags. alles
        // adds the six 48-value lines and AbgangsGleiseAusblendenPol, so a final "1" sets
        // AbgangsGleiseAusblendenKreis.
        const QByteArray vorne = "1;2;3;4;0;0;0;0;";
        const QByteArray bis12 = vorne + "a;b;0;0;";
        QByteArray alles = bis12;
        for (int i = 0; i < 48; ++i)
            alles += "1;";
        for (int i = 0; i < 5 * 48; ++i)
            alles += "0;";
        alles += "0;";

        // One number fills ComPort only, and every other field returns to 0 even though Beispiel
        // had set it.
        QTest::newRow("only one number") << QByteArray("5;") << 5 << 0 << QByteArray() << 0 << 0 << 0;
        QTest::newRow("last value without semicolon")
            << QByteArray(alles + "1") << 1 << 2 << QByteArray("a") << 1 << 1 << 1;
        // Only ';' ends a value: blanks and newlines before a number are skipped and trailing
        // letters ignored, so " 9 " gives 9 and "\n\n  -3x" gives -3.
        QTest::newRow("values across lines and blanks")
            << QByteArray(" 9 ;\n\n  -3x;") << 9 << -3 << QByteArray() << 0 << 0 << 0;
        QTest::newRow("text ends at white space")
            << QByteArray(vorne + " ab cd;b;") << 1 << 2 << QByteArray("ab") << 0 << 0 << 0;
        QTest::newRow("text of 12 characters whole")
            << QByteArray(vorne + "abcdefghijkl;") << 1 << 2 << QByteArray("abcdefghijkl") << 0 << 0 << 0;
        QTest::newRow("blank text stays empty")
            << QByteArray(vorne + "   ;x;") << 1 << 2 << QByteArray() << 0 << 0 << 0;
        // 256 kept in 8 bits becomes 0, while 2 stays 2.
        QTest::newRow("flag keeps the low 8 bits")
            << QByteArray(bis12 + "256;2;") << 1 << 2 << QByteArray("a") << 0 << 2 << 0;
        QTest::newRow("not a number counts 0")
            << QByteArray("x;y;") << 0 << 0 << QByteArray() << 0 << 0 << 0;
        // A 255-character value stops reading, so Block stays 0 although "3;" follows; 253 zeros
        // followed by '8', 254 characters in all, still parse as 8.
        QTest::newRow("value over 254 characters stops")
            << QByteArray("1;" + QByteArray(255, '7') + ";3;") << 1 << 0 << QByteArray() << 0 << 0 << 0;
        QTest::newRow("value of 254 characters is taken")
            << QByteArray("1;" + QByteArray(253, '0') + "8;3;") << 1 << 8 << QByteArray() << 0 << 0 << 0;
        QTest::newRow("text over 254 characters stops")
            << QByteArray(vorne + QByteArray(255, 't') + ";") << 1 << 2 << QByteArray() << 0 << 0 << 0;
    }
    void tokenRules()
    {
        QFETCH(QByteArray, inhalt);
        // Starting from Beispiel shows that AusInhalt resets the record first: GleisSpalteRel[48],
        // 1048 in Beispiel, must come out as 0.
        KSRKonfiguration k = Beispiel();
        KSRKonfigurationsDatei::AusInhalt(inhalt, k);
        QTEST(int(k.ComPort), "comPort");
        QTEST(int(k.Block), "block");
        QTEST(QByteArray(k.TextB1), "text1");
        QTEST(int(k.Gleisfreigabe[1]), "freigabe1");
        QTEST(int(k.Gleisfreigabe[2]), "freigabe2");
        QTEST(int(k.AbgangsGleiseAusblendenKreis), "kreis");
        // Whatever was not read is back at its reset value.
        QCOMPARE(int(k.GleisSpalteRel[48]), 0);
    }

    // Without a file Lesen fails, and the record is reset except for Laufzeitflags, which keeps
    // its value.
    void missingFileLeavesTheRecordReset()
    {
        KSRKonfiguration k = Beispiel();
        k.Laufzeitflags[3] = 1;
        QVERIFY(!KSRKonfigurationsDatei::Lesen("KSR_Config.dat", k));
        KSRKonfiguration erwartet;
        erwartet.Laufzeitflags[3] = 1;
        QCOMPARE(Unterschied(k, erwartet), QString());
    }

    // Lesen moves a file from ../Vyk_System into ../Vyk_KSR and reads it; on the second call the
    // existing KSR file's 11 wins over the old file's 22, which is still deleted.
    void oldFileIsMovedOnce()
    {
        const QByteArray alt = "11;";
        TestUmgebung::DateiSchreiben("../Vyk_System/KSR_Config.dat", alt);
        KSRKonfiguration k;
        QVERIFY(KSRKonfigurationsDatei::Lesen("KSR_Config.dat", k));
        QCOMPARE(k.ComPort, 11);
        QVERIFY(!QFile::exists("../Vyk_System/KSR_Config.dat"));
        QCOMPARE(TestUmgebung::DateiLesen("../Vyk_KSR/KSR_Config.dat"), alt);

        // A file already in the KSR directory wins; the old one still goes.
        TestUmgebung::DateiSchreiben("../Vyk_System/KSR_Config.dat", "22;");
        QVERIFY(KSRKonfigurationsDatei::Lesen("KSR_Config.dat", k));
        QCOMPARE(k.ComPort, 11);
        QVERIFY(!QFile::exists("../Vyk_System/KSR_Config.dat"));
    }

    // The old file is moved as KSR_Config.dat even when Andere.dat is read; that file is missing,
    // so Lesen fails and ComPort is 0.
    void oldFileMovesUnderItsOwnNameWhateverIsConfigured()
    {
        TestUmgebung::DateiSchreiben("../Vyk_System/KSR_Config.dat", "3;");
        KSRKonfiguration k;
        QVERIFY(!KSRKonfigurationsDatei::Lesen("Andere.dat", k));
        QCOMPARE(TestUmgebung::DateiLesen("../Vyk_KSR/KSR_Config.dat"), QByteArray("3;"));
        QCOMPARE(k.ComPort, 0);
    }

    // Without its directory the file has no place: neither the reader nor
    // the writer may fall back to "/" + name, the file system's root.
    void withoutTheKSRDirectoryNothingIsReadOrWritten()
    {
        // Clearing entry 6 empties the directory Pfad builds on, so Pfad returns an empty string.
        VerzeichnisTabelle.Verzeichnis[6].clear();
        QCOMPARE(KSRKonfigurationsDatei::Pfad("KSR_Config.dat"), QString());
        QVERIFY(!KSRKonfigurationsDatei::Schreiben("KSR_Config.dat", Beispiel()));
        KSRKonfiguration k = Beispiel();
        QVERIFY(!KSRKonfigurationsDatei::Lesen("KSR_Config.dat", k));
        // A failed read still leaves the record at its reset value.
        QCOMPARE(Unterschied(k, KSRKonfiguration()), QString());
    }

    void unwritableFileIsLeftAlone()
    {
        // A directory carrying the file's name cannot be opened for writing, so Schreiben must
        // return false.
        QVERIFY(QDir().mkpath("../Vyk_KSR/Ordner.dat"));
        QVERIFY(!KSRKonfigurationsDatei::Schreiben("Ordner.dat", Beispiel()));
    }

private:
    // Created in init and dropped in cleanup, so each test owns one environment.
    std::unique_ptr<TestUmgebung> mU;
};

QTEST_GUILESS_MAIN(TestKSRKonfigurationsDatei)
#include "tst_KSRKonfigurationsDatei.moc"
