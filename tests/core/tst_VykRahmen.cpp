/*
 * Tests the frame rules of the serial protocol and the search that finds frames in received bytes.
 * VykRahmen decides which bytes start a frame, how long a frame is from its first bytes, and
 * builds plain frames with their check byte. Rahmensuche scans a buffer for the first complete
 * frame whose check byte holds, with a vector path and a portable path chosen through a global
 * switch. Every search case is run on both paths and compared with RahmensucheReferenz, which
 * applies the same rules byte by byte, so the two searches and the reference must agree on every
 * input.
 */
#include "Bytes.h"
#include "protocol/Rahmensuche.h"
#include "RahmensucheReferenz.h"
#include "protocol/VykRahmen.h"

#include <QRandomGenerator>
#include <QtTest>

#include <set>

namespace {

// Appends the XOR check byte.
QByteArray MitPruefbyte(QByteArray r)
{
    // The check byte is computed over every byte already in r and appended last, so the result is
    // a complete frame whose check the search accepts.
    r.append(char(VykRahmen::Pruefbyte(reinterpret_cast<const quint8*>(r.constData()), int(r.size()))));
    return r;
}

// The pointer is only valid while b lives and is not modified.
const quint8* U(const QByteArray& b) { return reinterpret_cast<const quint8*>(b.constData()); }
} // namespace

class TestVykRahmen : public QObject
{
    Q_OBJECT
private slots:
    // All 256 byte values are checked, so a start byte missing from the set fails, and so does one
    // added to it.
    void startBytesAreExactlyTheReceivedTypes()
    {
        const std::set<int> typen = {1,  2,  3,  4,  5,  6,  8,  9,  10, 11,   12,   13,   14,   15,   16,  17, 18, 19,
                                     20, 23, 24, 25, 26, 27, 28, 29, 32, 35, 36, 37, 40, 99, 0x81, 0x82, 0x83, 0x84, 0x85};
        for (int t = 0; t < 256; ++t)
            QVERIFY2(VykRahmen::IstStartbyte(quint8(t)) == (typen.count(t) == 1), qPrintable(QString::number(t)));
    }

