/*
 * Checks how VykDaten packs layout state into bit planes and slots: LEDs, block flags, occupancy
 * detectors, turnout nibbles, buttons, MQTT slots, status messages, model time and route bytes.
 * Most setter cases copy the raw array before the call and compare it afterwards byte by byte
 * through vergleichen. That way each row states exactly which byte and bits a number lands in, and
 * which numbers are clamped or ignored. The fault cases feed throttle state bytes through the
 * fahrregler helper and then call BlockStatusNeuBerechnen, which derives the ZugVerloren,
 * ZugZuLang and ZugKlemmt planes and the SammelStatus summaries from the throttles in use.
 */
#include "TestUmgebung.h"
#include "state/VykDaten.h"

#include <QtTest>

#include <cstring>

namespace {
// Where exactly a setter wrote: the only changed byte and its bits.
struct Aenderung {
    // -1 means no byte changed and -2 means more than one did; otherwise this is the index of the
    // single changed byte.
    int byte = -1;
    // XOR of the old and new value of that byte, so each set bit is one that flipped.
    int bits = 0;
};

// Compares two objects of the same type as raw bytes; when T is a multi-dimensional array, the
// offsets count into the array read as one flat block.
template <typename T>
Aenderung vergleichen(const T& vorher, const T& nachher)
{
    Aenderung a;
    const auto* v = reinterpret_cast<const quint8*>(&vorher);
    const auto* n = reinterpret_cast<const quint8*>(&nachher);
    for (size_t i = 0; i < sizeof(T); ++i) {
        if (v[i] != n[i]) {
            if (a.byte >= 0)
                return Aenderung{-2, 0}; // more than one byte changed
            a.byte = int(i);
            a.bits = v[i] ^ n[i];
        }
    }
    return a;
}

// Sets the throttle's eight state bytes, storing both blocks as little-endian 16-bit numbers. The
// fault cases rely on ZustandSetzen leaving the throttle in use, which is why one of them clears
// InBenutzung explicitly.
void fahrregler(VykDaten* d, int nummer, quint8 fehler, int blockA, int blockB)
{
    // State bytes 1..8; byte 3 carries the fault bits, 5/6 and 7/8 the blocks.
    const quint8 s[8] = {0, 0, fehler, 0, quint8(blockB & 0xFF), quint8(blockB >> 8),
                         quint8(blockA & 0xFF), quint8(blockA >> 8)};
    d->Fahrregler[nummer].ZustandSetzen(s);
}
}

class TestVykDatenEbenen : public QObject
{
    Q_OBJECT
private slots:
    void ledNumbering_data()
    {
        QTest::addColumn<int>("led");
        QTest::addColumn<int>("byte");  // into LedBank as one array, -1: ignored
        QTest::addColumn<int>("bit");
        // Each chain of 1000 numbers owns 125 bytes. For offset k = n % 1000, the byte is chain *
        // 125 + (k - 1) / 8 and the bit is (k - 1) % 8, and only offsets 1 to 992 are used.
        QTest::newRow("first") << 1 << 0 << 0;
        QTest::newRow("9") << 9 << 1 << 0;
        QTest::newRow("last of chain 0") << 992 << 123 << 7;
        QTest::newRow("993 ignored") << 993 << -1 << 0;
        QTest::newRow("1000 ignored") << 1000 << -1 << 0;
        QTest::newRow("chain 1 first") << 1001 << 125 << 0;
        // 2010 is offset 10 in chain 2, and 9 / 8 = 1 and 9 % 8 = 1, which gives byte 251, bit 1.
        QTest::newRow("chain 2") << 2010 << 250 + 1 << 1;
        QTest::newRow("last of chain 3") << 3992 << 375 + 123 << 7;
        QTest::newRow("3993 ignored") << 3993 << -1 << 0;
        QTest::newRow("4001 ignored") << 4001 << -1 << 0;
        QTest::newRow("0 ignored") << 0 << -1 << 0;
        QTest::newRow("negative ignored") << -7 << -1 << 0;
    }
    void ledNumbering()
    {
        QFETCH(int, led);
        QFETCH(int, byte);
        QFETCH(int, bit);
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        quint8 vorher[4][125];
        std::memcpy(vorher, d->LedBank, sizeof vorher);
        // The value 7 sets the LED, and 0 clears it again further down.
        d->LedSetzen(led, 7);
        const Aenderung a = vergleichen(vorher, d->LedBank);
        QCOMPARE(a.byte, byte);
        if (byte >= 0) {
            QCOMPARE(a.bits, 1 << bit);
            QVERIFY(d->LedLesen(led));
            d->LedSetzen(led, 0);
            QVERIFY(!d->LedLesen(led));
        } else {
            QVERIFY(!d->LedLesen(led));
        }
    }

