/*
 * Tests the message-text frame reader and its byte translation. The character test feeds every
 * byte value through MeldetextZeichenTabelle::Umsetzen: listed pairs must map as given and all
 * other bytes must come back unchanged. The frame tests build frames with
 * SimVykProgramm::MeldetextRahmen, parse them with MeldetextRahmen::Lesen and check the number,
 * each line's text with its appended newline, colour 15 and cleared flags. Two more cases cover
 * the longest line and a line length reaching past the given buffer.
 */
#include "Bytes.h"
#include "protocol/MeldetextRahmen.h"
#include "protocol/MeldetextZeichenTabelle.h"
#include "SimVykProgramm.h"

#include <QtTest>

namespace {

QStringList Zeilen(const Meldetext& m)
{
    QStringList z;
    for (const MeldetextZeile& zeile : m.Zeilen)
        z << QString::fromLatin1(zeile.Text.data(), int(zeile.Text.size()));
    return z;
}

Meldetext Lesen(const QByteArray& r)
{
    // Adapts a QByteArray to the pointer-and-length form Lesen takes; the length passed is the
    // whole array.
    return MeldetextRahmen::Lesen(reinterpret_cast<const quint8*>(r.constData()), int(r.size()));
}
} // namespace

class TestMeldetextRahmen : public QObject
{
    Q_OBJECT
private slots:
    void characterTable_data()
    {
        QTest::addColumn<int>("dos");
        QTest::addColumn<int>("latin1");
        const int paare[][2] = {{0x1A, 0x3F}, {0x1B, 0x3F}, {0x1D, 0x3F}, {0x81, 0xFC}, {0x84, 0xE4}, {0x8E, 0xC4},
                                {0x94, 0xF6}, {0x99, 0xD6}, {0x9A, 0xDC}, {0x9D, 0xD8}, {0xA0, 0xE1}, {0xA7, 0xBA},
                                {0xA9, 0xAE}, {0xAB, 0xBD}, {0xAC, 0xBC}, {0xAE, 0xAB}, {0xAF, 0xBB}, {0xB0, 0x20},
                                {0xB1, 0x20}, {0xB2, 0x20}, {0xB8, 0xA9}, {0xE1, 0xDF}, {0xF1, 0xB1}, {0xF3, 0xBE},
                                {0xF6, 0xF7}};
        // Collects every byte that has an expected pair, so the second loop can give each
        // remaining value of 0..255 an identity row; all 256 inputs are then covered exactly once.
        QSet<int> ersetzt;
        for (const auto& p : paare) {
            // Row names are the input byte in two hex digits, so a failure names the byte.
            QTest::newRow(qPrintable(QString::asprintf("%02X", p[0]))) << p[0] << p[1];
            ersetzt << p[0];
        }
        // Everything else passes unchanged, e.g. 0x82 (é) and control bytes.
        for (int b = 0; b < 256; ++b)
            if (!ersetzt.contains(b))
                QTest::newRow(qPrintable(QString::asprintf("%02X unchanged", b))) << b << b;
    }
    void characterTable()
    {
        QFETCH(int, dos);
        QFETCH(int, latin1);
        QCOMPARE(int(MeldetextZeichenTabelle::Umsetzen(quint8(dos))), latin1);
    }

    void frames_data()
    {
        QTest::addColumn<QByteArray>("rahmen");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QStringList>("zeilen");
        using S = SimVykProgramm;
        // A frame with no lines still yields its number 0x1234 and an empty line list.
        QTest::newRow("no lines") << S::MeldetextRahmen(0x1234, {}) << 0x1234 << QStringList();
        QTest::newRow("umlaut") << S::MeldetextRahmen(7, {B({0x53, 0x74, 0x94, 0x72, 0x75, 0x6E, 0x67})}) << 7
                                << QStringList{QString::fromLatin1("St\xF6rung\n")};
        QTest::newRow("0x82 kept, zero byte inside")
            << S::MeldetextRahmen(1, {B({0x82, 0x00, 0x41})}) << 1 << QStringList{QString::fromLatin1("\x82", 1) + QChar(0) + "A\n"};
        // Lines keep frame order and each gains a trailing newline.
        QTest::newRow("two lines in order") << S::MeldetextRahmen(2, {"Lok 5", "steht"}) << 2
                                            << QStringList{"Lok 5\n", "steht\n"};
        // The third argument sets the frame's line count apart from the lines given; here only 2
        // of the 3 lines are read.
        QTest::newRow("count smaller: first lines only") << S::MeldetextRahmen(2, {"a", "b", "c"}, 2) << 2
                                                         << QStringList{"a\n", "b\n"};
        // A count beyond the lines present stops at the zero length byte:
        // neither the check byte nor anything behind the frame becomes a line.
        QTest::newRow("count larger: stops at the end") << S::MeldetextRahmen(3, {"a"}, 9) << 3 << QStringList{"a\n"};
    }
    void frames()
    {
        QFETCH(QByteArray, rahmen);
        QFETCH(int, nummer);
        QFETCH(QStringList, zeilen);
        const Meldetext m = Lesen(rahmen);
        QCOMPARE(int(m.Nummer), nummer);
        QCOMPARE(Zeilen(m), zeilen);
        // Every parsed line carries colour 15, and a fresh text starts neither shown nor sent, the
        // state MeldetextListe's trimming reads from Angezeigt.
        for (const MeldetextZeile& z : m.Zeilen)
            QCOMPARE(z.Farbe, 15);
        QCOMPARE(int(m.Angezeigt), 0);
        QCOMPARE(int(m.Gesendet), 0);
    }

    void longestLine()
    {
        // 255 bytes of text come back as 256, the last byte being the added newline.
        const QByteArray zeile(255, 'x');
        const Meldetext m = Lesen(SimVykProgramm::MeldetextRahmen(4, {zeile}));
        QCOMPARE(int(m.Zeilen.size()), 1);
        QCOMPARE(int(m.Zeilen[0].Text.size()), 256);
        QCOMPARE(m.Zeilen[0].Text.back(), '\n');
    }

    void lineLengthPastTheFrameIsNotRead()
    {
        // Handed a frame whose last line claims more bytes than the frame
        // holds (the search never delivers one, but a caller might), the
        // parser keeps inside the given length. The heap copy lets the
        // address sanitizer see any read past it.
        const QByteArray r = B({40, 1, 0, 2, 2, 'h', 'i', 200, 'x', 0, 0});
        // An exactly sized heap block means any read past r.size() leaves the allocation instead
        // of landing in QByteArray's terminating zero.
        std::unique_ptr<quint8[]> genau(new quint8[size_t(r.size())]);
        std::memcpy(genau.get(), r.constData(), size_t(r.size()));
        const Meldetext m = MeldetextRahmen::Lesen(genau.get(), int(r.size()));
        // Only the first line survives; the line whose length runs beyond the data is dropped, not
        // read in part.
        QCOMPARE(Zeilen(m), QStringList{"hi\n"});
    }
};

QTEST_GUILESS_MAIN(TestMeldetextRahmen)
#include "tst_MeldetextRahmen.moc"
