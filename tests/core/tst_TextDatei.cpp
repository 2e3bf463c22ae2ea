/*
 * Tests TextDatei's helpers for semicolon text files. Zahl parses a leading integer and clamps on
 * overflow, Zeilen splits on LF or CRLF, Felder keeps only ';'-terminated fields, and writing
 * joins Latin-1 lines with CRLF.
 */
#include "TestUmgebung.h"
#include "files/TextDatei.h"

#include <QtTest>

class TestTextDatei : public QObject
{
    Q_OBJECT
private slots:
    void zahl_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("erwartet");
        QTest::newRow("plain") << QByteArray("42") << 42;
        QTest::newRow("leading blanks") << QByteArray("  \t7x") << 7;
        QTest::newRow("negative") << QByteArray("-5") << -5;
        QTest::newRow("plus") << QByteArray("+3") << 3;
        QTest::newRow("no digits") << QByteArray("abc") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        // Overflow clamps to INT_MAX instead of wrapping.
        QTest::newRow("overflow clamps") << QByteArray("99999999999") << INT_MAX;
        QTest::newRow("stops at semicolon") << QByteArray("12;34") << 12;
    }
    void zahl()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, erwartet);
        QCOMPARE(TextDatei::Zahl(text), erwartet);
    }

    void zeilenAcceptLfAndCrLf()
    {
        const auto z = TextDatei::Zeilen("a;\r\nb;\n\r\nc");
        // The CR before each LF is dropped; a blank line in the middle stays as an empty entry,
        // and the last line needs no terminator.
        QCOMPARE(z, (QList<QByteArray>{"a;", "b;", "", "c"}));
        QVERIFY(TextDatei::Zeilen("").isEmpty());
    }

    void felderNeedTheirTerminator()
    {
        // The trailing x has no ';' after it and is dropped; the empty field between two ';' is
        // kept.
        QCOMPARE(TextDatei::Felder("1;ab;;x"), (QList<QByteArray>{"1", "ab", ""}));
    }

    void schreibenIsLatin1WithCrLf()
    {
        TestUmgebung u;
        const QByteArray inhalt =
            TextDatei::ZeilenVerbinden({TextDatei::Latin1(QString::fromUtf8("Grün;")), "2;"});
        QVERIFY(TextDatei::Schreiben("x.dat", inhalt));
        QCOMPARE(TestUmgebung::DateiLesen("x.dat"), QByteArray("Gr\xFCn;\r\n2;\r\n"));
        // Writing into a directory that does not exist reports failure and does not create it.
        QVERIFY(!TextDatei::Schreiben("fehlt/x.dat", "a"));
    }
};

QTEST_GUILESS_MAIN(TestTextDatei)
#include "tst_TextDatei.moc"