    // Selector order differs from the storage order of the planes.
    void blockSelectors_data()
    {
        QTest::addColumn<int>("auswahl");
        QTest::addColumn<int>("ebene"); // plane in storage order
        // Storage order is Belegt, Kurzschluss, MBelegt, ZugVerloren, ZugZuLang, ZugKlemmt, then
        // Fahrstr and FahrstrRF at planes 7 and 8; selectors 2 and 3 are swapped against that
        // order, and no selector here reaches plane 6.
        QTest::newRow("1 Belegt") << 1 << 0;
        QTest::newRow("2 MBelegt") << 2 << 2;
        QTest::newRow("3 Kurzschluss") << 3 << 1;
        QTest::newRow("4 ZugVerloren") << 4 << 3;
        QTest::newRow("5 ZugZuLang") << 5 << 4;
        QTest::newRow("6 ZugKlemmt") << 6 << 5;
        QTest::newRow("7 Fahrstr") << 7 << 7;
        QTest::newRow("8 FahrstrRF") << 8 << 8;
    }
    void blockSelectors()
    {
        QFETCH(int, auswahl);
        QFETCH(int, ebene);
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        qint8 w[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        w[auswahl - 1] = 1;
        const VykDaten::Bloecke vorher = d->BlockFlags;
        // Each of the eight arguments after the block stands for one selector: 1 sets that plane,
        // 0 clears it and -1 leaves it alone.
        d->BlockStatusSetzen(10, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
        const Aenderung a = vergleichen(vorher, d->BlockFlags);
        // Each plane is 128 bytes. Block 10 is bit (10 - 1) % 8 = 1 of byte (10 - 1) / 8 = 1,
        // hence offset ebene * 128 + 1 with bits 0x02.
        QCOMPARE(a.byte, ebene * 128 + 1);
        QCOMPARE(a.bits, 0x02);
        const int maske = 1 << (auswahl - 1);
        QCOMPARE(d->BlockStatusLesen(10, auswahl), maske);
        // Selector 9 returns all eight planes as one mask, with bit s - 1 for selector s;
        // selectors 0 and 10 are out of range and give 0.
        QCOMPARE(d->BlockStatusLesen(10, 9), maske);
        for (int s = 1; s <= 8; ++s) {
            if (s != auswahl)
                QCOMPARE(d->BlockStatusLesen(10, s), 0);
        }
        QCOMPARE(d->BlockStatusLesen(10, 10), 0);
        QCOMPARE(d->BlockStatusLesen(10, 0), 0);
        w[auswahl - 1] = 0;
        d->BlockStatusSetzen(10, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
        QCOMPARE(d->BlockStatusLesen(10, 9), 0);
    }

    void blockAndDetectorClamp_data()
    {
        QTest::addColumn<bool>("block"); // false: detector
        QTest::addColumn<int>("nummer");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("bits");
        QTest::newRow("block 1") << true << 1 << 0 << 0x01;
        // Block 1016 is the last one, at (1016 - 1) / 8 = 126, bit 7. Larger numbers land on it,
        // and 0 or below writes nothing.
        QTest::newRow("block 1016") << true << 1016 << 126 << 0x80;
        QTest::newRow("block 2000 -> 1016") << true << 2000 << 126 << 0x80;
        QTest::newRow("block 0") << true << 0 << -1 << 0;
        QTest::newRow("block -5") << true << -5 << -1 << 0;
        QTest::newRow("detector 1") << false << 1 << 0 << 0x01;
        // Detectors stop at 512, which is byte 63, bit 7, inside the 65 bytes compared here.
        QTest::newRow("detector 512") << false << 512 << 63 << 0x80;
        QTest::newRow("detector 600 -> 512") << false << 600 << 63 << 0x80;
        QTest::newRow("detector 0") << false << 0 << -1 << 0;
        QTest::newRow("detector -3") << false << -3 << -1 << 0;
    }
    void blockAndDetectorClamp()
    {
        QFETCH(bool, block);
        QFETCH(int, nummer);
        QFETCH(int, byte);
        QFETCH(int, bits);
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        if (block) {
            const VykDaten::Bloecke vorher = d->BlockFlags;
            d->BlockStatusSetzen(nummer, 1, -1, -1, -1, -1, -1, -1, -1);
            const Aenderung a = vergleichen(vorher, d->BlockFlags);
            QCOMPARE(a.byte, byte);
            QCOMPARE(a.bits, bits);
            QCOMPARE(d->BlockStatusLesen(nummer, 1), byte >= 0 ? 1 : 0);
            // Route marks clamp the same way.
            d->BlockFahrstrSetzen(nummer, 1, -1, 0);
            QCOMPARE(d->BlockStatusLesen(nummer, 7), byte >= 0 ? 64 : 0);
        } else {
            quint8 vorher[65];
            std::memcpy(vorher, d->Belegtmelder, sizeof vorher);
            d->BelegtmelderSetzen(nummer, true);
            const Aenderung a = vergleichen(vorher, d->Belegtmelder);
            QCOMPARE(a.byte, byte);
            QCOMPARE(a.bits, bits);
            QCOMPARE(d->BelegtmelderLesen(nummer), byte >= 0 ? 1 : 0);
        }
    }

    void turnoutModes_data()
    {
        QTest::addColumn<int>("weiche");
        QTest::addColumn<int>("zustand"); // bits: diverging, straight, locked, interlocked
        QTest::addColumn<int>("modus");
        QTest::addColumn<bool>("vertauscht");
        QTest::addColumn<int>("erwartet");
        const int abgebogenGesperrt = 1 | 4;
        // Mode 7 returns the whole nibble, modes 1, 4 and 5 return only the diverging, locked or
        // interlocked bit, and mode 2 gives 0 when the straight bit is clear.
        QTest::newRow("mode 7 whole nibble") << 3 << abgebogenGesperrt << 7 << false << 5;
        QTest::newRow("mode 1 diverging") << 3 << abgebogenGesperrt << 1 << false << 1;
        QTest::newRow("mode 4 locked") << 3 << abgebogenGesperrt << 4 << false << 4;
        QTest::newRow("mode 2 not straight") << 3 << abgebogenGesperrt << 2 << false << 0;
        QTest::newRow("mode 5 not interlocked") << 3 << abgebogenGesperrt << 5 << false << 0;
        QTest::newRow("mode 6 diverging") << 3 << abgebogenGesperrt << 6 << false << 1;
        // Mode 6 maps diverging to 1 and straight to 2, vertauscht swaps the two, and neither bit
        // set gives 0.
        QTest::newRow("mode 6 diverging swapped") << 3 << abgebogenGesperrt << 6 << true << 2;
        QTest::newRow("mode 6 straight") << 4 << 2 << 6 << false << 2;
        QTest::newRow("mode 6 straight swapped") << 4 << 2 << 6 << true << 1;
        QTest::newRow("mode 6 undefined") << 4 << 8 << 6 << false << 0;
        QTest::newRow("mode 5 interlocked") << 4 << 10 << 5 << false << 8;
        QTest::newRow("mode 3 gives 0") << 4 << 15 << 3 << false << 0;
        QTest::newRow("mode 7 all") << 256 << 15 << 7 << false << 15;
        // Numbers 1 to 256 and 501 to 756 are stored; 257 to 500, 0 and 757 are ignored and read
        // as 0.
        QTest::newRow("second plane first") << 501 << 14 << 7 << false << 14;
        QTest::newRow("second plane last") << 756 << 9 << 7 << false << 9;
        QTest::newRow("turnout 300") << 300 << 15 << 7 << false << 0;
        QTest::newRow("turnout 0") << 0 << 15 << 7 << false << 0;
        QTest::newRow("turnout 757") << 757 << 15 << 1 << false << 0;
        // Turnout -1 reads as 2, or as 1 when swapped, in modes 7, 1 and 9 alike.
        QTest::newRow("-1 mode 7") << -1 << 0 << 7 << false << 2;
        QTest::newRow("-1 mode 1 swapped") << -1 << 0 << 1 << true << 1;
        QTest::newRow("-1 mode 9") << -1 << 0 << 9 << false << 2;
    }
    void turnoutModes()
    {
        QFETCH(int, weiche);
        QFETCH(int, zustand);
        QFETCH(int, modus);
        QFETCH(bool, vertauscht);
        QFETCH(int, erwartet);
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        d->WeicheSetzen(weiche, zustand & 1, zustand & 2, zustand & 4, zustand & 8);
        QCOMPARE(d->WeicheLesen(weiche, modus, vertauscht), erwartet);
    }

    // Two turnouts share a byte: odd one low nibble, even one high nibble.
    void turnoutNibblePlacement_data()
    {
        QTest::addColumn<int>("weiche");
        QTest::addColumn<int>("byte"); // into Weichen as one array, -1: ignored
        QTest::addColumn<int>("bits");
        // Turnout n uses byte (n + 1) / 2 of its plane, so byte 0 of each 129-byte plane stays
        // unused here. 501 counts as turnout 1 of the second plane, which puts it at flat offset
        // 129 + 1.
        QTest::newRow("1") << 1 << 1 << 0x0F;
        QTest::newRow("2") << 2 << 1 << 0xF0;
        QTest::newRow("255") << 255 << 128 << 0x0F;
        QTest::newRow("256") << 256 << 128 << 0xF0;
        QTest::newRow("501") << 501 << 129 + 1 << 0x0F;
        QTest::newRow("756") << 756 << 129 + 128 << 0xF0;
        QTest::newRow("257") << 257 << -1 << 0;
        QTest::newRow("500") << 500 << -1 << 0;
    }
    void turnoutNibblePlacement()
    {
        QFETCH(int, weiche);
        QFETCH(int, byte);
        QFETCH(int, bits);
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        // Zeroing first makes sure the all-ones nibble counts as a change wherever it lands.
        std::memset(d->Weichen, 0x00, sizeof d->Weichen);
        quint8 vorher[2][129];
        std::memcpy(vorher, d->Weichen, sizeof vorher);
        d->WeicheSetzen(weiche, true, true, true, true);
        const Aenderung a = vergleichen(vorher, d->Weichen);
        QCOMPARE(a.byte, byte);
        QCOMPARE(a.bits, bits);
        // Writing the neighbour's four bits leaves this turnout alone.
        if (byte >= 0) {
            // An odd n pairs with n + 1 and an even n with n - 1, which is the other nibble of the
            // same byte.
            const int nachbar = (weiche % 2) ? weiche + 1 : weiche - 1;
            d->WeicheSetzen(nachbar, false, false, false, false);
            QCOMPARE(d->WeicheLesen(weiche, 7, false), 15);
        }
    }

    void buttons_data()
    {
        QTest::addColumn<int>("setzen");
        QTest::addColumn<int>("lesen");
        QTest::addColumn<int>("erwartet");
        // Buttons 1 to 3519 fit the 440 bytes. 3520 and -1 are not stored, and 0 is written as
        // button 1, although reading 0 still gives 0.
        QTest::newRow("1") << 1 << 1 << 1;
        QTest::newRow("3519") << 3519 << 3519 << 1;
        QTest::newRow("3520 not set") << 3520 << 3520 << 0;
        QTest::newRow("0 sets button 1") << 0 << 1 << 1;
        QTest::newRow("0 reads 0") << 0 << 0 << 0;
        QTest::newRow("-1 ignored") << -1 << 1 << 0;
    }
    void buttons()
    {
        QFETCH(int, setzen);
        QFETCH(int, lesen);
        QFETCH(int, erwartet);
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        quint8 vorher[440];
        std::memcpy(vorher, d->Taster, sizeof vorher);
        d->TasterSetzen(setzen, 1);
        QCOMPARE(d->TasterLesen(lesen), erwartet);
        // Only out-of-range numbers must leave all 440 bytes as they were, because 0 changes
        // button 1.
        if (setzen < 0 || setzen > 3519)
            QCOMPARE(std::memcmp(vorher, d->Taster, sizeof vorher), 0);
    }

    void mqttText_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("slot"); // all 21 bytes; empty: ignored
        // Each slot is 21 bytes. The setter copies at most 20 characters and zero-fills the rest,
        // replacing the 20 blanks from construction.
        QTest::newRow("short") << 5 << QByteArray("abc") << QByteArray("abc") + QByteArray(18, '\0');
        QTest::newRow("cut at 20") << 100 << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXY")
                                   << QByteArray("ABCDEFGHIJKLMNOPQRST") + QByteArray(1, '\0');
        QTest::newRow("exactly 20") << 1 << QByteArray(20, 'x') << QByteArray(20, 'x') + QByteArray(1, '\0');
        QTest::newRow("empty") << 7 << QByteArray() << QByteArray(21, '\0');
        // Slots 1 to 100 exist; 0 and 101 write nothing, and MqttTextLesen returns nullptr for
        // them.
        QTest::newRow("index 0 ignored") << 0 << QByteArray("abc") << QByteArray();
        QTest::newRow("index 101 ignored") << 101 << QByteArray("abc") << QByteArray();
    }
    void mqttText()
    {
        QFETCH(int, index);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, slot);
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        char vorher[101][21];
        std::memcpy(vorher, d->MqttText, sizeof vorher);
        d->MqttTextSetzen(index, text.constData());
        if (slot.isEmpty()) {
            QCOMPARE(std::memcmp(vorher, d->MqttText, sizeof vorher), 0);
            QVERIFY(d->MqttTextLesen(index) == nullptr);
            return;
        }
        QCOMPARE(QByteArray(d->MqttText[index], 21), slot);
        // Reading returns the text up to its first zero byte.
        QCOMPARE(QByteArray(d->MqttTextLesen(index)), QByteArray(slot.constData()));
    }

    void mqttDoubleBounds()
    {
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        // Indexes 0, 101 and -1 are ignored, so slot 0 keeps 0.0. Valid indexes are 1 to 100, and
        // reads outside that range give 0.0.
        for (int i : {0, 101, -1})
            d->MqttDoubleSetzen(i, 9.5);
        QCOMPARE(d->MqttDouble[0], 0.0);
        d->MqttDoubleSetzen(1, 1.25);
        d->MqttDoubleSetzen(100, -3.5);
        QCOMPARE(d->MqttDoubleLesen(1), 1.25);
        QCOMPARE(d->MqttDoubleLesen(100), -3.5);
        QCOMPARE(d->MqttDoubleLesen(101), 0.0);
        QCOMPARE(d->MqttDoubleLesen(0), 0.0);
        d->MqttDoubleLoeschen();
        QCOMPARE(d->MqttDoubleLesen(100), 0.0);
    }

    // A block that was busy when the shunting mark was to be set stays
    // unmarked until the mark is cleared with 0.
    void fahrstrRFAuxiliaryRule()
    {
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        const int b = 77;
        // Belegt and FahrstrRF are set in the same call; the block is busy, so selector 8 stays 0.
        d->BlockStatusSetzen(b, 1, -1, -1, -1, -1, -1, -1, 1);
        QCOMPARE(d->BlockStatusLesen(b, 8), 0);
        // Belegt is now cleared, but the refused mark is remembered, so asking again still gives
        // 0.
        d->BlockStatusSetzen(b, 0, -1, -1, -1, -1, -1, -1, 1);
        QCOMPARE(d->BlockStatusLesen(b, 8), 0);
        // Manual occupation does not count as busy.
        d->BlockStatusSetzen(b, -1, -1, -1, -1, -1, -1, -1, 0);
        d->BlockStatusSetzen(b, -1, 1, -1, -1, -1, -1, -1, 1);
        QCOMPARE(d->BlockStatusLesen(b, 8), 128);
        // Clearing through the route setter also clears the auxiliary bit.
        d->BlockStatusSetzen(b, -1, -1, 1, -1, -1, -1, -1, 1);
        QCOMPARE(d->BlockStatusLesen(b, 8), 0);
        // Clearing the short circuit alone is not enough; BlockFahrstrSetzen(b, -1, 0) clears the
        // remembered refusal, so the next request marks the block.
        d->BlockStatusSetzen(b, -1, -1, 0, -1, -1, -1, -1, -1);
        d->BlockFahrstrSetzen(b, -1, 0);
        d->BlockStatusSetzen(b, -1, -1, -1, -1, -1, -1, -1, 1);
        QCOMPARE(d->BlockStatusLesen(b, 8), 128);
        // The route setter marks regardless of the auxiliary plane.
        d->BlockStatusSetzen(b, 1, -1, -1, -1, -1, -1, -1, 1);
        QCOMPARE(d->BlockStatusLesen(b, 8), 0);
        // The route setter's second argument sets selector 8 to 128 even with Belegt set, and its
        // -1 leaves selector 7 alone.
        d->BlockFahrstrSetzen(b, -1, 1);
        QCOMPARE(d->BlockStatusLesen(b, 8), 128);
        QCOMPARE(d->BlockStatusLesen(b, 7), 0);
    }

    void meldungSpeichern_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("werte");
        // Byte 2 picks the slot when it is 1 to 12, otherwise slot 0. All six bytes are copied,
        // but the 16-bit values are taken only when byte 3 equals 6: here Wert1 = 0x10 + 256 * 2 =
        // 528 and Wert2 = 0x20 + 256 * 3 = 800.
        QTest::newRow("kind 5, byte 4 = 6") << QByteArray("\x10\x02\x05\x06\x20\x03", 6) << 5 << true;
        QTest::newRow("kind 12") << QByteArray("\x01\x00\x0C\x06\x02\x00", 6) << 12 << true;
        QTest::newRow("kind 13 -> slot 0") << QByteArray("\x01\x00\x0D\x06\x02\x00", 6) << 0 << true;
        QTest::newRow("kind 0 -> slot 0") << QByteArray("\x01\x00\x00\x06\x02\x00", 6) << 0 << true;
        QTest::newRow("byte 4 not 6") << QByteArray("\x10\x02\x05\x07\x20\x03", 6) << 5 << false;
    }
    void meldungSpeichern()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, slot);
        QFETCH(bool, werte);
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        for (auto& s : d->Statusmeldung) {
            // Sentinel values show whether the setter overwrote the three numbers.
            s.Wert1 = 111;
            s.Kennung = 222;
            s.Wert2 = 333;
        }
        const auto* b = reinterpret_cast<const quint8*>(bytes.constData());
        d->MeldungSpeichern(b);
        const VykDaten::StatusmeldungSlot& s = d->Statusmeldung[slot];
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(s.Daten), 6), bytes);
        if (werte) {
            QCOMPARE(s.Wert1, quint32(b[0] + 256 * b[1]));
            QCOMPARE(s.Kennung, 6u);
            QCOMPARE(s.Wert2, quint32(b[4] + 256 * b[5]));
        } else {
            QCOMPARE(s.Wert1, 111u);
            QCOMPARE(s.Kennung, 222u);
            QCOMPARE(s.Wert2, 333u);
        }
        for (int i = 0; i < VykDaten::AnzahlStatusmeldungen; ++i) {
            // Daten[2] of every other slot is still 0, so no other slot received the message.
            if (i != slot)
                QCOMPARE(d->Statusmeldung[i].Daten[2], quint8(0));
        }
    }

    void modellzeit_data()
    {
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("s");
        QTest::addColumn<QTime>("zeit");
        QTest::newRow("plain") << 13 << 45 << 10 << QTime(13, 45, 10);
        // 24 hours and 60 minutes or seconds wrap to 0, both in the QTime and in Stunde and
        // Minute. Hour 25 leaves the QTime invalid while Stunde still holds 25.
        QTest::newRow("24 -> 0") << 24 << 5 << 0 << QTime(0, 5, 0);
        QTest::newRow("60 -> 0") << 7 << 60 << 60 << QTime(7, 0, 0);
        QTest::newRow("invalid") << 25 << 0 << 0 << QTime();
    }
    void modellzeit()
    {
        QFETCH(int, h);
        QFETCH(int, m);
        QFETCH(int, s);
        QFETCH(QTime, zeit);
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        d->Modellzeit.Setzen(quint8(h), quint8(m), quint8(s), 12);
        QCOMPARE(d->Modellzeit.Zeit.isValid(), zeit.isValid());
        if (zeit.isValid())
            QCOMPARE(d->Modellzeit.Zeit, zeit);
        QCOMPARE(int(d->Modellzeit.Stunde), h == 24 ? 0 : h);
        QCOMPARE(int(d->Modellzeit.Minute), m == 60 ? 0 : m);
        QCOMPARE(int(d->Modellzeit.Zusatzbyte), 12);
    }

    void recomputeFaultBits()
    {
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        // Throttle 3 lost its train on blocks 5 and 6.
        fahrregler(d, 3, 0x01, 5, 6);
        // A later throttle without faults on block 5 does not clear it.
        fahrregler(d, 4, 0x00, 5, 0);
        // A later throttle with only "too long" overwrites block 6.
        fahrregler(d, 9, 0x02, 0, 6);
        // Not in use: ignored although its bytes carry a fault.
        fahrregler(d, 10, 0x08, 40, 41);
        // Clearing InBenutzung after ZustandSetzen is what makes the recompute skip throttle 10.
        d->Fahrregler[10].InBenutzung = 0;
        // Stale derived flags are cleared first.
        d->BlockFlags.ZugKlemmt[10] = 0xFF;
        d->BlockStatusNeuBerechnen();
        // Fault bit 0x01 becomes ZugVerloren (selector 4, mask 8) on both blocks of throttle 3.
        // Throttle 9's 0x02 replaces it on block 6 with ZugZuLang (selector 5, mask 16), while
        // throttle 4 without faults leaves block 5 marked.
        QCOMPARE(d->BlockStatusLesen(5, 4), 8);
        QCOMPARE(d->BlockStatusLesen(6, 4), 0);
        QCOMPARE(d->BlockStatusLesen(6, 5), 16);
        QCOMPARE(d->BlockStatusLesen(40, 6), 0);
        // Byte 10 of ZugKlemmt covers blocks 81 to 88, so block 81 reading 0 shows the stale 0xFF
        // was wiped.
        QCOMPARE(d->BlockStatusLesen(81, 6), 0);
        // The summaries are 1 for ZugVerloren and ZugZuLang, which are set on some block, and
        // Kurzschluss stays 0 because no short circuit was set.
        QCOMPARE(int(d->SammelStatus.ZugVerloren), 1);
        QCOMPARE(int(d->SammelStatus.ZugZuLang), 1);
        QCOMPARE(int(d->SammelStatus.ZugKlemmt), 0);
        QCOMPARE(int(d->SammelStatus.Kurzschluss), 0);
    }

    void recomputeBlockNumbersAndSummary_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("markiert"); // -1: none
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("1016") << 1016 << 1016;
        QTest::newRow("1020 -> 1016") << 1020 << 1016;
        QTest::newRow("1023 -> 1016") << 1023 << 1016;
        QTest::newRow("0 none") << 0 << -1;
    }
    void recomputeBlockNumbersAndSummary()
    {
        QFETCH(int, block);
        QFETCH(int, markiert);
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        // Keep the throttle in use: its other block is 300.
        fahrregler(d, 1, 0x08, block, 300);
        // The recompute picks up this short circuit on block 900 for the Kurzschluss summary.
        d->BlockStatusSetzen(900, -1, -1, 1, -1, -1, -1, -1, -1);
        d->BlockStatusNeuBerechnen();
        int anzahl = 0;
        for (int b = 1; b <= 1016; ++b)
            anzahl += d->BlockStatusLesen(b, 6) ? 1 : 0;
        QCOMPARE(anzahl, markiert < 0 ? 1 : 2);
        if (markiert > 0)
            QCOMPARE(d->BlockStatusLesen(markiert, 6), 32);
        QCOMPARE(int(d->SammelStatus.ZugKlemmt), 1);
        QCOMPARE(int(d->SammelStatus.Kurzschluss), 1);
        // The fault gone, the next recompute clears the flags and summaries.
        fahrregler(d, 1, 0x00, block, 300);
        d->BlockStatusSetzen(900, -1, -1, 0, -1, -1, -1, -1, -1);
        d->BlockStatusNeuBerechnen();
        QCOMPARE(d->BlockStatusLesen(300, 6), 0);
        QCOMPARE(int(d->SammelStatus.ZugKlemmt), 0);
        QCOMPARE(int(d->SammelStatus.Kurzschluss), 0);
    }

    void routeBytes()
    {
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        // 1026 and 0u - 1u, which wraps to the largest unsigned value, lie outside indexes 0 to
        // 1025 and write nothing.
        d->FahrstrasseSetzen(1026, 5);
        d->FahrstrasseSetzen(0u - 1u, 5);
        for (quint8 b : d->Fahrstrasse)
            QCOMPARE(int(b), 0);
        d->FahrstrasseSetzen(1025, 3);
        d->FahrstrasseSetzen(0, 2);
        QCOMPARE(int(d->FahrstrasseLesen(1025)), 3);
        QCOMPARE(int(d->FahrstrasseLesen(0)), 2);
        QCOMPARE(int(d->FahrstrasseLesen(1026)), 0);
        // Reads outside indexes 0 to 1025, including -1, give 0.
        QCOMPARE(int(d->FahrstrasseLesen(-1)), 0);
        d->FahrstrassenLoeschen();
        QCOMPARE(int(d->FahrstrasseLesen(1025)), 0);
    }
};

QTEST_GUILESS_MAIN(TestVykDatenEbenen)
#include "tst_VykDatenEbenen.moc"
