/*
 * Drives single send-side states of the link through the Leitung helper and checks the bytes each
 * step puts on the line, along with what it leaves in the queues and flags. Each case prepares
 * queued texts, a control request, switch entries or panel planes, then calls schritt with one
 * VykSendeseite state and compares the returned bytes as hex. Veroeffentlichungen catches
 * publisher starts through the process recorder. CTS is taken away by dropping RTS on the other
 * end of the null-modem pair. In every expected frame here the last byte is the XOR of all bytes
 * before it, e.g. 83^02^4e^48 = 87.
 */
#include "seams/Dialoge.h"
#include "KommunikationsLog.h"
#include "seams/Prozesse.h"
#include "SendeLeitung.h"

#include <QtTest>

#include <cstring>

// Takes the publisher starts of the MQTT bridge: topic and message of each.
struct Veroeffentlichungen {
    // Topic and message pairs, in the order the publisher was started.
    QList<QPair<QString, QString>> liste;
    Veroeffentlichungen()
    {
        // Installed for the object's lifetime. The lambda captures this, so the destructor must
        // remove it before liste goes away.
        Prozesse::RekorderSetzen([this](const Prozesse::Aufruf& a) {
            // The window's settings start the ISA card's tool; only the
            // publisher counts here.
            if (a.Programm.endsWith("VykUserPort.exe"))
                return true;
            const QStringList& g = a.Argumente;
            // Each value is the argument after its flag. If a flag is missing, indexOf gives -1,
            // so value(0) yields the first argument rather than an empty string.
            liste.append(qMakePair(g.value(g.indexOf("-t") + 1), g.value(g.indexOf("-m") + 1)));
            return true;
        });
    }
    ~Veroeffentlichungen() { Prozesse::RekorderSetzen({}); }
};

// Every case here looks only at the link's send side: they share one window
// and start from its reset state.
class TestVykSendeseiteSender : public QObject
{
    Q_OBJECT
    std::unique_ptr<Leitung> mLeitung;
    Leitung& leitung() { return *mLeitung; }

private slots:
    void initTestCase() { mLeitung = std::make_unique<Leitung>(); }
    // One Leitung serves every case; resetting it before each one keeps queues and flags from
    // leaking between cases.
    void init() { mLeitung->zuruecksetzen(); }
    void cleanupTestCase() { mLeitung.reset(); }

    // ---- command texts -------------------------------------------------

    void publicationHandedToMqttNotSent()
    {
        // Declared first so the recorder is in place before the step runs.
        Veroeffentlichungen pub;
        Leitung& l = leitung();
        Vyk_Manager& f = *l.f;
        l.bereit();
        // The MQTTPUB> prefix hands the rest to the publisher, split at '=' into topic and
        // message. The step returns no line bytes and leaves the second text queued, so one text
        // is handled per step.
        l.d().Befehle.append(Befehl("MQTTPUB>Vyk_Zelm/pub/Status/x=on"));
        l.d().Befehle.append(Befehl("NH"));
        QCOMPARE(l.schritt(VykSendeseite::SenderBefehlsText), QByteArray());
        QCOMPARE(pub.liste.size(), 1);
        QCOMPARE(pub.liste.first().first, QString("Vyk_Zelm/pub/Status/x"));
        QCOMPARE(pub.liste.first().second, QString("on"));
        QCOMPARE(l.d().Befehle.size(), 1);
        // Sending stays allowed and nothing is pending, since no frame went out.
        QCOMPARE(f.Link.SendenErlaubt, quint8(1));
        QCOMPARE(f.Verbindung->SendeLaenge, 0);
    }

