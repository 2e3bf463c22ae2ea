#include "state/Befehl.h"
#include "ServerSocket.h"
#include "SimZelm.h"
#include "SimZelmRemote.h"
#include "SimpleServer.h"
#include "TestUmgebung.h"
#include "state/VykDaten.h"
#include "dateien/ZelmMobilTastenDienste.h"
#include "panelserver/ServerZugang.h"
#include "seams/Uhr.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The panel server over real TCP connections on 127.0.0.1.
class TestSimpleServer : public QObject
{
    Q_OBJECT
private slots:
    void init() { ServerSocket::LesenZuruecksetzen(); }

    void twoClientsAnnouncedOnceEach()
    {
        TestUmgebung u;
        SimpleServer server(nullptr, 0);
        QVERIFY(server.isListening());
        QSignalSpy gemeldet(&server, &SimpleServer::newConnect);
        QList<bool> zelm;
        connect(&server, &SimpleServer::newConnect, this, [&](ServerSocket* s) { zelm.append(s->IstZelm()); });

        SimZelm panel;
        SimZelmRemote handy;
        SimZelm stumm;
        QVERIFY(panel.VerbindenMit(&server));
        ServerSocket* h = nullptr;
        QVERIFY(handy.Verbinden(server.serverPort()));
        QTRY_COMPARE(server.Verbindungen.size(), 2);
        h = server.Verbindungen.back();
        QVERIFY(stumm.VerbindenMit(&server));
        QCOMPARE(server.Verbindungen.size(), 3);
        stumm.Senden(QByteArray("\x01\x02\x03\x04\x05", 5));

        panel.Senden(SimZelm::Anfrage(0x86, 0x86));
        QVERIFY(panel.WartenAuf(1));
        handy.Senden(SimZelmRemote::Rahmen('@', 2));
        QTRY_COMPARE(gemeldet.size(), 2);
        QCOMPARE(zelm, QList<bool>({true, false}));
        QCOMPARE(h->HandyId, 2);

        // Later frames announce nobody again. Behind them the panel's fence
        // request, and a key the phone presses (without key tables: one
        // empty command).
        QCOMPARE(panel.Fragen(SimZelm::Anfrage(0x86, 0x86)).size(), 1);
        handy.Senden(SimZelmRemote::Rahmen('@', 2) + SimZelmRemote::Rahmen('S', 2, QByteArray("\x00\x01", 2)));
        QTRY_COMPARE(TestUmgebung::Befehlstexte(), QStringList{QString()});
        QCOMPARE(gemeldet.size(), 2);
        for (ServerSocket* s : server.Verbindungen)
            QCOMPARE(int(s->VerbindungGemeldet), s == server.Verbindungen.back() ? 0 : 1);
    }

    void closedClientRemoved()
    {
        TestUmgebung u;
        SimpleServer server(nullptr, 0);
        QSignalSpy geschlossen(&server, &SimpleServer::closeConnection);
        SimZelm eins, zwei;
        QPointer<ServerSocket> s1 = eins.VerbindenMit(&server);
        ServerSocket* s2 = zwei.VerbindenMit(&server);
        QVERIFY(s1 && s2);
        eins.Trennen();
        QTRY_COMPARE(geschlossen.size(), 1);
        QCOMPARE(geschlossen.at(0).at(0).value<ServerSocket*>(), nullptr);
        QCOMPARE(server.Verbindungen, QVector<ServerSocket*>({s2}));
        // Destroyed once control is back in the event loop; its timers go with it.
        QTRY_VERIFY(s1.isNull());
        // Removing what is not in the list does nothing.
        server.SocketEntfernen(nullptr);
        QCOMPARE(geschlossen.size(), 1);
    }

    void clientTimersRun()
    {
        TestUmgebung u;
        SimpleServer server(nullptr, 0);
        SimZelm panel;
        ServerSocket* s = panel.VerbindenMit(&server);
        QVERIFY(s);
        QCOMPARE(s->ZyklusTimer500->interval(), 500);
        QCOMPARE(s->ZyklusTimer1000->interval(), 1000);
        QCOMPARE(s->ZelmMobilTimer->interval(), 1000);
        QVERIFY(s->ZyklusTimer500->isActive() && s->ZyklusTimer1000->isActive() && s->ZelmMobilTimer->isActive());
    }

