// Timeouts are generous: they only bound a wait that ends as soon as the
// condition holds.
#include "Bytes.h"
#include "FahrreglerBelegen.h"
#include "ServerSocket.h"
#include "SimZelmRemote.h"
#include "SimpleServer.h"
#include "TestUmgebung.h"
#include "dateien/ZelmMobilTastenDienste.h"
#include "state/VykDaten.h"

#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Prefix of every queued action command text; texte() builds its marker from it and mitVor builds
// expected texts from it.
const QString Vor = QStringLiteral("AktionBefehl>");

// A panel server on a free port with the phones' key tables, one phone app
// connected over TCP. Phone 4 has throttle 9 selected: its action command
// 'V' marks the end of what a request before it queued.
struct Welt {
    TestUmgebung u;
    ZelmMobilTastenDienste tasten;
    // server is declared after tasten, so it is destroyed first and the key-table lambda it holds
    // never outlives the table it points at.
    std::unique_ptr<SimpleServer> server;
    SimZelmRemote handy;
    // Connection the server accepted for handy; null if connecting failed, which each test checks
    // with QVERIFY(w.s) before using it.
    ServerSocket* s = nullptr;
    // Counts calls of FernGeneralNothalt.
    int nothalt = 0;
    // Phone numbers passed to KeinFahrreglerAngewaehlt, in call order.
    QList<int> ohneFahrregler;

    Welt()
    {
        // The environment's directories are set and the socket read state is reset before the
        // server is built, so the server starts from a known state.
        u.VerzeichnisseSetzen();
        ServerSocket::LesenZuruecksetzen();
        server = std::make_unique<SimpleServer>(nullptr, 0);
        ZelmAnbindung& a = server->Anbindung;
        a.TastenAnbinden([this]() { return &tasten; });
        a.FernGeneralNothalt = [this]() { ++nothalt; };
        a.KeinFahrreglerAngewaehlt = [this](int handy) { ohneFahrregler.append(handy); };
        // Phone 4's 'V' marker is then queued as "F9,ENDEn", which is the text texte() waits for.
        tasten.SetzeZelmMobilFahrregler(4, 9);
        s = handy.VerbindenMit(server.get());
        // The cyclic frames are sent by the tests' own calls.
        if (s) {
            // Both timers are stopped so that no cyclic 'I', 'H' or 'E' frame lands in Empfangen
            // between a test's own sends; cyclicFrames calls their slots by hand instead.
            s->ZyklusTimer1000->stop();
            s->ZelmMobilTimer->stop();
        }
    }

    // Sends the frames and a marker behind them; the texts they queued.
    QStringList texte(const QByteArray& rahmen)
    {
        // Static so that each marker is unique across calls and across Welt instances; a marker
        // left over from an earlier call can never end a later wait. For example, the third call
        // waits for "AktionBefehl>F9,ENDE3".
        static int n = 0;
        const QString marke = QStringLiteral("%1F9,ENDE%2").arg(Vor).arg(++n);
        // The marker is appended to the same write as the frames, so it is handled after them and
        // its text comes last.
        handy.Senden(rahmen + SimZelmRemote::Rahmen('V', 4, QStringLiteral("ENDE%1").arg(n).toLatin1()));
        // qWaitFor keeps the event loop running while it polls, and gives up after 10 s.
        if (!QTest::qWaitFor([&]() { return TestUmgebung::Befehlstexte().contains(marke); }, 10000))
            return {"(no marker)"};
        QStringList z = TestUmgebung::Befehlstexte();
        z.removeAll(marke);
        // The queue is emptied so the next call, or the test's own checks, start from no texts.
        VykDatenInstanz->Befehle.clear();
        return z;
    }

    // A fence: phone 4 asks for its keys, of which only key 99 has a command,
    // on the same connection. The types of the frames received before its
    // answer, which begins with the 'D' frame of key 99.
    QByteArray typenVorZaun()
    {
        // Taste indexes are zero-based, so index 98 is key 99.
        tasten.Taste(4, 98)->TBSyntax = "zaun";
        handy.Senden(SimZelmRemote::Rahmen('C', 4));
        auto zaun = [this]() {
            // Byte 4 is the first payload byte, which is the key number in a 'D' frame.
            for (int i = 0; i < handy.Empfangen.size(); ++i)
                if (handy.Empfangen[i].size() > 4 && handy.Empfangen[i][0] == 'D' && quint8(handy.Empfangen[i][4]) == 99)
                    return i;
            return -1;
        };
        if (!QTest::qWaitFor([&]() { return zaun() >= 0; }, 10000))
            return QByteArray("(no fence)");
        // The result is the types of every frame before the fence; for example "DDDT" for three
        // key frames and one throttle list.
        return handy.Typen().left(zaun());
    }
};

