/*
 * Tests the module protocol's socket-free parts: building LED frames and their check byte, finding
 * and trimming frames in a fixed receive buffer, mapping report data bits to blocks, detectors and
 * buttons, formatting trace lines, and reading the settings file. Each data-driven slot pairs a
 * *_data table with a slot that fetches one row at a time. The bit-mapping slots apply one report
 * to the shared VykDatenInstanz and then count every set element, so a single stray bit anywhere
 * shows up. Puffer copies the link's fixed buffer, so search and removal can be checked for
 * leaving zeros behind the count.
 */
#include "TestUmgebung.h"
#include "state/VykDaten.h"
#include "ipmodule/Vyk7342Bitplatz.h"
#include "ipmodule/Vyk7342Einstellungen.h"
#include "ipmodule/Vyk7342LedRahmen.h"
#include "ipmodule/Vyk7342Meldung.h"
#include "ipmodule/Vyk7342Trace.h"
#include "SimVyk7342.h"

#include <QtTest>

#include <vector>

namespace {

// Lets tables write frames as the hex bytes that go on the wire.
QByteArray hex(const char* h)
{
    return QByteArray::fromHex(h);
}

// The receive buffer as the link keeps it: fixed size, zero behind the count.
struct Puffer {
    // The whole buffer of groesse bytes; after any call, bytes from anzahl on must stay zero.
    std::vector<quint8> b;
    int anzahl = 0;
    // The content must fit in groesse bytes, since the copy does not check the size.
    explicit Puffer(const QByteArray& inhalt, int groesse = 1000)
        : b(static_cast<size_t>(groesse), 0)
    {
        std::copy(inhalt.cbegin(), inhalt.cend(), b.begin());
        anzahl = static_cast<int>(inhalt.size());
    }
    QByteArray gueltig() const { return QByteArray(reinterpret_cast<const char*>(b.data()), anzahl); }
    // True when every byte from anzahl to the end is zero, which the tests require after Suchen
    // and VorneEntfernen have moved data forward.
    bool hinterDemEndeLeer() const
    {
        return std::all_of(b.begin() + anzahl, b.end(), [](quint8 x) { return x == 0; });
    }
};

enum Art { Block, Melder, Taster };

// What a module report reads from its data bytes.
bool gesetzt(const VykDaten& d, Art art, int nr, int auswahl = 1)
{
    // Only Block uses auswahl to pick a status field; detectors and buttons ignore it.
    switch (art) {
    case Block: return d.BlockStatusLesen(nr, auswahl) != 0;
    case Melder: return d.BelegtmelderLesen(nr) != 0;
    case Taster: return d.TasterLesen(nr) != 0;
    }
    return false;
}

// Adds the reads of buttons 1 to 3519, so the tests can demand a total of exactly 1 or 0 across
// every button.
int gesetzteTaster(const VykDaten& d)
{
    int n = 0;
    for (int t = 1; t <= 3519; ++t)
        n += d.TasterLesen(t);
    return n;
}

int gesetzteMelder(const VykDaten& d)
{
    int n = 0;
    for (int m = 1; m <= 512; ++m)
        n += d.BelegtmelderLesen(m);
    return n;
}

// Selector 9 reads all flags of a block together (1 | 4 in blockpaarLoeschtAndereFlags), so each
// block with any flag counts once.
int gesetzteBlockflags(const VykDaten& d)
{
    int n = 0;
    for (int b = 1; b <= 1016; ++b)
        n += d.BlockStatusLesen(b, 9) != 0;
    return n;
}

} // namespace

// Needed so QTest::addColumn<Art> and QFETCH can carry the enum.
Q_DECLARE_METATYPE(Art)

