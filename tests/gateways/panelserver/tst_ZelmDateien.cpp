/*
 * Checks how the panel server sends the layout's files to a simulated screen panel: DAT, BDA, BTR,
 * route descriptions and driving orders. Welt writes the files, fills the shared VykDaten and
 * connects one SimZelm, and each test sends request frames and reads back the reply frames. Every
 * file reply carries a 12-bit chunk number with flags, a 24-byte name field and up to one chunk of
 * content. ServerSocket::DateiGesendet holds one sent flag per file; requests set, keep or clear
 * these flags, and the tests check them between calls.
 */
#include "ServerSocket.h"
#include "SimZelm.h"
#include "SimpleServer.h"
#include "TestUmgebung.h"
#include "state/VykDaten.h"
#include "panelserver/ZelmDateiSendung.h"

#include <QFile>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Relative paths, so they resolve against the current working directory; the three layout files go
// under Dat, the two text files under Texte.
const QString Dat = QStringLiteral("../Vyk_Dat/Manager/");
const QString Texte = QStringLiteral("../Vyk_Daten/");

QByteArray bytes(int n)
{
    // Byte i is i*7 cut to 8 bits; because 7 is odd the pattern only repeats after 256 bytes, so a
    // chunk sent twice, dropped or out of order changes the joined content compared below.
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char(i * 7);
    return b;
}

// A panel connected to a server whose layout "Anlage" has its five files:
// DAT 600 bytes, BDA 255, BTR 0, route descriptions 10, no driving orders.
struct Welt {
    TestUmgebung u;
    std::unique_ptr<SimpleServer> server;
    SimZelm panel;
    ServerSocket* s = nullptr;

    explicit Welt(const char* layout = "Anlage")
    {
        u.VerzeichnisseSetzen();
        ServerSocket::LesenZuruecksetzen();
        // The files are always written under the name Anlage whatever layout is passed; only
        // DatDateiName follows the argument.
        TestUmgebung::DateiSchreiben(Dat + "Anlage.dat", bytes(600));
        TestUmgebung::DateiSchreiben(Dat + "Anlage.bda", bytes(255));
        TestUmgebung::DateiSchreiben(Dat + "Anlage.btr", QByteArray());
        TestUmgebung::DateiSchreiben(Texte + "Anlage_Route.txt", "1;Nord;\r\n");
        VykDaten& d = *VykDatenInstanz;
        std::strcpy(d.DatDateiName, layout);
        // Without DateienBereit the server sends no file replies, as filesNotReady shows.
        d.DateienBereit = 1;
        server = std::make_unique<SimpleServer>(nullptr, 0);
        s = panel.VerbindenMit(server.get());
    }

    // Builds one request with both Anfrage arguments set to typ and returns every reply the panel
    // collects for it.
    QList<QByteArray> fragen(quint8 typ) { return panel.Fragen(SimZelm::Anfrage(typ, typ)); }

    static QList<int> typen(const QList<QByteArray>& r)
    {
        QList<int> t;
        for (const QByteArray& a : r)
            t.append(quint8(a[0]));
        return t;
    }
};

// The chunk number is 12 bits: byte 0 plus 256 times the low nibble of byte 1, so bytes 0xFF 0x0F
// give 4095.
int nummer(const QByteArray& block)
{
    const QByteArray n = SimZelm::Nutzdaten(block);
    return quint8(n[0]) + 256 * (quint8(n[1]) & 0x0F);
}

// The high nibble of byte 1 holds the flags: 0x40 first chunk, 0x80 last chunk, and 0x10 or 0x20
// for the route and driving-order texts.
int flags(const QByteArray& block)
{
    return quint8(SimZelm::Nutzdaten(block)[1]) & 0xF0;
}

// Payload bytes 2 to 25 are the name field, so file content starts at offset 26.
QByteArray daten(const QByteArray& block)
{
    return SimZelm::Nutzdaten(block).mid(26);
}

} // namespace

