/*
 * Drives the turntable controller link (KSRVerbindung) over a virtual null-modem pair registered
 * as COM 9, with a test clock in place of real time, and checks the frames it writes, what it
 * makes of replies and what it shows on its page (KSRBedienfeld). Each test builds a Strecke,
 * which registers the pair, creates the link and points the page at the port with logging on.
 * Oeffnen then runs the first tick, which opens the port, and moves the clock past the opening
 * pause, since replies are read only after that pause. Replies are pushed in from side 1 and taken
 * up by later TimerSlotKSRAblauf ticks, one frame per tick. The last tests put a simulated
 * controller on the pair or on a pty.
 */
#include "platform/NullModemPaar.h"
#include "platform/PortBackend.h"
#include "PtyPaar.h"
#include "seams/Uhr.h"
#include "serial/SerialPort.h"
#include "SimKSRSteuerung.h"
#include "TestUmgebung.h"
#include "Bytes.h"
#include "turntable/KSRRahmen.h"
#include "turntable/KSRVerbindung.h"

#include <QtTest>

#include <functional>

using namespace KSRRahmen;

namespace {

// COM number the virtual pair is registered under and the page is pointed at; the pty test maps
// the same number through VYK_COM9.
constexpr int Com = 9;

// The link on COM 9, one side of a null-modem pair; the test plays the
// controller on the other side, by hand or with the simulated one.
struct Strecke {
    TestUmgebung u;
    // Side 0 is the link's end and side 1 the controller's: Antwort sends on side 1, and
    // Abholen(1) takes what the link wrote.
    std::shared_ptr<NullModemPaar> paar = NullModemPaar::Erzeugen();
    std::unique_ptr<KSRVerbindung> link;
    // Page taken from the link once it is built; tests read its Texte, Farben, Angezeigt and
    // Protokoll through it.
    KSRBedienfeld* feld = nullptr;

    Strecke()
    {
        u.VerzeichnisseSetzen();
        // The clock is frozen at a fixed time, so the opening pause passes only when a test moves
        // it on.
        Uhr::TestzeitSetzen(QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
        // Registered before the link is made, so its first open finds COM 9 on side 0 of the pair.
        SerialPort::VirtuellenPortEintragen(Com, paar, 0);
        link = std::make_unique<KSRVerbindung>();
        feld = link->Bedienfeld;
        feld->ComPort = Com;
        // With Log on, every frame in either direction adds a line to the page's Protokoll.
        feld->Log = true;
    }
    ~Strecke()
    {
        // The link goes first, while the virtual port is still registered; the pty test shows that
        // ending the link clears KSRPort.
        link.reset();
        SerialPort::VirtuellePortsEntfernen();
        Uhr::TestzeitAus();
    }
    // The first tick opens the port; reading starts after the pause.
    void Oeffnen()
    {
        link->TimerSlotKSRAblauf();
        QVERIFY(KSRPort && KSRPort->IstOffen());
        // Moving on by exactly OeffnungsPauseMs is enough; the reopen test shows that one
        // millisecond less still leaves the reply unread.
        Uhr::TestzeitVorstellen(KSRVerbindung::OeffnungsPauseMs);
    }
    // Bytes written on side 1 wait at the link's end and are parsed only by the next tick.
    void Antwort(const QByteArray& r) { paar->Senden(1, r); }
};

} // namespace

class TestKSRVerbindung : public QObject
{
    Q_OBJECT
private slots:
    void firstTickOpensThePort()
    {
        Strecke s;
        // KSRPort lives outside the link: empty before the first tick, set and open after it.
        QVERIFY(!KSRPort);
        s.link->TimerSlotKSRAblauf();
        QVERIFY(KSRPort && KSRPort->IstOffen());
        QCOMPARE(s.feld->Texte[KSRBedienfeld::Com], QString("COM OK"));
        QCOMPARE(s.feld->Farben[KSRBedienfeld::Com], QColor(Qt::green));
        // Opening sets 19200 baud, 8 data bits and parity 0 on the link's side of the pair.
        QCOMPARE(s.paar->Baud(0), 19200);
        QCOMPARE(s.paar->Datenbits(0), 8);
        QCOMPARE(s.paar->Paritaet(0), 0);
        // Reads return at once with what has come: the tick runs in the
        // window's thread.
        QCOMPARE(s.paar->LeseTimeouts(0), (QList<quint32>{PortBackend::KeinWert, 0, 0}));
        // Side 1 sees DSR once the link has opened its end.
        QVERIFY(s.paar->Dsr(1));
    }