    void ctsAbsentLeavesTextQueued_data()
    {
        QTest::addColumn<QString>("text");
        // A plain text and a publication must both wait while CTS is absent.
        QTest::newRow("plain") << "NH";
        QTest::newRow("publication") << "MQTTPUB>a=b";
    }
    void ctsAbsentLeavesTextQueued()
    {
        QFETCH(QString, text);
        Veroeffentlichungen pub;
        Leitung& l = leitung();
        Vyk_Manager& f = *l.f;
        l.bereit();
        // RTS off on the far end of the pair shows up as CTS absent at the window's port.
        l.paar->RtsSetzen(1, false);
        l.d().Befehle.append(Befehl(text));
        QCOMPARE(l.schritt(VykSendeseite::SenderBefehlsText), QByteArray());
        QCOMPARE(l.d().Befehle.size(), 1);
        // Even a publication, which does not use the line, is held back.
        QVERIFY(pub.liste.isEmpty());
        QCOMPARE(f.Verbindung->SendeLaenge, 0);
    }

    void textsNumberedAbove1000Dropped()
    {
        Leitung& l = leitung();
        l.bereit();
        // Numbers above 1000 are dropped; 1000 itself is sent.
        l.d().Befehle.append(Befehl("A", 1001));
        l.d().Befehle.append(Befehl("B", 5000));
        l.d().Befehle.append(Befehl("C", 1000));
        l.d().Befehle.append(Befehl("D", 2000));
        // A and B are discarded in the same step and C goes out: 83, length 01, 'C' = 43, checksum
        // 83^01^43 = c1. D stays queued untouched.
        QCOMPARE(Hex(l.schritt(VykSendeseite::SenderBefehlsText)), QByteArray("83 01 43 c1"));
        QCOMPARE(l.d().Befehle.size(), 1);
        QCOMPARE(l.d().Befehle.first().Text, QString("D"));
        // A negative number is below the limit, so E is sent.
        l.d().Befehle.prepend(Befehl("E", -7));
        QCOMPARE(Hex(l.schritt(VykSendeseite::SenderBefehlsText)), QByteArray("83 01 45 c7"));
    }

    void tooLongTextDroppedAndLogged()
    {
        Leitung& l = leitung();
        Vyk_Manager& f = *l.f;
        l.bereit();
        // A fresh log run and an empty log file mean the asserts below see only this case's lines;
        // the run is restarted again at the end.
        KommunikationsLog::NeuerLauf();
        TestUmgebung::DateiSchreiben(KommunikationsLog::LogPfad(), QByteArray());
        // 300 characters are more than one frame takes, so the text is dropped.
        l.d().Befehle.append(Befehl(QString(300, 'z')));
        l.d().Befehle.append(Befehl("NH"));
        // The drop uses up the step: nothing is sent and NH waits for the next one.
        QCOMPARE(l.schritt(VykSendeseite::SenderBefehlsText), QByteArray());
        QCOMPARE(f.Verbindung->SendeLaenge, 0);
        QCOMPARE(l.d().Befehle.size(), 1);
        const QByteArray log = TestUmgebung::DateiLesen(KommunikationsLog::LogPfad());
        QVERIFY2(log.contains("- 131 - !! Befehlstext zu lang, wird verworfen >>  = 7Ah 7Ah"), log.constData());
        // NH then goes out normally and is logged as sent.
        QCOMPARE(Hex(l.schritt(VykSendeseite::SenderBefehlsText)), QByteArray("83 02 4e 48 87"));
        QVERIFY(TestUmgebung::DateiLesen(KommunikationsLog::LogPfad())
                    .contains("- 131 - << an Vyk  = 83h 02h 4Eh 48h 87h \r\n"));
        KommunikationsLog::NeuerLauf();
    }

    // ---- control command -----------------------------------------------

