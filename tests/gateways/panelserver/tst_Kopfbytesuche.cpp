/*
 * Tests how a panel connection finds frames in its receive buffer, checks them and works through
 * them. Verbindung subclasses PanelVerbindung and records what the protocol side writes, announces
 * and hands on as app packets. The helpers build panel and app frames, spoil their check bytes and
 * mix them into seeded random streams. Funde runs the connection's search against
 * PanelRahmensucheReferenz on the same bytes and collects what each finds. The test slots cover
 * single searches, agreement across read sizes, bounded search work, announcement of the client
 * kind, check bytes, trace lines, the buffer limit and the frame loop when the client has gone or
 * a data file transfer runs.
 */
#include "Bytes.h"
#include "PanelRahmensucheReferenz.h"
#include "SimZelm.h"
#include "SimZelmRemote.h"
#include "TestUmgebung.h"
#include "state/Befehl.h"
#include "state/Schaltbefehl.h"
#include "state/VykDaten.h"
#include "state/ZusatzEbenen.h"
#include "panelserver/PanelRahmen.h"
#include "panelserver/PanelVerbindung.h"
#include "panelserver/Protokollzeile.h"
#include "panelserver/ZelmAnbindung.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// The protocol side of a connection with its output recorded.
class Verbindung : public PanelVerbindung
{
public:
    // One entry per Schreiben call, so frameLoop can count replies by the size of this list.
    QList<QByteArray> geschrieben;
    int gemeldet = 0;
    // Holds IstZelm as it was when Gemeldet ran, so kindAndAnnouncement can see that the kind was
    // settled before the announcement.
    bool zelmBeimMelden = false;
    int appPakete = 0;

protected:
    void Schreiben(const QByteArray& b) override { geschrieben.append(b); }
    void Gemeldet() override
    {
        ++gemeldet;
        zelmBeimMelden = IstZelm();
    }
    void AppPaketVerarbeiten() override { ++appPakete; }
};

// Builds a panel request from its type byte, second byte and optional data.
QByteArray zelm(quint8 typ, quint8 zweites, const QByteArray& daten = QByteArray())
{
    return SimZelm::Anfrage(typ, zweites, daten);
}

// Builds an app frame carrying the phone id in handy.
QByteArray app(quint8 typ, quint8 handy, const QByteArray& daten = QByteArray())
{
    return SimZelmRemote::Rahmen(typ, handy, daten);
}

// r is taken by value, so the caller's frame stays intact. XOR with 0x55 always changes the last
// byte (for example 0x00 becomes 0x55), so the check byte no longer matches.
QByteArray falsch(QByteArray r)
{
    r.back() = char(r.back() ^ 0x55);
    return r;
}

// Mostly frame bytes: type bytes, allowed second bytes, valid and spoilt
// frames of both kinds, long claimed lengths.
QByteArray gemischt(quint32 saat, int groesse)
{
    // A fixed seed makes each data row produce the same stream on every run.
    QRandomGenerator z(saat);
    const quint8 typen[] = {0x5D, 0x7B, 0xCD, 0xCE, 0xDC, 0xFB, '@', 'R', 'C', 0xD4, 0xCB, 0x00, 0x05};
    QByteArray b;
    while (b.size() < groesse) {
        // bounded(6) yields 0 to 5; values 4 and 5 both fall to default, so about a third of the
        // picks add loose bytes instead of a frame.
        switch (z.bounded(6)) {
        case 0: b += zelm(0x7B, 0x7B, QByteArray(int(z.bounded(30)), 'x')); break;
        case 1: b += app('R', quint8(z.bounded(5)), QByteArray(int(z.bounded(8)), 'y')); break;
        case 2: b += falsch(zelm(0xCE, 0xCD, QByteArray(int(z.bounded(20)), 'z'))); break;
        case 3: b += falsch(app('@', 1)); break;
        default:
            // Up to 11 loose bytes; one in four is any value from 0 to 255, the rest come from the
            // type and second-byte list.
            for (int i = int(z.bounded(12)); i > 0; --i)
                b += char(z.bounded(4) == 0 ? quint8(z.bounded(256)) : typen[z.bounded(int(sizeof typen))]);
        }
    }
    // The last frame can overshoot groesse; cutting to size can leave a partial frame at the end
    // of the stream.
    return b.left(groesse);
}

