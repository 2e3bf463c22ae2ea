/*
 * Checks the KSR frame helpers against fixed byte sequences: building frames, finding a complete
 * frame in a receive buffer, formatting trace lines and computing a turning target. Each `_data`
 * slot adds named rows, and the test slot with the same name fetches one row per run. `B` builds a
 * byte array from a list of values.
 */
#include "Bytes.h"
#include "turntable/KSRDrehziel.h"
#include "turntable/KSRRahmen.h"

#include <QtTest>

#include <vector>

using namespace KSRRahmen;

namespace {

// Wraps a QByteArray as the pointer-and-length pair that `Suchen` takes, so data rows can stay
// plain byte arrays.
int Suche(const QByteArray& b)
{
    return Suchen(reinterpret_cast<const quint8*>(b.constData()), int(b.size()));
}

} // namespace

class TestKSRRahmen : public QObject
{
    Q_OBJECT
private slots:
    void fixedCheckBytes_data()
    {
        QTest::addColumn<int>("befehl");
        QTest::addColumn<int>("pruef");
        // The check byte is the XOR of all earlier bytes, masked with 0x7F. For command 0x01: 0xC1
        // ^ 0x01 ^ 0x00 = 0xC0, and 0xC0 & 0x7F = 0x40.
        QTest::newRow("01") << 0x01 << 0x40;
        QTest::newRow("02") << 0x02 << 0x43;
        QTest::newRow("07") << 0x07 << 0x46;
        QTest::newRow("14") << 0x14 << 0x55;
        QTest::newRow("33") << 0x33 << 0x72;
        QTest::newRow("34") << 0x34 << 0x75;
    }
    void fixedCheckBytes()
    {
        QFETCH(int, befehl);
        QFETCH(int, pruef);
        // A frame built from a command alone has a length byte of 0 and no data bytes.
        QCOMPARE(Rahmen(quint8(befehl)), B({0xC1, befehl, 0, pruef}));
    }