    void controlCommandStatusAndToggle_data()
    {
        QTest::addColumn<int>("steuerstatus");
        QTest::addColumn<bool>("umschalten");
        QTest::addColumn<QByteArray>("rahmen");
        // Toggling flips the top bit of the status in the frame, so 00 goes out as 80 and 80 as
        // 00. Without toggling, 0xAC is copied unchanged.
        QTest::newRow("stop off, toggled") << 0x00 << true << QByteArray("84 02 80 00 06");
        QTest::newRow("stop on, toggled") << 0x80 << true << QByteArray("84 02 00 00 86");
        QTest::newRow("keys only, stop copied") << 0xAC << false << QByteArray("84 02 ac 00 2a");
    }
    void controlCommandStatusAndToggle()
    {
        QFETCH(int, steuerstatus);
        QFETCH(bool, umschalten);
        QFETCH(QByteArray, rahmen);
        Leitung& l = leitung();
        Vyk_Manager& f = *l.f;
        l.bereit();
        l.d().Steuerstatus = quint8(steuerstatus);
        f.Link.SteuerkommandoAngefordert = 1;
        f.Link.GeneralNothaltUmschalten = umschalten ? 1 : 0;
        // The payload is the status byte followed by 00, e.g. 84 02 80 00 with checksum
        // 84^02^80^00 = 06.
        QCOMPARE(Hex(l.schritt(VykSendeseite::SenderSteuerkommando)), rahmen);
        // Both request and toggle flags are consumed by the step, while Steuerstatus itself keeps
        // its value.
        QCOMPARE(f.Link.SteuerkommandoAngefordert, quint8(0));
        QCOMPARE(f.Link.GeneralNothaltUmschalten, quint8(0));
        QCOMPARE(int(l.d().Steuerstatus), steuerstatus);
    }

    void controlCommandWaitsForStatusAndIsCountedWithoutCts()
    {
        Leitung& l = leitung();
        Vyk_Manager& f = *l.f;
        l.bereit();
        // With VerbindungsStatus 0 the request is kept for later and nothing goes out.
        f.Link.VerbindungsStatus = 0;
        f.Link.SteuerkommandoAngefordert = 1;
        f.Link.GeneralNothaltUmschalten = 1;
        QCOMPARE(l.schritt(VykSendeseite::SenderSteuerkommando), QByteArray());
        QCOMPARE(f.Link.SteuerkommandoAngefordert, quint8(1));

        // Without CTS at status 3 the request is dropped and counted once; the toggle flag
        // survives for a later request.
        l.paar->RtsSetzen(1, false);
        f.Link.VerbindungsStatus = 3;
        QCOMPARE(l.schritt(VykSendeseite::SenderSteuerkommando), QByteArray());
        QCOMPARE(f.Link.FehlendesCTSZaehler, 1);
        QCOMPARE(f.Link.SteuerkommandoAngefordert, quint8(0));
        QCOMPARE(f.Link.GeneralNothaltUmschalten, quint8(1));
        l.paar->RtsSetzen(1, true);
        // With CTS back there is no request left, so nothing goes out and the counter does not
        // move.
        QCOMPARE(l.schritt(VykSendeseite::SenderSteuerkommando), QByteArray());
        QCOMPARE(f.Link.FehlendesCTSZaehler, 1);
    }

    // ---- switch commands -----------------------------------------------