// Frames found, each as kind and bytes, with the frame taken out after each.
struct Funde {
    // Each entry is "A" or "Z" followed by the frame bytes, so both the kind and the content are
    // compared.
    QList<QByteArray> rahmen;
    // Counts every search call, including the final one that returns false;
    // searchWorkGrowsWithTheBytesOnly bounds the work by this count.
    int suchen = 0;
    void schnell(Verbindung& v)
    {
        // The comma operator increments suchen before each call, so the failing last call is
        // counted too.
        while (++suchen, v.KopfbyteSuchen()) {
            // App frames are byte 2 plus 4 bytes long. Panel frames are the 16-bit length in bytes
            // 2 (low) and 3 (high) plus 5. For example, a panel request without data is 5 bytes.
            const int l = v.AppErkannt ? v.EmpfangsPuffer.Byte(2) + 4
                                       : v.EmpfangsPuffer.Byte(2) + 256 * v.EmpfangsPuffer.Byte(3) + 5;
            rahmen.append(QByteArray(v.AppErkannt ? "A" : "Z") + v.EmpfangsPuffer.left(l));
            // Takes the found frame off the front so the next search looks behind it, mirroring
            // puffer.remove in einfach.
            v.EmpfangsPuffer.VorneEntfernen(l);
        }
    }
    // The reference path works on a plain QByteArray. agreesWithThePlainSearch requires it to
    // leave the same bytes as the connection's buffer after every read.
    void einfach(QByteArray& puffer)
    {
        for (;;) {
            const PanelRahmensucheReferenz r = PanelRahmensucheReferenz::Suchen(puffer);
            if (!r.gefunden)
                return;
            rahmen.append(QByteArray(r.app ? "A" : "Z") + puffer.left(r.laenge));
            puffer.remove(0, r.laenge);
        }
    }
};

} // namespace

class TestKopfbytesuche : public QObject
{
    Q_OBJECT
private slots:
    // rest is the buffer content after one search; appErkannt is 0 or 1; handyId is expected to be
    // 0 unless an app frame was found.
    void finder_data()
    {
        QTest::addColumn<QByteArray>("ein");
        QTest::addColumn<bool>("gefunden");
        QTest::addColumn<QByteArray>("rest");
        QTest::addColumn<int>("appErkannt");
        QTest::addColumn<int>("handyId");

        const QByteArray anfrage = zelm(0x86, 0x86);
        const QByteArray text = zelm(0x7A, 0xD4, "KSR_HALT");
        // The two leading noise bytes are dropped, so only the frame stays in the buffer.
        QTest::newRow("noise then frame") << B({0x00, 0x11}) + anfrage << true << anfrage << 0 << 0;
        QTest::newRow("empty") << QByteArray() << false << QByteArray() << 0 << 0;
        QTest::newRow("second byte 0x00 never taken")
            << zelm(0x7A, 0x00) << false << QByteArray(1, char(0x7A)) << 0 << 0;
        QTest::newRow("0xCE with 0xCD taken") << zelm(0xCE, 0xCD) << true << zelm(0xCE, 0xCD) << 0 << 0;
        // With the trailing 0x01 byte nothing is found and the whole buffer is discarded.
        QTest::newRow("0x7A with 0xCD not taken")
            << zelm(0x7A, 0xCD) + B({0x01}) << false << QByteArray() << 0 << 0;
        for (int s : {0xDC, 0xD4, 0xCB})
            QTest::addRow("second byte %02X", s) << zelm(0x7B, quint8(s)) << true << zelm(0x7B, quint8(s)) << 0 << 0;
        // For app rows the kind is 1 and HandyId is the handy byte of the frame.
        QTest::newRow("app frame without data") << app('@', 3) << true << app('@', 3) << 1 << 3;
        QTest::newRow("app frame after noise") << B({0x01}) + app('V', 2, "ab") << true << app('V', 2, "ab") << 1 << 2;
        // Six bytes are less than the whole text frame, so the search keeps them for a later read.
        QTest::newRow("partial frame kept") << text.left(6) << false << text.left(6) << 0 << 0;
        QTest::newRow("noise before a partial frame dropped") << B({0x00, 0x01}) + text.left(6) << false
                                                              << text.left(6) << 0 << 0;
        QTest::newRow("lone type byte kept") << B({0x01, 0x5D}) << false << B({0x5D}) << 0 << 0;
        // The search only positions the buffer; taking the found frame off the front is left to
        // the caller.
        QTest::newRow("two frames: first found, second untouched") << anfrage + text << true << anfrage + text << 0 << 0;
        QTest::newRow("bad check byte skipped like noise")
            << falsch(zelm(0x7B, 0x7B)) + anfrage << true << anfrage << 0 << 0;
        QTest::newRow("bad app frame, then a panel frame")
            << falsch(app('@', 4)) + anfrage << true << anfrage << 0 << 0;
        // A frame behind a partial one wins: the partial one cannot be real.
        QTest::newRow("complete frame behind a partial one")
            << B({0x7B, 0x7B, 0xFF, 0x00}) + anfrage << true << anfrage << 0 << 0;
        // 1000 is 0x03E8, so by the length rule in Funde the frame is 1005 bytes long and uses the
        // high length byte.
        QByteArray lang(1000, 'x');
        QTest::newRow("frame longer than 200 bytes") << zelm(0x7B, 0xD4, lang) << true << zelm(0x7B, 0xD4, lang) << 0 << 0;
    }

