/*
 * Tests the send side of the link against a null-modem pair: opening the port, dropping the link
 * after 2000 ms of silence, the acknowledgement timer, and the send step. Each case gets a Leitung
 * fixture, either its own or the shared one that init resets before the case. Through the fixture
 * the tests reach the window, the send side (l.s()), the data queues (l.d()) and the pair's far
 * end, and l.schritt() runs one send step and returns the bytes it wrote. Frames have the form
 * type, length, payload and an XOR byte, so "83 02 4e 48 87" closes with 0x83^0x02^0x4e^0x48 =
 * 0x87.
 */
#include "seams/Dialoge.h"
#include "KommunikationsLog.h"
#include "platform/PortBackend.h"
#include "SendeLeitung.h"

#include <QtTest>


// Cases that open, miss or delete the port build their own window; the
// others share one, reset before each case.
class TestVykSendeseite : public QObject
{
    Q_OBJECT
    std::unique_ptr<Leitung> mLeitung;
    // Builds the shared fixture on first use. After init has dropped it, the next shared case gets
    // a fresh one.
    Leitung& leitung()
    {
        if (!mLeitung)
            mLeitung = std::make_unique<Leitung>();
        return *mLeitung;
    }

private slots:
    // Runs before every case. The four listed cases make their own Leitung, so the shared one is
    // destroyed first and never exists next to theirs. Every other case reuses the shared fixture
    // after zuruecksetzen().
    void init()
    {
        static const QList<QByteArray> eigenesFenster = {"portOpenedWithConfiguredSettings", "portMissing",
                                                         "noOpeningDuringSetupOrFromInsideTheNotice",
                                                         "readyCheckFollowsDsr"};
        if (eigenesFenster.contains(QTest::currentTestFunction()))
            mLeitung.reset();
        else if (mLeitung)
            mLeitung->zuruecksetzen();
    }
    // Destroys the shared fixture when the last case has run.
    void cleanupTestCase() { mLeitung.reset(); }

    // ---- port and link supervision -------------------------------------

    void portOpenedWithConfiguredSettings()
    {
        Leitung l;
        Vyk_Manager& f = *l.f;
        QCOMPARE(f.Link.VykPortOffen, quint8(1));
        QVERIFY(VykPort && VykPort->IstOffen());
        QCOMPARE(f.ui.textLabelCOMOK->text(), QString("COM4 OK"));
        QCOMPARE(l.paar->Baud(0), 115200);
        QCOMPARE(l.paar->Datenbits(0), 8);
        QCOMPARE(l.paar->Paritaet(0), 0);
        // Reads return at once with what has come: the receive step runs in
        // the window's thread.
        QCOMPARE(l.paar->LeseTimeouts(0), (QList<quint32>{PortBackend::KeinWert, 0, 0}));
        QVERIFY(l.paar->Dsr(1)); // our DTR is up
        QCOMPARE(f.Link.SendeTakt, 100);
        QCOMPARE(f.Link.KomTimeOut, 2000);
        // Com0ComInstalliert is not set here, so a successful opening must not bring up the
        // completion notice.
        for (const auto& b : l.u.Boxen)
            QVERIFY(b.titel != "Installation com0com fertig");

        // Reopening takes the same port again.
        f.Link.KomZaehler = 700;
        // A successful reopening restarts the silence count, from 700 back to 0.
        QVERIFY(f.Link.VykSchnittstelleOeffnen());
        QCOMPARE(f.Link.KomZaehler, 0);
        QVERIFY(l.paar->IstOffen(0));
    }

