/*
 * Checks FahrreglerEintrag, one throttle record, and the lookups VykData does over its records.
 * Names are decoded from 14 raw bytes, and the state and configuration groups are filled by
 * ZustandSetzen and KonfigSetzen. Further cases check the values derived from those groups and the
 * throttle texts that a VykDaten reads from System/fahrregler.dat when it is constructed.
 */
#include "state/FahrreglerEintrag.h"
#include "TestUmgebung.h"
#include "state/VykDaten.h"

#include <QtTest>

#include <cstring>

namespace {
// Pads a name to the 14 bytes of a name field; callers pass at most 14 bytes.
QByteArray name14(const QByteArray& anfang, char fuell = ' ')
{
    QByteArray n = anfang;
    n.append(QByteArray(14 - anfang.size(), fuell));
    return n;
}
const quint8* bytes(const QByteArray& b)
{
    return reinterpret_cast<const quint8*>(b.constData());
}
}

class TestFahrreglerEintrag : public QObject
{
    Q_OBJECT
private slots:
    void namesFromDosCodePage_data()
    {
        QTest::addColumn<QByteArray>("roh");
        QTest::addColumn<QString>("erwartet");
        // A name made only of blanks and NUL bytes reads as empty; any other name keeps all 14
        // characters, trailing blanks included.
        QTest::newRow("all blanks stay empty") << name14("") << QString();
        QTest::newRow("all zero bytes stay empty") << name14("", '\0') << QString();
        QTest::newRow("blanks and zeros mixed") << QByteArray("  \0\0  \0\0      ", 14) << QString();
        QTest::newRow("one letter keeps 14 chars") << name14("A") << QString("A             ");
        QTest::newRow("tenth char only") << QByteArray("         X    ", 14) << QString("         X    ");
        QByteArray umlaute("\x81\x9A\x84\x8E\x94\x99\xE1", 7);
        QTest::newRow("umlauts") << name14(umlaute)
                                 << QString::fromLatin1("\xFC\xDC\xE4\xC4\xF6\xD6\xE1       ");
    }
    void namesFromDosCodePage()
    {
        QFETCH(QByteArray, roh);
        QFETCH(QString, erwartet);
        FahrreglerEintrag f;
        f.LoknameSetzen(bytes(roh));
        f.ZugnameSetzen(bytes(roh));
        QCOMPARE(f.Lokname(), erwartet);
        QCOMPARE(f.Zugname(), erwartet);
    }

    // Bytes 4 to 7 hold two block words, low byte first, so {0, 1} gives Block1 = 0 + 256 * 1 =
    // 256. When all four bytes are zero, the whole record is cleared, state bytes and in-use flag
    // alike, whatever bytes 0 to 3 hold.
    void stateWithoutBlocksClearsRecord()
    {
        FahrreglerEintrag f;
        const quint8 s[8] = {1, 0x04, 3, 4, 0, 1, 0, 0};
        f.ZustandSetzen(s);
        QCOMPARE(int(f.InBenutzung), 1);
        QCOMPARE(f.Block1(), 256);
        const quint8 k[23] = {0};
        f.KonfigSetzen(k);
        const quint8 leer[8] = {9, 9, 9, 9, 0, 0, 0, 0};
        f.ZustandSetzen(leer);
        QCOMPARE(int(f.InBenutzung), 0);
        for (int i = 0; i < 9; ++i)
            QCOMPARE(int(f.Meldung17[i]), 0);
    }

    // A state holding a block makes FahrreglerHolen(12) true; 0x20 in configuration byte 17
    // (k[16]) then reports the throttle as not held. Meldung19 counts from 1, so k[0] lands in [1]
    // and k[22] in [23].
    void releaseBitMarksNotInUse()
    {
        TestUmgebung u;
        FahrreglerEintrag& f = VykDatenInstanz->Fahrregler[12];
        const quint8 s[8] = {0, 0, 0, 0, 7, 0, 0, 0};
        f.ZustandSetzen(s);
        QVERIFY(VykDatenInstanz->FahrreglerHolen(12));
        quint8 k[23];
        for (int i = 0; i < 23; ++i)
            k[i] = quint8(i + 1);
        k[16] = 0x20; // configuration byte 17
        f.KonfigSetzen(k);
        QVERIFY(!VykDatenInstanz->FahrreglerHolen(12));
        QCOMPARE(int(f.Meldung19[1]), 1);
        QCOMPARE(int(f.Meldung19[23]), 23);
    }

    // Wort16 reads the forward route from Meldung19[12..13], or the backward route once
    // Meldung17[2] has 0x04. AuswahlByte chooses by Meldung19[16]: none of the tested bits gives
    // [11] = 44, 0x20 gives [9] = 33, 0x30 gives [8] = 22, and 0x38 gives [7] = 11.
    void derivedValues()
    {
        FahrreglerEintrag f;
        quint8 k[23] = {0};
        k[11] = 0x34; k[12] = 0x12;  // forward route 0x1234
        k[13] = 0x78; k[14] = 0x06;  // backward route 0x0678
        k[6] = 11; k[7] = 22; k[8] = 33; k[10] = 44;
        f.KonfigSetzen(k);
        QCOMPARE(f.Wort16(), 0x1234);
        QCOMPARE(f.AuswahlByte(), 44);
        f.Meldung19[16] = 0x20; QCOMPARE(f.AuswahlByte(), 33);
        f.Meldung19[16] = 0x30; QCOMPARE(f.AuswahlByte(), 22);
        f.Meldung19[16] = 0x38; QCOMPARE(f.AuswahlByte(), 11);
        f.Meldung17[2] = 0x04;
        QCOMPARE(f.Wort16(), 0x0678);
    }