    void lengths_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("laenge");
        // Worked example: byte 1 holds n = 3, so 3 + 5 = 8; the bytes after the header only make
        // the buffer long enough.
        QTest::newRow("addressed n+5") << B({1, 3, 0, 0, 9, 9, 9, 0}) << 8;
        QTest::newRow("addressed 0x85") << B({0x85, 1}) << 6;
        // 17 with n = 4 gives 2 * 4 + 3 = 11.
        QTest::newRow("word list 2n+3") << B({17, 4}) << 11;
        QTest::newRow("word list 29 n=255") << B({29, 255}) << 513;
        QTest::newRow("plain n+3") << B({25, 4}) << 7;
        QTest::newRow("ack n=0") << B({99, 0, 99}) << 3;
        QTest::newRow("type 28 ignores byte 1") << B({28, 200, 1, 0, 1, 0}) << 6;
        // With only the type byte received, the expected result is 3 rather than a full length.
        QTest::newRow("length byte not yet received") << B({36}) << 3;
        QTest::newRow("type 40 lines") << B({0x28, 0x05, 0x00, 0x01, 0x02, 'A', 'B', 0x00, 0}) << 9;
        QTest::newRow("type 40 two lines") << B({0x28, 0, 0, 2, 1, 'x', 2, 'y', 'z', 0, 0}) << 11;
        // With c = 10 and 20 bytes received, the expected 21 is one more than the bytes at hand.
        QTest::newRow("type 40 waits for 2c+4") << QByteArray(B({0x28, 0, 0, 10}) + QByteArray(16, 1)) << 21;
        QTest::newRow("type 40 without zero") << QByteArray(B({0x28, 0, 0, 1}) + QByteArray(40, 7)) << 3244;
        QTest::newRow("type 40 count byte missing") << B({0x28, 0}) << 3;
    }

    void lengths()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, laenge);
        // The type is passed separately from the buffer; the start offset is 0 and the limit is
        // the whole buffer.
        QCOMPARE(VykRahmen::RahmenLaenge(U(bytes), quint8(bytes[0]), 0, int(bytes.size())), laenge);
    }

    void plainFrameLayout()
    {
        // An empty payload still has a length byte of 0, and the check byte is the XOR of the
        // bytes before it: 0x81 ^ 0 = 0x81.
        QCOMPARE(VykRahmen::EinfacherRahmen(0x81, QByteArray()), B({0x81, 0x00, 0x81}));
        QCOMPARE(VykRahmen::EinfacherRahmen(0x82, "AB"), B({0x82, 2, 'A', 'B', 0x82 ^ 2 ^ 'A' ^ 'B'}));
        // 255 payload bytes are the most a length byte can carry: 255 + 3 = 258; one more gives an
        // empty result.
        QCOMPARE(VykRahmen::EinfacherRahmen(0x82, QByteArray(255, 'x')).size(), 258);
        QVERIFY(VykRahmen::EinfacherRahmen(0x82, QByteArray(256, 'x')).isEmpty());
    }

    void search_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("position"); // -1: none
        QTest::addColumn<int>("laenge");
        const QByteArray ack = B({0x63, 0x00, 0x63});
        const QByteArray taster = MitPruefbyte(B({28, 0x77, 5, 0, 1}));
        // Type 1 with n = 2 gives 2 + 5 = 7 bytes once the check byte is appended.
        const QByteArray led = MitPruefbyte(B({1, 2, 8, 0, 0xAA, 0x55}));
        QTest::newRow("ack") << ack << 0 << 3;
        QTest::newRow("type 28 whatever byte 1") << taster << 0 << 6;
        QTest::newRow("garbage then frame") << B({0x07, 0x55}) + led << 2 << 7;
        QTest::newRow("garbage then half frame") << B({0x07, 0x55}) + led.left(4) << -1 << 0;
        // The type 1 frame with n = 0 is 5 bytes, but its last byte is 0x99 and not 1 ^ 0x30 =
        // 0x31, so it is rejected and the ack at 5 is found.
        QTest::newRow("corrupt frame skipped")
            << B({1, 0, 0x30, 0, 0x99}) + ack << 5 << 3;
        // A start byte whose frame is not yet complete holds the search, so the ack after it is
        // not reported.
        QTest::newRow("incomplete start byte holds the search")
            << B({0x05, 0xF0, 0x00}) + ack << -1 << 0;
        QTest::newRow("type 40 c=10 with 20 bytes waits")
            << B({0x28, 0, 0, 10}) + QByteArray(16, 0x07) << -1 << 0;
        QTest::newRow("type 40 frame")
            << MitPruefbyte(B({0x28, 0x05, 0x00, 0x01, 0x02, 'A', 'B', 0x00})) << 0 << 9;
        QTest::newRow("type 40 frame exactly as long as its line count asks")
            << MitPruefbyte(B({0x28, 0x05, 0x00, 0x01, 0x00})) << 0 << 6;
        QTest::newRow("stray 0x28 waits for 3244 bytes")
            << B({0x28, 0, 0, 1}) + QByteArray(3000, 0x07) + ack << -1 << 0;
        // Once enough bytes are there, the stray 0x28 is checked as a frame 3244 bytes long,
        // rejected, and the ack at 4 + 3300 = 3304 is found.
        QTest::newRow("stray 0x28 then tested as 3244 bytes")
            << B({0x28, 0, 0, 1}) + QByteArray(3300, 0x07) + ack << 3304 << 3;
        QTest::newRow("message text past the front ending at the last zero")
            << QByteArray(200, 0x07) + MitPruefbyte(B({0x28, 0x05, 0x00, 0x00, 0x00}))
               + QByteArray(1000, 0x07) + B({0x16}) + QByteArray(2400, 0x07)
            << 200 << 6;
        // The 0x28 at 200 is rejected, so the ack after 200 + 6 + 3300 bytes, at 3506, is the hit.
        QTest::newRow("message text past the front, no zero after it")
            << QByteArray(200, 0x07) + B({0x28, 0x05, 0x00, 0x01, 0x02, 'A'}) + QByteArray(3300, 0x07) + ack
            << 3506 << 3;
        QTest::newRow("only garbage") << QByteArray(100, 0x07) << -1 << 0;
        QTest::newRow("empty") << QByteArray() << -1 << 0;
    }

    void search()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, position);
        QFETCH(int, laenge);
        // Each row runs on both paths; a new search object is used for each.
        for (const bool vektor : {true, false}) {
            Rahmensuche::VektorErlauben(vektor);
            Rahmensuche suche;
            const Rahmensuche::Ergebnis e = suche.Suchen(U(bytes), int(bytes.size()));
            // The switch is restored before the checks, because a failing QCOMPARE returns at once
            // and would leave the vector path off for later tests.
            Rahmensuche::VektorErlauben(true);
            QCOMPARE(e.gefunden, position >= 0);
            if (position >= 0) {
                QCOMPARE(e.position, position);
                QCOMPARE(e.laenge, laenge);
            }
        }
        int l = 0;
        // The reference reports -1 where no frame is found, the same convention as the position
        // column.
        QCOMPARE(RahmensucheReferenz(U(bytes), int(bytes.size()), l), position);
    }

    // A message text one byte too long for the bytes received stops the
    // search, and one that just fits is checked, wherever it lies.
    void messageTextAtTheEndAtEveryOffset()
    {
        // Type 28 is 6 bytes long, whatever its byte 1 holds.
        const QByteArray knopf = MitPruefbyte(B({28, 1, 1, 1, 1})); // no zero in it
        for (const bool vektor : {true, false}) {
            Rahmensuche::VektorErlauben(vektor);
            // One search object serves every buffer of the loop, so state kept between calls must
            // not change the result.
            Rahmensuche suche;
            for (int stelle = 3000; stelle < 3000 + 64; ++stelle) {
                for (int zuviel = -2; zuviel <= 2; ++zuviel) {
                    // With zuviel = 0 the buffer ends exactly where a full-length message text
                    // from stelle ends; positive values make it one or two bytes short, negative
                    // ones longer.
                    const int anzahl = stelle + VykRahmen::Meldetext0Laenge - zuviel;
                    QByteArray b = QByteArray(stelle, 0x07) + B({0x28, 0x05, 0x07, 0x01});
                    // The filler is sized so that knopf forms the last bytes of the buffer, giving
                    // the search a valid frame to find once the message text is out of the way.
                    b += QByteArray(anzahl - int(b.size()) - int(knopf.size()), 0x07) + knopf;
                    int l = 0;
                    const int p = RahmensucheReferenz(U(b), int(b.size()), l);
                    const Rahmensuche::Ergebnis e = suche.Suchen(U(b), int(b.size()));
                    QVERIFY2((e.gefunden ? e.position : -1) == p,
                             qPrintable(QStringLiteral("at %1, %2 too long").arg(stelle).arg(zuviel)));
                }
            }
        }
        Rahmensuche::VektorErlauben(true);
    }

    // The fast search must agree with the rules applied byte by byte on any
    // input, also with one search object reused across buffers.
    void searchAgreesWithPlainRules_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("vektor");
        for (const bool vektor : {true, false}) {
            const char* weg = vektor ? "vector" : "portable";
            QTest::addRow("any bytes, %s", weg) << 0 << vektor;
            QTest::addRow("start bytes and short lengths, %s", weg) << 1 << vektor;
            QTest::addRow("type 40 heavy, %s", weg) << 2 << vektor;
            QTest::addRow("valid frames between garbage, %s", weg) << 3 << vektor;
            // Message texts whose line walks meet no zero (none, or only in
            // the front part): their length is the longest one.
            QTest::addRow("type 40 without zeros, %s", weg) << 4 << vektor;
            QTest::addRow("type 40, zeros only in front, %s", weg) << 5 << vektor;
        }
    }

    void searchAgreesWithPlainRules()
    {
        QFETCH(int, art);
        QFETCH(bool, vektor);
        Rahmensuche::VektorErlauben(vektor);
        // A fixed seed per kind of data makes every run see the same inputs, so a failure can be
        // repeated.
        QRandomGenerator zufall(4711 + art);
        Rahmensuche suche;
        const quint8 starts[] = {1, 17, 25, 28, 40, 99, 0x81, 40, 40};
        for (int runde = 0; runde < 400; ++runde) {
            // Kinds 4 and 5 get longer buffers so a message text of the longest length fits in
            // many of them.
            const int n = int(zufall.bounded(1, art >= 4 ? 9000 : 6000));
            // vorne is only used by kind 5, as the end of the part that may hold zeros.
            const int vorne = int(zufall.bounded(n));
            QByteArray b(n, 0);
            for (int i = 0; i < n; ++i) {
                const quint32 r = zufall.generate();
                switch (art) {
                case 0: b[i] = char(r); break;
                // A quarter of the bytes are start bytes, the rest the small values 0 to 5, so
                // many frames with short lengths appear.
                case 1: b[i] = char((r & 3) == 0 ? starts[(r >> 2) % 9] : (r >> 8) % 6); break;
                case 2: b[i] = char((r & 1) ? 40 : (r >> 8) % 9); break;
                case 3: b[i] = char((r & 7) ? 7 : (r >> 8)); break;
                // (r >> 8) % 255 + 1 ranges over 1 to 255, so kind 4 never produces a zero byte.
                case 4: b[i] = char((r & 7) == 0 ? 40 : (r & 7) == 1 ? starts[(r >> 3) % 9] : (r >> 8) % 255 + 1); break;
                // Before vorne the values run 0 to 11; from vorne on they run 1 to 11, so zeros
                // appear only in the front part.
                default: b[i] = char((r & 3) == 0 ? 40 : (r >> 8) % (i < vorne ? 12 : 11) + (i < vorne ? 0 : 1)); break;
                }
            }
            if (art == 3) {
                const int stelle = int(zufall.bounded(n));
                // A valid type 27 frame is inserted at a random place, so each buffer holds at
                // least one frame that passes its check.
                b.insert(stelle, MitPruefbyte(B({27, 2, 3, 4})));
            }
            int l = 0;
            const int p = RahmensucheReferenz(U(b), int(b.size()), l);
            const Rahmensuche::Ergebnis e = suche.Suchen(U(b), int(b.size()));
            QCOMPARE(e.gefunden ? e.position : -1, p);
            // The length is compared as well, with 0 standing for none on both sides.
            QCOMPARE(e.gefunden ? e.laenge : 0, l);
        }
        Rahmensuche::VektorErlauben(true);
    }
};

QTEST_GUILESS_MAIN(TestVykRahmen)
#include "tst_VykRahmen.moc"
