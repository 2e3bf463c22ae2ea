/*
 * Tests the app side of the panel connection without a socket. Verbindung records every frame it
 * would write, and Welt wires each ZelmAnbindung callback to a recording field. Tests either call
 * the AppRahmen builders directly and check bytes, or feed frames through senden and the cyclic
 * slots, then check the written frame types, queued command texts and callbacks. As the checks
 * read frames: byte 0 is the type, byte 1 the status, bytes 2-3 the payload length, then the
 * payload, and last a byte that is the XOR of all bytes before it. For example, the 'I' frame is 4
 * + 51 + 1 = 56 bytes.
 */
#include "Bytes.h"
#include "FahrreglerBelegen.h"
#include "SimZelmRemote.h"
#include "TestUmgebung.h"
#include "dateien/ZelmMobilTastenDienste.h"
#include "panelserver/AppRahmen.h"
#include "panelserver/PanelVerbindung.h"
#include "panelserver/ZelmAnbindung.h"
#include "state/VykDaten.h"

#include <QtTest>

#include <tuple>

namespace {

// Schreiben is overridden so each outgoing frame is appended to geschrieben instead of being sent.
class Verbindung : public PanelVerbindung
{
public:
    QList<QByteArray> geschrieben;

    // Returns the first byte of each written frame, e.g. "DTIHE".
    QByteArray typen() const
    {
        QByteArray t;
        for (const QByteArray& r : geschrieben)
            t.append(r[0]);
        return t;
    }

protected:
    void Schreiben(const QByteArray& b) override { geschrieben.append(b); }
};

// One app connection without a socket, the phones' key tables and what the
// connection asks of the window, recorded.
struct Welt {
    TestUmgebung u;
    ZelmMobilTastenDienste tasten;
    ZelmAnbindung a;
    Verbindung v;
    // The phone the editor shows; ZelmMobilAngezeigt returns it.
    int angezeigt = 0;
    // One tuple per editor update: throttle number, loco name, train name.
    QList<std::tuple<int, QString, QString>> anzeigen;
    quint8 testSchalter = 0;
    bool protokoll = false;
    QStringList zeilen;
    QList<int> ohneFahrregler;

    Welt()
    {
        a.TastenAnbinden([this]() { return &tasten; });
        a.ZelmMobilAngezeigt = [this]() { return angezeigt; };
        a.ZelmMobilFahrreglerAnzeigen = [this](int f, const QString& lok, const QString& zug) {
            anzeigen.append({f, lok, zug});
        };
        a.TestSchalter = [this]() { return testSchalter; };
        a.ProtokollAn = [this]() { return protokoll; };
        a.ProtokollZeile = [this](const QString& z) { zeilen.append(z); };
        a.KeinFahrreglerAngewaehlt = [this](int handy) { ohneFahrregler.append(handy); };
        // The binding is attached only after all callbacks are set.
        v.Anbindung = &a;
    }

    // Each call both buffers and handles the bytes, so a frame split over two calls is handled
    // once its rest arrives.
    void senden(const QByteArray& rahmen)
    {
        v.Empfangen(rahmen);
        v.RahmenVerarbeiten(0);
    }

    // n is the one-based logic number, stored at index n - 1. For example, logik(2, 40, 8) sets
    // StatusLogik[7] of key 41.
    void logik(int p, int taste, int n, int art = 1)
    {
        tasten.Taste(p, taste)->StatusLogik[n - 1][ZelmMobilTaste::Art] = art;
    }
};

QByteArray app(quint8 typ, quint8 handy, const QByteArray& daten = QByteArray())
{
    return SimZelmRemote::Rahmen(typ, handy, daten);
}

QByteArray nutzdaten(const QByteArray& r)
{
    return SimZelmRemote::Nutzdaten(r);
}

} // namespace