    // One search on a fresh connection; the result, the remaining bytes, the kind and the phone id
    // are each compared.
    void finder()
    {
        QFETCH(QByteArray, ein);
        QFETCH(bool, gefunden);
        QFETCH(QByteArray, rest);
        QFETCH(int, appErkannt);
        QFETCH(int, handyId);
        TestUmgebung u;
        Verbindung v;
        v.Empfangen(ein);
        QCOMPARE(v.KopfbyteSuchen(), gefunden);
        QCOMPARE(v.EmpfangsPuffer.Ansicht(), rest);
        QCOMPARE(int(v.AppErkannt), appErkannt);
        QCOMPARE(v.HandyId, handyId);
    }

    // However the bytes are cut into reads, the search finds what the plain
    // search finds, and keeps the same bytes.
    void agreesWithThePlainSearch_data()
    {
        QTest::addColumn<QByteArray>("strom");
        QTest::addColumn<int>("stueck");
        // Each read size also seeds its own stream, so the four rows test different data.
        for (int stueck : {1, 7, 300, 5000})
            QTest::addRow("mixed, reads of %d", stueck) << gemischt(quint32(stueck), 40000) << stueck;
        // By the rule in Funde, every 0xDC at a header position claims 0xDCDC + 5 = 56545 bytes.
        // With 58000 bytes, the early claims become complete, and each must still be rejected.
        QTest::newRow("0xDC stream") << QByteArray(58000, char(0xDC)) << 1000;
        // The first header claims 65535 + 5 = 65540 bytes and the second 0x8000 + 5 = 32773 bytes.
        // The 70000 trailing bytes complete both claims, and the valid request between them must
        // still be found. Reads of 999 cut the headers and the frame across reads.
        QTest::newRow("long claims, then a frame")
            << B({0x7B, 0x7B, 0xFF, 0xFF, 0xCE, 0xCD, 0x00, 0x80}) + QByteArray(3000, 'a') + zelm(0x86, 0x86)
                   + QByteArray(70000, 'b')
            << 999;
    }