class tst_Vyk7342Protokoll : public QObject
{
    Q_OBJECT

private slots:
    // The pattern i*7+3 (mod 256) gives neighbouring bytes different values, so a shift of the
    // bank would show. The frame is 5 header bytes, the 125 bank bytes and one check byte, 131 in
    // all; the check byte is the XOR of the 130 bytes before it.
    void ledRahmenByteFuerByte()
    {
        quint8 bank[125];
        for (int i = 0; i < 125; ++i)
            bank[i] = static_cast<quint8>(i * 7 + 3);
        const QByteArray r = Vyk7342LedRahmen::Bauen(bank);
        QCOMPARE(r.size(), 131);
        QCOMPARE(r.left(5), hex("0180050001"));
        QCOMPARE(r.mid(5, 125), QByteArray(reinterpret_cast<const char*>(bank), 125));
        quint8 x = 0;
        for (int i = 0; i < 130; ++i)
            x ^= static_cast<quint8>(r.at(i));
        QCOMPARE(static_cast<quint8>(r.at(130)), x);

        // Sendung is the frame with one leading 0x01, 132 bytes.
        const QByteArray s = Vyk7342LedRahmen::Sendung(bank);
        QCOMPARE(s.size(), 132);
        QCOMPARE(s.at(0), '\x01');
        QCOMPARE(s.mid(1), r);
    }

    void ledRahmenLeereBank()
    {
        // An all-dark bank: the check byte is that of the header alone.
        const quint8 bank[125] = {};
        const QByteArray r = Vyk7342LedRahmen::Bauen(bank);
        // With every bank byte zero, only the header feeds the XOR: 0x01^0x80^0x05^0x00^0x01 =
        // 0x85.
        QCOMPARE(static_cast<quint8>(r.at(130)), quint8(0x01 ^ 0x80 ^ 0x05 ^ 0x00 ^ 0x01));
    }

    // Columns: buffer content, whether a complete valid frame ends up at the front, and the valid
    // bytes left afterwards.
    void suchen_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<bool>("gefunden");
        QTest::addColumn<QByteArray>("danach");

        const QByteArray e = SimVyk7342::Meldung('e', hex("1020304050607080"));
        const QByteArray kurz = SimVyk7342::Meldung(3, QByteArray());
        QByteArray falsch = e;
        // Flipping bits of the last byte breaks the check byte and leaves the length intact.
        falsch[falsch.size() - 1] = static_cast<char>(falsch.at(falsch.size() - 1) ^ 0x55);