// Example: ("f12,", {"hf0", "g40"}) gives {"AktionBefehl>f12,hf0", "AktionBefehl>f12,g40"}.
QStringList mitVor(const QString& throttlePrefix, const QStringList& teile)
{
    QStringList r;
    for (const QString& t : teile)
        r.append(Vor + throttlePrefix + t);
    return r;
}

} // namespace

class TestAppEndeZuEnde : public QObject
{
    Q_OBJECT
private slots:
    void configurationRequest()
    {
        Welt w;
        QVERIFY(w.s);
        // Index 12 is key 13. Giving logic 4 an Art makes key 13 appear; its frame later shows
        // 0x08 at byte 21, which is bit 3 for logic 4.
        w.tasten.Taste(2, 12)->StatusLogik[3][ZelmMobilTaste::Art] = 2;
        w.tasten.Taste(2, 40)->StatusLogik[0][ZelmMobilTaste::Art] = 1;
        w.tasten.Taste(2, 3)->TBSyntax = "weiche>12.1";
        // Key 6 has only text and no 'D' frame follows for it: the three 'D' frames are for keys
        // 4, 13 and 41.
        w.tasten.Taste(2, 5)->TextZeile1 = "nur Text";
        FahrreglerBelegen(17);
        FahrreglerBelegen(3);
        // Phone 0 is answered with nothing; phone 2 right behind it.
        w.handy.Senden(SimZelmRemote::Rahmen('C', 0) + SimZelmRemote::Rahmen('C', 2));
        // Phone 2 gets its key frames in key order (4, 13, 41), then one 'T' list.
        QCOMPARE(w.typenVorZaun(), QByteArray("DDDT"));
        QCOMPARE(quint8(w.handy.Empfangen[0][4]), quint8(4));
        QCOMPARE(quint8(w.handy.Empfangen[1][4]), quint8(13));
        QCOMPARE(quint8(w.handy.Empfangen[2][4]), quint8(41));
        QCOMPARE(quint8(w.handy.Empfangen[1][21]), quint8(0x08));
        const QByteArray t = SimZelmRemote::Nutzdaten(w.handy.Empfangen[3]);
        QCOMPARE(t.size(), 81);
        // 0xC1 marks a list that fits in one frame.
        QCOMPARE(quint8(t[0]), quint8(0xC1));
        // Entries are sorted by number, so 3 comes first and 17 starts the second 40-byte entry at
        // byte 41, although 17 was taken first. 81 bytes = 1 number byte + 2 × 40.
        QCOMPARE(quint8(t[1]), quint8(3));
        QCOMPARE(quint8(t[41]), quint8(17));
        for (const QByteArray& r : w.handy.Empfangen)
            QVERIFY(SimZelmRemote::PruefbyteStimmt(r));
        // A configuration request queues no command.
        QVERIFY(VykDatenInstanz->Befehle.isEmpty());

        // Nothing in use and no keys: no frame at all.
        VykDatenInstanz->AlleFahrreglerLoeschen();
        w.handy.Empfangen.clear();
        w.handy.Senden(SimZelmRemote::Rahmen('C', 3) + SimZelmRemote::Rahmen('C', 2));
        // Phone 3 has no keys and gets nothing. Phone 2 still gets its three key frames but no
        // 'T', since no throttle is in use.
        QCOMPARE(w.typenVorZaun(), QByteArray("DDD"));
    }