    void agreesWithThePlainSearch()
    {
        QFETCH(QByteArray, strom);
        QFETCH(int, stueck);
        TestUmgebung u;
        Verbindung v;
        QByteArray einfach;
        Funde schnell, erwartet;
        for (int i = 0; i < strom.size(); i += stueck) {
            const QByteArray teil = strom.mid(i, stueck);
            // The buffer takes 200000 bytes (see receiveBufferIsBounded) and found frames are
            // removed after each read, so every byte of a read is taken.
            QCOMPARE(v.Empfangen(teil), int(teil.size()));
            einfach += teil;
            schnell.schnell(v);
            erwartet.einfach(einfach);
            // Checking after every read shows the first read at which the two searches part.
            QCOMPARE(schnell.rahmen.size(), erwartet.rahmen.size());
            QCOMPARE(v.EmpfangsPuffer.Ansicht(), einfach);
        }
        QCOMPARE(schnell.rahmen, erwartet.rahmen);
    }

    // A 0xDC stream claims a frame of 56 kB at every position. Each byte
    // costs the search a bounded amount of work, and each search a few steps
    // at most beyond that (a header cut by the read is looked at again),
    // however many reads the bytes come in.
    void searchWorkGrowsWithTheBytesOnly_data()
    {
        QTest::addColumn<QByteArray>("strom");
        QTest::addColumn<int>("stueck");
        QTest::newRow("0xDC, reads of 100") << QByteArray(200000, char(0xDC)) << 100;
        QTest::newRow("0xDC, reads of 1") << QByteArray(70000, char(0xDC)) << 1;
        QTest::newRow("mixed, reads of 50") << gemischt(7, 200000) << 50;
    }

    void searchWorkGrowsWithTheBytesOnly()
    {
        QFETCH(QByteArray, strom);
        QFETCH(int, stueck);
        TestUmgebung u;
        Verbindung v;
        Funde f;
        for (int i = 0; i < strom.size(); i += stueck) {
            v.Empfangen(strom.mid(i, stueck));
            f.schnell(v);
            // Searching again without new bytes costs nothing more.
            const quint64 vorher = v.EmpfangsPuffer.Schritte();
            QVERIFY(!v.KopfbyteSuchen());
            // Counted by hand because this call bypasses Funde::schnell.
            ++f.suchen;
            QVERIFY(v.EmpfangsPuffer.Schritte() - vorher <= 3);
        }
        // The bound is 3 steps per byte plus 3 per search. The actual count is printed if it is
        // exceeded.
        QVERIFY2(v.EmpfangsPuffer.Schritte() <= 3 * quint64(strom.size()) + 3 * quint64(f.suchen),
                 QByteArray::number(v.EmpfangsPuffer.Schritte()).constData());
    }

    void kindAndAnnouncement()
    {
        TestUmgebung u;
        Verbindung v;
        // A fresh connection counts as both kinds until a valid frame decides.
        QVERIFY(v.IstZelm() && v.IstZelmRemote());
        v.Empfangen(app('Q', 1) + zelm(0x86, 0x86) + app('Q', 1));
        QVERIFY(v.KopfbyteSuchen());
        QCOMPARE(v.gemeldet, 1);
        QVERIFY(!v.zelmBeimMelden);
        QVERIFY(!v.IstZelm() && v.IstZelmRemote());
        // 4 is the length of the app frame without data (byte 2 is zero, plus 4), so the panel
        // request is next at the front.
        v.EmpfangsPuffer.VorneEntfernen(4);
        QVERIFY(v.KopfbyteSuchen());
        // Both kinds seen: neither; announced once only.
        QVERIFY(!v.IstZelm() && !v.IstZelmRemote());
        QCOMPARE(v.gemeldet, 1);
        QCOMPARE(int(v.VerbindungGemeldet), 1);
    }

    void invalidFramesAnnounceNothing()
    {
        TestUmgebung u;
        Verbindung v;
        // A spoilt request followed by noise: no valid frame, so the kind stays open.
        v.Empfangen(falsch(zelm(0x86, 0x86)) + B({0x00, 0x01, 0x02}));
        QVERIFY(!v.KopfbyteSuchen());
        QCOMPARE(v.gemeldet, 0);
        QVERIFY(v.IstZelm() && v.IstZelmRemote());
    }