    void switchCommands_data()
    {
        QTest::addColumn<int>("nummer");
        QTest::addColumn<int>("wert");
        QTest::addColumn<bool>("gesetzt");
        QTest::addColumn<QByteArray>("rahmen");
        QTest::addColumn<QString>("text");
        // Frames carry the number low byte first (300 = 2c 01), and for a nonzero value two more
        // value bytes, so the length is 02 or 04. With value 0, numbers 513 to 999 become a text
        // instead: s<n>.0 when the button is set, s<n>.1 when it is not. 512, 1000 and any nonzero
        // value stay frames.
        QTest::newRow("n = 2") << 300 << 0 << false << QByteArray("82 02 2c 01 ad") << QString();
        QTest::newRow("n = 4") << 300 << 2 << false << QByteArray("82 04 2c 01 02 00 a9") << QString();
        QTest::newRow("button 600 set") << 600 << 0 << true << QByteArray() << "s600.0";
        QTest::newRow("button 600 not set") << 600 << 0 << false << QByteArray() << "s600.1";
        QTest::newRow("button 513") << 513 << 0 << false << QByteArray() << "s513.1";
        QTest::newRow("button 999 set") << 999 << 0 << true << QByteArray() << "s999.0";
        QTest::newRow("512 is a frame") << 512 << 0 << false << QByteArray("82 02 00 02 82") << QString();
        QTest::newRow("1000 is a frame") << 1000 << 0 << false << QByteArray("82 02 e8 03 6b") << QString();
        QTest::newRow("button with a value is a frame") << 600 << 1 << false << QByteArray("82 04 58 02 01 00 dd")
                                                        << QString();
    }
    void switchCommands()
    {
        QFETCH(int, nummer);
        QFETCH(int, wert);
        QFETCH(bool, gesetzt);
        QFETCH(QByteArray, rahmen);
        QFETCH(QString, text);
        Leitung& l = leitung();
        l.bereit();
        l.d().TasterSetzen(nummer, gesetzt ? 1 : 0);
        l.d().Schaltbefehle.append(Eintrag(nummer, wert, Uhr::Sekunden()));
        // A second entry, 301, shows that one step handles only the first entry.
        l.d().Schaltbefehle.append(Eintrag(301, 0, Uhr::Sekunden()));
        QCOMPARE(Hex(l.schritt(VykSendeseite::SenderSchaltbefehle)), rahmen);
        if (text.isEmpty()) {
            QVERIFY(l.d().Befehle.isEmpty());
        } else {
            QCOMPARE(l.d().Befehle.size(), 1);
            QCOMPARE(l.d().Befehle.first().Text, text);
        }
        // Only the handled entry leaves the list; the next one is sent on the
        // next turn.
        QCOMPARE(l.d().Schaltbefehle.size(), 1);
        // 301 = 2d 01 follows on the next step.
        QCOMPARE(Hex(l.schritt(VykSendeseite::SenderSchaltbefehle)), QByteArray("82 02 2d 01 ac"));
    }

    void staleSwitchCommandsDropped()
    {
        Leitung& l = leitung();
        l.bereit();
        // A fixed test clock makes the ages below exact.
        Uhr::TestzeitSetzen(QDateTime(QDate(2024, 3, 29), QTime(8, 0, 0)));
        const qint64 jetzt = Uhr::Sekunden();
        // Entries 5 and 4 seconds old are dropped in this step and the 3-second one is sent (102 =
        // 66 00). The scan stops at the first sent entry, so 103 stays even though it is older.
        l.d().Schaltbefehle.append(Eintrag(100, 0, jetzt - 5));
        l.d().Schaltbefehle.append(Eintrag(101, 0, jetzt - 4));
        l.d().Schaltbefehle.append(Eintrag(102, 0, jetzt - 3));
        l.d().Schaltbefehle.append(Eintrag(103, 0, jetzt - 9)); // behind a fresh one: not examined
        QCOMPARE(Hex(l.schritt(VykSendeseite::SenderSchaltbefehle)), QByteArray("82 02 66 00 e6"));
        QCOMPARE(l.d().Schaltbefehle.size(), 1);

        // After the clock moves on, 103 is examined, dropped as stale, and 104 (68 00) goes out in
        // the same step.
        Uhr::TestzeitVorstellen(10000);
        l.d().Schaltbefehle.append(Eintrag(104, 0, Uhr::Sekunden()));
        QCOMPARE(Hex(l.schritt(VykSendeseite::SenderSchaltbefehle)), QByteArray("82 02 68 00 e8"));
        QVERIFY(l.d().Schaltbefehle.isEmpty());
    }

    // ---- panel planes --------------------------------------------------