    void splitAndLongRequestsAnswered()
    {
        TestUmgebung u;
        SimpleServer server(nullptr, 0);
        SimZelm panel;
        ServerSocket* s = panel.VerbindenMit(&server);
        QVERIFY(s);
        // Each first part is taken in and waits before the rest is sent.
        const QByteArray anfrage = SimZelm::Anfrage(0x86, 0x86);
        panel.Senden(anfrage.left(2));
        QTRY_COMPARE(s->EmpfangsAnzahl(), 2);
        panel.Senden(anfrage.mid(2));
        QVERIFY(panel.WartenAuf(1));
        QCOMPARE(quint8(panel.Antworten[0][0]), quint8(0x86));

        // 250 characters: more than one read of 200 bytes.
        const QByteArray text(250, 'F');
        const QByteArray lang = SimZelm::Text(0x87, text);
        panel.Senden(lang.left(100));
        QTRY_COMPARE(s->EmpfangsAnzahl(), 100);
        QCOMPARE(panel.Antworten.size(), 1);
        panel.Senden(lang.mid(100));
        QVERIFY(panel.WartenAuf(2));
        QCOMPARE(VykDatenInstanz->Befehle.size(), 1);
        QCOMPARE(VykDatenInstanz->Befehle[0].Text, QString::fromLatin1(text));
    }

    // A script that sends a batch of commands and closes at once: every
    // command it delivered reaches the control program, also those beyond
    // one pass, before the connection goes.
    void batchBeforeCloseAllCarriedOut_data()
    {
        QTest::addColumn<QByteArray>("letzter");
        // 0: the batch arrives and the client closes; 1: the close comes
        // before the server has read anything; 2: batch and close come while
        // another client's read runs below a nested event loop.
        QTest::addColumn<int>("fall");
        QTest::newRow("40 commands") << QByteArray("FA40") << 0;
        QTest::newRow("the 40th is the general stop") << QByteArray("TOGGLE_GENERALNOTHALT") << 0;
        QTest::newRow("40 commands, none read before the close") << QByteArray("FA40") << 1;
        QTest::newRow("40 commands, closed during another client's read") << QByteArray("TOGGLE_GENERALNOTHALT") << 2;
    }
    void batchBeforeCloseAllCarriedOut()
    {
        QFETCH(QByteArray, letzter);
        QFETCH(int, fall);
        TestUmgebung u;
        SimpleServer server(nullptr, 0);
        QSignalSpy geschlossen(&server, &SimpleServer::closeConnection);
        // The connection log's events in the order they come.
        QStringList log;
        connect(&server, &SimpleServer::newConnect, this, [&](ServerSocket*) { log << "gemeldet"; });
        connect(&server, &SimpleServer::closeConnection, this, [&](ServerSocket*) { log << "beendet"; });
        // How many commands were queued when the general stop came.
        QList<int> nothalt;
        server.Anbindung.FernGeneralNothalt = [&]() { nothalt.append(int(VykDatenInstanz->Befehle.size())); };
        SimZelm anderer, panel;
        if (fall == 2)
            QVERIFY(anderer.VerbindenMit(&server));
        QPointer<ServerSocket> s = panel.VerbindenMit(&server);
        QVERIFY(s);
        if (fall == 1)
            QVERIFY(disconnect(s, &QTcpSocket::readyRead, s, &ServerSocket::readClient));
        QByteArray stapel;
        QStringList erwartet;
        for (int i = 1; i < 40; ++i) {
            const QByteArray text = "FA" + QByteArray::number(i);
            stapel += SimZelm::Text(0x86, text);
            erwartet << QString::fromLatin1(text);
        }
        stapel += SimZelm::Text(0x86, letzter);
        const bool stopp = letzter == "TOGGLE_GENERALNOTHALT";
        if (!stopp)
            erwartet << QString::fromLatin1(letzter);
        auto sendenUndSchliessen = [&]() {
            panel.Senden(stapel);
            panel.Trennen();
        };
        if (fall == 2) {
            // Asked while the other client's reply is built: the batch comes
            // and the client has gone from the list before that read ends.
            bool gesendet = false, ausgetragen = false;
            server.Anbindung.VerbindungOK = [&]() {
                if (!gesendet) {
                    gesendet = true;
                    sendenUndSchliessen();
                    ausgetragen =
                        QTest::qWaitFor([&]() { return !server.Verbindungen.contains(s.data()); }, 10000)
                        && !s.isNull();
                }
                return false;
            };
            QCOMPARE(anderer.Fragen(SimZelm::Anfrage(0x86, 0x86)).size(), 1);
            QVERIFY(ausgetragen);
        } else {
            sendenUndSchliessen();
        }
        // Gone from the list at once, destroyed when its frames are done.
        QTRY_COMPARE(geschlossen.size(), 1);
        QCOMPARE(server.Verbindungen.size(), fall == 2 ? 1 : 0);
        QTRY_VERIFY(s.isNull());
        QCOMPARE(TestUmgebung::Befehlstexte(), erwartet);
        QCOMPARE(nothalt, stopp ? QList<int>{39} : QList<int>());
        // Announced at its first frame, also when that frame is handled only
        // after the close; its end comes after it. (The other client sent
        // its request first.)
        QCOMPARE(log, fall == 2 ? QStringList({"gemeldet", "gemeldet", "beendet"})
                                : QStringList({"gemeldet", "beendet"}));
    }