class TestZelmDateien : public QObject
{
    Q_OBJECT
private slots:
    void fullRefreshSendsEachFileOnce()
    {
        Welt w;
        QVERIFY(w.s);
        // A full refresh sends the eight file chunks first, then the fifteen status replies in
        // fixed order.
        const QList<QByteArray> r = w.fragen(0x5D);
        QList<int> erwartet = {0xFB, 0xFB, 0xFB, 0xF3, 0xF5, 0xF9, 0xF9, 0xF7};
        erwartet << 0x7B << 0x77 << 0x79 << 0x7D << 0x7F << 0x89 << 0x8B << 0xCE << 0x83 << 0x8D << 0x64 << 0x65
                 << 0x8F << 0x91 << 0x93;
        QCOMPARE(Welt::typen(r), erwartet);
        for (const QByteArray& a : r)
            QVERIFY(SimZelm::PruefbyteStimmt(a));

        // DAT, 600 bytes: 255, 255 and 90.
        QCOMPARE(QList<int>({nummer(r[0]), nummer(r[1]), nummer(r[2])}), QList<int>({0, 1, 2}));
        // A file of three chunks is flagged first 0x40, middle none, last 0x80; with 255-byte
        // chunks 600 splits as 255 + 255 + 90.
        QCOMPARE(QList<int>({flags(r[0]), flags(r[1]), flags(r[2])}), QList<int>({0x40, 0x00, 0x80}));
        QCOMPARE(SimZelm::Laenge(r[0]), 26 + 255);
        QCOMPARE(daten(r[0]) + daten(r[1]) + daten(r[2]), bytes(600));
        QCOMPARE(daten(r[2]).size(), 90);
        QCOMPARE(SimZelm::Nutzdaten(r[0]).mid(2, 24), QByteArray("Anlage.dat").leftJustified(24, '\0'));

        // Route descriptions: the 16-character name and eight NULs, flag 0x10.
        QCOMPARE(flags(r[3]), 0x10 | 0x40 | 0x80);
        QCOMPARE(SimZelm::Nutzdaten(r[3]).mid(2, 24), QByteArray("Anlage_Route.txt") + QByteArray(8, '\0'));
        QCOMPARE(daten(r[3]), QByteArray("1;Nord;\r\n"));
        // Driving orders missing: created empty inside its directory, sent as
        // one empty chunk.
        QCOMPARE(flags(r[4]), 0x20 | 0x40 | 0x80);
        QCOMPARE(SimZelm::Laenge(r[4]), 26);
        QVERIFY(QFile::exists(Texte + "Anlage_Fahrauftrag.txt"));
        // BDA, 255 bytes: a full chunk, then an empty last one.
        QCOMPARE(flags(r[5]), 0x40);
        QCOMPARE(daten(r[5]).size(), 255);
        QCOMPARE(flags(r[6]), 0x80);
        QCOMPARE(daten(r[6]).size(), 0);
        // BTR, 0 bytes: one chunk, first and last.
        QCOMPARE(flags(r[7]), 0xC0);
        QCOMPARE(SimZelm::Laenge(r[7]), 26);

        // Sent once: the next refresh brings only the status replies.
        QCOMPARE(w.fragen(0x5E).size(), 15);
        QVERIFY(w.fragen(0xFA).isEmpty());

        // After the files have changed, all five again.
        w.s->DateienNeuSenden();
        // DateienNeuSenden clears the sent flags, so the next 0x5D again carries all eight chunks.
        QCOMPARE(w.fragen(0x5D).size(), 8 + 15);
    }

    void evenTypesLeaveTheirFlag()
    {
        Welt w;
        // An even type sends BDA (255 bytes, so two chunks) with replies of that same type and
        // leaves its flag clear; odd 0xF9 sends it and sets the flag, after which 0xF8 gets
        // nothing.
        QCOMPARE(Welt::typen(w.fragen(0xF8)), QList<int>({0xF8, 0xF8}));
        QCOMPARE(int(w.s->DateiGesendet[ServerSocket::DateiBda]), 0);
        QCOMPARE(w.fragen(0xF8).size(), 2);
        QCOMPARE(w.fragen(0xF9).size(), 2);
        QCOMPARE(int(w.s->DateiGesendet[ServerSocket::DateiBda]), 1);
        QVERIFY(w.fragen(0xF8).isEmpty());
    }

    void newFilesRequestClearsAllFlags()
    {
        Welt w;
        w.fragen(0x5D);
        // Goes on as a request for the DAT file.
        QCOMPARE(Welt::typen(w.fragen(0xFC)), QList<int>({0xFB, 0xFB, 0xFB}));
        const quint8 erwartet[5] = {0, 0, 1, 0, 0};
        QVERIFY(std::memcmp(w.s->DateiGesendet, erwartet, 5) == 0);
        // After 0xFC only the third flag, DAT's, is set, so the refresh sends the other four
        // files: route 1 + driving orders 1 + BDA 2 + BTR 1 = 5 chunks, plus 15 status replies.
        QCOMPARE(w.fragen(0x5D).size(), 5 + 15);
    }

