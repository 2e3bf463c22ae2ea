/*
 * Checks the panel server's replies byte for byte and its handling of what a screen panel sends.
 * Welt connects one SimZelm to a SimpleServer and hooks ZelmAnbindung to a turntable without a
 * port and to lambdas that feed the turntable state, its configuration, the link state and the
 * quit flag. bildFuellen writes a value at a distinct place in each part of the shared VykDaten,
 * so every reply type shows its length, layout and byte order. Other tests send texts, entries and
 * plane changes, then read the command queue, the switch commands, the turntable state, the extra
 * planes and the speed fields of ServerSocket.
 */
#include "state/Befehl.h"
#include "Bytes.h"
#include "ServerSocket.h"
#include "SimZelm.h"
#include "SimpleServer.h"
#include "TestUmgebung.h"
#include "state/VykDaten.h"
#include "panelserver/ZelmAntwort.h"
#include "turntable/KSRStadeMaschine.h"
#include "turntable/KSRVerbindung.h"

#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// The turntable's configuration bytes as the window hands them over: no two
// neighbours alike and no zero, so a shift, a cut or padding shows.
QByteArray KSRMuster()
{
    QByteArray z;
    // Values run from 1 to 251, so neighbouring bytes always differ and none is zero, and 600
    // bytes match the configuration reply's length.
    for (int i = 0; i < 600; ++i)
        z.append(char(1 + i % 251));
    return z;
}

// A panel server on a free port with one screen panel connected, and a
// status image whose every plane holds something recognisable.
struct Welt {
    TestUmgebung u;
    std::unique_ptr<SimpleServer> server;
    SimZelm panel;
    ServerSocket* s = nullptr;
    // The turntable without a port: a keyword sets its state, the step
    // then waits for the port.
    KSRVerbindung ksrLink;
    KSRStadeMaschine ksr {ksrLink};
    QStringList befehleBeimAntworten;

    Welt()
    {
        u.VerzeichnisseSetzen();
        ServerSocket::LesenZuruecksetzen();
        server = std::make_unique<SimpleServer>(nullptr, 0);
        ZelmAnbindung& a = server->Anbindung;
        ksr.KSRStade = 2;
        // Starting values that differ from each keyword's resulting stade, so every keyword row
        // shows a change.
        ksr.KSRBedienzustand = 6;
        a.KSRMaschine = &ksr;
        a.KSRStatus = []() { return B({1, 2, 3, 4, 5, 6, 7}); };
        a.KSRKonfiguration = []() { return KSRMuster(); };
        // Asked while each reply header is built: what was queued by then.
        a.VerbindungOK = [this]() {
            for (const Befehl& b : VykDatenInstanz->Befehle)
                befehleBeimAntworten.append(b.Text);
            // Returning false keeps header bit 0 clear in every reply this world produces.
            return false;
        };
        s = panel.VerbindenMit(server.get());
    }

    QList<QByteArray> fragen(const QByteArray& anfrage) { return panel.Fragen(anfrage); }

