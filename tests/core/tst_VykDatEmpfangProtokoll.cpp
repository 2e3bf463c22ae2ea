/*
 * Checks the receive side of the DAT transfer protocol by building frames the way the control
 * program sends them and feeding them to DatProtokoll's readers. A type 35 frame yields a base
 * file name, and a type 36 frame yields packet number, part, last flag and payload. Further cases
 * check which first packets count as an acknowledged version, how wire part numbers map to storage
 * indexes, and the exact bytes of an acknowledgement frame. Several cases pass exact-size buffers
 * whose length byte claims more than is there, so a read past the frame would show up under the
 * address sanitizer.
 */
#include "protocol/DatProtokoll.h"
#include "protocol/VykRahmen.h"

#include <QtTest>

#include <vector>

namespace {

// [type][n][bytes][check] as the control program sends it.
QByteArray rahmen(quint8 typ, const QByteArray& inhalt)
{
    // Wraps VykRahmen::EinfacherRahmen so every case builds its frame the same way; byte 1 of the
    // result is the length byte that the bound tests overwrite.
    return VykRahmen::EinfacherRahmen(typ, inhalt);
}

QByteArray basis(const QByteArray& name)
{
    // Type 35 is the name frame; the result is what BasisnameLesen keeps of the name, or an empty
    // array when the name is refused.
    const QByteArray r = rahmen(35, name);
    return DatProtokoll::BasisnameLesen(reinterpret_cast<const quint8*>(r.constData()), r.size());
}

} // namespace