    void portMissing()
    {
        // Built with false, so the first opening fails and the label turns red with "NOK".
        Leitung l(false);
        Vyk_Manager& f = *l.f;
        QCOMPARE(f.Link.VykPortOffen, quint8(0));
        QCOMPARE(f.ui.textLabelCOMOK->text(), QString("COM4 NOK"));
        QCOMPARE(f.ui.textLabelCOMOK->palette().color(QPalette::Window), QColor(Qt::red));

        // The notice after installing the virtual pair waits for an opening
        // that succeeds, and comes once.
        f.pKonfiguration->Com0ComInstalliert = 1;
        // The number of notices so far, so that later checks count only new ones.
        const int boxen = l.u.Boxen.size();
        QVERIFY(!f.Link.VykSchnittstelleOeffnen());
        // A failed opening keeps the flag at 1, so the notice is still owed to the next opening
        // that succeeds.
        QCOMPARE(f.pKonfiguration->Com0ComInstalliert, quint8(1));
        QCOMPARE(l.u.Boxen.size(), boxen);

        // Registering port 4 on end 0 of the pair lets the next opening succeed.
        SerialPort::VirtuellenPortEintragen(4, l.paar, 0);
        QVERIFY(f.Link.VykSchnittstelleOeffnen());
        QCOMPARE(f.ui.textLabelCOMOK->text(), QString("COM4 OK"));
        QCOMPARE(l.u.Boxen.size(), boxen + 1);
        QCOMPARE(l.u.Boxen.last().titel, QString("Installation com0com fertig"));
        QCOMPARE(l.u.Boxen.last().text, QString::fromUtf8("Sie könen jetzt das Vyk-Programm starten."));
        QCOMPARE(f.pKonfiguration->Com0ComInstalliert, quint8(0));
        // The flag was cleared to 0 by the first success, so a second opening shows no further
        // notice.
        QVERIFY(f.Link.VykSchnittstelleOeffnen());
        QCOMPARE(l.u.Boxen.size(), boxen + 1);
    }

    void noOpeningDuringSetupOrFromInsideTheNotice()
    {
        Leitung l;
        Vyk_Manager& f = *l.f;
        // While the set-up runs, an opening is refused without touching the label or the port that
        // is already open.
        f.Link.EinrichtungLaeuft = 1;
        f.ui.textLabelCOMOK->setText("x");
        QVERIFY(!f.Link.VykSchnittstelleOeffnen());
        QCOMPARE(f.ui.textLabelCOMOK->text(), QString("x"));
        QCOMPARE(f.Link.VykPortOffen, quint8(1));
        f.Link.EinrichtungLaeuft = 0;

        // While the notice is up the timers run on; an opening from there is
        // refused.
        int innen = -1;
        // The answerer is called when the notice shows, and records whether an opening tried from
        // inside it succeeds.
        Dialoge::BeantworterSetzen([&](const Dialoge::Anfrage&) {
            innen = f.Link.VykSchnittstelleOeffnen() ? 1 : 0;
            return 0;
        });
        f.pKonfiguration->Com0ComInstalliert = 1;
        // The outer opening succeeds while the nested one returns false (innen 0), and the port
        // stays open.
        QVERIFY(f.Link.VykSchnittstelleOeffnen());
        QCOMPARE(innen, 0);
        QCOMPARE(f.Link.VykPortOffen, quint8(1));
    }

    // Each timer tick adds 100 ms to KomZaehler. Nineteen ticks reach 1900, which is still under
    // KomTimeOut 2000, and the twentieth reaches the limit and drops the link.
    void linkLostOnTwentiethSilentTickAndEvery2000ms()
    {
        Leitung& l = leitung();
        Vyk_Manager& f = *l.f;
        l.bereit();
        QCOMPARE(f.ui.textLabelGeneralVykOK->text(), QString("Vyk OK"));
        QCOMPARE(f.Link.VykVerbindungOK, quint8(1));
        // The timer is started and sending is blocked, so that the loss can be seen stopping the
        // one and freeing the other.
        f.QuittungsTimer->start(5000);
        f.Link.SendenErlaubt = 0;

        for (int i = 0; i < 19; ++i)
            l.s().TimerSlotVykKomTimeOUT();
        QCOMPARE(f.Link.VykVerbindungOK, quint8(1));
        // Bytes arriving restart the count.
        f.Link.KomZaehlerRuecksetzen(true);
        for (int i = 0; i < 19; ++i)
            l.s().TimerSlotVykKomTimeOUT();
        QCOMPARE(f.Link.VykVerbindungOK, quint8(1));
        QCOMPARE(f.Link.KomZaehler, 1900);

        // DTR is dropped so the check below can show that the loss raises it again (Dsr(1) seen at
        // the far end).
        VykPort->SetDTR(false);
        l.s().TimerSlotVykKomTimeOUT();
        QCOMPARE(f.Link.VykVerbindungOK, quint8(0));
        QCOMPARE(f.Link.KomZaehler, 0);
        QCOMPARE(f.ui.textLabelGeneralVykOK->text(), QString("Vyk NOK"));
        QCOMPARE(f.ui.pushButtonSlotBetriebBeenden->text(), QString("Vyk-\nProgramm\nStarten"));
        QCOMPARE(f.Link.SendenErlaubt, quint8(1));
        QCOMPARE(f.Link.AbfrageAnfordern, quint8(1));
        QCOMPARE(f.Link.VerbindungsStatus, 0);
        QVERIFY(!f.QuittungsTimer->isActive());
        QVERIFY(l.paar->Dsr(1));
        QVERIFY(!f.ui.pushButtonDiagnoseDateifehler->isVisibleTo(&f));

        // Still silent: the loss actions come again after another 2000 ms.
        f.Link.SendenErlaubt = 0;
        f.Link.AbfrageAnfordern = 0;
        f.Link.VerbindungsStatus = 3;
        VykPort->SetDTR(false);
        for (int i = 0; i < 19; ++i)
            l.s().TimerSlotVykKomTimeOUT();
        // The count restarted at 0 on the loss, so 19 ticks are not yet enough and DTR stays down.
        QCOMPARE(f.Link.SendenErlaubt, quint8(0));
        QVERIFY(!l.paar->Dsr(1));
        l.s().TimerSlotVykKomTimeOUT();
        QCOMPARE(f.Link.SendenErlaubt, quint8(1));
        QCOMPARE(f.Link.AbfrageAnfordern, quint8(1));
        QCOMPARE(f.Link.VerbindungsStatus, 0);
        QVERIFY(l.paar->Dsr(1));

        // Heard from again.
        l.s().VykKommunikationAnzeigen(true);
        QCOMPARE(f.ui.textLabelGeneralVykOK->text(), QString("Vyk OK"));
        QCOMPARE(f.ui.pushButtonSlotBetriebBeenden->text(), QString::fromUtf8("Vyk-Prog.\nläuft !\nBetrieb\nbeenden ?"));
    }