    void checkBytes()
    {
        // L = 0: the XOR of the 10 header bytes at position 10.
        QByteArray p = B({0x86, 0, 0, 0x03, 12, 30, 5, 30, 0, 0});
        // Appends the check byte at position 10, so the buffer grows from 10 to 11 bytes. Zero
        // bytes leave the XOR unchanged.
        PanelRahmen::PruefsummeZelm(p, 10);
        QCOMPARE(p.size(), 11);
        QCOMPARE(quint8(p[10]), quint8(0x86 ^ 0x03 ^ 12 ^ 30 ^ 5 ^ 30));
        // L = 2 from bytes 1 and 2; the payload is covered.
        QByteArray q = B({0x86, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0x0F, 0xF0});
        // L = 2 puts two payload bytes at 10 and 11 and the check byte at 12.
        PanelRahmen::PruefsummeZelm(q, 12);
        QCOMPARE(quint8(q[12]), quint8(0x86 ^ 2 ^ 0x0F ^ 0xF0));
        // App: L from byte 3, bytes 0..L+3.
        QByteArray a = B({'W', 1, 9, 2, 0x10, 0x20});
        // Byte 3 is L = 2, so bytes 0 to 5 are XORed and the check byte goes to 6.
        PanelRahmen::PruefsummeApp(a, 6);
        QCOMPARE(quint8(a[6]), quint8('W' ^ 1 ^ 9 ^ 2 ^ 0x10 ^ 0x20));
        // A buffer too short for its own L is not read past.
        QByteArray kurz = B({0x86, 0xFF, 0xFF});
        PanelRahmen::PruefsummeZelm(kurz, 5);
        // Bytes 1 and 2 claim L = 65535, and 10 + 65535 = 65545 is the resulting size.
        QCOMPARE(kurz.size(), 65545);
    }

    void stringInBuffer()
    {
        QByteArray p(4, 'x');
        // Writes over the buffer from position 2 and grows it as needed: "xxxx" becomes "xxabc",
        // with no terminator added.
        PanelRahmen::StringInPuffer(p, 2, "abc");
        QCOMPARE(p, QByteArray("xxabc"));
    }