    // A client that has closed has nobody to read its replies: requests that
    // only ask for one cost nothing but the search for them, and do not take
    // a message text from the panels still there; whatever changes
    // something is carried out, in order.
    void closedClientsBacklog_data()
    {
        QTest::addColumn<bool>("handy");
        QTest::addColumn<QStringList>("befehle");
        QTest::newRow("screen panel: full refreshes") << false << QStringList({"FA1", "FA2"});
        QTest::newRow("phone: key configuration requests") << true << QStringList({"x"});
    }
    void closedClientsBacklog()
    {
        QFETCH(bool, handy);
        QFETCH(QStringList, befehle);
        TestUmgebung u;
        SimpleServer server(nullptr, 0);
        QSignalSpy geschlossen(&server, &SimpleServer::closeConnection);
        QList<Meldetext> texte(1);
        texte[0].Nummer = 12;
        texte[0].Zeilen.push_back(MeldetextZeile(4, "Zug 12 steht"));
        server.Anbindung.Meldetexte = &texte;
        // Phone 1's first key has a command: a configuration request would
        // be answered with its key frame and the throttle list.
        ZelmMobilTastenDienste tasten;
        tasten.Taste(1, 0)->TBSyntax = "x";
        server.Anbindung.TastenAnbinden([&tasten]() { return &tasten; });
        // Every frame written to a phone shows in the trace.
        int anApp = 0;
        server.Anbindung.ProtokollAn = []() { return true; };
        server.Anbindung.ProtokollZeile = [&](const QString& zeile) { anApp += zeile.startsWith("an APP") ? 1 : 0; };
        // How many commands were queued when the general stop came.
        QList<int> nothalt;
        server.Anbindung.FernGeneralNothalt = [&]() { nothalt.append(int(VykDatenInstanz->Befehle.size())); };

        QTcpSocket client;
        QPointer<ServerSocket> s = SimZelm::VerbindenMit(client, &server);
        QVERIFY(s);
        // Nothing is read before the close.
        QVERIFY(disconnect(s, &QTcpSocket::readyRead, s, &ServerSocket::readClient));
        QByteArray flut, stapel;
        for (int i = 0; i < 2000; ++i)
            flut += handy ? SimZelmRemote::Rahmen('C', 1) : SimZelm::Anfrage(0x5D, 0x5D);
        if (handy) {
            stapel = flut + SimZelmRemote::Rahmen('S', 1, QByteArray("\x00\x01", 2)) + flut
                     + SimZelmRemote::Rahmen('U', 1, QByteArray(1, '\x01')) + flut;
        } else {
            // Set A of plane entry 5 to 3; a switch command for element 17.
            const QByteArray ebene("\x05\x0C\x01\x00", 4);
            const QByteArray eintrag("\x11\x00\x01\x00\x00\x00\x00\x00\x00\x00", 10);
            stapel = flut + SimZelm::Text(0x5D, "FA1") + flut + SimZelm::Anfrage(0xCD, 0xCD, ebene) + flut
                     + SimZelm::Anfrage(0x86, 0xCB, eintrag) + flut + SimZelm::Text(0x86, "TOGGLE_GENERALNOTHALT")
                     + flut + SimZelm::Text(0x87, "FA2") + flut + SimZelm::Anfrage(0x82, 0x82) + flut;
        }
        client.write(stapel);
        client.disconnectFromHost();
        QTRY_VERIFY_WITH_TIMEOUT(s.isNull(), 10000);
        QCOMPARE(geschlossen.size(), 1);

        QCOMPARE(TestUmgebung::Befehlstexte(), befehle);
        QCOMPARE(nothalt, QList<int>{1});
        const VykDaten& d = *VykDatenInstanz;
        QCOMPARE(int(d.Schaltbefehle.size()), handy ? 0 : 1);
        if (!handy) {
            QCOMPARE(d.Schaltbefehle[0].Nummer, 17);
            QCOMPARE(d.Schaltbefehle[0].Wert, 1);
            QCOMPARE(int(d.ZusatzEbenen.Ebene[9][5]), 1);
            QCOMPARE(int(d.ZusatzEbenen.Ebene[10][5]), 3);
        }
        // No reply was built.
        QCOMPARE(int(texte[0].Gesendet), 0);
        QCOMPARE(anApp, 0);
    }