    // Each mode bit is compared with the record: only a difference is
    // queued; then the orders, at most one reversal, exactly one speed text.
    void driveTheSelectedThrottle_data()
    {
        // s2 is state byte 2 and c1/c2 are configuration bytes 1 and 2 of the record; the row's
        // data is the payload of the 'R' frame.
        QTest::addColumn<int>("s2");
        QTest::addColumn<int>("c1");
        QTest::addColumn<int>("c2");
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<QStringList>("texte");
        auto zeile = [](const char* name, int s2, int c1, int c2, QByteArray d, QStringList t) {
            QTest::newRow(name) << s2 << c1 << c2 << d << t;
        };
        // Hf is set in the record (C2 bit 6) and clear in data byte 0, so "hf0" is queued, then
        // the speed from data byte 3.
        zeile("Hf set in the record, all bits clear", 0, 0, 0x40, B({0, 0, 0, 40, 0}), {"hf0", "g40"});
        zeile("speed bit 0 wins over bit 6", 0, 0, 0, B({0, 0, 0x41, 40, 0}), {"go"});
        // Data byte 0 bit 0 is single stop; s2 0x02 is single stop in the record. "-" is queued
        // only when the two differ.
        zeile("single stop on", 0, 0, 0, B({0x01, 0, 0, 0, 0}), {"-", "g0"});
        zeile("single stop off", 0x02, 0, 0, B({0x00, 0, 0, 0, 0}), {"-", "g0"});
        zeile("single stop as in the record", 0x02, 0, 0, B({0x01, 0, 0, 0, 0}), {"g0"});
        zeile("all modes on", 0, 0, 0, B({0x1E, 0, 0, 7, 0}), {"hf1", "rf1", "hg1", "hs1", "g7"});
        zeile("all modes off", 0, 0x0C, 0xC0, B({0, 0, 0, 7, 0}), {"hf0", "rf0", "hg0", "hs0", "g7"});
        zeile("modes as in the record", 0, 0x0C, 0xC0, B({0x1E, 0, 0, 7, 0}), {"g7"});
        zeile("mode bits 5 and 6 do nothing", 0, 0, 0, B({0x60, 0, 0, 0, 0}), {"g0"});
        // Data byte 0 bit 7 queues "?"; data byte 1 bits 0..3 queue the orders fa0, v0, r0 and ab,
        // in that order.
        zeile("info and orders", 0, 0, 0, B({0x80, 0x0F, 0, 0, 0}), {"?", "fa0", "v0", "r0", "ab", "g0"});
        zeile("reverse when forward, backward", 0, 0, 0, B({0, 0x20, 0, 0, 0}), {"g0"});
        // s2 bit 2 set means forward, so a 0x20 request ("reverse when forward") reverses.
        zeile("reverse when forward, forward", 0x04, 0, 0, B({0, 0x20, 0, 0, 0}), {"x", "g0"});
        zeile("reverse when backward, backward", 0, 0, 0, B({0, 0x40, 0, 0, 0}), {"x", "g0"});
        zeile("reverse when backward, forward", 0x04, 0, 0, B({0, 0x40, 0, 0, 0}), {"g0"});
        zeile("reverse always", 0x04, 0, 0, B({0, 0x10, 0, 0, 0}), {"x", "g0"});
        // With all three reversal bits (0x70), "x" is still queued once.
        zeile("one reversal at most", 0, 0, 0, B({0, 0x70, 0, 0, 0}), {"x", "g0"});
        zeile("gh", 0, 0, 0, B({0, 0, 0x02, 9, 0}), {"gh"});
        zeile("gH", 0, 0, 0, B({0, 0, 0x04, 9, 0}), {"gH"});
        zeile("gs", 0, 0, 0, B({0, 0, 0x08, 9, 0}), {"gs"});
        zeile("G-", 0, 0, 0, B({0, 0, 0x40, 9, 0}), {"G-"});
        zeile("G+", 0, 0, 0, B({0, 0, 0x80, 9, 0}), {"G+"});
        zeile("speed bits 4 and 5 give the step", 0, 0, 0, B({0, 0, 0x30, 255, 0}), {"g255"});
        // The marker frame follows at once: missing bytes must read as 0.
        zeile("short frame", 0, 0, 0, B({0, 0}), {"g0"});
        // The empty data reads as all zeros. Against s2 0x02 and c2 0x40, this undoes single stop
        // and Hf.
        zeile("empty frame", 0x02, 0, 0x40, QByteArray(), {"-", "hf0", "g0"});
    }
    void driveTheSelectedThrottle()
    {
        QFETCH(int, s2);
        QFETCH(int, c1);
        QFETCH(int, c2);
        QFETCH(QByteArray, daten);
        QFETCH(QStringList, texte);
        Welt w;
        QVERIFY(w.s);
        FahrreglerEintrag& f = FahrreglerBelegen(12);
        f.Meldung17[2] = quint8(s2);
        f.Meldung19[1] = quint8(c1);
        f.Meldung19[2] = quint8(c2);
        // Phone 1 selects throttle 12, so every text carries "f12,".
        w.tasten.SetzeZelmMobilFahrregler(1, 12);
        QCOMPARE(w.texte(SimZelmRemote::Rahmen('R', 1, daten)), mitVor("f12,", texte));
        QVERIFY(w.ohneFahrregler.isEmpty());
        // A drive frame gets no reply frame.
        QVERIFY(w.handy.Empfangen.isEmpty());
    }