    void traceLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("zeile");
        QTest::newRow("dump") << QByteArray("an APP :") << 2 << 0 << 0 << QString("an APP :0X41;   0;");
        QTest::newRow("dump keeps 8 characters") << QByteArray("von APP: lang") << 1 << 0 << 0 << QString("von APP:0X41;");
        QTest::newRow("dump without text") << QByteArray() << 1 << 0 << 0 << QString("??????: 0X41;");
        QTest::newRow("format") << QByteArray("von APP Kopfbyte %4d(%4Xh) OK") << 0 << 64 << 64
                                << QString("von APP Kopfbyte   64(  40h) OK");
        QTest::newRow("plain") << QByteArray("von APP Datenpaket Verarbeitung ENDE") << 0 << 5 << 0
                               << QString("von APP Datenpaket Verarbeitung ENDE");
        QTest::newRow("dump never past the buffer") << QByteArray("an APP :") << 50 << 0 << 0
                                                    << QString("an APP :0X41;   0;");
    }

    void traceLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, n);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QString, zeile);
        // n bytes of the two-byte buffer are dumped behind the text. With n = 0 the text is used
        // as a format for a and b, where 64 gives "  64" and "  40".
        QCOMPARE(Protokollzeile::Bilden(text.constData(), n, a, b, B({0x41, 0x00})), zeile);
    }

    void traceOnlyWhenSwitchedOn()
    {
        TestUmgebung u;
        ZelmAnbindung an;
        bool ein = false;
        QStringList zeilen;
        // ProtokollAn is asked for each line, so switching ein on later takes effect at once.
        an.ProtokollAn = [&]() { return ein; };
        an.ProtokollZeile = [&](const QString& z) { zeilen.append(z); };
        Verbindung v;
        v.Anbindung = &an;
        v.Empfangen(app('@', 1));
        QVERIFY(v.KopfbyteSuchen());
        QVERIFY(zeilen.isEmpty());
        ein = true;
        v.Empfangen(falsch(app('@', 1)));
        // Drops the valid 4-byte frame found under trace off, so the search meets the spoilt copy
        // behind it: one line for the header, one for the check.
        v.EmpfangsPuffer.VorneEntfernen(4);
        QVERIFY(!v.KopfbyteSuchen());
        QCOMPARE(zeilen, QStringList({"von APP Kopfbyte   64(  40h) erkannt", "von APP Kopfbyte   64(  40h) FEHLER"}));
    }

    void receiveBufferIsBounded()
    {
        Verbindung v;
        // 150000 plus the 50000 taken next is PufferGroesse; the rest of the second read is
        // refused.
        QCOMPARE(v.Empfangen(QByteArray(150000, '\0')), 150000);
        QCOMPARE(v.Empfangen(QByteArray(150000, '\0')), 50000);
        QCOMPARE(v.EmpfangsAnzahl(), PanelRahmen::PufferGroesse);
        // Zero bytes contain no frame, and the failed search empties the buffer.
        QVERIFY(!v.KopfbyteSuchen());
        QCOMPARE(v.EmpfangsAnzahl(), 0);
    }

    void frameLoop_data()
    {
        QTest::addColumn<QByteArray>("ein");
        QTest::addColumn<int>("antworten");
        QTest::addColumn<int>("appPakete");
        QTest::addColumn<int>("rest");
        QTest::newRow("lone app frame of 4 bytes") << app('@', 1) << 0 << 1 << 0;
        QTest::newRow("two requests") << zelm(0x86, 0x86) + zelm(0x87, 0x87) << 2 << 0 << 0;
        // The panel request gets the only reply; both app frames go to AppPaketVerarbeiten.
        QTest::newRow("app and panel frames") << app('@', 1) + zelm(0x86, 0x86) + app('C', 1, "x") << 1 << 2 << 0;
        QTest::newRow("request and the start of the next")
            << zelm(0x86, 0x86) + zelm(0x87, 0x87).left(3) << 1 << 0 << 3;
        QTest::newRow("no reply form") << zelm(0xCA, 0xCA) << 0 << 0 << 0;
    }

    void frameLoop()
    {
        QFETCH(QByteArray, ein);
        QFETCH(int, antworten);
        QFETCH(int, appPakete);
        QFETCH(int, rest);
        TestUmgebung u;
        Verbindung v;
        v.Empfangen(ein);
        v.RahmenVerarbeiten(0);
        QCOMPARE(v.geschrieben.size(), antworten);
        QCOMPARE(v.appPakete, appPakete);
        QCOMPARE(v.EmpfangsAnzahl(), rest);
    }

    // A client that has gone reads no reply: a request that only asks for
    // one is passed over; one that changes something is carried out, without
    // its replies.
    void goneClientPassesOverRequestsForAReply_data()
    {
        QTest::addColumn<QByteArray>("ein");
        QTest::addColumn<int>("wirkung");
        QTest::addColumn<int>("appPakete");
        // Only the second byte differs (0x0C against 0x8C).
        const QByteArray ebeneA("\x05\x0C\x01\x00", 4), ebeneB("\x05\x8C\x01\x00", 4);
        const QByteArray eintrag("\x11\x00\x01\x00\x00\x00\x00\x00\x00\x00", 10);
        QTest::newRow("full refresh") << zelm(0x5D, 0x5D) << 0 << 0;
        QTest::newRow("status request") << zelm(0x7B, 0x7B) << 0 << 0;
        QTest::newRow("file request") << zelm(0xFB, 0xFB) << 0 << 0;
        QTest::newRow("message text request") << zelm(0x82, 0x82) << 0 << 0;
        QTest::newRow("speed request") << zelm(0xDD, 0xDC) << 0 << 0;
        QTest::newRow("plane change 0xCD") << zelm(0xCD, 0xCD, ebeneA) << 1 << 0;
        QTest::newRow("plane change 0xCE, set B") << zelm(0xCE, 0xCE, ebeneB) << 1 << 0;
        QTest::newRow("entries on a full refresh") << zelm(0x5D, 0xCB, eintrag) << 1 << 0;
        QTest::newRow("text on a status request") << zelm(0x7A, 0xD4, "FA1") << 1 << 0;
        QTest::newRow("app log-on") << app('@', 1) << 0 << 0;
        QTest::newRow("app key configuration") << app('C', 1) << 0 << 0;
        QTest::newRow("app W") << app('W', 1) << 0 << 0;
        QTest::newRow("app select throttle") << app('Q', 1, QByteArray("\x07\x00", 2)) << 0 << 1;
        QTest::newRow("app drive") << app('R', 1, QByteArray(5, '\0')) << 0 << 1;
        QTest::newRow("app key") << app('S', 1, QByteArray("\x00\x01", 2)) << 0 << 1;
        QTest::newRow("app general stop") << app('U', 1, QByteArray(1, '\x01')) << 0 << 1;
        QTest::newRow("app action command") << app('V', 1, "x") << 0 << 1;
    }
    void goneClientPassesOverRequestsForAReply()
    {
        QFETCH(QByteArray, ein);
        QFETCH(int, wirkung);
        QFETCH(int, appPakete);
        TestUmgebung u;
        Verbindung v;
        v.ClientGegangen = true;
        v.Empfangen(ein);
        QCOMPARE(v.RahmenVerarbeiten(0), PanelVerbindung::Erledigt);
        const VykDaten& d = *VykDatenInstanz;
        // The effect is the number of commands and switch commands plus two plane cells; each row
        // expects at most 1.
        QCOMPARE(int(d.Befehle.size() + d.Schaltbefehle.size()) + d.ZusatzEbenen.Ebene[9][5]
                     + d.ZusatzEbenen.Ebene[14][5],
                 wirkung);
        QCOMPARE(v.appPakete, appPakete);
        QVERIFY(v.geschrieben.isEmpty());
        // Every frame is consumed even when nothing is answered.
        QCOMPARE(v.EmpfangsAnzahl(), 0);
    }

    // Passing over costs the search only, but a pass still ends at its byte
    // figure, so that a long backlog leaves the window its turn.
    void goneClientsPassIsBounded()
    {
        TestUmgebung u;
        Verbindung v;
        v.ClientGegangen = true;
        QByteArray flut;
        for (int i = 0; i < 30000; ++i)
            flut += zelm(0x5D, 0x5D);
        // 30000 requests of 5 bytes, all below the 200000-byte buffer.
        QCOMPARE(v.Empfangen(flut), 150000);
        QCOMPARE(v.RahmenVerarbeiten(0, 16, 65536), PanelVerbindung::BudgetErschoepft);
        // The first frame that reaches the figure is the last one taken.
        QCOMPARE(v.EmpfangsAnzahl(), 150000 - (65536 / 5 + 1) * 5);
        QVERIFY(v.geschrieben.isEmpty());
    }

    void splitFrameCompletedByTheNextRead()
    {
        TestUmgebung u;
        Verbindung v;
        const QByteArray anfrage = zelm(0x86, 0x86);
        v.Empfangen(anfrage.left(2));
        v.RahmenVerarbeiten(0);
        QVERIFY(v.geschrieben.isEmpty());
        v.Empfangen(anfrage.mid(2));
        v.RahmenVerarbeiten(0);
        QCOMPARE(v.geschrieben.size(), 1);
        // The reply starts with the type byte of the request.
        QCOMPARE(quint8(v.geschrieben[0][0]), quint8(0x86));
    }

    void nothingWhileTheDataFileIsTransferred()
    {
        TestUmgebung u;
        Verbindung v;
        VykDatenInstanz->DatUebertragungLaeuft = 1;
        v.Empfangen(zelm(0x86, 0x86));
        v.RahmenVerarbeiten(0);
        QVERIFY(v.geschrieben.isEmpty());
        // The whole 5-byte request waits in the buffer while the transfer runs.
        QCOMPARE(v.EmpfangsAnzahl(), 5);
        VykDatenInstanz->DatUebertragungLaeuft = 0;
        v.RahmenVerarbeiten(0);
        QCOMPARE(v.geschrieben.size(), 1);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestKopfbytesuche)
#include "tst_Kopfbytesuche.moc"