    static void bildFuellen()
    {
        VykDaten& d = *VykDatenInstanz;
        // The four model-time values 14, 25, 36, 7 come back in every reply header and as the 0x81
        // payload.
        d.Modellzeit.Setzen(14, 25, 36, 7);
        d.Steuerstatus = 0x80;
        // General stop in bit 7 of the control status plus the short circuit give header status
        // 0x12: 0x02 | 0x10.
        d.SammelStatus.Kurzschluss = 1;
        d.LedBank[1][1] = 0x04;
        // Every plane of blocks marked at a place of its own, so planes sent
        // in another order land at the wrong offset; the helper plane is not
        // sent.
        VykDaten::Bloecke& b = d.BlockFlags;
        b.Belegt[1] = 0x01;
        b.Kurzschluss[2] = 0x02;
        b.MBelegt[3] = 0x04;
        b.ZugVerloren[4] = 0x08;
        b.ZugZuLang[5] = 0x10;
        b.ZugKlemmt[6] = 0x20;
        b.BlockFahrstrHilf[0] = 0xFF;
        b.Fahrstr[7] = 0x40;
        b.FahrstrRF[2] = 0x01;
        d.Belegtmelder[0] = 0x04;
        d.Weichen[1][1] = 0x01;
        // Throttle 263 is 0x0107, which is why BildschirmFahrregler holds 7 then 1, low byte
        // first.
        FahrreglerEintrag& f = d.Fahrregler[263];
        f.InBenutzung = 1;
        for (int i = 1; i <= 8; ++i)
            f.Meldung17[i] = quint8(i);
        for (int i = 1; i <= 23; ++i)
            f.Meldung19[i] = quint8(100 + i);
        f.LoknameSetzen(reinterpret_cast<const quint8*>("BR 218        "));
        d.Fahrstrasse[8] = 1;
        // Route 8 shows as 0x01 in byte 1 of the 0x89 reply; route 1025 lies past its 128 bytes
        // and must leave byte 127 zero.
        d.Fahrstrasse[1025] = 1;
        d.Taster[1] = 0x02;
        d.BildschirmFahrregler[0] = 7;
        d.BildschirmFahrregler[1] = 1;
        d.BildschirmIst = 40;
        d.BildschirmSoll = 50;
        // A slot is 11 bytes: six data bytes, Wert1 low byte first, Kennung, Wert2 low byte first;
        // slot 3 starts at offset 22.
        VykDaten::StatusmeldungSlot& m = d.Statusmeldung[3];
        const quint8 daten[6] = {1, 2, 3, 4, 5, 6};
        std::memcpy(m.Daten, daten, 6);
        m.Wert1 = 0x0A0B;
        m.Kennung = 6;
        m.Wert2 = 0x0C0D;
        // 1.5 shows up as its IEEE 754 double, little-endian, at offset 8 of the 0x91 reply.
        d.MqttDouble[1] = 1.5;
        std::strcpy(d.MqttText[2], "abc");
        d.ZusatzEbenen.Ebene[3][5] = 9;
        // The 0xCE reply holds eight planes of 621 bytes, so plane 3 is sent and plane 8 is not.
        d.ZusatzEbenen.Ebene[8][5] = 9;
    }
};

using Stellen = QList<QPair<int, QByteArray>>;

} // namespace

