/*
 * Checks the pure rules behind the throttle panel with Qt data-driven tests: the bar value
 * computed from speed steps, the split of a 14-character name into two command texts, the trimming
 * of a stored name for editing, and the table cell texts. One test sends the generated name texts
 * through BefehlsTextRahmen::Umsetzen to check that the name bytes reach the frame unchanged. Each
 * `_data` function supplies rows that the matching test fetches by column name.
 */
#include "FahrreglerRegeln.h"

#include "protocol/BefehlsTextRahmen.h"

#include <QtTest>

class tst_FahrreglerRegeln : public QObject
{
    Q_OBJECT
private slots:
    void balkenWert_data()
    {
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("wert");
        // Stand still gives 0, while any nonzero result below 15 is raised to 15; equal
        // Anfahrstufe and Maximalfahrstufe also give 15 whenever moving.
        QTest::newRow("standing") << 0 << 0 << 100 << 0;
        QTest::newRow("1 of 100 computes 2, shows 15") << 1 << 0 << 100 << 15;
        QTest::newRow("5 of 100 computes 12, shows 15") << 5 << 0 << 100 << 15;
        QTest::newRow("6 of 100 computes 15") << 6 << 0 << 100 << 15;
        QTest::newRow("7 of 100") << 7 << 0 << 100 << 17;
        QTest::newRow("100 of 100") << 100 << 0 << 100 << 254;
        QTest::newRow("120 of 120") << 120 << 0 << 120 << 255;
        QTest::newRow("60 between 20 and 100") << 60 << 20 << 100 << 127;
        QTest::newRow("below Anfahrstufe") << 10 << 20 << 100 << 15;
        QTest::newRow("Anfahrstufe equals Maximalfahrstufe") << 50 << 40 << 40 << 15;
        QTest::newRow("standing with equal steps") << 0 << 40 << 40 << 0;
        // Speeds above Maximalfahrstufe are not capped at 255: 150 of 100 is expected to give 382.
        QTest::newRow("above Maximalfahrstufe") << 150 << 0 << 100 << 382;
    }
    void balkenWert()
    {
        QFETCH(int, v);
        QFETCH(int, a);
        QFETCH(int, m);
        QFETCH(int, wert);
        QCOMPARE(FahrreglerRegeln::BalkenWert(v, a, m), wert);
    }