    // A written frame blocks further sending and starts the 5000 ms acknowledgement wait. The
    // wait's slot frees the sender again, but the timer keeps running.
    void acknowledgementTimerFreesTheSenderAndKeepsRunning()
    {
        Leitung& l = leitung();
        Vyk_Manager& f = *l.f;
        l.bereit();
        // An empty command-text frame: type 0x83, length 0, XOR 0x83^0x00 = 0x83.
        const char rahmen[] = {char(0x83), 0x00, char(0x83)};
        f.Verbindung->SendeRahmenSchreiben(rahmen, 3);
        QVERIFY(l.s().RahmenSenden(false));
        QCOMPARE(f.Link.SendenErlaubt, quint8(0));
        QVERIFY(f.QuittungsTimer->isActive());
        QCOMPARE(f.QuittungsTimer->interval(), 5000);
        l.s().TimerVyk_EmpfangsbufferLeer();
        QCOMPARE(f.Link.SendenErlaubt, quint8(1));
        QVERIFY(f.QuittungsTimer->isActive());
    }

    void readyCheckFollowsDsr()
    {
        Leitung l;
        Vyk_Manager& f = *l.f;
        // DTR on end 1 of the pair shows as our DSR, and the ready check follows it.
        l.paar->DtrSetzen(1, false);
        QVERIFY(!f.VykBereitPruefen());
        l.paar->DtrSetzen(1, true);
        QVERIFY(f.VykBereitPruefen());

        // Without a port the check answers false and does not create a new one.
        delete VykPort;
        VykPort = nullptr;
        QVERIFY(!f.VykBereitPruefen());
        QVERIFY(!VykPort);
    }

    // ---- send step -----------------------------------------------------

    void nothingSentOrDiscardedBeforeDataValid()
    {
        Leitung& l = leitung();
        Vyk_Manager& f = *l.f;
        l.bereit();
        // While the data are not valid, a step writes nothing and the poll request stays set.
        f.Link.VykDatenGueltig = 0;
        f.Link.AbfrageAnfordern = 1;
        l.d().Befehle.append(Befehl("NH"));
        QCOMPARE(l.schritt(VykSendeseite::SenderBefehlsText), QByteArray());
        QCOMPARE(f.Link.AbfrageAnfordern, quint8(1));

        // Even with the link lost, nothing is discarded yet: the command, the switch entry and the
        // layer flag all survive the step.
        l.s().VykKommunikationAnzeigen(false);
        l.d().Schaltbefehle.append(Eintrag(300, 0, Uhr::Sekunden()));
        l.d().ZusatzEbenen.Ebene[0][5] = 1;
        QCOMPARE(l.schritt(), QByteArray());
        QCOMPARE(l.d().Befehle.size(), 1);
        QCOMPARE(l.d().Schaltbefehle.size(), 1);
        QCOMPARE(l.d().ZusatzEbenen.Ebene[0][5], quint8(1));
    }