    void noOpeningDuringSetUp()
    {
        Strecke s;
        // The set-up hook blocks opening both from the tick and from a direct
        // KSRSchnittstelleOeffnen call, which then returns false.
        s.link->EinrichtungLaeuft = [] { return true; };
        s.link->TimerSlotKSRAblauf();
        QVERIFY(!KSRPort);
        QVERIFY(!s.link->KSRSchnittstelleOeffnen());
    }

    void portThatDoesNotOpen()
    {
        Strecke s;
        // Port 0 is not registered, so opening fails: KSRPort is still created but stays closed,
        // and the page shows a red COM NOK.
        s.feld->ComPort = 0;
        QVERIFY(!s.link->KSRSchnittstelleOeffnen());
        QVERIFY(KSRPort && !KSRPort->IstOffen());
        QCOMPARE(s.feld->Texte[KSRBedienfeld::Com], QString("COM NOK"));
        QCOMPARE(s.feld->Farben[KSRBedienfeld::Com], QColor(Qt::red));
    }

    void everyCommandFrame_data()
    {
        // Each row pairs an index into the sender table of everyCommandFrame with the bytes
        // expected on the wire. The last byte is the XOR of the ones before it kept to seven bits,
        // as the turn row computes; for init, C1h ^ 01h ^ 00h = C0h, masked to 40h.
        QTest::addColumn<int>("nr");
        QTest::addColumn<QByteArray>("rahmen");
        QTest::newRow("init") << 0 << B({0xC1, 0x01, 0x00, 0x40});
        QTest::newRow("close") << 1 << B({0xC1, 0x02, 0x00, 0x43});
        QTest::newRow("version") << 2 << B({0xC1, 0x14, 0x00, 0x55});
        QTest::newRow("read set 1") << 3 << B({0xC1, 0x33, 0x00, 0x72});
        QTest::newRow("read set 2") << 4 << B({0xC1, 0x34, 0x00, 0x75});
        QTest::newRow("emergency-stop reset") << 5 << B({0xC1, 0x07, 0x00, 0x46});
        QTest::newRow("halt") << 6 << B({0xC1, 0x08, 0x01, 0x02, 0x4A});
        QTest::newRow("emergency stop") << 7 << B({0xC1, 0x08, 0x01, 0x01, 0x49});
        QTest::newRow("polarity 1") << 8 << B({0xC1, 0x04, 0x01, 0x01, 0x45});
        QTest::newRow("relay 1 on") << 9 << B({0xC1, 0x06, 0x02, 0x01, 0x01, 0x45});
        QTest::newRow("turn half from 30") << 10 << B({0xC1, 0x05, 0x03, 0x01, 0x06, 0x00, (0xC1 ^ 5 ^ 3 ^ 1 ^ 6) & 0x7F});
        // Both write frames carry the sets exactly as everyCommandFrame stores them in
        // KSRParameter1 and KSRParameter2.
        QTest::newRow("write set 1 as stored")
            << 11 << Rahmen(Werte1, B({1, 2, 3, 4, 5, 6, 7, 200}));
        QTest::newRow("write set 2 as stored") << 12 << Rahmen(Werte2, B({9, 8, 7, 6, 5}));
    }
    void everyCommandFrame()
    {
        QFETCH(int, nr);
        Strecke s;
        s.Oeffnen();
        KSRVerbindung& l = *s.link;
        // State the senders read: the two parameter sets for the write frames and current track 30
        // for the turn frame.
        const int satz1[8] = {1, 2, 3, 4, 5, 6, 7, 200};
        const int satz2[5] = {9, 8, 7, 6, 5};
        std::copy(satz1, satz1 + 8, l.KSRParameter1);
        std::copy(satz2, satz2 + 5, l.KSRParameter2);
        l.KSRAktuellerAbgang = 30;
        // The order must match the nr column of the data rows; a QCOMPARE inside a lambda returns
        // only from that lambda, so the byte check below still runs.
        const std::function<void()> sender[] = {
            [&] { l.KSRBefehlInitSenden(); },
            [&] { l.KSRBefehlCloseSenden(); },
            [&] { l.KSRBefehlVersionSenden(); },
            [&] { l.KSRBefehlWerteLesen1Senden(); },
            [&] { l.KSRBefehlWerteLesen2Senden(); },
            [&] { l.KSRBefehlNotstopResetSenden(); },
            [&] { l.KSRBefehlHaltSenden(); },
            [&] { l.KSRBefehlNotstopSenden(); },
            [&] { QCOMPARE(l.KSRBefehlPolaritaetSenden(true), true); },
            [&] { l.KSRBefehlRelaisSenden(true, 1); },
            [&] { QCOMPARE(l.KSRBefehlDrehenSenden(0, 17), 6); },
            [&] { l.KSRBefehlWerteSchreiben1Senden(); },
            [&] { l.KSRBefehlWerteSchreiben2Senden(); },
        };
        sender[nr]();
        QFETCH(QByteArray, rahmen);
        // Abholen(1) takes everything the link wrote to side 1, so any extra or missing byte fails
        // here.
        QCOMPARE(s.paar->Abholen(1), rahmen);
        // KSRSendeLaenge keeps the length of the last frame written.
        QCOMPARE(l.KSRSendeLaenge, int(rahmen.size()));
        // One sent frame gives exactly one Protokoll line, in the form ProtokollZeile builds for
        // outgoing bytes.
        QCOMPARE(s.feld->Protokoll.size(), 1);
        QCOMPARE(s.feld->Protokoll.first(),
                 ProtokollZeile(true, reinterpret_cast<const quint8*>(rahmen.constData()), int(rahmen.size())));
    }