class TestAppProtokoll : public QObject
{
    Q_OBJECT
private slots:
    // B0..B3 from the state (S) and configuration (C) bytes, in a 'T'
    // entry and in the 'I' frame.
    void throttleStateBytes_data()
    {
        QTest::addColumn<int>("feld"); // 17 state bytes, 19 configuration bytes
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("wert");
        QTest::addColumn<QByteArray>("liste"); // B0..B3 of the 'T' entry
        QTest::addColumn<QByteArray>("angewaehlt"); // B0..B3 of the 'I' frame
        auto zeile = [](const char* name, int feld, int index, int wert, QByteArray t, QByteArray i) {
            QTest::newRow(name) << feld << index << wert << t << i;
        };
        // Defaults: B0 0x80 and B3 1 in both frames; B1 carries 0x40 only in the list entry.
        zeile("nothing set", 17, 1, 0, B({0x80, 0x40, 0, 1}), B({0x80, 0, 0, 1}));
        zeile("S2.1 single stop", 17, 2, 0x02, B({0x81, 0x40, 0, 1}), B({0x81, 0, 0, 1}));
        zeile("C2.6 Hf", 19, 2, 0x40, B({0x82, 0x40, 0, 1}), B({0x82, 0, 0, 1}));
        zeile("C1.2 Rf", 19, 1, 0x04, B({0x84, 0x40, 0, 1}), B({0x84, 0, 0, 1}));
        zeile("C2.7 Hg", 19, 2, 0x80, B({0x88, 0x40, 0, 1}), B({0x88, 0, 0, 1}));
        zeile("C1.3 Hs", 19, 1, 0x08, B({0x90, 0x40, 0, 1}), B({0x90, 0, 0, 1}));
        zeile("S2.2 direction", 17, 2, 0x04, B({0xA0, 0x40, 0, 1}), B({0xA0, 0, 0, 1}));
        zeile("C1.6", 19, 1, 0x40, B({0xC0, 0x40, 0, 1}), B({0xC0, 0, 0, 1}));
        // S2 bit 3 removes the list's 0x40; here the two frames agree.
        zeile("S2.3 clears list bit 6", 17, 2, 0x08, B({0x80, 0, 0, 1}), B({0x80, 0, 0, 1}));
        zeile("S3 faults", 17, 3, 0x1B, B({0x80, 0x5E, 0, 1}), B({0x80, 0x1E, 0, 1}));
        zeile("S4.1", 17, 4, 0x02, B({0x80, 0x60, 0, 1}), B({0x80, 0x20, 0, 1}));
        zeile("S2.0", 17, 2, 0x01, B({0x80, 0x40, 0x80, 1}), B({0x80, 0, 0x80, 1}));
        zeile("S3.7 S3.6", 17, 3, 0xC0, B({0x80, 0x40, 0x60, 1}), B({0x80, 0, 0x60, 1}));
        zeile("C1 bits 1 0 5", 19, 1, 0x23, B({0x80, 0x40, 0x1C, 1}), B({0x80, 0, 0x1C, 1}));
        zeile("S4.0", 17, 4, 0x01, B({0x80, 0x40, 0x02, 1}), B({0x80, 0, 0x02, 1}));
        zeile("S1.0", 17, 1, 0x01, B({0x80, 0x40, 0x01, 1}), B({0x80, 0, 0x01, 1}));
        zeile("C2 bits 5..2", 19, 2, 0x3C, B({0x80, 0x40, 0, 0xF1}), B({0x80, 0, 0, 0xF1}));
        zeile("C2 low bits wrap", 19, 2, 0x03, B({0x80, 0x40, 0, 0}), B({0x80, 0, 0, 0}));
        zeile("C17 bits 5 4", 19, 17, 0x10, B({0x80, 0x40, 0, 0x05}), B({0x80, 0, 0, 0x05}));
    }
    void throttleStateBytes()
    {
        QFETCH(int, feld);
        QFETCH(int, index);
        QFETCH(int, wert);
        QFETCH(QByteArray, liste);
        QFETCH(QByteArray, angewaehlt);
        Welt w;
        FahrreglerEintrag& f = FahrreglerBelegen(12);
        (feld == 17 ? f.Meldung17 : f.Meldung19)[index] = quint8(wert);
        const QList<QByteArray> t = AppRahmen::FahrreglerListe(*VykDatenInstanz, 0);
        QCOMPARE(t.size(), 1);
        // Skips the frame number byte and the entry's two 16-bit numbers to reach B0..B3.
        QCOMPARE(nutzdaten(t[0]).mid(1 + 4, 4), liste);
        const QByteArray i = AppRahmen::AngewaehlterFahrregler(12, f, 0, 0, *VykDatenInstanz, 0);
        // The 'I' payload starts with the 16-bit throttle number, so B0..B3 are at 2..5.
        QCOMPARE(nutzdaten(i).mid(2, 4), angewaehlt);
    }