    // The two ways the sender is freed after the held poll: the acknowledgement arrives, or the 5
    // s wait runs out.
    void pollFirstAfterAcknowledgementOrTimeout_data()
    {
        QTest::addColumn<bool>("zeitablauf");
        QTest::newRow("acknowledgement") << false;
        QTest::newRow("5 s without one") << true;
    }
    void pollFirstAfterAcknowledgementOrTimeout()
    {
        QFETCH(bool, zeitablauf);
        Leitung& l = leitung();
        Vyk_Manager& f = *l.f;
        l.bereit();
        // Poll, control command and command text are all pending, and the turn is on the text
        // sender.
        f.Link.AbfrageAnfordern = 1;
        f.Link.SteuerkommandoAngefordert = 1;
        l.d().Befehle.append(Befehl("NH"));
        l.s().SenderIndex = VykSendeseite::SenderBefehlsText;

        // Built but held back until the control program is ready.
        QCOMPARE(l.schritt(), QByteArray());
        QCOMPARE(f.Link.SendenErlaubt, quint8(0));
        QVERIFY(f.QuittungsTimer->isActive());
        QCOMPARE(f.QuittungsTimer->interval(), 5000);
        // The held frame blocks the next step, and the command text stays queued.
        QCOMPARE(l.schritt(), QByteArray());
        QCOMPARE(l.d().Befehle.size(), 1);

        if (zeitablauf)
            l.s().TimerVyk_EmpfangsbufferLeer();
        else
            f.Link.SendenErlaubt = 1; // type 99 arrived
        // The poll (0x81^0x00 = 0x81) goes ahead of the sender whose turn it is, and clears both
        // its own request and the send permission.
        QCOMPARE(Hex(l.schritt()), QByteArray("81 00 81"));
        QCOMPARE(f.Link.AbfrageAnfordern, quint8(0));
        QCOMPARE(f.Link.SendenErlaubt, quint8(0));

        // After the poll the control command has the first turn.
        f.Link.SendenErlaubt = 1;
        QCOMPARE(quint8(l.schritt().at(0)), quint8(0x84));
        f.Link.SendenErlaubt = 1;
        // The command text "NH": length 2, and the XOR gives 0x87.
        QCOMPARE(Hex(l.schritt()), QByteArray("83 02 4e 48 87"));
    }

    // A poll needs both the far end's RTS (our CTS) and the send permission. When either is
    // missing, nothing is written and the request stays.
    void pollNeedsCtsAndMaySend()
    {
        Leitung& l = leitung();
        Vyk_Manager& f = *l.f;
        l.bereit();
        f.Link.AbfrageAnfordern = 1;
        l.paar->RtsSetzen(1, false);
        l.s().AbfrageRahmenSenden();
        QCOMPARE(f.Verbindung->SendeLaenge, 0);
        QCOMPARE(f.Link.SendenErlaubt, quint8(1));
        l.paar->RtsSetzen(1, true);
        f.Link.SendenErlaubt = 0;
        l.s().AbfrageRahmenSenden();
        QCOMPARE(f.Verbindung->SendeLaenge, 0);
        QCOMPARE(f.Link.AbfrageAnfordern, quint8(1));
    }