    void requestSendersClearTheirOwnFlag()
    {
        Strecke s;
        s.Oeffnen();
        KSRVerbindung& l = *s.link;
        // All four reply flags are set first, so each request sender can be seen clearing only its
        // own; Init stays 1 because none of these senders touches it.
        l.KSRAntwortInit = l.KSRAntwortVersion = l.KSRAntwortWerte1 = l.KSRAntwortWerte2 = 1;
        l.KSRBefehlVersionSenden();
        QCOMPARE(l.KSRAntwortVersion, quint8(0));
        l.KSRBefehlWerteLesen1Senden();
        QCOMPARE(l.KSRAntwortWerte1, quint8(0));
        l.KSRBefehlWerteLesen2Senden();
        QCOMPARE(l.KSRAntwortWerte2, quint8(0));
        QCOMPARE(l.KSRAntwortInit, quint8(1));
    }

    void testModeWritesThePageValues()
    {
        Strecke s;
        s.Oeffnen();
        // With Test on, the write senders take their values from the page's Angezeigt and not from
        // the stored sets.
        s.feld->Test = true;
        // Worked values: in set 1, 600 goes out as 6, 150 as 1 and -20 as 0; in set 2, 12700 goes
        // out as 127, 199 as 1, 5000 as 50 and 100 as 1.
        const int gezeigt[13] = {10, 100, 600, -20, 4, 0, 150, 20, 12700, 0, 199, 5000, 100};
        std::copy(gezeigt, gezeigt + 13, s.feld->Angezeigt);
        s.link->KSRBefehlWerteSchreiben1Senden();
        QCOMPARE(s.paar->Abholen(1), Rahmen(Werte1, B({10, 100, 6, 0, 4, 0, 1, 20})));
        // Set 2 goes out as the set-1 write took it, without reading again.
        s.feld->Angezeigt[8] = 0;
        s.link->KSRBefehlWerteSchreiben2Senden();
        QCOMPARE(s.paar->Abholen(1), Rahmen(Werte2, B({127, 0, 1, 50, 1})));
        // VKorrEnde 20 is sent as 40.
        s.feld->Angezeigt[3] = 20;
        s.link->KSRBefehlWerteSchreiben1Senden();
        // Index 6 is data byte 3, behind the three leading bytes of the frame; the displayed value
        // 20 goes out there as 40.
        QCOMPARE(quint8(s.paar->Abholen(1).at(6)), quint8(40));
    }