    void namenTexte_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<int>("datensatz");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("erster");
        QTest::addColumn<QString>("zweiter");
        // Each text is prefix, number, ">>", data set, ">>>" and seven characters; the name is
        // padded with blanks to 14 and split 7 and 7, so "Ludmi" fills the first half and the
        // second half is all blanks.
        QTest::newRow("five characters") << 12 << 0 << "Ludmi" << "Lokname1_7>12>>0>>>Ludmi  "
                                         << "Lokname8_14>12>>0>>>       ";
        QTest::newRow("fourteen characters") << 7 << 1 << "ABCDEFGHIJKLMN" << "Lokname1_7>7>>1>>>ABCDEFG"
                                             << "Lokname8_14>7>>1>>>HIJKLMN";
        QTest::newRow("empty") << 400 << 0 << "" << "Lokname1_7>400>>0>>>       "
                               << "Lokname8_14>400>>0>>>       ";
        // Latin-1 letters pass unchanged, while a character outside Latin-1 such as the euro sign
        // becomes "?".
        QTest::newRow("umlaut stays Latin-1") << 3 << 0 << QString::fromUtf8("Büssing") << QString::fromUtf8("Lokname1_7>3>>0>>>Büssing")
                                              << "Lokname8_14>3>>0>>>       ";
        QTest::newRow("outside Latin-1") << 3 << 0 << QString::fromUtf8("Zug\u20ac1") << "Lokname1_7>3>>0>>>Zug?1  "
                                         << "Lokname8_14>3>>0>>>       ";
        // A ">" typed in the name is not escaped, so the text can contain the separator pattern
        // itself.
        QTest::newRow("\">\" as typed") << 3 << 0 << "A>>9>>>B" << "Lokname1_7>3>>0>>>A>>9>>>"
                                       << "Lokname8_14>3>>0>>>B      ";
    }
    void namenTexte()
    {
        QFETCH(int, nr);
        QFETCH(int, datensatz);
        QFETCH(QString, name);
        QFETCH(QString, erster);
        QFETCH(QString, zweiter);
        const QStringList texte = FahrreglerRegeln::NamenTexte("Lokname1_7>", "Lokname8_14>", nr, datensatz, name);
        QCOMPARE(texte, (QStringList{erster, zweiter}));
    }

    // The link takes everything after the first ">>>" as the name: the
    // control program stores the name as the operator typed it.
    void namesReachTheFrameAsTyped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("one >") << "Re>ngold";
        QTest::newRow("separator pattern") << "A>>9>>>B";
        QTest::newRow("only >") << QString(14, '>');
        QTest::newRow("> at each half's start") << ">bcdefg>ijklmn";
    }
    void namesReachTheFrameAsTyped()
    {
        QFETCH(QString, name);
        QByteArray gespeichert;
        // Both halves are converted separately and their seven name bytes appended, so the loop
        // rebuilds the whole 14-byte name.
        for (const QString& text : FahrreglerRegeln::NamenTexte("Zugname1_7>", "Zugname8_14>", 300, 1, name)) {
            const BefehlsTextRahmen::Ergebnis e = BefehlsTextRahmen::Umsetzen(text);
            QCOMPARE(int(e.art), int(BefehlsTextRahmen::Rahmen));
            QCOMPARE(int(e.typ), int(BefehlsTextRahmen::TypName));
            // Throttle 300, data set b, train name.
            QCOMPARE(quint8(e.rahmen.at(2)), quint8(300 & 0xFF));
            // 300 is 0x12C: byte 2 carries 0x2C, and the remaining 1 sits in the low bits of byte
            // 3; the 0xC3 mask keeps only the two top and two bottom bits.
            QCOMPARE(quint8(e.rahmen.at(3)) & 0xC3, 0x80 | 0x40 | (300 >> 8));
            gespeichert += e.rahmen.mid(4, 7);
        }
        // The rebuilt bytes must equal the Latin-1 name padded to 14 blanks, proving no ">" was
        // lost or moved.
        QCOMPARE(gespeichert, name.toLatin1().leftJustified(14, ' '));
    }

    void nameFuerEingabe_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("eingabe");
        QTest::newRow("padded") << "Ada           " << "Ada";
        QTest::newRow("three letters, two blanks") << "Ada  " << "Ada";
        // Trailing blanks are removed, but a name of blanks only keeps a single blank rather than
        // becoming empty.
        QTest::newRow("blanks only keep one") << "   " << " ";
        QTest::newRow("inner blanks stay") << "BR 218 001    " << "BR 218 001";
        QTest::newRow("empty") << "" << "";
    }
    void nameFuerEingabe()
    {
        QFETCH(QString, name);
        QFETCH(QString, eingabe);
        QCOMPARE(FahrreglerRegeln::NameFuerEingabe(name), eingabe);
    }

    void tabellenZellen()
    {
        // Row headers are right-aligned to three characters.
        QCOMPARE(FahrreglerRegeln::ZeilenKopf(3), QString("  3"));
        QCOMPARE(FahrreglerRegeln::ZeilenKopf(12), QString(" 12"));
        QCOMPARE(FahrreglerRegeln::ZeilenKopf(207), QString("207"));
        // A null name yields a dashed placeholder that still shows the number; the train column
        // placeholder is 29 dashes with no number.
        QCOMPARE(FahrreglerRegeln::LoknameSpalte(5, QString()), QString("- 5 ------------------------"));
        QCOMPARE(FahrreglerRegeln::LoknameSpalte(5, "V 200         "), QString("  5 - V 200         "));
        QCOMPARE(FahrreglerRegeln::ZugnameSpalte(5, QString()), QString(29, '-'));
        QCOMPARE(FahrreglerRegeln::ZugnameSpalte(5, "Rheingold 1234"), QString("  5 - Rheingold 1234"));
    }
};

// Runs the tests with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(tst_FahrreglerRegeln)
#include "tst_FahrreglerRegeln.moc"