    void panelPlanesThreePerFrame()
    {
        Leitung& l = leitung();
        l.bereit();
        const int eintraege[] = {10, 20, 30, 40, 50};
        for (int e : eintraege)
            Anstehend(l.d(), e, false, e % 16, e + 100, 255 - e);

        QByteArray r = l.schritt(VykSendeseite::SenderZusatzEbenen);
        // The length is 12 for three entries and 8 for two: four bytes per entry, at most three
        // entries per frame.
        QCOMPARE(int(quint8(r.at(1))), 12);
        QList<SignalGruppe::Eintrag> g = Gruppen(r);
        QCOMPARE(Nummern(g), (QList<int>{10, 20, 30}));
        for (const auto& e : g) {
            QCOMPARE(e.Erster, e.Nummer % 16);
            QCOMPARE(e.Zweiter, e.Nummer + 100);
            QCOMPARE(e.Dritter, 255 - e.Nummer);
        }
        // The scan resumes at 40 on the next step and wraps to 0 after the last pending entry.
        QCOMPARE(l.s().ZusatzEbenenIndexA, 40);

        r = l.schritt(VykSendeseite::SenderZusatzEbenen);
        QCOMPARE(int(quint8(r.at(1))), 8);
        QCOMPARE(Nummern(Gruppen(r)), (QList<int>{40, 50}));
        QCOMPARE(l.s().ZusatzEbenenIndexA, 0);

        // Confirmed entries are not sent again; unconfirmed ones go out on
        // every pass of the scan until the control program reports them.
        l.d().ZusatzEbenen.Ebene[0][20] = 1;
        l.d().ZusatzEbenen.Ebene[0][40] = 1;
        QCOMPARE(Nummern(Gruppen(l.schritt(VykSendeseite::SenderZusatzEbenen))), (QList<int>{10, 30, 50}));
        QCOMPARE(Nummern(Gruppen(l.schritt(VykSendeseite::SenderZusatzEbenen))), (QList<int>{10, 30, 50}));
        for (int e : {10, 30, 50})
            l.d().ZusatzEbenen.Ebene[0][e] = 1;
        QCOMPARE(l.schritt(VykSendeseite::SenderZusatzEbenen), QByteArray());
        // A new request for a confirmed entry goes out once.
        l.d().ZusatzEbenen.Ebene[8][20] = 0;
        QCOMPARE(Nummern(Gruppen(l.schritt(VykSendeseite::SenderZusatzEbenen))), QList<int>{20});
        QCOMPARE(l.schritt(VykSendeseite::SenderZusatzEbenen), QByteArray());
    }

    void panelPlanesSetBAfterSetA()
    {
        Leitung& l = leitung();
        l.bereit();
        for (int e : {1, 2, 3})
            Anstehend(l.d(), e, false, 0, 0, 0);
        // 620 flagged true goes out after the unflagged entries as 1620 with its three values
        // unchanged, and the step sets Ebene[13][620] to 1.
        Anstehend(l.d(), 620, true, 15, 0xAB, 0xCD);
        QCOMPARE(Nummern(Gruppen(l.schritt(VykSendeseite::SenderZusatzEbenen))), (QList<int>{1, 2, 3}));
        const QByteArray r = l.schritt(VykSendeseite::SenderZusatzEbenen);
        const QList<SignalGruppe::Eintrag> g = Gruppen(r);
        QCOMPARE(Nummern(g), QList<int>{1620});
        QCOMPARE(g.first().Erster, 15);
        QCOMPARE(g.first().Zweiter, 0xAB);
        QCOMPARE(g.first().Dritter, 0xCD);
        QCOMPARE(l.d().ZusatzEbenen.Ebene[13][620], quint8(1));
    }

    void panelPlanesWaitForCts()
    {
        Leitung& l = leitung();
        l.bereit();
        Anstehend(l.d(), 9, false, 1, 1, 1);
        // With no CTS, no plane value changes and the scan index stays put, so entry 9 still goes
        // out once CTS returns.
        l.paar->RtsSetzen(1, false);
        QCOMPARE(l.schritt(VykSendeseite::SenderZusatzEbenen), QByteArray());
        QCOMPARE(l.d().ZusatzEbenen.Ebene[8][9], quint8(0));
        QCOMPARE(l.s().ZusatzEbenenIndexA, 0);
        l.paar->RtsSetzen(1, true);
        QCOMPARE(Nummern(Gruppen(l.schritt(VykSendeseite::SenderZusatzEbenen))), QList<int>{9});
    }
};

QTEST_MAIN(TestVykSendeseiteSender)
#include "tst_VykSendeseiteSender.moc"