class TestZelmProtokoll : public QObject
{
    Q_OBJECT
private slots:
    void goldenReplies_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<int>("laenge");
        QTest::addColumn<Stellen>("stellen");
        QByteArray lok = QByteArray("BR 218").leftJustified(30, ' ');
        // Throttle reply: 263 as 7, 1, the eight Meldung17 bytes, the 23 Meldung19 bytes, the name
        // padded to 30 with spaces, then 30 more spaces: 2 + 8 + 23 + 30 + 30 = 93.
        QByteArray fahrregler = B({7, 1, 1, 2, 3, 4, 5, 6, 7, 8});
        for (int i = 1; i <= 23; ++i)
            fahrregler.append(char(100 + i));
        fahrregler += lok + QByteArray(30, ' ');
        QTest::newRow("0x64 turntable configuration") << 0x64 << 600 << Stellen{{0, KSRMuster()}};
        QTest::newRow("0x65 turntable state") << 0x65 << 7 << Stellen{{0, B({1, 2, 3, 4, 5, 6, 7})}};
        // The planes in their stored order: occupied, short circuit, occupied
        // by hand, lost, too long, stuck, route, reverse route.
        auto blockEbene = [](int byte, int bit) {
            // Each block plane is a count of 128, low byte first, followed by 128 data bytes: 130
            // bytes, so eight planes make 1040 and plane k starts at 130 * k.
            QByteArray e = B({128, 0}) + QByteArray(128, '\0');
            e[2 + byte] = char(bit);
            return e;
        };
        QTest::newRow("0x76 blocks") << 0x76 << 1040
                                     << Stellen{{0, blockEbene(1, 0x01)},   {130, blockEbene(2, 0x02)},
                                                {260, blockEbene(3, 0x04)}, {390, blockEbene(4, 0x08)},
                                                {520, blockEbene(5, 0x10)}, {650, blockEbene(6, 0x20)},
                                                {780, blockEbene(7, 0x40)}, {910, blockEbene(2, 0x01)}};
        QTest::newRow("0x79 detectors") << 0x79 << 67 << Stellen{{0, B({65, 0, 4})}};
        // Four LED banks of 127 bytes each, a count of 125 and 125 bytes; LedBank[1][1] lands at
        // 127 + 2 + 1 = 130.
        QTest::newRow("0x7B LEDs") << 0x7B << 508 << Stellen{{0, B({125, 0})}, {127, B({125, 0, 0, 4})}};
        // Two turnout banks of 131 bytes each; Weichen[1][1] lands at 131 + 2 + 1 = 134.
        QTest::newRow("0x7D turnouts") << 0x7D << 262 << Stellen{{0, B({129, 0, 0, 0})}, {131, B({129, 0, 0, 1})}};
        QTest::newRow("0x7E throttles") << 0x7E << 93 << Stellen{{0, fahrregler}};
        QTest::newRow("0x81 system bytes") << 0x81 << 4 << Stellen{{0, B({14, 25, 36, 7})}};
        QTest::newRow("0x83 no message text") << 0x83 << 0 << Stellen{};
        QTest::newRow("0x86 general stop") << 0x86 << 1 << Stellen{{0, B({0x80})}};
        QTest::newRow("0x89 routes") << 0x89 << 128 << Stellen{{0, B({0, 1})}, {127, B({0})}};
        // 0xB8, 1 is the count 440 low byte first, so the reply is 2 + 440 = 442 bytes and
        // Taster[1] is payload byte 3.
        QTest::newRow("0x8B buttons") << 0x8B << 442 << Stellen{{0, B({0xB8, 1, 0, 2})}};
        QTest::newRow("0x8D status bytes") << 0x8D << 4 << Stellen{{0, B({7, 1, 40, 50})}};
        // Twelve slots of 11 bytes make 132; slot 4 starts at 33, and its first byte stays zero.
        QTest::newRow("0x8F status messages")
            << 0x8F << 132 << Stellen{{22, B({1, 2, 3, 4, 5, 6, 0x0B, 0x0A, 6, 0x0D, 0x0C})}, {33, B({0})}};
        QTest::newRow("0x91 MQTT values") << 0x91 << 808 << Stellen{{8, B({0, 0, 0, 0, 0, 0, 0xF8, 0x3F})}};
        // 101 texts of 21 bytes make 2121, so MqttText[2] starts at 42 and ends in its NUL.
        QTest::newRow("0x93 MQTT texts") << 0x93 << 2121 << Stellen{{42, QByteArray("abc\0", 4)}};
        QTest::newRow("0xCE planes") << 0xCE << 4968 << Stellen{{3 * 621 + 5, B({9})}};
    }

    void goldenReplies()
    {
        QFETCH(int, typ);
        QFETCH(int, laenge);
        QFETCH(Stellen, stellen);
        Welt w;
        QVERIFY(w.s);
        Welt::bildFuellen();
        const QList<QByteArray> r = w.fragen(SimZelm::Anfrage(quint8(typ), quint8(typ)));
        QCOMPARE(r.size(), 1);
        const QByteArray& a = r[0];
        QCOMPARE(int(quint8(a[0])), typ);
        QCOMPARE(SimZelm::Laenge(a), laenge);
        // Eleven bytes of framing surround the payload whose length Laenge reports.
        QCOMPARE(a.size(), laenge + 11);
        QVERIFY(SimZelm::PruefbyteStimmt(a));
        // Header: general stop and short circuit; model time; reserved.
        QCOMPARE(a.mid(3, 7), B({0x12, 14, 25, 36, 7, 0, 0}));
        const QByteArray nutz = SimZelm::Nutzdaten(a);
        for (const auto& st : stellen)
            QCOMPARE(nutz.mid(st.first, st.second.size()), st.second);
    }

    // One flag at a time, in the header of every reply of a full refresh.
    void replyHeaderStatusBits_data()
    {
        QTest::addColumn<int>("fall");
        QTest::addColumn<int>("bits");
        QTest::newRow("nothing reported") << 0 << 0x00;
        QTest::newRow("0x01 link up") << 1 << 0x01;
        QTest::newRow("0x02 general stop") << 2 << 0x02;
        // Only bit 7 of the control status means general stop, so 0x7F sets no header bit.
        QTest::newRow("control status without bit 7") << 3 << 0x00;
        QTest::newRow("0x04 train lost") << 4 << 0x04;
        QTest::newRow("0x08 train too long") << 5 << 0x08;
        QTest::newRow("0x10 short circuit") << 6 << 0x10;
        QTest::newRow("0x20 train stuck") << 7 << 0x20;
        QTest::newRow("0x80 all panels to quit") << 8 << 0x80;
    }
    void replyHeaderStatusBits()
    {
        QFETCH(int, fall);
        QFETCH(int, bits);
        Welt w;
        QVERIFY(w.s);
        VykDaten& d = *VykDatenInstanz;
        d.Steuerstatus = 0;
        // Both are cleared first so that each case turns on exactly one source of status bits.
        d.SammelStatus = {};
        ZelmAnbindung& a = w.server->Anbindung;
        switch (fall) {
        case 1: a.VerbindungOK = []() { return true; }; break;
        case 2: d.Steuerstatus = 0x80; break;
        case 3: d.Steuerstatus = 0x7F; break;
        case 4: d.SammelStatus.ZugVerloren = 1; break;
        case 5: d.SammelStatus.ZugZuLang = 1; break;
        case 6: d.SammelStatus.Kurzschluss = 1; break;
        case 7: d.SammelStatus.ZugKlemmt = 1; break;
        case 8: a.AlleZelmBeenden = []() { return true; }; break;
        default: break;
        }
        const QList<QByteArray> r = w.fragen(SimZelm::Anfrage(0x5D, 0x5D));
        // All fifteen replies of the refresh must carry the same header byte 3.
        QCOMPARE(r.size(), 15);
        for (const QByteArray& antwort : r)
            QCOMPARE(int(quint8(antwort[3])), bits);
    }

    void turntableConfigurationBytes()
    {
        struct Konfig {
            // Values over one byte are written low byte first: Block 0x0102 becomes 2, 1,
            // TastennummerBuehne 6, 5 and SchalterKehr 8, 7.
            int Block = 0x0102, RichtungStartP = 3, RichtungStartM = 4, SteuertastenAnzeigen = 1,
                BuehnentastenAnzeigen = 0, TastennummerBuehne = 0x0506, SchalterKehr = 0x0708;
            char TextB1[255] = "Haus";
            // Text fields take five bytes: Haus with its NUL, and LangerText cut to Lange without
            // one.
            char TextB2[255] = "LangerText";
            int DrehbuehneAusblendenPol = 1, BuehneLeerAuffahrtHaeuschen = 1;
            quint8 Gleisfreigabe[49] = {};
            int GleisSpalteBl[49] = {}, GleisSpalteFstr[49] = {}, GleisSpalteQSch[49] = {}, GleisSpalteBlTa[49] = {},
                GleisSpalteRel[49] = {};
            int AbgangsGleiseAusblendenPol = 0, AbgangsGleiseAusblendenKreis = 1;
        } k;
        k.Gleisfreigabe[1] = 1;
        k.Gleisfreigabe[48] = 0x81;
        k.GleisSpalteBl[1] = 0x0910;
        k.GleisSpalteRel[48] = 1063;
        const QByteArray z = ZelmAntwort::KSRKonfigurationBytes(k);
        QCOMPARE(z.size(), 600);
        QCOMPARE(z.left(22), B({2, 1, 3, 4, 1, 0, 6, 5, 8, 7, 'H', 'a', 'u', 's', 0, 'L', 'a', 'n', 'g', 'e', 1, 1}));
        QCOMPARE(z.mid(22, 2), B({1, 0}));
        // Gleisfreigabe tracks 1 to 48 take two bytes each from offset 22, so track 48 sits at 22
        // + 47 * 2 = 116; index 0 is never written.
        QCOMPARE(z.mid(116, 2), B({0x81, 0}));
        QCOMPARE(z.mid(118, 2), B({0x10, 0x09}));
        // The five column arrays follow from 118, 96 bytes each, so GleisSpalteRel[48] ends at
        // 598, followed by the two last single-byte flags.
        QCOMPARE(z.mid(596, 4), B({1063 & 0xFF, 1063 >> 8, 0, 1}));
    }

    void fullRefreshOrder()
    {
        Welt w;
        const QList<QByteArray> r = w.fragen(SimZelm::Anfrage(0x5D, 0x5D));
        QList<int> typen;
        for (const QByteArray& a : r)
            typen.append(quint8(a[0]));
        // Files not ready: only the status replies.
        QCOMPARE(typen, QList<int>({0x7B, 0x77, 0x79, 0x7D, 0x7F, 0x89, 0x8B, 0xCE, 0x83, 0x8D, 0x64, 0x65, 0x8F,
                                    0x91, 0x93}));
    }

    void twoRequestsInOneWrite()
    {
        Welt w;
        // Two requests in one write are both answered, in the order sent.
        const QList<QByteArray> r = w.fragen(SimZelm::Anfrage(0x81, 0x81) + SimZelm::Anfrage(0x7A, 0x7A));
        QCOMPARE(r.size(), 2);
        QCOMPARE(quint8(r[0][0]), quint8(0x81));
        QCOMPARE(quint8(r[1][0]), quint8(0x7A));
    }

    void noReplyWithoutReplyForm_data()
    {
        QTest::addColumn<QByteArray>("anfrage");
        QTest::newRow("0xCA") << SimZelm::Anfrage(0xCA, 0xCA);
        QTest::newRow("0xCB") << SimZelm::Anfrage(0xCB, 0xCB);
        QTest::newRow("0xDD without a noted speed") << SimZelm::Anfrage(0xDD, 0xDD);
        // The five-byte request with its last byte replaced by a wrong check byte.
        QTest::newRow("bad check byte") << SimZelm::Anfrage(0x86, 0x86).left(4) + B({0x55});
    }

    void noReplyWithoutReplyForm()
    {
        QFETCH(QByteArray, anfrage);
        Welt w;
        QVERIFY(w.fragen(anfrage).isEmpty());
        QCOMPARE(w.panel.Antworten.size(), 1);
    }

    void keywords_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("stade");
        QTest::addColumn<int>("bedienzustand");
        QTest::newRow("KSR_NOTSTOP") << QByteArray("KSR_NOTSTOP") << 22 << 2;
        QTest::newRow("KSR_NOTSTOP_RESET") << QByteArray("KSR_NOTSTOP_RESET") << 23 << 3;
        QTest::newRow("KSR_HALT") << QByteArray("KSR_HALT") << 21 << 4;
        QTest::newRow("KSR_WEITER") << QByteArray("KSR_WEITER") << 18 << 6;
        QTest::newRow("NUL ends the text") << QByteArray("KSR_HALT\0xyz", 12) << 21 << 4;
    }

    void keywords()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, stade);
        QFETCH(int, bedienzustand);
        Welt w;
        // Keywords set the turntable state directly and never reach the command queue; the reply
        // still echoes type 0x7A.
        const QList<QByteArray> r = w.fragen(SimZelm::Text(0x7A, text));
        QCOMPARE(r.size(), 1);
        QCOMPARE(quint8(r[0][0]), quint8(0x7A));
        QCOMPARE(w.ksr.KSRStade, stade);
        QCOMPARE(w.ksr.KSRBedienzustand, bedienzustand);
        QVERIFY(VykDatenInstanz->Befehle.isEmpty());
    }

    void generalStopToggle()
    {
        Welt w;
        int umgeschaltet = 0;
        // Counts calls, so that only the exact keyword is seen to toggle.
        w.server->Anbindung.FernGeneralNothalt = [&]() { ++umgeschaltet; };
        QCOMPARE(w.fragen(SimZelm::Text(0x86, "TOGGLE_GENERALNOTHALT")).size(), 1);
        QCOMPARE(umgeschaltet, 1);
        // Compared whole and case-sensitively: anything else is a command.
        QCOMPARE(w.fragen(SimZelm::Text(0x86, "toggle_generalnothalt")).size(), 1);
        QCOMPARE(umgeschaltet, 1);
        // The lower-case text was queued as the only command.
        QCOMPARE(VykDatenInstanz->Befehle.size(), 1);
    }

    void otherTextsQueuedBeforeTheReply()
    {
        Welt w;
        const QList<QByteArray> r = w.fragen(SimZelm::Text(0x7A, "FA12F3"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(VykDatenInstanz->Befehle.size(), 1);
        QCOMPARE(VykDatenInstanz->Befehle[0].Text, QString("FA12F3"));
        // Texts from the panel are queued with Nummer 0.
        QCOMPARE(VykDatenInstanz->Befehle[0].Nummer, 0);
        // The command was already queued when the reply header was built.
        QCOMPARE(w.befehleBeimAntworten.first(), QString("FA12F3"));
        // Too long for the control program's queue: not passed on cut short.
        w.fragen(SimZelm::Text(0x7A, QByteArray(256, 'F')));
        QCOMPARE(VykDatenInstanz->Befehle.size(), 1);
        // 255 bytes is the longest text that is still queued.
        w.fragen(SimZelm::Text(0x7A, QByteArray(255, 'F')));
        QCOMPARE(VykDatenInstanz->Befehle.size(), 2);
    }

    void speedRequest()
    {
        Welt w;
        // A speed reply pending for another throttle, to show that the speed text cancels it.
        w.s->GeschwindigkeitAntwort = 1;
        w.s->GeschwindigkeitFahrregler = 300;
        w.s->GeschwindigkeitWert1 = 1;
        // The speed text notes its throttle and is queued; no speed reply in
        // this frame although one was pending.
        QList<QByteArray> r = w.fragen(SimZelm::Text(0x86, "Geschwindigkeit>263"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(w.s->GeschwindigkeitFahrregler, 263);
        QCOMPARE(int(w.s->GeschwindigkeitAntwort), 0);
        QCOMPARE(VykDatenInstanz->Befehle.size(), 1);
        QCOMPARE(VykDatenInstanz->Befehle[0].Text, QString("Geschwindigkeit>263"));

        // Another throttle's values are not this panel's.
        w.s->GeschwindigkeitMerken(12, 1, 2);
        QCOMPARE(int(w.s->GeschwindigkeitAntwort), 0);
        // Throttle 263 matches; the second value is sent only as its low byte, 0x140 giving 0x40,
        // while 41 passes unchanged.
        w.s->GeschwindigkeitMerken(263, 0x140, 41);
        r = w.fragen(SimZelm::Anfrage(0x86, 0x86));
        // The pending speed reply follows the request's own reply as an extra 0xDD frame, after
        // which throttle and pending flag are reset.
        QCOMPARE(r.size(), 2);
        QCOMPARE(quint8(r[1][0]), quint8(0xDD));
        QCOMPARE(SimZelm::Nutzdaten(r[1]), B({7, 1, 0x40, 41}));
        QCOMPARE(w.s->GeschwindigkeitFahrregler, 0);
        QCOMPARE(int(w.s->GeschwindigkeitAntwort), 0);
        // Nothing is pending any more, so only the request's own reply comes.
        QCOMPARE(w.fragen(SimZelm::Anfrage(0x86, 0x86)).size(), 1);
    }

    void speedTextWithoutNumber()
    {
        Welt w;
        w.s->GeschwindigkeitFahrregler = 5;
        w.fragen(SimZelm::Text(0x86, "Geschwindigkeit>"));
        // A speed text without a number sets the noted throttle to 0 rather than leaving it at 5.
        QCOMPARE(w.s->GeschwindigkeitFahrregler, 0);
        // Names are no speed request.
        w.s->GeschwindigkeitFahrregler = 5;
        w.fragen(SimZelm::Text(0x86, "Zugname1_7>Ilse"));
        QCOMPARE(w.s->GeschwindigkeitFahrregler, 5);
        // Both texts were still queued as commands.
        QCOMPARE(VykDatenInstanz->Befehle.size(), 2);
    }

    void entriesAndPlanes()
    {
        Welt w;
        VykDaten& d = *VykDatenInstanz;
        d.DatDatei.Fahrstrassen.resize(20);
        d.DatDatei.Fahrstrassen[12].Nummer = 12;
        d.DatDatei.Fahrstrassen[12].Endpunkt1 = 300;
        d.DatDatei.Fahrstrassen[12].Endpunkt2 = 301;
        // Switch command, route search in reverse order, a search without a
        // route and an unknown kind.
        const QByteArray eintraege = B({0x01, 0x02, 0x00, 0x00, 0, 0, 9, 9, 9, 9})
                                     + B({45, 1, 44, 1, 1, 0, 0, 0, 0, 0})
                                     + B({1, 0, 2, 0, 1, 0, 0, 0, 0, 0})
                                     + B({7, 0, 8, 0, 2, 0, 0, 0, 0, 0}) + B({1, 2});
        // Entries are 10 bytes: the first is a switch of 0x0201 with kind byte 4 = 0; the second
        // has endpoints 0x012D = 301 and 0x012C = 300 with kind 1, finds route 12 despite the
        // order and queues 12-; endpoints 1 and 2 find no route, kind 2 does nothing, and the last
        // two bytes make no entry.
        QCOMPARE(w.fragen(SimZelm::Anfrage(0x86, 0xCB, eintraege)).size(), 1);
        QCOMPARE(d.Schaltbefehle.size(), 1);
        QCOMPARE(d.Schaltbefehle[0].Nummer, 0x0201);
        QCOMPARE(d.Schaltbefehle[0].Wert, 0);
        QCOMPARE(d.Schaltbefehle[0].Art, 0);
        // A switch command gets a timestamp greater than zero.
        QVERIFY(d.Schaltbefehle[0].Zeitstempel > 0);
        QCOMPARE(d.Befehle.size(), 1);
        QCOMPARE(d.Befehle[0].Text, QString("12-"));

        // Plane change: entry 5, value 3, set B, masks 0x11 0x22; 0xCD with
        // L = 6 takes one entry.
        const QByteArray ebene = B({5, 0x80 | (3 << 2), 0x11, 0x22, 0xEE, 0xEE});
        QCOMPARE(w.fragen(SimZelm::Anfrage(0xCD, 0x00 + 0xCD, ebene)).size(), 1);
        const auto& e = d.ZusatzEbenen.Ebene;
        // Set B fills planes 13 to 17 with 0, 1, the value and the two masks; set A's planes,
        // plane 9 among them, stay untouched.
        QCOMPARE(QList<int>({e[13][5], e[14][5], e[15][5], e[16][5], e[17][5]}), QList<int>({0, 1, 3, 0x11, 0x22}));
        QCOMPARE(int(e[9][5]), 0);
    }

    void planeChanges_data()
    {
        QTest::addColumn<QByteArray>("eintraege");
        QTest::addColumn<QList<int>>("ebenen8bis12");
        QTest::addColumn<int>("nummer");
        // Set A, entry 620 (the last one), value 15, masks.
        QTest::newRow("new request") << B({0x6C, 0x02 | (15 << 2), 0x01, 0x02}) << QList<int>({0, 1, 15, 0x01, 0x02}) << 620;
        // The same request twice: the second marks it sent, not repeated.
        QTest::newRow("repeated request") << B({3, 2 << 2, 4, 8, 3, 2 << 2, 4, 8}) << QList<int>({1, 1, 2, 4, 8}) << 3;
        // Masks are OR-ed in; a changed value is sent again.
        QTest::newRow("masks add up") << B({3, 2 << 2, 4, 0, 3, 1 << 2, 1, 0}) << QList<int>({0, 1, 1, 5, 0}) << 3;
        // The entry number is byte 0 plus 256 times the low two bits of byte 1, and the value sits
        // in bits 2 to 5: 0x6C, 0x02 is entry 620, so 0x6D, 0x02 is 621 and is skipped.
        QTest::newRow("number above 620 skipped") << B({0x6D, 0x02 | (1 << 2), 1, 1}) << QList<int>({0, 0, 0, 0, 0})
                                                  << 620;
    }

    void planeChanges()
    {
        QFETCH(QByteArray, eintraege);
        QFETCH(QList<int>, ebenen8bis12);
        QFETCH(int, nummer);
        Welt w;
        // Four-byte set-A changes are read back from planes 8 to 12 at the entry number.
        w.fragen(SimZelm::Anfrage(0xCE, 0x00 + 0xCE, eintraege));
        const auto& e = VykDatenInstanz->ZusatzEbenen.Ebene;
        QList<int> ist;
        for (int i = 8; i <= 12; ++i)
            ist.append(e[i][nummer]);
        QCOMPARE(ist, ebenen8bis12);
    }

    void nothingWhileTheDataFileIsTransferred()
    {
        Welt w;
        // While this flag is set, requests are read but not answered.
        VykDatenInstanz->DatUebertragungLaeuft = 1;
        w.panel.Senden(SimZelm::Anfrage(0x81, 0x81));
        // Read, and left waiting in the buffer.
        QTRY_COMPARE(w.s->EmpfangsAnzahl(), 5);
        QVERIFY(w.panel.Antworten.isEmpty());
        VykDatenInstanz->DatUebertragungLaeuft = 0;
        // Handled once the transfer is over, without the panel sending again.
        QVERIFY(w.panel.WartenAuf(1));
        QCOMPARE(quint8(w.panel.Antworten[0][0]), quint8(0x81));
        const QList<QByteArray> r = w.fragen(SimZelm::Anfrage(0x86, 0x86));
        QCOMPARE(r.size(), 1);
        QCOMPARE(quint8(r[0][0]), quint8(0x86));
    }
};

QTEST_MAIN(TestZelmProtokoll)
#include "tst_ZelmProtokoll.moc"