class TestVykDatEmpfangProtokoll : public QObject
{
    Q_OBJECT
private slots:
    void nameFromFrame_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("basis");
        // The rows expect everything up to the last backslash, slash or colon to be dropped along
        // with the .DAT suffix, so C:\LAYOUT\PLAN1.DAT keeps PLAN1.
        QTest::newRow("drive and directory") << QByteArray("C:\\LAYOUT\\PLAN1.DAT") << QByteArray("PLAN1");
        QTest::newRow("plain") << QByteArray("b.DAT") << QByteArray("b");
        QTest::newRow("drive only") << QByteArray("D:PLAN.DAT") << QByteArray("PLAN");
        QTest::newRow("blank, dash, underscore, dot") << QByteArray("Mein Plan_2-a.v1.DAT") << QByteArray("Mein Plan_2-a.v1");
        QTest::newRow("latin-1 letter") << QByteArray("Pl\xe4ne.DAT") << QByteArray("Pl\xe4ne");
        QTest::newRow("upward steps dropped with the directory") << QByteArray("../../x.DAT") << QByteArray("x");
        QTest::newRow("slash directory with steps") << QByteArray("a/../../b.DAT") << QByteArray("b");
        // A base of 80 characters is the longest accepted; the 81-character row further down is
        // refused.
        QTest::newRow("80 characters") << QByteArray(80, 'A') + ".DAT" << QByteArray(80, 'A');
        // Refused: the name field stays empty.
        QTest::newRow("no extension") << QByteArray("PLAN1") << QByteArray();
        QTest::newRow("only four bytes") << QByteArray(".DAT") << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("nothing behind the directory") << QByteArray("C:\\LAYOUT\\.DAT") << QByteArray();
        // Removing .DAT leaves a base of two dots, a parent step, which is refused just like a
        // base with a dot pair inside it.
        QTest::newRow("parent step as base") << QByteArray("...DAT") << QByteArray();
        QTest::newRow("dots in base") << QByteArray("a..b.DAT") << QByteArray();
        QTest::newRow("control character") << QByteArray("PL\x01" "AN.DAT") << QByteArray();
        QTest::newRow("newline") << QByteArray("PL\nAN.DAT") << QByteArray();
        // The explicit length 9 keeps the embedded zero byte, where a plain string literal would
        // end.
        QTest::newRow("zero byte") << QByteArray("PL\0AN.DAT", 9) << QByteArray();
        QTest::newRow("C1 control byte") << QByteArray("PL\x85" "AN.DAT") << QByteArray();
        QTest::newRow("wildcard") << QByteArray("PL*AN.DAT") << QByteArray();
        QTest::newRow("81 characters") << QByteArray(81, 'A') + ".DAT" << QByteArray();
        QTest::newRow("longer than the field") << QByteArray(120, 'A') + ".DAT" << QByteArray();
    }
    void nameFromFrame()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, basis);
        // The column variable basis hides the helper function, so the helper is named through the
        // global scope.
        QCOMPARE(::basis(name), basis);
    }

    // The length byte may claim more name bytes than the frame holds: only
    // the frame's own bytes are read (an exact-size copy lets the address
    // sanitizer see any read behind it).
    void nameNeverReadPastFrame()
    {
        QByteArray r = rahmen(35, "C:\\PLAN1.DAT");
        // Claims 200 name bytes although only 12 follow; the expected PLAN1 shows the reader also
        // stops before the check byte, since otherwise .DAT would not end the name.
        r[1] = char(200);
        std::vector<quint8> genau(r.begin(), r.end());
        QCOMPARE(DatProtokoll::BasisnameLesen(genau.data(), int(genau.size())), QByteArray("PLAN1"));
        // Cutting off three bytes leaves no complete .DAT suffix inside the frame, so the name is
        // refused rather than completed from beyond the buffer.
        genau.resize(genau.size() - 3);
        QCOMPARE(DatProtokoll::BasisnameLesen(genau.data(), int(genau.size())), QByteArray());
        // Only the type and length bytes, with no name byte at all.
        const quint8 kurz[2] = {35, 9};
        QCOMPARE(DatProtokoll::BasisnameLesen(kurz, 2), QByteArray());
    }

    void packetFields_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("teil");
        QTest::addColumn<bool>("letztes");
        QTest::addColumn<QByteArray>("daten");
        // The rows expect this payload layout: byte 0 holds the low eight bits of the packet
        // number, and byte 1 holds number bit 8 in bit 0, the part in bits 4 to 6 and the last
        // flag in bit 7; everything after that is data.
        QTest::newRow("first packet of DAT part 1") << QByteArray("\x00\x00" "AB", 4) << 0 << 0 << false << QByteArray("AB");
        // 0x05 plus bit 0 of 0x81 gives 256 + 5 = 261, and bit 7 of 0x81 marks the last packet.
        QTest::newRow("number bit 8, last") << QByteArray("\x05\x81" "x", 3) << 261 << 0 << true << QByteArray("x");
        QTest::newRow("part 4 is DAT part 3") << QByteArray("\x07\x40", 2) << 7 << 4 << false << QByteArray();
        QTest::newRow("BDA") << QByteArray("\x00\x20" "z", 3) << 0 << 2 << false << QByteArray("z");
        // 0xBE is 1011 1110, so bit 7 means last, bits 4 to 6 give part 3, and the clear bit 0
        // leaves id 1; bits 1 to 3 are ignored.
        QTest::newRow("BTR, unused bits ignored") << QByteArray("\x01\xBE", 2) << 1 << 3 << true << QByteArray();
        // Part values 5 to 7 read as teil -1, but the packet itself stays readable.
        QTest::newRow("part 5 invalid") << QByteArray("\x00\x50", 2) << 0 << -1 << false << QByteArray();
        QTest::newRow("part 6 invalid") << QByteArray("\x00\x60", 2) << 0 << -1 << false << QByteArray();
        QTest::newRow("part 7 invalid") << QByteArray("\x00\x70", 2) << 0 << -1 << false << QByteArray();
        QTest::newRow("zero bytes kept") << QByteArray("\x02\x10\x00\xFF\x00", 5) << 2 << 1 << false
                                         << QByteArray("\x00\xFF\x00", 3);
    }
    void packetFields()
    {
        QFETCH(QByteArray, inhalt);
        const QByteArray r = rahmen(36, inhalt);
        const auto p = DatProtokoll::PaketLesen(reinterpret_cast<const quint8*>(r.constData()), r.size());
        // Every row is well-formed, so lesbar must hold even for the invalid part numbers.
        QVERIFY(p.lesbar);
        QTEST(p.id, "id");
        QTEST(p.teil, "teil");
        QTEST(p.letztes, "letztes");
        QTEST(QByteArray(reinterpret_cast<const char*>(p.daten), p.datenAnzahl), "daten");
    }

    void packetReadOnlyWithinFrame()
    {
        // Length byte larger than the frame: data stop at the check byte.
        QByteArray r = rahmen(36, QByteArray("\x00\x00" "ABC", 5));
        // Length byte 250 on a five-byte payload: datenAnzahl must stop at ABC, the bytes before
        // the check byte.
        r[1] = char(250);
        std::vector<quint8> genau(r.begin(), r.end());
        auto p = DatProtokoll::PaketLesen(genau.data(), int(genau.size()));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(p.daten), p.datenAnzahl), QByteArray("ABC"));
        // Length byte 0 or 1: no data at all.
        r = rahmen(36, QByteArray("\x00\x00", 2));
        r[1] = 1;
        p = DatProtokoll::PaketLesen(reinterpret_cast<const quint8*>(r.constData()), r.size());
        QCOMPARE(p.datenAnzahl, 0);
        // Too short to hold number and flags.
        const quint8 kurz[4] = {36, 1, 0, 37};
        QVERIFY(!DatProtokoll::PaketLesen(kurz, 4).lesbar);
    }

    void acknowledgedVersion_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<bool>("quittiert");
        // The version text follows the two header bytes; 3.8 and 3.9 count as acknowledged, while
        // 3.7 does not.
        QTest::newRow("3.9") << QByteArray("\x00\x00" "Vyk 3.9a", 10) << true;
        QTest::newRow("3.8") << QByteArray("\x00\x00" "Vyk 3.8b", 10) << true;
        QTest::newRow("3.7") << QByteArray("\x00\x00" "Vyk 3.7b", 10) << false;
        // Only packet 0 of part value 0, which is DAT part 1, is checked for the version.
        QTest::newRow("not packet 0") << QByteArray("\x01\x00" "Vyk 3.9a", 10) << false;
        QTest::newRow("not DAT part 1") << QByteArray("\x00\x10" "Vyk 3.9a", 10) << false;
        // Shorter than the version bytes: never read past the frame.
        QTest::newRow("first packet shorter than the header") << QByteArray("\x00\x00" "Vyk 3.", 8) << false;
    }
    void acknowledgedVersion()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(bool, quittiert);
        const QByteArray r = rahmen(36, inhalt);
        const auto p = DatProtokoll::PaketLesen(reinterpret_cast<const quint8*>(r.constData()), r.size());
        QCOMPARE(DatProtokoll::QuittierteVersion(p), quittiert);
    }

    void partIndex()
    {
        // Wire parts 0, 1 and 4 (DAT parts 1 to 3) go to indexes 0, 1 and 2, and BDA (2) and BTR
        // (3) go to indexes 3 and 4; parts 5 to 7 and negative input give -1.
        const int erwartet[8] = {0, 1, 3, 4, 2, -1, -1, -1};
        for (int t = 0; t < 8; ++t)
            QCOMPARE(DatProtokoll::TeilIndex(t), erwartet[t]);
        QCOMPARE(DatProtokoll::TeilIndex(-1), -1);
    }

    void acknowledgementFrame_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("wiederholen");
        QTest::addColumn<bool>("abbruch");
        QTest::addColumn<bool>("fertig");
        QTest::addColumn<int>("teil");
        QTest::addColumn<QByteArray>("rahmen");
        // The second byte is the low eight bits of the id. In the third byte, the rows expect id
        // bit 8 in bit 0, abort in bit 2, repeat in bit 3, the part in bits 4 to 6 and done in bit
        // 7.
        QTest::newRow("abort") << 0 << true << true << false << 0 << QByteArray("\x8B\x00\x0C\x87", 4);
        QTest::newRow("packet taken, DAT part 2") << 5 << false << false << false << 1
                                                  << QByteArray("\x8B\x05\x10\x9E", 4);
        QTest::newRow("last of DAT part 3") << 17 << false << false << true << 4
                                            << QByteArray("\x8B\x11\xC0\x5A", 4);
        QTest::newRow("repeat, number bit 8") << 258 << true << false << false << 0
                                              << QByteArray("\x8B\x02\x09\x80", 4);
        // 0x3FF keeps 0xFF plus bit 8, and part 0x0D keeps only 5, so the flags byte is 0x50 |
        // 0x01 = 0x51.
        QTest::newRow("only low bits of id and part") << 0x3FF << false << false << false << 0x0D
                                                      << QByteArray("\x8B\xFF\x51\x25", 4);
    }
    void acknowledgementFrame()
    {
        QFETCH(int, id);
        QFETCH(bool, wiederholen);
        QFETCH(bool, abbruch);
        QFETCH(bool, fertig);
        QFETCH(int, teil);
        QTEST(DatProtokoll::QuittungBauen(id, wiederholen, abbruch, fertig, teil), "rahmen");
    }
};

QTEST_GUILESS_MAIN(TestVykDatEmpfangProtokoll)
#include "tst_VykDatEmpfangProtokoll.moc"