    // Clients that send much and close at once hold their place until what
    // they sent is handled: never more client objects than the cap allows,
    // and each gone soon after its close.
    void closingClientsStayWithinTheCap()
    {
        TestUmgebung u;
        SimpleServer server(nullptr, 0);
        const int hoechst = 4;
        server.Zugang.HoechstVerbindungen = hoechst;
        QSignalSpy abgewiesen(&server, &SimpleServer::verbindungAbgewiesen);
        int meiste = 0;
        auto lebend = [&]() {
            const int n = int(server.findChildren<ServerSocket*>(QString(), Qt::FindDirectChildrenOnly).size());
            meiste = qMax(meiste, n);
            return n;
        };
        // 150 kB of full refreshes each.
        QByteArray flut;
        for (int i = 0; i < 30000; ++i)
            flut += SimZelm::Anfrage(0x5D, 0x5D);
        // Taken or turned away by the server; the objects are counted at
        // every look.
        auto entschieden = [&](const QTcpSocket& c, int abgewiesenVorher) {
            lebend();
            if (abgewiesen.size() > abgewiesenVorher)
                return true;
            for (ServerSocket* s : server.Verbindungen)
                if (s->peerPort() == c.localPort())
                    return true;
            return false;
        };
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        for (int i = 0; i < 4 * hoechst; ++i) {
            clients.push_back(std::make_unique<QTcpSocket>());
            QTcpSocket& c = *clients.back();
            const int abgewiesenVorher = int(abgewiesen.size());
            c.connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
            QVERIFY(c.waitForConnected(5000));
            QTRY_VERIFY_WITH_TIMEOUT(entschieden(c, abgewiesenVorher), 5000);
            c.write(flut);
            c.disconnectFromHost();
            lebend();
            QVERIFY2(meiste <= hoechst,
                     qPrintable(QStringLiteral("%1 client objects after client %2").arg(meiste).arg(i + 1)));
        }
        // The wait is generous for loaded machines; unloaded they are gone
        // well within a second.
        QTRY_VERIFY_WITH_TIMEOUT(lebend() == 0, 10000);
        QVERIFY2(meiste <= hoechst, qPrintable(QStringLiteral("%1 client objects").arg(meiste)));
        QVERIFY(server.Verbindungen.isEmpty());
    }

    // A client with a hundred requests waiting gets a fixed share of one
    // pass; the rest follow in later passes, without the client sending.
    void workPerPassIsBounded()
    {
        TestUmgebung u;
        SimpleServer server(nullptr, 0);
        SimZelm panel;
        ServerSocket* s = panel.VerbindenMit(&server);
        QVERIFY(s);
        // Bytes stay in the socket until the test lets the pass run.
        QVERIFY(disconnect(s, &QTcpSocket::readyRead, s, &ServerSocket::readClient));
        QByteArray anfragen;
        for (int i = 0; i < 100; ++i)
            anfragen += SimZelm::Anfrage(0x86, 0x86);
        panel.Senden(anfragen);
        QTRY_COMPARE(s->bytesAvailable(), qint64(anfragen.size()));
        s->readClient();
        QCOMPARE(s->EmpfangsAnzahl(), (100 - ServerSocket::RahmenJeDurchgang) * 5);
        QVERIFY(s->WeiterTimer->isActive());
        QVERIFY(panel.WartenAuf(100));
        QCOMPARE(s->EmpfangsAnzahl(), 0);
    }