        QTest::newRow("frame at the front") << e << true << e;
        QTest::newRow("frame without data") << kurz << true << kurz;
        QTest::newRow("type 200") << SimVyk7342::Meldung(200, hex("00")) << true << SimVyk7342::Meldung(200, hex("00"));
        QTest::newRow("noise before is dropped") << hex("00ff7f09") + e << true << e;
        QTest::newRow("wrong check byte is passed over") << falsch + kurz << true << kurz;
        QTest::newRow("noise only is dropped") << hex("00ff7f0964") << false << QByteArray();
        QTest::newRow("incomplete frame waits whole") << e.left(10) << false << e.left(10);
        // What lies before a frame that may still complete holds no frame:
        // kept, it would pile up until the buffer is full for good.
        QTest::newRow("noise before an incomplete frame is dropped")
            << hex("000066100000000000000000") << false << hex("66100000000000000000");
        // A length byte of 0x01 gives a frame of 1 + 6 = 7 bytes. The final six bytes could still
        // be the start of one, so they stay, and everything before them is dropped.
        QTest::newRow("a full buffer of type bytes is emptied")
            << QByteArray(1000, '\x01') << false << QByteArray(6, '\x01');
        QTest::newRow("wrong frame before an incomplete one is dropped") << falsch + e.left(10) << false << e.left(10);
        // Suchen leaves the found frame and whatever follows it in place.
        QTest::newRow("second frame stays behind the first") << e + kurz << true << e + kurz;
    }

    void suchen()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(bool, gefunden);
        QFETCH(QByteArray, danach);
        Puffer p(inhalt);
        // The third argument is the buffer size, matching Puffer's default of 1000.
        QCOMPARE(Vyk7342Meldung::Suchen(p.b.data(), p.anzahl, 1000), gefunden);
        QCOMPARE(p.gueltig(), danach);
        QVERIFY(p.hinterDemEndeLeer());
        // The frame length is the data count in byte 1 plus 6; the 'e' frame with 8 data bytes is
        // 14 long.
        if (gefunden)
            QCOMPARE(Vyk7342Meldung::Laenge(p.b.data()), static_cast<int>(static_cast<quint8>(p.b[1])) + 6);
    }

    // Removing 3 of 5 bytes shifts 04 05 to the front and zeros the rest. Removing 9 from 2 sets
    // the count to 0, not below.
    void vorneEntfernen()
    {
        Puffer p(hex("0102030405"), 8);
        Vyk7342Meldung::VorneEntfernen(p.b.data(), p.anzahl, 3);
        QCOMPARE(p.gueltig(), hex("0405"));
        QVERIFY(p.hinterDemEndeLeer());
        Vyk7342Meldung::VorneEntfernen(p.b.data(), p.anzahl, 9);
        QCOMPARE(p.anzahl, 0);
        QVERIFY(p.hinterDemEndeLeer());
    }

    // One data bit of a 200-byte report and the element it must set; every
    // other button, detector and block stays clear.
    void bitplatz_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("bit");
        QTest::addColumn<Art>("art");
        QTest::addColumn<int>("nr");
        QTest::addColumn<int>("auswahl");

        // Block pairs: group k, bytes 0..3 -> short circuit b+1, b; occupied b+1, b.
        QTest::newRow("e pair occupied b+1") << int('e') << 2 << 0 << Block << 2 << 1;
        // Group k of 'e' holds blocks 2k+1 and 2k+2, so group 24 (bytes 192 to 199) gives blocks
        // 49 and 50. 'f' starts at 51, 'g' at 101 (group 1 gives 103, 104) and 'h' at 151.
        QTest::newRow("e pair occupied b") << int('e') << 3 << 0 << Block << 1 << 1;
        QTest::newRow("e pair short b+1") << int('e') << 0 << 0 << Block << 2 << 3;
        QTest::newRow("e pair short b") << int('e') << 1 << 0 << Block << 1 << 3;
        QTest::newRow("e pair group 24") << int('e') << 8 * 24 + 2 << 0 << Block << 50 << 1;
        QTest::newRow("f pair group 0") << int('f') << 3 << 0 << Block << 51 << 1;
        QTest::newRow("g pair group 1") << int('g') << 8 + 2 << 0 << Block << 104 << 1;
        QTest::newRow("h pair group 0") << int('h') << 3 << 0 << Block << 151 << 1;
        // Bit-0 buttons: group bytes 4..7.
        QTest::newRow("e button bit 0") << int('e') << 4 << 0 << Taster << 1 << 0;
        // Each group gives four buttons: group 24 byte 7 is 4*24 + 4 = 100, the last for 'e'. 'f'
        // starts at 201, so group 1 byte 5 is 206.
        QTest::newRow("e button bit 0 group 24") << int('e') << 8 * 24 + 7 << 0 << Taster << 100 << 0;
        QTest::newRow("f button bit 0") << int('f') << 8 + 5 << 0 << Taster << 206 << 0;
        // Detectors from bit 1 of each byte.
        QTest::newRow("e detector") << int('e') << 0 << 1 << Melder << 1 << 0;
        // For 'e' the detector is the byte index plus 1; 'f' starts at 401, so byte 10 is 411.
        QTest::newRow("e detector 65") << int('e') << 64 << 1 << Melder << 65 << 0;
        QTest::newRow("f detector") << int('f') << 10 << 1 << Melder << 411 << 0;
        // Buttons from bits 2, 4, 5 of each byte.
        QTest::newRow("e bit 2") << int('e') << 0 << 2 << Taster << 3001 << 0;
        // Each bit plane counts from a base plus the byte index: for 'e', bit 2 starts at 3001,
        // bit 4 at 2001 and bit 5 at 1001; each following type adds 200, so 'f' bit 4 byte 2 is
        // 2403.
        QTest::newRow("e bit 4") << int('e') << 64 << 4 << Taster << 2065 << 0;
        QTest::newRow("e bit 5") << int('e') << 5 << 5 << Taster << 1006 << 0;
        QTest::newRow("f bit 2") << int('f') << 1 << 2 << Taster << 3402 << 0;
        QTest::newRow("f bit 4") << int('f') << 2 << 4 << Taster << 2403 << 0;
        QTest::newRow("f bit 5") << int('f') << 3 << 5 << Taster << 1404 << 0;
        QTest::newRow("g bit 4") << int('g') << 0 << 4 << Taster << 2601 << 0;
        QTest::newRow("g bit 5") << int('g') << 0 << 5 << Taster << 1601 << 0;
        QTest::newRow("h bit 4") << int('h') << 7 << 4 << Taster << 2808 << 0;
        QTest::newRow("h bit 5") << int('h') << 7 << 5 << Taster << 1808 << 0;
        // Bit-7 planes: blocks from group bytes 0..3, buttons from 4..7.
        QTest::newRow("e bit-7 block") << int('e') << 0 << 7 << Block << 201 << 1;
        // Bit-7 blocks of 'e' count 201 + 4k + byte, so group 1 byte 3 gives 208.
        QTest::newRow("e bit-7 block group 1") << int('e') << 8 + 3 << 7 << Block << 208 << 1;
        QTest::newRow("e bit-7 button") << int('e') << 4 << 7 << Taster << 257 << 0;
        QTest::newRow("f bit-7 block") << int('f') << 2 << 7 << Block << 403 << 1;
        // 508 is the highest bit-7 button still applied (see the limits table).
        QTest::newRow("f bit-7 button") << int('f') << 8 * 12 + 7 << 7 << Taster << 508 << 0;
    }

    // Sets one bit in a zeroed 200-byte report and requires its target to be set, with a total of
    // 1 in that kind and 0 in the others.
    void bitplatz()
    {
        QFETCH(int, typ);
        QFETCH(int, index);
        QFETCH(int, bit);
        QFETCH(Art, art);
        QFETCH(int, nr);
        QFETCH(int, auswahl);
        // Made per row before VykDatenInstanz is read; the zero totals rely on the state having
        // nothing set when the row starts.
        TestUmgebung u;
        VykDaten& d = *VykDatenInstanz;
        QByteArray daten(200, '\0');
        daten[index] = static_cast<char>(1 << bit);
        Vyk7342Bitplatz::Anwenden(d, static_cast<quint8>(typ), reinterpret_cast<quint8*>(daten.data()), 200);

        QVERIFY(gesetzt(d, art, nr, auswahl));
        QCOMPARE(gesetzteTaster(d), art == Taster ? 1 : 0);
        QCOMPARE(gesetzteMelder(d), art == Melder ? 1 : 0);
        QCOMPARE(gesetzteBlockflags(d), art == Block ? 1 : 0);
    }

    // Each row must set nothing; laenge is the data length passed, which can stop before the set
    // byte.
    void bitplatzGrenzen_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("bit");
        QTest::addColumn<int>("laenge");

        // Bit-0 buttons stop at 252, bit-7 buttons at 508.
        QTest::newRow("e bit-0 buttons past 252") << int('e') << 8 * 63 + 4 << 0 << 520;
        // Group 13 byte 4 would be button 200 + 4*13 + 1 = 253, one past the limit of 252.
        QTest::newRow("f bit-0 buttons past 252") << int('f') << 8 * 13 + 4 << 0 << 200;
        // Group 12 byte 7 is 508, so group 13 byte 4 would be 509.
        QTest::newRow("f bit-7 buttons past 508") << int('f') << 8 * 13 + 4 << 7 << 200;
        // Detectors of module 'g' lie beyond detector 512: dropped.
        QTest::newRow("g detectors beyond 512") << int('g') << 0 << 1 << 200;
        // Buttons of module 'h' bit 2 lie beyond button 3519.
        QTest::newRow("g bit 2 beyond 3519") << int('g') << 0 << 2 << 200;
        QTest::newRow("h bit 2 beyond 3519") << int('h') << 0 << 2 << 200;
        // 'g' and 'h' have no bit-0 buttons and no bit-7 planes.
        QTest::newRow("g bit-0 button part") << int('g') << 4 << 0 << 200;
        QTest::newRow("h bit 7") << int('h') << 0 << 7 << 200;
        // Bits 3 and 6 are not applied.
        QTest::newRow("bit 3") << int('e') << 4 << 3 << 200;
        QTest::newRow("bit 6") << int('e') << 4 << 6 << 200;
        // A group that does not lie wholly within the data is not read.
        QTest::newRow("partial group") << int('e') << 8 * 2 + 3 << 0 << 8 * 2 + 4;
        // Only the first 65 bytes feed detectors and bit-2/4/5 buttons.
        QTest::newRow("byte 65 bit 1") << int('e') << 65 << 1 << 200;
        QTest::newRow("byte 65 bit 5") << int('e') << 65 << 5 << 200;
        // Reports 1..8 and 200 change nothing.
        QTest::newRow("type 1") << 1 << 2 << 0 << 200;
        QTest::newRow("type 8") << 8 << 2 << 0 << 200;
        QTest::newRow("type 200") << 200 << 2 << 0 << 200;
    }

    void bitplatzGrenzen()
    {
        QFETCH(int, typ);
        QFETCH(int, index);
        QFETCH(int, bit);
        QFETCH(int, laenge);
        TestUmgebung u;
        VykDaten& d = *VykDatenInstanz;
        // The array holds at least index+1 bytes, so the bit can be written even where laenge ends
        // first: for the partial group index 19 lies in group 2 (bytes 16 to 23), but only 20
        // bytes are passed.
        QByteArray daten(qMax(laenge, index + 1), '\0');
        daten[index] = static_cast<char>(1 << bit);
        // For module reports Anwenden clears bits 3 and 6 (mask 0x48) in the buffer itself, so the
        // byte check that follows depends on the type.
        Vyk7342Bitplatz::Anwenden(d, static_cast<quint8>(typ), reinterpret_cast<quint8*>(daten.data()), laenge);
        // The trace shows the bytes as applied: bits 3 and 6 are gone from
        // them, every other bit stays.
        if (Vyk7342Meldung::istModulmeldung(quint8(typ)) && laenge > 0)
            QCOMPARE(quint8(daten[index]), quint8((1 << bit) & ~0x48));
        else
            QCOMPARE(quint8(daten[index]), quint8(1 << bit));
        QCOMPARE(gesetzteTaster(d), 0);
        QCOMPARE(gesetzteMelder(d), 0);
        QCOMPARE(gesetzteBlockflags(d), 0);
    }

    void blockpaarLoeschtAndereFlags()
    {
        TestUmgebung u;
        VykDaten& d = *VykDatenInstanz;
        // Blocks 1 and 2 with every flag set before.
        for (int b : {1, 2})
            d.BlockStatusSetzen(b, 1, 1, 1, 1, 1, 1, 1, 1);
        QByteArray daten(200, '\0');
        daten[0] = 0x01; // short circuit, block 2
        daten[2] = 0x01; // occupied, block 2
        Vyk7342Bitplatz::Anwenden(d, 'e', reinterpret_cast<quint8*>(daten.data()), 200);
        // 1 | 4 = 5: block 2 keeps only its short-circuit and occupied flags. Block 1 loses every
        // flag because its bits in the pair are clear, so the pair rewrites both blocks' flags.
        QCOMPARE(d.BlockStatusLesen(2, 9), 1 | 4);
        QCOMPARE(d.BlockStatusLesen(1, 9), 0);
    }

    void bitsDreiUndSechsWerdenGeloescht()
    {
        TestUmgebung u;
        QByteArray daten = hex("ff48");
        Vyk7342Bitplatz::Anwenden(*VykDatenInstanz, 'e', reinterpret_cast<quint8*>(daten.data()), 2);
        // 0xff & ~0x48 = 0xb7 and 0x48 & ~0x48 = 0.
        QCOMPARE(daten, hex("b700"));
        // Other types leave their bytes alone.
        QByteArray andere = hex("ff48");
        Vyk7342Bitplatz::Anwenden(*VykDatenInstanz, 200, reinterpret_cast<quint8*>(andere.data()), 2);
        QCOMPARE(andere, hex("ff48"));
    }

    void trace_data()
    {
        // Direction 1 is sent, 2 is received, and any other value gets the "<-->" prefix.
        QTest::addColumn<int>("richtung");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("zeile");

        const QString an = QStringLiteral("<-- An  Vyk :           ");
        const QString von = QStringLiteral("--> Von Vyk :           ");
        const QString einzug = QStringLiteral("\n") + QString(30, QLatin1Char(' '));
        // Byte 0 prints as K and byte 1 as A, both in decimal; middle bytes print in hex and the
        // last byte as P in hex. For example, 0x65 prints as K101.
        QTest::newRow("sent") << 1 << hex("01800501") << an + "K001 A128  05 P01";
        QTest::newRow("received") << 2 << hex("65000000ab") << von + "K101 A000  00  00 Pab";
        // With two bytes there is neither an A field nor any middle bytes.
        QTest::newRow("other") << 7 << hex("0102") << QStringLiteral("<--> ?????? :           K001 P02");
        // 23 bytes of 0x0a: K and A, then byte indices 2 to 21 as middle bytes, with a line break
        // and a 30-space indent after index 20, then P.
        QByteArray lang(23, '\x0a');
        QString erwartet = an + "K010 A010 ";
        for (int i = 2; i <= 21; ++i) {
            erwartet += " 0a ";
            if (i == 20)
                erwartet += einzug;
        }
        erwartet += "P0a";
        QTest::newRow("rows of twenty") << 1 << lang << erwartet;
    }

    void trace()
    {
        QFETCH(int, richtung);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, zeile);
        QCOMPARE(Vyk7342Trace::Zeile(richtung, reinterpret_cast<const quint8*>(bytes.constData()),
                                     static_cast<int>(bytes.size())),
                 zeile);
    }

    // Columns: file content, whether Lesen reports every field as read, and the host, mask and
    // port it ends up with.
    void einstellungen_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<bool>("alle");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("netzmaske");
        QTest::addColumn<int>("port");

        QTest::newRow("one line") << QByteArray("10.0.0.7;255.255.0.0;9000;") << true << "10.0.0.7"
                                  << "255.255.0.0" << 9000;
        QTest::newRow("lines CR LF") << QByteArray("10.0.0.7;\r\n255.255.0.0;\r\n9000;\r\n") << true << "10.0.0.7"
                                     << "255.255.0.0" << 9000;
        // Leading blanks and anything after the first token of a field are ignored.
        QTest::newRow("lines LF, blanks") << QByteArray(" 10.0.0.7 x;\n255.0.0.0 ;\n 1234;\n") << true << "10.0.0.7"
                                          << "255.0.0.0" << 1234;
        QTest::newRow("ends after host") << QByteArray("10.0.0.7;\r\n") << false << "10.0.0.7"
                                         << "255.255.255.0" << 8888;
        // A field without its closing ';' is not taken, so the port stays 8888.
        QTest::newRow("port without ;") << QByteArray("10.0.0.7;255.0.0.0;9000") << false << "10.0.0.7"
                                        << "255.0.0.0" << 8888;
        QTest::newRow("empty") << QByteArray() << false << "192.168.0.42" << "255.255.255.0" << 8888;
        // 70000 does not fit a 16-bit port: Lesen still returns true, but the port keeps 8888.
        QTest::newRow("port out of range") << QByteArray("10.0.0.7;255.0.0.0;70000;") << true << "10.0.0.7"
                                           << "255.0.0.0" << 8888;
    }

    void einstellungen()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(bool, alle);
        QFETCH(QString, host);
        QFETCH(QString, netzmaske);
        QFETCH(int, port);
        // A fresh object, so the defaults show wherever parsing stops.
        Vyk7342Einstellungen e;
        QCOMPARE(e.Lesen(inhalt), alle);
        QCOMPARE(e.Host, host);
        QCOMPARE(e.Netzmaske, netzmaske);
        QCOMPARE(int(e.Port), port);
    }
};

// Runs the slots without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this file.
QTEST_GUILESS_MAIN(tst_Vyk7342Protokoll)
#include "tst_Vyk7342Protokoll.moc"