    void framesWithData()
    {
        // The third byte is the data length; for example, 0xC1 ^ 0x08 ^ 0x01 ^ 0x02 = 0xCA, masked
        // to 0x4A.
        QCOMPARE(Rahmen(Anhalten, B({2})), B({0xC1, 0x08, 0x01, 0x02, 0x4A}));
        QCOMPARE(Rahmen(Anhalten, B({1})), B({0xC1, 0x08, 0x01, 0x01, 0x49}));
        QCOMPARE(Rahmen(Relais, B({1, 1})), B({0xC1, 0x06, 0x02, 0x01, 0x01, 0x45}));
        QCOMPARE(Rahmen(Status, B({0, 5})), B({0xC1, 0x03, 0x02, 0x00, 0x05, 0x45}));
        // The check byte never has its top bit.
        const QByteArray r = Rahmen(Werte1, B({0xFF, 0x80, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(quint8(r.back()), quint8((0xC1 ^ 0x33 ^ 8 ^ 0xFF ^ 0x80) & 0x7F));
    }

    void finder_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("stelle");
        QTest::newRow("at the start") << B({0xC1, 0x01, 0x00, 0x40}) << 0;
        QTest::newRow("after stray bytes") << B({0x00, 0x55, 0xC1, 0x01, 0x00, 0x40}) << 2;
        // The finder takes the data length from the third byte of the candidate, here 3, so the
        // frame spans seven bytes.
        QTest::newRow("length from its own third byte")
            << B({0xC1, 0x14, 0x03, 2, 7, 31, (0xC1 ^ 0x14 ^ 3 ^ 2 ^ 7 ^ 31) & 0x7F}) << 0;
        QTest::newRow("status check right") << B({0xC1, 0x03, 0x02, 0x00, 0x05, 0x45}) << 0;
        // For the status reply, check bytes two below or two above the computed 0x45 are accepted,
        // but one off is not.
        QTest::newRow("status check 2 below") << B({0xC1, 0x03, 0x02, 0x00, 0x05, 0x43}) << 0;
        QTest::newRow("status check 2 above") << B({0xC1, 0x03, 0x02, 0x00, 0x05, 0x47}) << 0;
        QTest::newRow("status check 1 off") << B({0xC1, 0x03, 0x02, 0x00, 0x05, 0x46}) << -1;
        // For the version reply, the computed check is 0x55, and a check two off is rejected, so
        // that tolerance does not apply here.
        QTest::newRow("version check 2 off") << B({0xC1, 0x14, 0x00, 0x57}) << -1;
        // The first frame's check byte is correct, yet a zero-length frame with command 0x06 is
        // passed over, and the search returns the frame at offset 4.
        QTest::newRow("unknown command skipped") << B({0xC1, 0x06, 0x00, 0x47, 0xC1, 0x02, 0x00, 0x43}) << 4;
        QTest::newRow("bad frame skipped, good one found")
            << B({0xC1, 0x01, 0x00, 0x41, 0xC1, 0x02, 0x00, 0x43}) << 4;
        QTest::newRow("incomplete frame waits") << B({0xC1, 0x33, 0x08, 1, 2, 3}) << -1;
        // The first candidate claims nine data bytes that have not arrived, so the search gives -1
        // and does not reach the complete frame behind it.
        QTest::newRow("incomplete candidate hides a later frame")
            << B({0xC1, 0x01, 0x09, 0xC1, 0x02, 0x00, 0x43}) << -1;
        QTest::newRow("relay status") << B({0xC1, 0x0A, 0x03, 0, 5, 2, (0xC1 ^ 0x0A ^ 3 ^ 5 ^ 2) & 0x7F}) << 0;
        QTest::newRow("garbage") << B({0x00, 0xC1, 0xC1, 0x99, 0x12, 0x34, 0x56}) << -1;
        QTest::newRow("empty") << QByteArray() << -1;
    }
    void finder()
    {
        QFETCH(QByteArray, bytes);
        QTEST(Suche(bytes), "stelle");
    }

    void finderLeavesTheBufferEndAlone()
    {
        // A frame in the last twelve positions of a full buffer is not looked
        // at until the bytes in front of it are gone.
        std::vector<quint8> puffer(PufferGroesse + 1, 0);
        const QByteArray r = Rahmen(Init);
        std::copy(r.begin(), r.end(), puffer.begin() + (PufferGroesse - 8));
        // The Init frame lies only eight bytes before the end, so it is not reported; placed
        // twenty bytes before the end, it is found.
        QCOMPARE(Suchen(puffer.data(), PufferGroesse), -1);
        std::copy(r.begin(), r.end(), puffer.begin() + (PufferGroesse - 20));
        QCOMPARE(Suchen(puffer.data(), PufferGroesse), PufferGroesse - 20);
    }

    void traceLine()
    {
        const QByteArray r = B({193, 3, 0, 66});
        const auto* b = reinterpret_cast<const quint8*>(r.constData());
        // The first argument chooses ">>" or "<<". Each byte is printed in decimal with a trailing
        // space, after the "H".
        QCOMPARE(ProtokollZeile(true, b, 4), QString(">> KSR: H193 3 0 66 "));
        QCOMPARE(ProtokollZeile(false, b, 4), QString("<< KSR: H193 3 0 66 "));
    }

    void turningTarget_data()
    {
        QTest::addColumn<int>("modus");
        QTest::addColumn<int>("t");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("richtung");
        QTest::addColumn<int>("ziel");
        // Mode 0 moves to the other end of the bridge: from exit 30 it gives 30 - 24 = 6, and from
        // exit 10 it gives 10 + 24 = 34.
        QTest::newRow("0 half turn") << 0 << 7 << 30 << 1 << 6;
        QTest::newRow("1 half turn back") << 1 << 7 << 30 << 2 << 6;
        QTest::newRow("1 from 10") << 1 << 7 << 10 << 2 << 34;
        QTest::newRow("2 clockwise to 48") << 2 << 48 << 5 << 1 << 48;
        // Exits run from 1 to 48 and wrap around, so target 49 becomes 1 and target 0 becomes 48.
        QTest::newRow("3 above 48 is 1") << 3 << 49 << 5 << 2 << 1;
        QTest::newRow("3 below 1 is 48") << 3 << 0 << 5 << 2 << 48;
        QTest::newRow("6 one step down") << 6 << 48 << 1 << 2 << 48;
        QTest::newRow("6 one step up") << 6 << 2 << 1 << 1 << 2;
        QTest::newRow("6 standing there") << 6 << 9 << 9 << 2 << 9;
        QTest::newRow("7 the long way") << 7 << 48 << 1 << 1 << 48;
        QTest::newRow("8 other end short") << 8 << 48 << 1 << 1 << 24;
        QTest::newRow("9 other end long") << 9 << 48 << 1 << 2 << 24;
        QTest::newRow("5 12 up") << 5 << 13 << 1 << 1 << 13;
        QTest::newRow("5 13 up") << 5 << 14 << 1 << 2 << 38;
        QTest::newRow("5 12 down") << 5 << 37 << 1 << 1 << 13;
        QTest::newRow("5 11 down") << 5 << 38 << 1 << 2 << 38;
        QTest::newRow("4 12 down") << 4 << 37 << 1 << 2 << 37;
        QTest::newRow("4 11 down") << 4 << 38 << 1 << 1 << 14;
        QTest::newRow("4 12 up") << 4 << 13 << 1 << 2 << 37;
        QTest::newRow("4 13 up") << 4 << 14 << 1 << 1 << 14;
        // Mode 12 has no rule, so the result keeps the fourth argument, 17, as its target, with
        // direction 1.
        QTest::newRow("unknown mode keeps the target") << 12 << 30 << 5 << 1 << 17;
    }
    void turningTarget()
    {
        QFETCH(int, modus);
        QFETCH(int, t);
        QFETCH(int, c);
        // The fourth argument, 17, is the target returned when the mode gives no new one.
        const KSRDrehziel d = KSRDrehziel::Berechnen(modus, t, c, 17);
        QTEST(d.Richtung, "richtung");
        QTEST(d.Ziel, "ziel");
    }
};

QTEST_GUILESS_MAIN(TestKSRRahmen)
#include "tst_KSRRahmen.moc"