    void repliesOnThePage_data()
    {
        // Each row pairs one reply frame with the page field it must change and the exact text;
        // the emergency row uses a relay-status frame whose first byte is 3.
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("anzeige");
        QTest::addColumn<QString>("text");
        QTest::newRow("still") << Rahmen(Status, B({0, 5})) << int(KSRBedienfeld::DrehRichtung) << "Stillstand";
        QTest::newRow("clockwise") << Rahmen(Status, B({1, 5})) << int(KSRBedienfeld::DrehRichtung)
                                   << "im Uhrzeigersinn";
        QTest::newRow("counter") << Rahmen(Status, B({2, 5})) << int(KSRBedienfeld::DrehRichtung)
                                 << "gegen Uhrzeigersinn";
        QTest::newRow("emergency") << Rahmen(RelaisStatus, B({3, 5, 0})) << int(KSRBedienfeld::DrehRichtung)
                                   << "Notstop";
        QTest::newRow("position") << Rahmen(Status, B({0, 17})) << int(KSRBedienfeld::Position)
                                  << "Gleisabgang Nr.: 17";
        QTest::newRow("relay on") << Rahmen(RelaisStatus, B({0, 5, 12})) << int(KSRBedienfeld::Relais)
                                  << "KSR-Relais Nr. 12 ist EIN";
        QTest::newRow("relays off") << Rahmen(RelaisStatus, B({0, 5, 0})) << int(KSRBedienfeld::Relais)
                                    << "Alle KSR-Relais sind AUS";
        QTest::newRow("version") << Rahmen(Version, B({2, 7, 31})) << int(KSRBedienfeld::Version)
                                 << "Version 2.7, Build(31)";
        QTest::newRow("connected") << Rahmen(Init) << int(KSRBedienfeld::Verbindung) << "Verbindung OK";
    }
    void repliesOnThePage()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, anzeige);
        Strecke s;
        s.Oeffnen();
        s.Antwort(antwort);
        // One tick reads the pushed frame, shows it on the page and logs it as received.
        s.link->TimerSlotKSRAblauf();
        QTEST(s.feld->Texte[anzeige], "text");
        QCOMPARE(s.feld->Protokoll.first(),
                 ProtokollZeile(false, reinterpret_cast<const quint8*>(antwort.constData()), int(antwort.size())));
        // The frame is consumed whole, so nothing stays in the receive buffer.
        QCOMPARE(s.link->KSREmpfangsAnzahl, 0);
    }

    void replyFields()
    {
        Strecke s;
        s.Oeffnen();
        KSRVerbindung& l = *s.link;
        // Five frames are queued at once; each tick below handles exactly one of them, in arrival
        // order.
        s.Antwort(Rahmen(Init));
        s.Antwort(Rahmen(RelaisStatus, B({2, 44, 7})));
        s.Antwort(Rahmen(Version, B({1, 0, 9})));
        s.Antwort(Rahmen(Werte1, B({110, 90, 3, 22, 2, 60, 8, 16})));
        s.Antwort(Rahmen(Werte2, B({1, 2, 127, 4, 5})));
        // One frame a tick.
        l.TimerSlotKSRAblauf();
        // The Init reply marks the link connected and turns the Verbindung field green.
        QCOMPARE(l.KSRVerbunden, quint8(1));
        QCOMPARE(l.KSRAntwortInit, quint8(1));
        QCOMPARE(s.feld->Farben[KSRBedienfeld::Verbindung], QColor(Qt::green));
        QCOMPARE(l.KSRBewegung, 0);
        l.TimerSlotKSRAblauf();
        // Relay-status bytes 2, 44 and 7 give motion 2, current track 44 and relay 7.
        QCOMPARE(l.KSRBewegung, 2);
        QCOMPARE(l.KSRAktuellerAbgang, 44);
        QCOMPARE(l.KSRRelais, 7);
        l.TimerSlotKSRAblauf();
        QCOMPARE(l.KSRVersionText, QString("Version 1.0, Build(9)"));
        QCOMPARE(l.KSRAntwortVersion, quint8(1));
        l.TimerSlotKSRAblauf();
        QCOMPARE(l.KSRAntwortWerte1, quint8(1));
        QCOMPARE(l.KSRParameter1[0], 110);
        // The page shows set 1 with 3 and 8 as 300 and 800 and with 22 as 2, while KSRParameter1
        // keeps the raw 110.
        const int gezeigt1[8] = {110, 90, 300, 2, 2, 60, 800, 16};
        QVERIFY(std::equal(gezeigt1, gezeigt1 + 8, s.feld->Angezeigt));
        // Writing stays off until both sets have been read.
        QVERIFY(!s.feld->WerteSchreibenAktiv);
        l.TimerSlotKSRAblauf();
        QCOMPARE(l.KSRAntwortWerte2, quint8(1));
        // Every set-2 value is shown times 100.
        const int gezeigt2[5] = {100, 200, 12700, 400, 500};
        QVERIFY(std::equal(gezeigt2, gezeigt2 + 5, s.feld->Angezeigt + 8));
        QVERIFY(s.feld->WerteSchreibenAktiv);
        // One Protokoll line per received frame, newest first, so the first line is the Werte2
        // reply; received lines start with '<<' and print the bytes in decimal.
        QCOMPARE(s.feld->Protokoll.size(), 5);
        QVERIFY(s.feld->Protokoll.first().startsWith("<< KSR: H193 52 5 "));
    }

    void closeReplyClosesAndTheNextTickReopens()
    {
        Strecke s;
        s.Oeffnen();
        KSRVerbindung& l = *s.link;
        // Connected first, so the close reply has a connection to tear down.
        s.Antwort(Rahmen(Init));
        l.TimerSlotKSRAblauf();
        s.Antwort(Rahmen(Close));
        // A Close reply disconnects, sets its flag, deletes the port and marks both the Verbindung
        // and COM fields as failed.
        l.TimerSlotKSRAblauf();
        QCOMPARE(l.KSRVerbunden, quint8(0));
        QCOMPARE(l.KSRAntwortClose, quint8(1));
        QVERIFY(!KSRPort);
        QCOMPARE(s.feld->Texte[KSRBedienfeld::Verbindung], QString("Verbindung geschlossen"));
        QCOMPARE(s.feld->Farben[KSRBedienfeld::Verbindung], QColor(Qt::red));
        QCOMPARE(s.feld->Texte[KSRBedienfeld::Com], QString("COM NOK"));
        // With KSRVerbindungGetrennt still 0, the next tick opens the port again.
        l.TimerSlotKSRAblauf();
        QVERIFY(KSRPort && KSRPort->IstOffen());
        // The reopened port is read only after the pause, by the ticks; none
        // of them waits.
        s.Antwort(Rahmen(Init));
        Uhr::TestzeitVorstellen(KSRVerbindung::OeffnungsPauseMs - 1);
        l.TimerSlotKSRAblauf();
        QCOMPARE(l.KSRVerbunden, quint8(0));
        // The 4 bytes of the Init frame still wait unread on the link's side one millisecond
        // before the pause ends.
        QCOMPARE(s.paar->Wartend(0), 4);
        Uhr::TestzeitVorstellen(1);
        l.TimerSlotKSRAblauf();
        QCOMPARE(l.KSRVerbunden, quint8(1));

        // Broken off by the user: never reopened.
        l.KSRSchnittstelleSchliessen();
        l.KSRVerbindungGetrennt = 1;
        l.TimerSlotKSRAblauf();
        QVERIFY(!KSRPort);
    }

    void strayBytesAndAnIncompleteFrame()
    {
        Strecke s;
        s.Oeffnen();
        KSRVerbindung& l = *s.link;
        // Two stray bytes, then the first four bytes of a Version frame with length byte 3; two
        // data bytes and the check byte are still missing.
        s.Antwort(B({0x00, 0x55, 0xC1, 0x14, 0x03, 2}));
        l.TimerSlotKSRAblauf();
        QCOMPARE(l.KSREmpfangsAnzahl, 6); // nothing dropped while incomplete
        // mid(4) sends the frame's remaining three bytes, which complete it behind the stray
        // bytes.
        s.Antwort(Rahmen(Version, B({2, 7, 31})).mid(4));
        l.TimerSlotKSRAblauf();
        QCOMPARE(l.KSRAntwortVersion, quint8(1));
        // After the frame is handled the count falls to 0, so the two stray bytes in front went as
        // well, and the first 16 buffer bytes are cleared.
        QCOMPARE(l.KSREmpfangsAnzahl, 0);
        QVERIFY(std::all_of(l.Empfangspuffer(), l.Empfangspuffer() + 16, [](quint8 b) { return b == 0; }));
    }

    void fullBufferOfGarbageRecovers()
    {
        Strecke s;
        s.Oeffnen();
        KSRVerbindung& l = *s.link;
        // Only left(PufferGroesse) is ever sent, which fills the receive buffer exactly; the other
        // 500 bytes stay unused.
        QByteArray muell(PufferGroesse + 500, char(0x55));
        // An incomplete candidate near the end must survive the trimming.
        const QByteArray version = Rahmen(Version, B({3, 1, 4}));
        // The last three bytes of the full buffer become the start of a Version frame.
        muell.replace(PufferGroesse - 3, 3, version.left(3));
        s.Antwort(muell.left(PufferGroesse));
        l.TimerSlotKSRAblauf();
        // A full buffer with no frame is cut to BehaltenBeiVollemPuffer bytes; the three frame
        // bytes at its end are among them, since the rest completes the frame below.
        QCOMPARE(l.KSREmpfangsAnzahl, BehaltenBeiVollemPuffer);
        s.Antwort(version.mid(3));
        l.TimerSlotKSRAblauf();
        QCOMPARE(l.KSRVersionText, QString("Version 3.1, Build(4)"));
        // Parsing goes on as usual after the cut.
        s.Antwort(Rahmen(Init));
        l.TimerSlotKSRAblauf();
        QCOMPARE(l.KSRVerbunden, quint8(1));
    }

    void traceOnlyWhileChecked()
    {
        Strecke s;
        s.Oeffnen();
        // With Log off, neither the sent nor the received frame reaches Protokoll.
        s.feld->Log = false;
        s.link->KSRBefehlInitSenden();
        s.Antwort(Rahmen(Init));
        s.link->TimerSlotKSRAblauf();
        QVERIFY(s.feld->Protokoll.isEmpty());
        s.feld->Log = true;
        s.link->KSRBefehlVersionSenden();
        s.link->KSRBefehlHaltSenden();
        // Newest line first; sent lines start with '>>', then H and each byte in decimal followed
        // by a space.
        QCOMPARE(s.feld->Protokoll, (QStringList{">> KSR: H193 8 1 2 74 ", ">> KSR: H193 20 0 85 "}));
    }

    void simulationWritesNothingAndSteps()
    {
        Strecke s;
        s.Oeffnen();
        KSRVerbindung& l = *s.link;
        // KSRSchnittstelleOk 0 is simulation: the senders still log but write nothing to the pair.
        l.KSRSchnittstelleOk = 0;
        l.KSRBefehlInitSenden();
        l.KSRAktuellerAbgang = 47;
        // From 47, mode 2 steps up and wraps from 48 to 1, giving 48, 1, 2, and then stays at the
        // target 2, which the sender returns.
        QCOMPARE(l.KSRBefehlDrehenSenden(2, 2), 2);
        QCOMPARE(s.paar->Wartend(1), 0);
        QCOMPARE(s.feld->Protokoll.size(), 2);
        const QList<int> erwartet = {48, 1, 2, 2};
        for (int abgang : erwartet) {
            l.KSRDrehschritt(l.KSRZielAbgang);
            QCOMPARE(l.KSRAktuellerAbgang, abgang);
        }
        // Mode 3 steps down from 2: first 1, then it wraps to 48.
        QCOMPARE(l.KSRBefehlDrehenSenden(3, 48), 48);
        l.KSRDrehschritt(48);
        QCOMPARE(l.KSRAktuellerAbgang, 1);
        l.KSRDrehschritt(48);
        QCOMPARE(l.KSRAktuellerAbgang, 48);
        // A version reply in simulation shows the simulation.
        s.Antwort(Rahmen(Version, B({2, 7, 31})));
        l.TimerSlotKSRAblauf();
        QCOMPARE(s.feld->Texte[KSRBedienfeld::Version], QString("Simulation"));
        // With the device there is no simulated step.
        l.KSRSchnittstelleOk = 1;
        // With the device, KSRDrehschritt leaves the track at 48 even for a target of 10.
        l.KSRDrehschritt(10);
        QCOMPARE(l.KSRAktuellerAbgang, 48);
    }

    void turnAgainstTheSimulatedController()
    {
        Strecke s;
        s.Oeffnen();
        // Bearbeiten makes the simulated controller answer the frames found on side 1; Schritt
        // lets it move, and the ticks read its replies.
        std::unique_ptr<SimKSRSteuerung> sim = SimKSRSteuerung::AufPaar(s.paar);
        KSRVerbindung& l = *s.link;
        l.KSRBefehlInitSenden();
        sim->Bearbeiten();
        l.TimerSlotKSRAblauf();
        QCOMPARE(l.KSRVerbunden, quint8(1));
        sim->Abgang = 10;
        // Mode 3 from track 10 to 7; ten rounds of Schritt and tick are enough to arrive and
        // report standstill.
        QCOMPARE(l.KSRBefehlDrehenSenden(3, 7), 7);
        sim->Bearbeiten();
        for (int i = 0; i < 10; ++i) {
            sim->Schritt();
            l.TimerSlotKSRAblauf();
        }
        QCOMPARE(l.KSRAktuellerAbgang, 7);
        QCOMPARE(l.KSRBewegung, 0);
        QCOMPARE(s.feld->Texte[KSRBedienfeld::Position], QString("Gleisabgang Nr.: 7"));
    }

    void connectAndTurnOverAPty()
    {
        PtyPaar pty;
        // Skipped when the pty pair cannot be made.
        if (!pty.Bereit())
            QSKIP("socat is not available");
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        // VYK_COM9 points COM 9 at the pty's A end, so the link opens that device and not the
        // virtual pair.
        qputenv("VYK_COM9", pty.A().toLocal8Bit());
        int ergebnis = 0;
        std::unique_ptr<SimKSRSteuerung> sim = SimKSRSteuerung::AufGeraet(pty.B(), ergebnis);
        QVERIFY(sim);
        sim->Abgang = 40;
        {
            KSRVerbindung l;
            l.Bedienfeld->ComPort = Com;
            l.TimerSlotKSRAblauf();
            QVERIFY(KSRPort && KSRPort->IstOffen());
            // Each poll round lets the controller answer and move, then ticks the link, for at
            // most 10 s of real time.
            auto warten = [&](const std::function<bool()>& fertig) {
                return QTest::qWaitFor(
                    [&] {
                        sim->Bearbeiten();
                        sim->Schritt();
                        l.TimerSlotKSRAblauf();
                        return fertig();
                    },
                    10000);
            };
            l.KSRBefehlInitSenden();
            QVERIFY(warten([&] { return l.KSRVerbunden == 1; }));
            l.KSRBefehlDrehenSenden(2, 44);
            QVERIFY(warten([&] { return l.KSRAktuellerAbgang == 44 && l.KSRBewegung == 0; }));
        }
        // Destroying the link at the end of the block cleared KSRPort.
        QVERIFY(!KSRPort);
        qunsetenv("VYK_COM9");
    }
};

QTEST_GUILESS_MAIN(TestKSRVerbindung)
#include "tst_KSRVerbindung.moc"
