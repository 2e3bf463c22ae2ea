/*
 * Tests the reader and writer for text files of numbered lines in the form "number;text;".
 * Auswerten turns raw bytes into a map from number to text, Inhalt builds file content from a list
 * of 998 texts, and Schreiben and Lesen carry that content through a file inside a TestUmgebung.
 * The rows spell out the reader's rules for bad, repeated and overlong lines, and which line
 * lengths it still accepts.
 */
#include "dateien/BeschreibungsDatei.h"

#include "TestUmgebung.h"

#include <QtTest>

using Texte = QMap<int, QByteArray>;

class TestBeschreibungsDatei : public QObject
{
    Q_OBJECT
private slots:
    void readerRules_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<Texte>("texte");
        QTest::newRow("example") << QByteArray("5;Bereitstellung Gleis 3;\r\n") << Texte{{5, "Bereitstellung Gleis 3"}};
        QTest::newRow("empty text empties") << QByteArray("7;;\n") << Texte{{7, ""}};
        QTest::newRow("no second ';'") << QByteArray("12;Text ohne zweites Semikolon\n") << Texte{};
        // 0 and 999 are dropped while 998 and 1 are kept, so only numbers 1 to 998 reach the map.
        QTest::newRow("0 and 999 name no row") << QByteArray("0;a;\n999;b;\n998;c;\n1;d;\n")
                                               << Texte{{998, "c"}, {1, "d"}};
        QTest::newRow("letters give number 0") << QByteArray("abc;x;\n") << Texte{};
        QTest::newRow("later duplicate wins") << QByteArray("3;alt;\n4;x;\n3;neu;\n") << Texte{{3, "neu"}, {4, "x"}};
        QTest::newRow("third field ignored") << QByteArray("2;eins;zwei;\n") << Texte{{2, "eins"}};
        QTest::newRow("leading blanks and sign") << QByteArray("  +6;s;\n") << Texte{{6, "s"}};
        QTest::newRow("Latin-1 bytes unchanged") << QByteArray("8;Gr\xfc\xdf;\r\n") << Texte{{8, "Gr\xfc\xdf"}};
        QTest::newRow("1000-character line stops reading")
            << QByteArray("1;a;\n2;" + QByteArray(997, 'x') + ";\n3;c;\n") << Texte{{1, "a"}};
        QTest::newRow("999-character line is read")
            << QByteArray("2;" + QByteArray(995, 'x') + ";\n3;c;\n") << Texte{{2, QByteArray(995, 'x')}, {3, "c"}};
    }

    void readerRules()
    {
        QFETCH(QByteArray, inhalt);
        QTEST(BeschreibungsDatei::Auswerten(inhalt), "texte");
    }

    void writerGivesOneLinePerText()
    {
        QList<QByteArray> texte(998);
        texte[0] = "eins";
        texte[4] = "f\xfcnf";
        texte[997] = "letzte";
        QCOMPARE(BeschreibungsDatei::Inhalt(texte), QByteArray("1;eins;\r\n5;f\xfcnf;\r\n998;letzte;\r\n"));
        // A list with only empty texts gives empty content.
        QCOMPARE(BeschreibungsDatei::Inhalt(QList<QByteArray>(998)), QByteArray());
    }

    void roundTripAndLongestText()
    {
        TestUmgebung u;
        QList<QByteArray> texte(998);
        // Whatever Bereinigt leaves of 2000 characters must survive writing and reading unchanged.
        texte[997] = BeschreibungsDatei::Bereinigt(QString(2000, QLatin1Char('a'))).toLatin1();
        texte[10] = BeschreibungsDatei::Bereinigt(QStringLiteral("a;b\r\nc")).toLatin1();
        QCOMPARE(texte[10], QByteArray("abc"));
        QVERIFY(BeschreibungsDatei::Schreiben("x_Route.txt", texte));
        Texte gelesen;
        QVERIFY(BeschreibungsDatei::Lesen("x_Route.txt", gelesen));
        QCOMPARE(gelesen.value(998), texte[997]);
        QCOMPARE(gelesen.value(11), QByteArray("abc"));
        // A missing file makes Lesen return false.
        QVERIFY(!BeschreibungsDatei::Lesen("fehlt.txt", gelesen));
    }
};

QTEST_GUILESS_MAIN(TestBeschreibungsDatei)
#include "tst_BeschreibungsDatei.moc"