    void driveWithoutThrottleWarns()
    {
        Welt w;
        QVERIFY(w.s);
        // 0xF4, 0x01 little-endian is 500; that throttle is not in use.
        w.handy.Senden(SimZelmRemote::Rahmen('Q', 2, B({0xF4, 0x01})));
        // Driving a throttle that is not in use queues nothing and reports phone 2.
        QCOMPARE(w.texte(SimZelmRemote::Rahmen('R', 2, B({0, 0, 0, 40, 0}))), QStringList());
        QCOMPARE(w.tasten.ZelmMobilFahrregler(2), 500);
        QCOMPARE(w.ohneFahrregler, QList<int>{2});
    }

    // By key type: action texts as they stand, throttle-remote texts for
    // the selected throttle (5), static texts split at '>'.
    void pressAKey_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<int>("danach");
        // Key byte 12 names Taste index 11, the key that pressAKey sets up.
        const QByteArray taste12 = B({0, 12});
        auto zeile = [&](const char* name, int typ, const QString& befehl, QStringList texte, int danach,
                         QByteArray daten = QByteArray()) {
            // Only a null QByteArray selects the default; B({0}) in "key number missing" is kept
            // as one byte.
            QTest::newRow(name) << typ << befehl << (daten.isNull() ? taste12 : daten) << texte << danach;
        };
        // A trailing '#' yields a trailing empty part.
        zeile("action parts", 0, "a#b#", {"a", "b", ""}, 5);
        zeile("action empty", 0, "", {""}, 5);
        zeile("key number 0", 0, "a", {""}, 5, B({0, 0}));
        zeile("key number missing", 0, "a", {""}, 5, B({0}));
        zeile("static split", 2, "weiche>12.1", {"weiche", "12.1"}, 5);
        zeile("static parts and empty pieces", 2, "a>>b#c", {"a", "", "b", "c"}, 5);
        zeile("other type acts as static", 7, "p>q", {"p", "q"}, 5);
        // The text names throttle 5, the one selected at the press, while the phone's selection
        // ends at 12.
        zeile("remote select then command", 1, "f12#f.hf1", {Vor + "F5,hf1"}, 12);
        zeile("remote plain and empty", 1, "x#", {Vor + "F,x", Vor + "F,"}, 5);
        zeile("remote release", 1, "f.0", {Vor + "F5.0"}, 0);
        // F.300 selects the throttle taken with 300 as its second argument in pressAKey (33), and
        // queues no text.
        zeile("remote by block", 1, "F.300", {}, 33);
        // An unknown block clears the selection to 0.
        zeile("remote by unknown block", 1, "f.999", {}, 0);
        zeile("remote digit with a dot", 1, "f1.2", {Vor + "f1.2"}, 5);
        zeile("remote letter", 1, "fx", {Vor + "fx"}, 5);
        zeile("remote lone f", 1, "f", {Vor + "f"}, 5);
        zeile("remote dot and end", 1, "f.", {Vor + "F5,"}, 5);
        // A 300-character part is cut to 255 characters.
        zeile("remote long part cut", 1, QString(300, 'y'), {Vor + "F," + QString(255, 'y')}, 5);
    }
    void pressAKey()
    {
        QFETCH(int, typ);
        QFETCH(QString, befehl);
        QFETCH(QByteArray, daten);
        QFETCH(QStringList, texte);
        QFETCH(int, danach);
        Welt w;
        QVERIFY(w.s);
        // Throttles for the block rows: 40 on 301 and 33 on 300.
        FahrreglerBelegen(40, 301);
        FahrreglerBelegen(33, 300);
        ZelmMobilTaste* k = w.tasten.Taste(1, 11);
        k->TBTyp = typ;
        k->TBSyntax = befehl.toLatin1();
        // Throttle 5 need not be in use for key texts to name it.
        w.tasten.SetzeZelmMobilFahrregler(1, 5);
        QCOMPARE(w.texte(SimZelmRemote::Rahmen('S', 1, daten)), texte);
        QCOMPARE(w.tasten.ZelmMobilFahrregler(1), danach);
    }

    void generalStopAndActionCommand()
    {
        Welt w;
        QVERIFY(w.s);
        w.tasten.SetzeZelmMobilFahrregler(2, 7);
        // 0x01 in a 'U' frame raises one general stop and queues nothing.
        QCOMPARE(w.texte(SimZelmRemote::Rahmen('U', 0, B({0x01}))), QStringList());
        QCOMPARE(w.nothalt, 1);
        // 0xFE and an empty 'U' frame raise no stop.
        QCOMPARE(w.texte(SimZelmRemote::Rahmen('U', 1, B({0xFE})) + SimZelmRemote::Rahmen('U', 1)), QStringList());
        QCOMPARE(w.nothalt, 1);

        // An empty 'V' from phone 2 still queues "F7,", with the throttle that phone selected.
        QCOMPARE(w.texte(SimZelmRemote::Rahmen('V', 2)), QStringList{Vor + "F7,"});
        QCOMPARE(w.texte(SimZelmRemote::Rahmen('V', 2, "lok,?")), QStringList{Vor + "F7,lok,?"});
        // Phones 1 and 0 have no throttle selected, so their 'V' frames queue nothing.
        QCOMPARE(w.texte(SimZelmRemote::Rahmen('V', 1, "lok")), QStringList());
        QCOMPARE(w.texte(SimZelmRemote::Rahmen('V', 0, "lok")), QStringList());
    }

    // The connection's own timers send the cyclic frames; here the tests
    // call their slots.
    void cyclicFrames()
    {
        Welt w;
        QVERIFY(w.s);
        QCOMPARE(w.s->ZyklusTimer1000->interval(), 1000);
        QCOMPARE(w.s->ZelmMobilTimer->interval(), 1000);
        w.tasten.Intervall = 2000;
        // Index 30 is key 31; its logic 1 watches an LED (Art 4).
        w.tasten.Taste(3, 30)->StatusLogik[0][ZelmMobilTaste::Art] = 4;
        FahrreglerBelegen(12);
        w.tasten.SetzeZelmMobilFahrregler(3, 12);
        // The 'H' payload holds the third, second and first arguments: 30, 15, 8.
        VykDatenInstanz->Modellzeit.Setzen(8, 15, 30, 30);

        // Not an app client yet: nothing.
        w.s->writeZyklischeDaten1000();
        w.s->writeZyklischeDatenZelmMobil();
        w.handy.Senden(SimZelmRemote::Rahmen('@', 3));
        // An '@' frame from phone 3 makes the connection an app client with HandyId 3.
        QTRY_COMPARE_WITH_TIMEOUT(w.s->HandyId, 3, 10000);
        QVERIFY(w.handy.Empfangen.isEmpty());

        w.s->writeZyklischeDaten1000();
        QVERIFY(w.handy.WartenAuf(2, 10000));
        // 'I' goes out because phone 3's throttle 12 is in use; 'H' follows it.
        QCOMPARE(w.handy.Typen(), QByteArray("IH"));
        QCOMPARE(SimZelmRemote::Nutzdaten(w.handy.Empfangen[1]), B({30, 15, 8}));

        w.s->writeZyklischeDatenZelmMobil();
        QVERIFY(w.handy.WartenAuf(3, 10000));
        QCOMPARE(SimZelmRemote::Nutzdaten(w.handy.Empfangen[2]), B({31, 0x01})); // LED 0 reads 0: state 0 is met
        QCOMPARE(TestUmgebung::Befehlstexte(), QStringList{"Geschwindigkeit>12"});
        // The editor's interval from this tick on.
        QCOMPARE(w.s->ZelmMobilTimer->interval(), 2000);
        QVERIFY(w.s->ZelmMobilTimer->isActive());

        // A changed throttle list goes out with the next key-state tick, once.
        FahrreglerBelegen(20);
        // After the list is marked changed, the first tick sends 'E' then 'T' and the second only
        // 'E'. Together with the earlier "IHE" this gives "IHEETE".
        w.s->FahrreglerListeGeaendert();
        w.s->writeZyklischeDatenZelmMobil();
        w.s->writeZyklischeDatenZelmMobil();
        QCOMPARE(w.typenVorZaun(), QByteArray("IHEETE"));
        // 81 bytes hold two entries: throttles 12 and 20.
        QCOMPARE(SimZelmRemote::Nutzdaten(w.handy.Empfangen[4]).size(), 81);
    }
};

QTEST_MAIN(TestAppEndeZuEnde)
#include "tst_AppEndeZuEnde.moc"