    void shortCircuitOnTheSecondBlockInB1()
    {
        Welt w;
        FahrreglerEintrag& f = FahrreglerBelegen(12, 300);
        f.Meldung17[5] = 7; // first block
        VykDatenInstanz->BlockStatusSetzen(7, -1, -1, 1, -1, -1, -1, -1, -1);
        // Payload byte 3 is B1. A short on the block in Meldung17[5] leaves it 0.
        QCOMPARE(quint8(nutzdaten(AppRahmen::AngewaehlterFahrregler(12, f, 0, 0, *VykDatenInstanz, 0))[3]), quint8(0));
        VykDatenInstanz->BlockStatusSetzen(300, -1, -1, 1, -1, -1, -1, -1, -1);
        // A short on block 300, the second argument of FahrreglerBelegen, sets B1 to 1.
        QCOMPARE(quint8(nutzdaten(AppRahmen::AngewaehlterFahrregler(12, f, 0, 0, *VykDatenInstanz, 0))[3]), quint8(1));
    }

    void throttleListFrames_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QByteArray>("nummern"); // frame number byte of each frame
        QTest::addColumn<QList<int>>("laengen");
        QTest::newRow("none") << 0 << QByteArray() << QList<int>();
        // A full frame holds six entries: 5 + 1 + 6 × 40 = 246 bytes.
        QTest::newRow("six") << 6 << B({0xC1}) << QList<int>{246};
        QTest::newRow("seven") << 7 << B({0x41, 0x82}) << QList<int>{246, 46};
        QByteArray zweihundert = B({0x41});
        // 200 entries make 33 full frames and one of two (86 bytes). The middle frames are
        // numbered 2..33 kept to five bits, so 32 reads 0 and 33 reads 1.
        for (int k = 2; k <= 33; ++k)
            zweihundert.append(char(k & 31));
        zweihundert.append(char(0x82));
        QList<int> laengen(33, 246);
        laengen.append(5 + 1 + 40 * 2);
        QTest::newRow("200 wraps at 32") << 200 << zweihundert << laengen;
    }
    void throttleListFrames()
    {
        QFETCH(int, anzahl);
        QFETCH(QByteArray, nummern);
        QFETCH(QList<int>, laengen);
        Welt w;
        // Spread over the numbers, so the order shows.
        QList<int> inBenutzung;
        // Numbers are taken from 400 downwards, and the sorted copy is the order the entries must
        // come in.
        for (int i = 0; i < anzahl; ++i)
            inBenutzung.append(400 - 2 * i);
        std::sort(inBenutzung.begin(), inBenutzung.end());
        for (int nr : inBenutzung)
            FahrreglerBelegen(nr, nr + 1);
        const QList<QByteArray> t = AppRahmen::FahrreglerListe(*VykDatenInstanz, 0x05);
        QCOMPARE(t.size(), nummern.size());
        QList<int> naechste = inBenutzung;
        for (int k = 0; k < t.size(); ++k) {
            QCOMPARE(int(t[k].size()), laengen[k]);
            QVERIFY(SimZelmRemote::PruefbyteStimmt(t[k]));
            // Each frame starts with type 'T', the given status 0x05 and a zero length high byte.
            QCOMPARE(t[k].left(3), B({'T', 0x05, 0}));
            const QByteArray n = nutzdaten(t[k]);
            QCOMPARE(quint8(n[0]), quint8(nummern[k]));
            for (int e = 0; e < (n.size() - 1) / 40; ++e) {
                const int nr = naechste.takeFirst();
                const QByteArray eintrag = n.mid(1 + 40 * e, 40);
                // Both 16-bit numbers are little-endian; the second is the value passed as nr + 1.
                QCOMPARE(quint8(eintrag[0]) + 256 * quint8(eintrag[1]), nr);
                QCOMPARE(quint8(eintrag[2]) + 256 * quint8(eintrag[3]), nr + 1);
            }
        }
        QVERIFY(naechste.isEmpty());
    }

    void namesAreFilledWithDashes()
    {
        Welt w;
        FahrreglerEintrag& f = FahrreglerBelegen(3);
        // Names are 14 bytes. Trailing spaces become '-', so an all-space train name gives 14
        // dashes: "Lok" + 11 + 14 = 28 bytes.
        f.LoknameSetzen(reinterpret_cast<const quint8*>("Lok           "));
        f.ZugnameSetzen(reinterpret_cast<const quint8*>("              "));
        const QByteArray eintrag = nutzdaten(AppRahmen::FahrreglerListe(*VykDatenInstanz, 0)[0]).mid(1);
        QCOMPARE(eintrag.mid(8, 4), QByteArray(4, '\0'));
        QCOMPARE(eintrag.mid(12, 28), QByteArray("Lok") + QByteArray(25, '-'));
        f.LoknameSetzen(reinterpret_cast<const quint8*>("ABCDEFGHIJKLMN"));
        // A full 14-character name passes through unchanged.
        QCOMPARE(AppRahmen::Name(f.Lokname()), QByteArray("ABCDEFGHIJKLMN"));
    }

    void selectedThrottleFrame()
    {
        Welt w;
        FahrreglerEintrag& f = FahrreglerBelegen(263, 0x2FF);
        f.Meldung17[5] = 0x34;
        f.Meldung17[6] = 0x01;
        for (int i = 1; i <= 23; ++i)
            f.Meldung19[i] = 0;
        f.Meldung19[10] = 20;
        f.Meldung19[11] = 200;
        f.Meldung19[12] = 0x21;
        f.Meldung19[13] = 0x03;
        f.Meldung19[22] = 0xE6; // driving order 0x2E6 = 742
        f.Meldung19[23] = 0x02;
        f.LoknameSetzen(reinterpret_cast<const quint8*>("BR 218        "));
        f.ZugnameSetzen(reinterpret_cast<const quint8*>("IC 2012       "));
        const QByteArray r = AppRahmen::AngewaehlterFahrregler(263, f, 0x128, 55, *VykDatenInstanz, 0x11);
        QCOMPARE(r.size(), 56);
        QVERIFY(SimZelmRemote::PruefbyteStimmt(r));
        // Length 51 = 56 - 4 header bytes - 1 check byte.
        QCOMPARE(r.left(4), B({'I', 0x11, 0, 51}));
        const QByteArray n = nutzdaten(r);
        // 263 = 0x0107, little-endian.
        QCOMPARE(n.left(2), B({0x07, 0x01}));
        QCOMPARE(n.mid(6, 4), QByteArray(4, '\0'));
        // Second number 0x2FF, then Meldung17[5] and [6].
        QCOMPARE(n.mid(10, 4), B({0xFF, 0x02, 0x34, 0x01}));
        // Bytes 14 and 15 are the low byte of 0x128 and 55. Then come configuration bytes 11, 10,
        // 11, the order number 742 and bytes 12, 13.
        QCOMPARE(n.mid(14, 9), B({0x28, 55, 200, 20, 200, 0xE6, 0x02, 0x21, 0x03}));
        QCOMPARE(n.mid(23, 28), QByteArray("BR 218--------IC 2012-------"));
    }

    void modelTimeAndKeyConfigurationFrames()
    {
        Welt w;
        VykDatenInstanz->Modellzeit.Setzen(14, 25, 36, 7);
        QCOMPARE(AppRahmen::Modellzeit(*VykDatenInstanz, 0x02), B({'H', 0x02, 0, 3, 36, 25, 14, 'H' ^ 2 ^ 3 ^ 36 ^ 25 ^ 14}));

        ZelmMobilTaste* k = w.tasten.Taste(2, 40);
        k->TextZeile1 = "Bahnhof-Nord";
        k->TextZeile2 = "Gl 3";
        w.logik(2, 40, 1);
        w.logik(2, 40, 8);
        k->StatusLogik[0][ZelmMobilTaste::FarbeEin] = 2;
        k->StatusLogik[0][ZelmMobilTaste::FarbeAus] = 16;
        k->StatusLogik[7][ZelmMobilTaste::FarbeAus] = 4;
        const QByteArray r = AppRahmen::TasteKonfiguration(&w.tasten, 2, 40, 0x01);
        QCOMPARE(r.size(), 39);
        QVERIFY(SimZelmRemote::PruefbyteStimmt(r));
        // Key number 41 for Taste index 40.
        QCOMPARE(r.left(5), B({'D', 0x01, 0, 34, 41}));
        QCOMPARE(r.mid(5, 16), QByteArray("Bahnhof-Gl 3    "));
        // One bit per logic: logic 1 is bit 0 and logic 8 is bit 7, giving 0x81.
        QCOMPARE(quint8(r[21]), quint8(0x81));
        // Two bytes per logic (on colour, off colour), logics 1 to 8 in turn.
        QCOMPARE(r.mid(22, 16), B({2, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}));
    }

    void keyStatesListKeys11To255WithLogic()
    {
        Welt w;
        // Index 3 is key 4, below 11.
        w.logik(1, 3, 1);  // a static key: never listed
        w.logik(1, 10, 7); // key 11, only logic 7: LED 5 on
        w.tasten.Taste(1, 10)->StatusLogik[6][ZelmMobilTaste::Nummer] = 5;
        w.tasten.Taste(1, 10)->StatusLogik[6][ZelmMobilTaste::Art] = 4;
        w.tasten.Taste(1, 10)->StatusLogik[6][ZelmMobilTaste::Zustand] = 1;
        w.logik(1, 254, 2); // key 255, logic 2: block 0 occupied, not met
        w.tasten.Taste(1, 254)->StatusLogik[1][ZelmMobilTaste::Zustand] = 1;
        // The payload is (key, state) pairs. No logic is met here, so both states are 0.
        QCOMPARE(AppRahmen::TastenZustaende(&w.tasten, 1, 0), B({'E', 0, 0, 4, 11, 0, 255, 0, 'E' ^ 4 ^ 11 ^ 255}));
        // Bit 4 of LED bank 0 byte 0 lights LED 5. Logic 7 is then met, which sets state bit 6
        // (0x40).
        VykDatenInstanz->LedBank[0][0] = 0x10;
        QCOMPARE(nutzdaten(AppRahmen::TastenZustaende(&w.tasten, 1, 0)), B({11, 0x40, 255, 0}));
        // No key table for the phone: an empty frame.
        QCOMPARE(AppRahmen::TastenZustaende(&w.tasten, 0, 0x10), B({'E', 0x10, 0, 0, 'E' ^ 0x10}));
    }

    // The length byte holds 2n: the first 127 keys go out, the frame stays whole.
    void keyStatesStopAt127Keys()
    {
        Welt w;
        // Keys 1..255 get logic 1, but only 11..255 qualify: 245 keys.
        for (int k = 0; k < 255; ++k)
            w.logik(4, k, 1);
        const QByteArray r = AppRahmen::TastenZustaende(&w.tasten, 4, 0);
        // 127 pairs = 254 bytes, and 4 + 254 + 1 = 259. The last key is 11 + 126 = 137.
        QCOMPARE(quint8(r[3]), quint8(254));
        QCOMPARE(r.size(), 259);
        QVERIFY(SimZelmRemote::PruefbyteStimmt(r));
        QCOMPARE(quint8(r[4]), quint8(11));
        QCOMPARE(quint8(r[4 + 2 * 126]), quint8(137));
    }

    // Status byte: plain in 'D' and 'T', with the test switches in 'I', 'H'
    // and 'E'.
    void statusByteWithAndWithoutTestSwitches()
    {
        Welt w;
        VykDatenInstanz->Steuerstatus = 0x80;
        w.testSchalter = 0x10; // train stuck
        w.tasten.Taste(1, 20)->TBSyntax = "x";
        w.logik(1, 20, 1);
        FahrreglerBelegen(12);
        w.tasten.SetzeZelmMobilFahrregler(1, 12);
        w.senden(app('C', 1));
        w.v.ZyklischeDaten1000();
        w.v.ZyklischeDatenZelmMobil();
        // 'C' from phone 1 yields 'D' for key 21 and 'T'; the ticks add 'I', 'H' and 'E'.
        QCOMPARE(w.v.typen(), QByteArray("DTIHE"));
        QByteArray status;
        for (const QByteArray& r : w.v.geschrieben)
            status.append(r[1]);
        QCOMPARE(status, B({0x01, 0x01, 0x11, 0x11, 0x11}));

        VykDatenInstanz->Steuerstatus = 0;
        VykDatenInstanz->SammelStatus.Kurzschluss = 1;
        VykDatenInstanz->SammelStatus.ZugVerloren = 1;
        VykDatenInstanz->SammelStatus.ZugZuLang = 1;
        w.testSchalter = 0;
        // Short circuit, lost train and overlong train give 0x0E; a stuck train adds 0x10.
        QCOMPARE(AppRahmen::Status(*VykDatenInstanz), quint8(0x0E));
        VykDatenInstanz->SammelStatus.ZugKlemmt = 1;
        QCOMPARE(AppRahmen::Status(*VykDatenInstanz), quint8(0x1E));
    }

    void selectThrottle_data()
    {
        QTest::addColumn<int>("handy");
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<int>("danach");
        QTest::newRow("16 bits little-endian") << 2 << B({0x07, 0x01}) << 263;
        QTest::newRow("500 stored as sent") << 2 << B({0xF4, 0x01}) << 500;
        QTest::newRow("0 deselects") << 2 << B({0, 0}) << 0;
        QTest::newRow("high byte missing reads 0") << 2 << B({0x07}) << 7;
        QTest::newRow("no payload reads 0") << 2 << QByteArray() << 0;
    }
    void selectThrottle()
    {
        QFETCH(int, handy);
        QFETCH(QByteArray, daten);
        QFETCH(int, danach);
        Welt w;
        // Every phone starts at 99, so any change shows.
        for (int p = 1; p <= 4; ++p)
            w.tasten.SetzeZelmMobilFahrregler(p, 99);
        // The next frame right behind: a short request never reads into it.
        w.senden(app('Q', quint8(handy), daten) + app('@', 0xEE));
        QCOMPARE(w.tasten.ZelmMobilFahrregler(handy), danach);
        // Selecting a throttle sends no reply.
        QVERIFY(w.v.geschrieben.isEmpty());
    }

    // Phone 0 names no phone: its selection is refused and said so in the
    // trace; no phone's throttle changes.
    void selectThrottleFromPhoneZeroRefused()
    {
        Welt w;
        w.protokoll = true;
        for (int p = 1; p <= 4; ++p)
            w.tasten.SetzeZelmMobilFahrregler(p, 99);
        w.senden(app('Q', 0, B({5, 0})));
        QVERIFY2(w.zeilen.filter("ANWAHL_FAHRREGLER Handy-ID-Fehler").size() == 1, qPrintable(w.zeilen.join('\n')));
        for (int p = 1; p <= 4; ++p)
            QCOMPARE(w.tasten.ZelmMobilFahrregler(p), 99);
        QVERIFY(w.v.geschrieben.isEmpty());
    }

    // Any phone may ask this: the connection reports it and shows nothing
    // itself (the window warns), and nothing is queued.
    void driveWithoutThrottleIsReportedWithThePhone()
    {
        Welt w;
        w.senden(app('Q', 3, B({0xF4, 0x01})));
        w.senden(app('R', 3, B({0, 0, 0, 40, 0})));
        w.senden(app('R', 0, B({0, 0, 0, 40, 0})));
        // Phone 0 is reported too, right after phone 3.
        QCOMPARE(w.ohneFahrregler, (QList<int>{3, 0}));
        w.senden(app('R', 3, B({0, 0, 0, 40, 0})));
        QCOMPARE(w.ohneFahrregler, (QList<int>{3, 0, 3}));
        QVERIFY(w.u.Hinweise.isEmpty());
        QVERIFY(w.u.Boxen.isEmpty());
        QVERIFY(VykDatenInstanz->Befehle.isEmpty());
        // Without a window wired in, the report goes nowhere.
        w.a.KeinFahrreglerAngewaehlt = nullptr;
        w.senden(app('R', 3, B({0, 0, 0, 40, 0})));
        QVERIFY(w.u.Hinweise.isEmpty());
    }

    void traceLinesOfARequest()
    {
        Welt w;
        w.protokoll = true;
        // 'C' from phone 0 fails its phone check; 'W' has no handler. The first trace line dumps
        // both frames' bytes.
        w.senden(app('C', 0) + app('W', 1));
        const QStringList erwartet = {
            "von APP:0X43;   0;   0;0X43;0X57; 0X1;   0;0X56;",
            "von APP Datenpaket Verarbeitung START",
            "von APP Datenpaket APPKOM_APP_MANAGER_ANFORDERUNG_KONFIGURATION Verarbeitung",
            "von APP Datenpaket APPKOM_APP_MANAGER_ANFORDERUNG_KONFIGURATION Handy-ID-Fehler",
            "von APP:0X57; 0X1;   0;0X56;",
            "von APP Datenpaket Verarbeitung START",
            "von APP Datenpaket Verarbeitung noch nicht implementiert",
            "von APP Datenpaket Verarbeitung ENDE",
        };
        QStringList z;
        // Header-byte lines are left out of the comparison.
        for (const QString& l : w.zeilen)
            if (!l.contains("Kopfbyte"))
                z.append(l);
        QCOMPARE(z, erwartet);
        QVERIFY(w.v.geschrieben.isEmpty());
    }

    // Once a second: the editor shows the phone's throttle, 'I' goes out
    // while that throttle is in use, 'H' always.
    void everySecond_data()
    {
        QTest::addColumn<int>("fahrregler");
        QTest::addColumn<int>("angezeigt");
        QTest::addColumn<QByteArray>("typen");
        QTest::addColumn<QString>("anzeige"); // "" = not touched
        QTest::newRow("in use, editor shows the phone") << 12 << 3 << QByteArray("IH") << "12 BR 218";
        // The editor shows phone 1, so it is not updated.
        QTest::newRow("in use, editor shows another") << 12 << 1 << QByteArray("IH") << "";
        // The editor still gets the number, with empty names.
        QTest::newRow("not in use") << 13 << 3 << QByteArray("H") << "13 ";
        QTest::newRow("above 400") << 500 << 3 << QByteArray("H") << "500 ";
        QTest::newRow("none selected clears the editor") << 0 << 1 << QByteArray("H") << "0 ";
    }
    void everySecond()
    {
        QFETCH(int, fahrregler);
        QFETCH(int, angezeigt);
        QFETCH(QByteArray, typen);
        QFETCH(QString, anzeige);
        Welt w;
        FahrreglerBelegen(12).LoknameSetzen(reinterpret_cast<const quint8*>("BR 218        "));
        w.tasten.SetzeZelmMobilFahrregler(3, fahrregler);
        w.angezeigt = angezeigt;
        w.v.ZyklischeDaten1000();
        // Before an '@' the connection is not an app client and the tick sends nothing.
        QVERIFY(w.v.geschrieben.isEmpty()); // not an app client yet
        w.senden(app('@', 3));
        w.v.ZyklischeDaten1000();
        QCOMPARE(w.v.typen(), typen);
        QStringList a;
        for (const auto& e : w.anzeigen)
            a.append(QString::number(std::get<0>(e)) + " " + std::get<1>(e).trimmed() + std::get<2>(e).trimmed());
        QCOMPARE(a, anzeige.isEmpty() ? QStringList() : QStringList{anzeige});
        QVERIFY(VykDatenInstanz->Befehle.isEmpty());
    }

    // A slow phone's frame arrives in pieces: the ticks in between still go
    // to that phone, and the editor keeps showing its throttle.
    void phoneIdKeptWhileAFrameIsIncomplete()
    {
        Welt w;
        FahrreglerBelegen(12).LoknameSetzen(reinterpret_cast<const quint8*>("BR 218        "));
        w.tasten.SetzeZelmMobilFahrregler(3, 12);
        w.angezeigt = 3;
        w.senden(app('@', 3));
        const QByteArray steuern = app('R', 3, B({0, 0, 0, 40}));
        // Header plus one payload byte: the frame is still incomplete.
        w.senden(steuern.left(5));
        QCOMPARE(w.v.HandyId, 3);
        w.v.ZyklischeDaten1000();
        w.v.ZyklischeDatenZelmMobil();
        QCOMPARE(w.v.typen(), QByteArray("IHE"));
        // The tick's 'I' is for phone 3's throttle 12.
        QCOMPARE(nutzdaten(w.v.geschrieben[0]).mid(0, 2), B({12, 0}));
        QCOMPARE(w.anzeigen.size(), 1);
        QCOMPARE(std::get<0>(w.anzeigen[0]), 12);
        QCOMPARE(TestUmgebung::Befehlstexte(), QStringList{"Geschwindigkeit>12"});

        // The rest arrives: the request is the phone's.
        w.senden(steuern.mid(5));
        QCOMPARE(w.v.HandyId, 3);
        // The completed request is queued for throttle 12.
        QCOMPARE(TestUmgebung::Befehlstexte(), QStringList({"Geschwindigkeit>12", "AktionBefehl>f12,g40"}));
        // A screen-panel frame from the same client ends it being a phone.
        w.senden(B({0x86, 0x86, 0, 0, 0}));
        QCOMPARE(w.v.HandyId, 0);
        QCOMPARE(int(w.v.AppErkannt), 0);
    }

    void keyStateTick()
    {
        Welt w;
        w.tasten.Intervall = 2000;
        w.tasten.SetzeZelmMobilFahrregler(2, 500);
        w.v.ZyklischeDatenZelmMobil();
        // Before '@' the tick sends nothing and leaves the interval at 1000.
        QVERIFY(w.v.geschrieben.isEmpty());
        QCOMPARE(w.v.ZelmMobilTimerIntervall, 1000);

        w.senden(app('@', 2));
        FahrreglerBelegen(4);
        w.v.FahrreglerListeGeaendert();
        w.v.ZyklischeDatenZelmMobil();
        // After '@' the tick takes the key tables' Intervall.
        QCOMPARE(w.v.ZelmMobilTimerIntervall, 2000);
        QCOMPARE(w.v.typen(), QByteArray("ET"));
        // The change flag is cleared once the 'T' has gone out.
        QCOMPARE(int(w.v.FahrreglerListeNeu), 0);
        // Asked for even when the throttle is not in use.
        QCOMPARE(TestUmgebung::Befehlstexte(), QStringList{"Geschwindigkeit>500"});
        w.v.ZyklischeDatenZelmMobil();
        QCOMPARE(w.v.typen(), QByteArray("ETE"));
    }

    // The control program's speed message reaches the phone whose throttle
    // it is; a phone that selects another keeps the old values meanwhile.
    void speedValuesFollowThePhonesThrottle()
    {
        Welt w;
        FahrreglerBelegen(12);
        FahrreglerBelegen(13);
        w.tasten.SetzeZelmMobilFahrregler(1, 12);
        w.senden(app('@', 1));
        // Values for throttle 13, then throttle 12.
        w.v.FahrreglerWerteSetzen(13, 1, 2);
        w.v.FahrreglerWerteSetzen(12, 40, 55);
        w.senden(app('Q', 1, B({13, 0})));
        w.v.ZyklischeDaten1000();
        QCOMPARE(nutzdaten(w.v.geschrieben[0]).mid(0, 2), B({13, 0}));
        // The 'I' for throttle 13 shows 12's values, 40 and 55, since phone 1 had throttle 12 when
        // they arrived.
        QCOMPARE(nutzdaten(w.v.geschrieben[0]).mid(14, 2), B({40, 55}));
    }
};

QTEST_MAIN(TestAppProtokoll)
#include "tst_AppProtokoll.moc"