    // The order number is the low byte in Meldung19[22] plus the low bits of [23]. Values 0 to 998
    // come back as they are, while 999 and above give 0.
    void fahrauftragRange_data()
    {
        QTest::addColumn<int>("nummer");
        QTest::addColumn<int>("erwartet");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("998") << 998 << 998;
        QTest::newRow("999") << 999 << 0;
        QTest::newRow("1023") << 1023 << 0;
    }
    void fahrauftragRange()
    {
        QFETCH(int, nummer);
        QFETCH(int, erwartet);
        FahrreglerEintrag f;
        f.Meldung19[22] = quint8(nummer & 0xFF);
        f.Meldung19[23] = quint8(0xA8 | (nummer >> 8)); // flag bits must not count
        QCOMPARE(f.Fahrauftrag(), erwartet);
    }

    // Throttle numbers run from 1 to 400. The state {44, 1, 45, 1} holds blocks 44 + 256 = 300 and
    // 301. Throttles 3 and 9 both hold them, and the search returns 3, although 9 was set first.
    void lookups()
    {
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        QVERIFY(!d->FahrreglerHolen(0));
        QVERIFY(!d->FahrreglerHolen(401));
        const quint8 s[8] = {0, 0, 0, 0, 44, 1, 45, 1};
        d->Fahrregler[9].ZustandSetzen(s);
        d->Fahrregler[3].ZustandSetzen(s);
        QCOMPARE(d->FahrreglerZuBlockSuchen(256 + 44), 3);
        QCOMPARE(d->FahrreglerZuBlockSuchen(256 + 45), 3);
        QCOMPARE(d->FahrreglerZuBlockSuchen(44), 0);
        // Block 0 matches throttles whether in use or not: throttle 1 is idle.
        QCOMPARE(d->FahrreglerZuBlockSuchen(0), 1);
    }

    void throttleTextsFile()
    {
        TestUmgebung u;
        // Line i fills record i whatever number it starts with; the rest of a
        // line after the third ';' is skipped; a line end inside a field
        // belongs to the field; LF-only and CR LF lines both read.
        TestUmgebung::DateiSchreiben("System/fahrregler.dat",
            "77;Null;Zero;rest\r\n"
            "5;Eins;One;\n"
            "x;Zwei\r\nZeile;Two;\r\n"
            "3;Drei;");
        VykDaten d;
        QCOMPARE(d.Fahrregler[0].Text1, QString("Null"));
        QCOMPARE(d.Fahrregler[0].Text2, QString("Zero"));
        QCOMPARE(d.Fahrregler[1].Text1, QString("Eins"));
        QCOMPARE(d.Fahrregler[2].Text1, QString("Zwei\r\nZeile"));
        QCOMPARE(d.Fahrregler[2].Text2, QString("Two"));
        // The fourth line has no third field: reading stops, texts stay empty.
        QCOMPARE(d.Fahrregler[3].Text1, QString());
        // Record 5 stays empty even though the second line starts with 5.
        QCOMPARE(d.Fahrregler[5].Text1, QString());
    }

    void throttleTextsFileMissingOrOverlong()
    {
        TestUmgebung u;
        {
            VykDaten d;
            QCOMPARE(d.Fahrregler[0].Text1, QString());
        }
        // A 100000-character field ends the reading: the record before it keeps its text, while
        // that line and the one after stay empty.
        QByteArray lang = "1;" + QByteArray(100000, 'a') + ";b;\n";
        TestUmgebung::DateiSchreiben("System/fahrregler.dat", "0;a;b;\n" + lang + "2;c;d;\n");
        VykDaten d;
        QCOMPARE(d.Fahrregler[0].Text1, QString("a"));
        QCOMPARE(d.Fahrregler[1].Text1, QString());
        QCOMPARE(d.Fahrregler[2].Text1, QString());
    }

    void moreThan401LinesIgnored()
    {
        TestUmgebung u;
        QByteArray inhalt;
        // Of the 410 lines, the 401st still lands in record 400; the rest are dropped.
        for (int i = 0; i < 410; ++i)
            inhalt += QByteArray::number(i) + ";T" + QByteArray::number(i) + ";x;\r\n";
        TestUmgebung::DateiSchreiben("System/fahrregler.dat", inhalt);
        VykDaten d;
        QCOMPARE(d.Fahrregler[400].Text1, QString("T400"));
    }
};

QTEST_GUILESS_MAIN(TestFahrreglerEintrag)
#include "tst_FahrreglerEintrag.moc"