    // 147 characters plus type, length and XOR make 150 bytes. The first step writes 101 and the
    // next writes the remaining 49.
    void longFrameGoesOutIn101ByteSteps()
    {
        Leitung& l = leitung();
        Vyk_Manager& f = *l.f;
        l.bereit();
        QString text;
        for (int i = 0; i < 147; ++i)
            text += QChar('A' + i % 26);
        l.d().Befehle.append(Befehl(text));
        f.ui.checkBoxAnzeigeEnpfangen->setChecked(true);

        // The queue entry is taken as soon as the frame is built, and the trace stays empty until
        // the last byte is out.
        const QByteArray erster = l.schritt(VykSendeseite::SenderBefehlsText);
        QCOMPARE(erster.size(), 101);
        QCOMPARE(f.ui.textEdit_Kommunikation_Vyk->toPlainText(), QString());
        QCOMPARE(f.Verbindung->SendePosition, 101);
        QCOMPARE(f.Link.SendenErlaubt, quint8(0));
        QVERIFY(l.d().Befehle.isEmpty());

        // Not a byte more before the acknowledgement, whoever's turn it is.
        l.d().Befehle.append(Befehl("NH"));
        // A partly sent frame keeps every sender waiting until the acknowledgement.
        QCOMPARE(l.schritt(), QByteArray());
        f.Link.SendenErlaubt = 1;
        const QByteArray rest = l.schritt();
        QCOMPARE(rest.size(), 49);
        const QByteArray ganz = erster + rest;
        QCOMPARE(quint8(ganz[0]), quint8(0x83));
        QCOMPARE(quint8(ganz[1]), quint8(147));
        QCOMPARE(ganz.mid(2, 147), text.toLatin1());
        // Because the last byte is the XOR of all bytes before it, the XOR over the whole frame
        // comes out as 0.
        char x = 0;
        for (char c : ganz)
            x ^= c;
        QCOMPARE(int(x), 0);
        QCOMPARE(f.Verbindung->SendeLaenge, 0);
        QCOMPARE(l.d().Befehle.size(), 1); // the completing step gave no sender a turn
        // The whole frame is traced once, when it is complete.
        const QString spur = f.ui.textEdit_Kommunikation_Vyk->toPlainText();
        // K131 is the type 0x83 and A147 the length byte.
        QVERIFY2(spur.startsWith("<-- An  Vyk :           K131 A147 "), qPrintable(spur));
        QCOMPARE(spur.count("<-- An  Vyk"), 1);
    }

    // 120 characters give a 123-byte frame: 101 bytes go out now, and 22 are left for later.
    void ctsAbsentWritesNothing()
    {
        Leitung& l = leitung();
        Vyk_Manager& f = *l.f;
        l.bereit();
        l.d().Befehle.append(Befehl(QString(120, 'x')));
        l.schritt(VykSendeseite::SenderBefehlsText);
        QCOMPARE(f.Verbindung->SendePosition, 101);

        l.paar->RtsSetzen(1, false);
        VykPort->SetRTS(false);
        f.QuittungsTimer->stop();
        f.Link.SendenErlaubt = 1;
        // Without CTS the step writes nothing and keeps its position. It still raises our RTS,
        // clears the send permission and restarts the acknowledgement wait.
        QVERIFY(!l.s().RahmenSenden(false));
        QCOMPARE(l.paar->Abholen(1), QByteArray());
        QCOMPARE(f.Verbindung->SendePosition, 101);
        QVERIFY(l.paar->Rts(0));
        QCOMPARE(f.Link.SendenErlaubt, quint8(0));
        QVERIFY(f.QuittungsTimer->isActive());

        l.paar->RtsSetzen(1, true);
        f.Link.SendenErlaubt = 1;
        QVERIFY(l.s().RahmenSenden(false));
        QCOMPARE(l.paar->Abholen(1).size(), 22);
    }

    // A forced send goes out although sending is blocked and the connection status is 0.
    void forcedSendIgnoresHandshake()
    {
        Leitung& l = leitung();
        Vyk_Manager& f = *l.f;
        l.bereit();
        f.Link.SendenErlaubt = 0;
        f.Link.VerbindungsStatus = 0;
        const char ack[] = {char(0x8B), 0x05, char(0x8E)};
        f.Verbindung->SendeRahmenSchreiben(ack, 3);
        QVERIFY(!l.s().RahmenSenden(false));
        QCOMPARE(l.paar->Abholen(1), QByteArray());
        QVERIFY(l.s().RahmenSenden(true));
        QCOMPARE(Hex(l.paar->Abholen(1)), QByteArray("8b 05 8e"));
        QCOMPARE(f.Verbindung->SendeLaenge, 0);
    }

    // A buffer whose first byte is 0 counts as empty. The step resets length and position, clears
    // byte 1, and leaves the permission set.
    void bufferWithZeroFirstByteIsFree()
    {
        Leitung& l = leitung();
        Vyk_Manager& f = *l.f;
        l.bereit();
        const char rahmen[10] = {0, 0x55};
        f.Verbindung->SendeRahmenSchreiben(rahmen, 10);
        f.Verbindung->SendePosition = 4;
        QVERIFY(l.s().RahmenSenden(false));
        QCOMPARE(f.Verbindung->SendeLaenge, 0);
        QCOMPARE(f.Verbindung->SendePosition, 0);
        QCOMPARE(f.Verbindung->Sendepuffer()[1], quint8(0));
        QCOMPARE(f.Link.SendenErlaubt, quint8(1));
    }