    void filesNotReady()
    {
        Welt w;
        VykDatenInstanz->DateienBereit = 0;
        QCOMPARE(w.fragen(0x5D).size(), 15);
        // Flags are set by hand so that 0xFD can show it clears them all even though it sends
        // nothing.
        std::fill(std::begin(w.s->DateiGesendet), std::end(w.s->DateiGesendet), quint8(1));
        QVERIFY(w.fragen(0xFD).isEmpty());
        for (quint8 f : w.s->DateiGesendet)
            QCOMPARE(f, quint8(0));
    }

    void unsafeOrMissingPlacesSendNothing()
    {
        {
            // The layout name comes from the serial peer: never a path.
            Welt w("../Vyk_Dat/Manager/Anlage");
            QVERIFY(w.fragen(0xFB).isEmpty());
            QCOMPARE(int(w.s->DateiGesendet[ServerSocket::DateiDat]), 0);
        }
        {
            // A missing data directory is not made; the file is skipped.
            Welt w("Anlage");
            QVERIFY(QDir(Dat).removeRecursively());
            QVERIFY(w.fragen(0xFB).isEmpty());
            QVERIFY(!QDir(Dat).exists());
            QCOMPARE(int(w.s->DateiGesendet[ServerSocket::DateiDat]), 0);
        }
    }

    void chunkNumbersRepeatAfter4096()
    {
        TestUmgebung u;
        // 4097 full chunks plus the empty last chunk a file of whole chunks ends with give 4098
        // blocks.
        const QByteArray gross(4097 * ZelmDateiSendung::BlockDaten, 'x');
        const QList<QByteArray> b = ZelmDateiSendung::Bloecke(0xFB, "a.dat", gross, nullptr);
        QCOMPARE(b.size(), 4098);
        QCOMPARE(SimZelm::Nutzdaten(b[256]).left(2), QByteArray("\x00\x01", 2));
        QCOMPARE(SimZelm::Nutzdaten(b[4095]).left(2), QByteArray("\xFF\x0F", 2));
        // Numbers wrap modulo 4096: block 4095 is 0xFF 0x0F, block 4096 starts again at 0x00 0x00,
        // and block 4097 is number 1 with the last flag 0x80.
        QCOMPARE(SimZelm::Nutzdaten(b[4096]).left(2), QByteArray("\x00\x00", 2));
        QCOMPARE(SimZelm::Nutzdaten(b[4097]).left(2), QByteArray("\x01\x80", 2));
    }

    void fileNames_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QByteArray>("layout");
        QTest::addColumn<QString>("name");
        QTest::newRow("route") << 0xF2 << QByteArray("Anlage") << "Anlage_Route.txt";
        QTest::newRow("driving orders") << 0xF5 << QByteArray("Anlage") << "Anlage_Fahrauftrag.txt";
        // Anlage12_Fahrauftrag.txt has exactly 24 characters, the case where the name fills the
        // field with no NUL.
        QTest::newRow("driving orders, 24 characters") << 0xF4 << QByteArray("Anlage12")
                                                       << "Anlage12_Fahrauftrag.txt";
        QTest::newRow("btr") << 0xF6 << QByteArray("Anlage") << "Anlage.btr";
        QTest::newRow("bda") << 0xF9 << QByteArray("Anlage") << "Anlage.bda";
        QTest::newRow("dat") << 0xFD << QByteArray("Anlage") << "Anlage.dat";
        // These rows expect no file name: DateiName returns an empty string and the panel gets no
        // reply.
        QTest::newRow("empty layout") << 0xFB << QByteArray() << QString();
        QTest::newRow("path") << 0xFB << QByteArray("a/b") << QString();
        QTest::newRow("parent") << 0xFB << QByteArray("..") << QString();
        QTest::newRow("backslash") << 0xFB << QByteArray("a\\b") << QString();
        QTest::newRow("control character") << 0xFB << QByteArray("a\nb") << QString();
    }

    void fileNames()
    {
        QFETCH(int, typ);
        QFETCH(QByteArray, layout);
        QFETCH(QString, name);
        // DateiName maps request type and layout to the file name, for odd and even types alike.
        QCOMPARE(ZelmDateiSendung::DateiName(typ, layout), name);

        // What the panel gets: the name NUL-padded to the 24-byte field; a
        // name of 24 characters fills the field without a NUL.
        Welt w(layout.constData());
        const QList<QByteArray> r = w.fragen(quint8(typ));
        if (name.isEmpty()) {
            QVERIFY(r.isEmpty());
            return;
        }
        QVERIFY(!r.isEmpty());
        QCOMPARE(SimZelm::Nutzdaten(r[0]).mid(2, 24), name.toLatin1().leftJustified(24, '\0'));
    }
};

QTEST_MAIN(TestZelmDateien)
#include "tst_ZelmDateien.moc"
