/*
 * Tests SignalGruppe::Packen and Entpacken, which convert an entry of a number, three values and a
 * set flag to and from a four-byte group. The layout rows fix which bits each field occupies, one
 * field at a time. The two round-trip tests then check unpacking after packing and packing after
 * unpacking, sweeping one half of the group while the other half stays fixed.
 */
#include "protocol/SignalGruppe.h"

#include <QtTest>

#include <cstring>

namespace {
QByteArray Gepackt(const SignalGruppe::Eintrag& e)
{
    // Packen writes SignalGruppe::Laenge bytes into g; their spaced hex dump is what the layout
    // rows compare.
    quint8 g[SignalGruppe::Laenge];
    SignalGruppe::Packen(e, g);
    return QByteArray(reinterpret_cast<const char*>(g), SignalGruppe::Laenge);
}

SignalGruppe::Eintrag E(int nummer, int a, int b, int c, bool satzB)
{
    SignalGruppe::Eintrag e;
    e.Nummer = nummer;
    e.Erster = a;
    e.Zweiter = b;
    e.Dritter = c;
    e.SatzB = satzB;
    return e;
}
} // namespace

class TestSignalGruppe : public QObject
{
    Q_OBJECT
private slots:
    // The bit layout itself, one field at a time.
    void layout_data()
    {
        QTest::addColumn<int>("nummer");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<bool>("satzB");
        QTest::addColumn<QByteArray>("gruppe");
        QTest::newRow("all zero, set A") << 0 << 0 << 0 << 0 << false << QByteArray("00 00 00 00");
        QTest::newRow("set B") << 0 << 0 << 0 << 0 << true << QByteArray("00 80 00 00");
        // 620 is 0x26C: the low byte 0x6C goes to byte 0 and the high bits 0x02 to the low end of
        // byte 1.
        QTest::newRow("entry 620") << 620 << 0 << 0 << 0 << false << QByteArray("6c 02 00 00");
        // The first value sits in bits 2-5 of byte 1: 15 << 2 = 0x3C.
        QTest::newRow("first value 15") << 0 << 15 << 0 << 0 << false << QByteArray("00 3c 00 00");
        QTest::newRow("second value bits 0-3") << 0 << 0 << 0x0F << 0 << false << QByteArray("00 00 0f 00");
        // The second value is scattered: bits 0-3 to byte 2 bits 0-3, bit 4 to byte 3 bit 7, bits
        // 5-7 to byte 2 bits 4-6, so 0xE0 gives 0x70.
        QTest::newRow("second value bit 4") << 0 << 0 << 0x10 << 0 << false << QByteArray("00 00 00 80");
        QTest::newRow("second value bits 5-7") << 0 << 0 << 0xE0 << 0 << false << QByteArray("00 00 70 00");
        QTest::newRow("third value bit 0") << 0 << 0 << 0 << 1 << false << QByteArray("00 00 80 00");
        // Third value bit 0 lands in byte 2 bit 7 and bits 1-7 in byte 3 bits 0-6: 0xFE >> 1 =
        // 0x7F.
        QTest::newRow("third value bits 1-7") << 0 << 0 << 0 << 0xFE << false << QByteArray("00 00 00 7f");
        // Only four bits of the first value are kept, so 0x1F packs the same as 15.
        QTest::newRow("first value beyond 4 bits") << 0 << 0x1F << 0 << 0 << false << QByteArray("00 3c 00 00");
    }
    void layout()
    {
        QFETCH(int, nummer);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(bool, satzB);
        QFETCH(QByteArray, gruppe);
        QCOMPARE(Gepackt(E(nummer, a, b, c, satzB)).toHex(' '), gruppe);
    }

    // Bytes 0-1 depend only on entry, first value and set, bytes 2-3 only on
    // the second and third value: each pair is checked over all its values,
    // both ways round.
    void packingInvertsUnpacking()
    {
        // 1024 numbers and 16 first values are the full 10-bit and 4-bit ranges of those fields.
        for (int nummer = 0; nummer < 1024; ++nummer) {
            for (int a = 0; a < 16; ++a) {
                for (bool satzB : {false, true}) {
                    const SignalGruppe::Eintrag e = E(nummer, a, 0x5A, 0xA5, satzB);
                    quint8 g[4];
                    SignalGruppe::Packen(e, g);
                    if (!(SignalGruppe::Entpacken(g) == e))
                        QFAIL(qPrintable(QString("entry %1 a %2 set %3").arg(nummer).arg(a).arg(satzB)));
                }
            }
        }
        for (int b = 0; b < 256; ++b) {
            for (int c = 0; c < 256; ++c) {
                // The back-half sweep uses a fixed entry 777, first value 9 and set B.
                const SignalGruppe::Eintrag e = E(777, 9, b, c, true);
                quint8 g[4];
                SignalGruppe::Packen(e, g);
                if (!(SignalGruppe::Entpacken(g) == e))
                    QFAIL(qPrintable(QString("b %1 c %2").arg(b).arg(c)));
            }
        }
    }

    void unpackingInvertsPacking()
    {
        // Every byte pair; bit 6 of byte 1 carries nothing and is sent as 0.
        for (int x = 0; x < 65536; ++x) {
            // Masking byte 1 with 0xBF clears bit 6, which Packen never sets; without the mask
            // half the patterns would differ after the round trip.
            const quint8 vorne[4] = {quint8(x & 0xFF), quint8((x >> 8) & 0xBF), 0x33, 0xCC};
            quint8 g[4];
            SignalGruppe::Packen(SignalGruppe::Entpacken(vorne), g);
            if (std::memcmp(g, vorne, 4) != 0)
                QFAIL(qPrintable(QString("bytes 0-1 %1").arg(x, 4, 16)));
            // 0x12, 0x81 form a fixed front half while the back half takes each of the 65536
            // patterns; every back bit carries data, so no mask is needed.
            const quint8 hinten[4] = {0x12, 0x81, quint8(x & 0xFF), quint8(x >> 8)};
            SignalGruppe::Packen(SignalGruppe::Entpacken(hinten), g);
            if (std::memcmp(g, hinten, 4) != 0)
                QFAIL(qPrintable(QString("bytes 2-3 %1").arg(x, 4, 16)));
        }
    }
};

QTEST_GUILESS_MAIN(TestSignalGruppe)
#include "tst_SignalGruppe.moc"