    // 150 characters give a 153-byte frame, and 101 of its bytes are out before the link is lost.
    void queuesDiscardedOnEveryStepWhileLinkLost()
    {
        Leitung& l = leitung();
        Vyk_Manager& f = *l.f;
        l.bereit();
        // A frame half out, and a panel request sent and confirmed.
        l.d().Befehle.append(Befehl(QString(150, 'q')));
        l.schritt(VykSendeseite::SenderBefehlsText);
        Anstehend(l.d(), 5, false, 1, 2, 3);
        l.d().ZusatzEbenen.Ebene[8][5] = 1;
        l.d().ZusatzEbenen.Ebene[0][5] = 1;

        l.s().VykKommunikationAnzeigen(false);
        // While the link is lost, each step empties both queues, whichever sender has the turn,
        // and writes nothing.
        for (int runde = 0; runde < 3; ++runde) {
            l.d().Befehle.append(Befehl("NH"));
            l.d().Schaltbefehle.append(Eintrag(300, 0, Uhr::Sekunden()));
            QCOMPARE(l.schritt(VykSendeseite::SenderSteuerkommando + runde), QByteArray());
            QVERIFY(l.d().Befehle.isEmpty());
            QVERIFY(l.d().Schaltbefehle.isEmpty());
        }
        // The loss set layer 9 at index 5 and cleared layers 8 and 0 there.
        QCOMPARE(l.d().ZusatzEbenen.Ebene[9][5], quint8(1));
        QCOMPARE(l.d().ZusatzEbenen.Ebene[8][5], quint8(0));
        QCOMPARE(l.d().ZusatzEbenen.Ebene[0][5], quint8(0));
        QCOMPARE(f.Verbindung->SendePosition, 101);

        // Back: the half-sent frame goes on first; its bytes leave the poll
        // request alone, so the poll follows before any sender's turn; then
        // the panel request goes out again.
        l.s().VykKommunikationAnzeigen(true);
        f.Link.VerbindungsStatus = 3;
        QCOMPARE(f.Link.AbfrageAnfordern, quint8(1));
        // The 52 remaining bytes (153 − 101) go out first, and the poll request stays set.
        QCOMPARE(l.schritt().size(), 52);
        QCOMPARE(f.Link.AbfrageAnfordern, quint8(1));
        QCOMPARE(l.schritt(VykSendeseite::SenderZusatzEbenen), QByteArray()); // built, held for the handshake
        f.Link.SendenErlaubt = 1;
        QCOMPARE(Hex(l.schritt()), QByteArray("81 00 81"));
        QCOMPARE(f.Link.AbfrageAnfordern, quint8(0));
        const QList<SignalGruppe::Eintrag> g = Gruppen(l.schritt(VykSendeseite::SenderZusatzEbenen));
        QCOMPARE(Nummern(g), QList<int>{5});
    }

    // One full round shows the order: control command, command text, switch entry, panel request.
    // After four steps the index is back at the control-command sender.
    void sendersTakeTurns()
    {
        Leitung& l = leitung();
        Vyk_Manager& f = *l.f;
        l.bereit();
        f.Link.SteuerkommandoAngefordert = 1;
        l.d().Befehle.append(Befehl("EN"));
        l.d().Schaltbefehle.append(Eintrag(300, 0, Uhr::Sekunden()));
        Anstehend(l.d(), 7, false, 1, 0, 0);
        l.s().SenderIndex = VykSendeseite::SenderSteuerkommando;
        QList<int> typen;
        for (int i = 0; i < 4; ++i) {
            f.Link.SendenErlaubt = 1;
            const QByteArray r = l.schritt();
            QVERIFY(!r.isEmpty());
            typen << quint8(r.at(0));
        }
        QCOMPARE(typen, (QList<int>{0x84, 0x83, 0x82, 0x8A}));
        QCOMPARE(l.s().SenderIndex, int(VykSendeseite::SenderSteuerkommando));

        // A sender without work still uses up its turn.
        f.Link.SendenErlaubt = 1;
        l.d().Befehle.append(Befehl("EN"));
        // The control-command sender has nothing to send, so the step writes nothing, yet the turn
        // still passes to the text sender.
        QCOMPARE(l.schritt(), QByteArray());
        QCOMPARE(l.s().SenderIndex, int(VykSendeseite::SenderBefehlsText));
    }
};

// Creates the application object and runs every private slot of the class in order, with init
// before each case.
QTEST_MAIN(TestVykSendeseite)
#include "tst_VykSendeseite.moc"