    // Clients that send requests and never take the replies: reading from
    // them stops while more than the mark waits to go out; one is closed
    // when that lasts, and one served on when it reads again.
    void unsentOutputIsBounded()
    {
        TestUmgebung u;
        // The cut-off runs on the program's clock, which the test moves.
        Uhr::TestzeitSetzen(QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
        SimpleServer server(nullptr, 0);
        // Phone 1 has a command on every key: its configuration request is
        // answered with 255 frames.
        ZelmMobilTastenDienste tasten;
        for (int i = 0; i < ZelmMobilTastenTabelle::AnzahlTasten; ++i)
            tasten.Taste(1, i)->TBSyntax = "x";
        server.Anbindung.TastenAnbinden([&tasten]() { return &tasten; });
        QSignalSpy getrennt(&server, &SimpleServer::verbindungGetrennt);
        QTcpSocket stumm, traege, haengt;
        // None reads: once their small buffers are full, TCP holds the
        // server's replies back.
        stumm.setReadBufferSize(4096);
        traege.setReadBufferSize(4096);
        haengt.setReadBufferSize(4096);
        QPointer<ServerSocket> s = SimZelm::VerbindenMit(stumm, &server);
        ServerSocket* t = SimZelm::VerbindenMit(traege, &server);
        QPointer<ServerSocket> h = SimZelm::VerbindenMit(haengt, &server);
        QVERIFY(s && t && h);
        // A phone asking for its keys, and a screen panel asking for full
        // refreshes (about 11 kB each). The phone presses a key first, which
        // is handled before it is held.
        const QByteArray taste = SimZelmRemote::Rahmen('S', 1, QByteArray("\x00\x01", 2));
        QByteArray konfiguration = taste, flut;
        for (int i = 0; i < 3000; ++i) {
            konfiguration += SimZelmRemote::Rahmen('C', 1);
            flut += SimZelm::Anfrage(0x5D, 0x5D);
        }
        stumm.write(konfiguration);
        traege.write(flut);
        haengt.write(flut);
        QTRY_VERIFY_WITH_TIMEOUT(s && h && s->AusgabePausiert() && t->AusgabePausiert() && h->AusgabePausiert(),
                                 20000);
        QVERIFY(s->AppErkannt);
        QCOMPARE(TestUmgebung::Befehlstexte(), QStringList{"x"});
        // While the phone is held, another key press and the general stop
        // wait in the socket.
        const QByteArray spaet = taste + SimZelmRemote::Rahmen('U', 1, QByteArray(1, '\x01'));
        int nothalt = 0;
        server.Anbindung.FernGeneralNothalt = [&]() { ++nothalt; };
        stumm.write(spaet);
        QTRY_COMPARE(s->bytesAvailable(), qint64(spaet.size()));
        // A screen panel that never reads sends the general stop as text.
        const QByteArray spaeterText = SimZelm::Text(0x86, "TOGGLE_GENERALNOTHALT");
        haengt.write(spaeterText);
        QTRY_COMPARE(h->bytesAvailable(), qint64(spaeterText.size()));
        // Not above the mark by more than one pass's replies.
        for (ServerSocket* x : {s.data(), t}) {
            QVERIFY(x->bytesToWrite() > PanelVerbindung::AusgabeGrenze);
            QVERIFY(x->bytesToWrite() <= PanelVerbindung::AusgabeGrenze + ServerSocket::BytesJeDurchgang + 20000);
            QVERIFY(x->AusgabeWache->isActive());
            QCOMPARE(x->AusgabeWache->interval(), ServerSocket::AusgabeHaengtMs);
        }

        // The slow one reads after all: reading from it resumes and every
        // request is answered.
        traege.setReadBufferSize(0);
        qint64 erhalten = 0;
        connect(&traege, &QTcpSocket::readyRead, this, [&] { erhalten += traege.readAll().size(); });
        erhalten += traege.readAll().size();
        // Why the bound is this long: all 3000 refreshes are answered now,
        // some 34 MB through loopback (the flood has to be that large to get
        // past the kernel's socket buffers, several MB, before the server's
        // own output rises above the mark). With the sanitizers that took
        // 1.5 to 3 s, also with three runs sharing two cores; the bound
        // leaves ten times that.
        QTRY_VERIFY_WITH_TIMEOUT(t->EmpfangsAnzahl() == 0 && t->bytesAvailable() == 0 && t->bytesToWrite() == 0
                                     && !t->AusgabePausiert(), 30000);
        QVERIFY(!t->AusgabeWache->isActive());
        QVERIFY(erhalten > 3000 * 10000);

        // The phone stays stuck while its frames of every second keep
        // coming: it is cut off 30 s after its output first went above the
        // mark, not 30 s after the last of them.
        QVERIFY(s->AusgabePausiert());
        for (int sekunde = 1; sekunde < ServerSocket::AusgabeHaengtMs / 1000; ++sekunde) {
            Uhr::TestzeitVorstellen(1000);
            const qint64 vorher = s->bytesToWrite();
            s->writeZyklischeDaten1000();
            QVERIFY(s->bytesToWrite() > vorher);
            s->AusgabeWacheAbgelaufen();
            QCOMPARE(getrennt.size(), 0);
            QVERIFY(s->AusgabeWache->isActive());
        }
        Uhr::TestzeitVorstellen(1000);
        s->writeZyklischeDaten1000();
        // What it sent behind its pause is up to 30 s old: it is dropped, and
        // the log says how much.
        const qint64 offen = s->EmpfangsAnzahl() + s->bytesAvailable();
        QVERIFY(offen > spaet.size());
        s->AusgabeWacheAbgelaufen();
        QCOMPARE(getrennt.size(), 1);
        QCOMPARE(getrennt.at(0).at(0).toString(), QString("127.0.0.1"));
        QCOMPARE(getrennt.at(0).at(1).toString(),
                 QString("Antworten nicht abgenommen, %1 Bytes nicht verarbeitet").arg(offen));
        QCOMPARE(server.Verbindungen, QVector<ServerSocket*>({t, h.data()}));
        QTRY_VERIFY(s.isNull());
        // The key press handled before the pause stays; the late one and the
        // general stop are not carried out.
        QCOMPARE(TestUmgebung::Befehlstexte(), QStringList{"x"});
        QCOMPARE(nothalt, 0);
        // The same for the screen panel's text: its general stop, up to 30 s
        // old, could undo a stop set meanwhile.
        h->AusgabeWacheAbgelaufen();
        QCOMPARE(getrennt.size(), 2);
        QVERIFY(getrennt.at(1).at(1).toString().startsWith(QStringLiteral("Antworten nicht abgenommen, ")));
        QTRY_VERIFY(h.isNull());
        QCOMPARE(server.Verbindungen, QVector<ServerSocket*>({t}));
        QCOMPARE(TestUmgebung::Befehlstexte(), QStringList{"x"});
        QCOMPARE(nothalt, 0);
        // Its client learns of it once it reads.
        stumm.setReadBufferSize(0);
        connect(&stumm, &QTcpSocket::readyRead, this, [&] { stumm.readAll(); });
        stumm.readAll();
        QTRY_COMPARE_WITH_TIMEOUT(stumm.state(), QAbstractSocket::UnconnectedState, 30000);
    }

    void connectionsAreCapped()
    {
        TestUmgebung u;
        SimpleServer server(nullptr, 0);
        server.Zugang.HoechstVerbindungen = 2;
        QSignalSpy abgewiesen(&server, &SimpleServer::verbindungAbgewiesen);
        SimZelm eins, zwei, drei;
        QVERIFY(eins.VerbindenMit(&server));
        QVERIFY(zwei.VerbindenMit(&server));
        QVERIFY(drei.Verbinden(server.serverPort()));
        QTRY_COMPARE(abgewiesen.size(), 1);
        QCOMPARE(abgewiesen.at(0).at(0).toString(), QString("127.0.0.1"));
        QCOMPARE(abgewiesen.at(0).at(1).toString(), QString("zu viele Verbindungen"));
        QCOMPARE(server.Verbindungen.size(), 2);
        QTRY_COMPARE(drei.Socket.state(), QAbstractSocket::UnconnectedState);
        // A client that has closed keeps its place while its frames wait
        // (here behind a transfer of the layout data file): a newcomer is
        // turned away meanwhile.
        VykDatenInstanz->DatUebertragungLaeuft = 1;
        QPointer<ServerSocket> s1 = server.Verbindungen.first();
        eins.Senden(SimZelm::Text(0x86, "FA1"));
        eins.Trennen();
        QTRY_COMPARE(server.Verbindungen.size(), 1);
        SimZelm vier;
        QVERIFY(vier.Verbinden(server.serverPort()));
        QTRY_COMPARE(abgewiesen.size(), 2);
        QCOMPARE(abgewiesen.at(1).at(1).toString(), QString("zu viele Verbindungen"));
        QTRY_COMPARE(vier.Socket.state(), QAbstractSocket::UnconnectedState);
        // The place comes free once they are handled, and is taken again.
        VykDatenInstanz->DatUebertragungLaeuft = 0;
        QTRY_VERIFY(s1.isNull());
        QCOMPARE(TestUmgebung::Befehlstexte(), QStringList{"FA1"});
        SimZelm fuenf;
        QVERIFY(fuenf.VerbindenMit(&server));
        QCOMPARE(abgewiesen.size(), 2);
    }

    void refusedPeerIsClosed()
    {
        TestUmgebung u;
        SimpleServer server(nullptr, 0);
        // Loopback not among the allowed networks: this test's own client is
        // an outside peer.
        server.Zugang.Netze = {QHostAddress::parseSubnet("10.0.0.0/8")};
        QSignalSpy abgewiesen(&server, &SimpleServer::verbindungAbgewiesen);
        SimZelm fremd;
        QVERIFY(fremd.Verbinden(server.serverPort()));
        QTRY_COMPARE(abgewiesen.size(), 1);
        QCOMPARE(abgewiesen.at(0).at(0).toString(), QString("127.0.0.1"));
        QCOMPARE(abgewiesen.at(0).at(1).toString(), QString("Netz nicht erlaubt"));
        QVERIFY(server.Verbindungen.isEmpty());
        QTRY_COMPARE(fremd.Socket.state(), QAbstractSocket::UnconnectedState);
    }

    void allowList_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<bool>("erlaubt");
        QTest::newRow("loopback") << "127.0.0.1" << true;
        QTest::newRow("loopback v6") << "::1" << true;
        QTest::newRow("home network") << "192.168.178.20" << true;
        QTest::newRow("club network") << "10.1.2.3" << true;
        QTest::newRow("172.16/12 first") << "172.16.0.1" << true;
        QTest::newRow("172.16/12 last") << "172.31.255.254" << true;
        QTest::newRow("172.32 outside") << "172.32.0.1" << false;
        QTest::newRow("link-local") << "169.254.10.1" << true;
        QTest::newRow("v4 on a dual-stack socket") << "::ffff:192.168.1.5" << true;
        QTest::newRow("public v4 on a dual-stack socket") << "::ffff:8.8.8.8" << false;
        QTest::newRow("public") << "203.0.113.7" << false;
        QTest::newRow("public v6") << "2001:db8::1" << false;
        QTest::newRow("unique-local v6") << "fd12:3456::1" << true;
        QTest::newRow("link-local v6 with scope") << "fe80::1%eth0" << true;
    }

    void allowList()
    {
        QFETCH(QString, adresse);
        QFETCH(bool, erlaubt);
        QCOMPARE(ServerZugang().Erlaubt(QHostAddress(adresse)), erlaubt);
    }

    void accessFile()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        const QString pfad = QStringLiteral("../Vyk_System/Manager_PanelServerZugang.dat");
        {
            SimpleServer server(nullptr, 0);
            QVERIFY(server.isListening());
        }
        // Written with the defaults when missing, Latin-1 with CR LF.
        QCOMPARE(TestUmgebung::DateiLesen(pfad),
                 QByteArray("*;\r\n127.0.0.0/8;::1/128;10.0.0.0/8;172.16.0.0/12;192.168.0.0/16;169.254.0.0/16;"
                            "fe80::/10;fc00::/7;\r\n64;\r\n"));

        // A file of two lines, as written before the connection cap: the cap
        // is the default.
        TestUmgebung::DateiSchreiben(pfad, "127.0.0.1;\n203.0.113.0/24; kein Netz;\n");
        {
            SimpleServer server(nullptr, 0);
            QCOMPARE(server.serverAddress(), QHostAddress(QHostAddress::LocalHost));
            QVERIFY(server.Zugang.Erlaubt(QHostAddress("203.0.113.9")));
            QVERIFY(!server.Zugang.Erlaubt(QHostAddress("127.0.0.1")));
            QCOMPARE(server.Zugang.Netze.size(), 1);
            QCOMPARE(server.Zugang.HoechstVerbindungen, 64);
        }
    }

    // The cap as the user wrote it; one that would turn away every panel,
    // or does not parse, is the default.
    void connectionCapFromAccessFile_data()
    {
        QTest::addColumn<QByteArray>("zeile");
        QTest::addColumn<int>("hoechst");
        QTest::newRow("5") << QByteArray("5;") << 5;
        QTest::newRow("1") << QByteArray("1;") << 1;
        QTest::newRow("0") << QByteArray("0;") << 64;
        QTest::newRow("-3") << QByteArray("-3;") << 64;
        QTest::newRow("does not parse") << QByteArray("viele;") << 64;
        QTest::newRow("empty") << QByteArray(";") << 64;
    }
    void connectionCapFromAccessFile()
    {
        QFETCH(QByteArray, zeile);
        QFETCH(int, hoechst);
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_System/Manager_PanelServerZugang.dat"),
                                     "*;\r\n127.0.0.0/8;\r\n" + zeile + "\r\n");
        SimpleServer server(nullptr, 0);
        QCOMPARE(server.Zugang.HoechstVerbindungen, hoechst);
        // A panel is served.
        QSignalSpy abgewiesen(&server, &SimpleServer::verbindungAbgewiesen);
        SimZelm panel;
        QVERIFY(panel.VerbindenMit(&server));
        QCOMPARE(panel.Fragen(SimZelm::Anfrage(0x86, 0x86)).size(), 1);
        QVERIFY(abgewiesen.isEmpty());
    }

    void portInUse()
    {
        TestUmgebung u;
        SimpleServer erster(nullptr, 0);
        QTcpServer belegt;
        QVERIFY(belegt.listen(QHostAddress::Any, 0));
        QTest::ignoreMessage(QtWarningMsg, "Failed to bind to port 4242");
        SimpleServer zweiter(nullptr, belegt.serverPort());
        QVERIFY(!zweiter.isListening());
    }

    // While one connection's read runs below a nested event loop, another
    // connection's request waits, and is read as soon as the first is done.
    void readRefusedDuringAnotherIsCaughtUp()
    {
        TestUmgebung u;
        SimpleServer server(nullptr, 0);
        SimZelm a, b;
        QVERIFY(a.VerbindenMit(&server));
        ServerSocket* sb = b.VerbindenMit(&server);
        QVERIFY(sb);
        bool bWartet = false;
        server.Anbindung.FernGeneralNothalt = [&]() {
            const QByteArray anfrage = SimZelm::Anfrage(0x86, 0x86);
            b.Senden(anfrage);
            // The request has reached b's socket, which has announced it at
            // once; its read was refused, so nothing of it has been taken in
            // or answered.
            QTRY_COMPARE(sb->bytesAvailable(), qint64(anfrage.size()));
            bWartet = sb->EmpfangsAnzahl() == 0 && sb->bytesToWrite() == 0 && b.Antworten.isEmpty();
        };
        a.Senden(SimZelm::Text(0x86, "TOGGLE_GENERALNOTHALT"));
        QVERIFY(a.WartenAuf(1));
        QVERIFY(bWartet);
        // b sends nothing more and is answered all the same.
        QVERIFY(b.WartenAuf(1));
        QVERIFY(!ServerSocket::LesenLaeuft());
    }
};

QTEST_MAIN(TestSimpleServer)
#include "tst_SimpleServer.moc"
