#include "SimVyk7342.h"
#include "TestUmgebung.h"
#include "state/VykDaten.h"
#include "Vyk_7342.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString Einstellungen = QStringLiteral("../Vyk_System/Manager_AVyk7342config.dat");

// A link whose settings file points at a simulated module on 127.0.0.1.
struct Welt {
    TestUmgebung u;
    SimVyk7342 modul;
    std::unique_ptr<Vyk_7342> link;

    Welt()
    {
        u.VerzeichnisseSetzen();
        if (!modul.Starten())
            qFatal("simulated module cannot listen");
        TestUmgebung::DateiSchreiben(Einstellungen, "127.0.0.1;\r\n255.255.255.0;\r\n"
                                                        + QByteArray::number(modul.Port()) + ";\r\n");
        link = std::make_unique<Vyk_7342>();
        // The test drives the send slot itself.
        link->SendeIntervall = 60000;
    }

    // Connects and waits until the module has taken this connection (an
    // earlier one may not have noticed its end yet).
    bool verbinden()
    {
        const int vorher = modul.Verbindungen;
        if (!link->VerbindungSchalten(false))
            return false;
        return QTest::qWaitFor(
            [&] { return modul.Verbindungen == vorher + 1 && modul.Verbunden() && link->istVerbunden(); }, 5000);
    }

    // One LED frame out; waits until the module has it.
    bool senden()
    {
        const int vorher = modul.LedRahmen.size();
        link->timerEventVyk_7342();
        return QTest::qWaitFor([&] { return modul.LedRahmen.size() > vorher; }, 5000);
    }

    // Waits until the link has handled whatever arrived.
    bool antwortAbwarten()
    {
        return QTest::qWaitFor([this] { return !link->AntwortTimer->isActive(); }, 5000);
    }

    // Fences for the checks that nothing else came: the frames built from
    // `markieren` on carry an LED that no earlier frame carried. Once the
    // module holds a marked frame it holds everything the link wrote before
    // it on that connection.
    int marke = 900;
    void markieren() { VykDatenInstanz->LedSetzen(++marke, 1); }
    bool markiert(const QByteArray& r) const
    {
        const int n = marke - 1;
        return (static_cast<quint8>(r.at(5 + n / 8)) >> (n % 8)) & 1;
    }
    bool markeAbwarten()
    {
        return QTest::qWaitFor(
            [this] { return std::any_of(modul.LedRahmen.cbegin(), modul.LedRahmen.cend(),
                                        [this](const QByteArray& r) { return markiert(r); }); },
            5000);
    }
};

QByteArray daten(std::initializer_list<std::pair<int, quint8>> bytes, int laenge = 200)
{
    QByteArray d(laenge, '\0');
    for (const auto& [i, wert] : bytes)
        d[i] = static_cast<char>(wert);
    return d;
}

} // namespace

class tst_Vyk_7342 : public QObject
{
    Q_OBJECT

private slots:
    void ohneEinstellungenEingebauteWerte()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        Vyk_7342 link;
        QCOMPARE(Vyk7342Instanz, &link);
        QVERIFY(!link.KonfigurationLesen());
        QCOMPARE(link.Host, QStringLiteral("192.168.0.42"));
        QCOMPARE(link.Adresse, QHostAddress(QStringLiteral("192.168.0.42")));
        QCOMPARE(link.Netzmaske, QStringLiteral("255.255.255.0"));
        QCOMPARE(int(link.Port), 8888);
        QVERIFY(!link.istVerbunden());
        QVERIFY(!link.SendeTimer->isActive());
        QCOMPARE(link.SendeTimer->interval(), 200);
        QCOMPARE(link.AntwortTimer->interval(), 2000);
        QVERIFY(link.AntwortTimer->isSingleShot());
    }

    void einstellungenWaehlenDasZiel()
    {
        Welt w;
        QCOMPARE(w.link->Host, QStringLiteral("127.0.0.1"));
        QCOMPARE(w.link->Port, w.modul.Port());
        QVERIFY(w.link->KonfigurationLesen());
        w.link->SendeIntervall = 200;
        QVERIFY(w.verbinden());
        QVERIFY(w.link->istVerbunden());
        // Connected, the link sends on a 200 ms tick.
        QVERIFY(w.link->SendeTimer->isActive());
        QCOMPARE(w.link->SendeTimer->interval(), 200);
        QCOMPARE(w.modul.Verbindungen, 1);
    }

    void ledRahmenAufDerLeitung()
    {
        Welt w;
        VykDatenInstanz->LedSetzen(1, 1);
        VykDatenInstanz->LedSetzen(992, 1);
        VykDatenInstanz->LedSetzen(1001, 1); // bank 1 is not sent
        QVERIFY(w.verbinden());
        QVERIFY(w.senden());
        // The next frame as a fence: no byte came between the two.
        w.modul.Senden(SimVyk7342::Meldung(1, QByteArray()));
        QVERIFY(w.antwortAbwarten());
        w.markieren();
        w.link->timerEventVyk_7342();
        QVERIFY(w.markeAbwarten());
        QCOMPARE(w.modul.Empfangen.size(), 2 * 132);
        QCOMPARE(w.modul.Empfangen.at(0), '\x01');
        QCOMPARE(w.modul.Empfangen.at(132), '\x01');
        const QByteArray r = w.modul.LedRahmen.first();
        QCOMPARE(r.left(5), QByteArray::fromHex("0180050001"));
        QCOMPARE(static_cast<quint8>(r.at(5)), quint8(0x01));
        // LED 992 is the top bit of byte 123; byte 124 holds no LED of the bank.
        QCOMPARE(static_cast<quint8>(r.at(5 + 123)), quint8(0x80));
        QCOMPARE(static_cast<quint8>(r.at(5 + 124)), quint8(0x00));
        quint8 x = 0;
        for (int i = 0; i < 130; ++i)
            x ^= static_cast<quint8>(r.at(i));
        QCOMPARE(static_cast<quint8>(r.at(130)), x);
    }

    void naechsterRahmenErstNachAntwort()
    {
        Welt w;
        QVERIFY(w.verbinden());
        QVERIFY(w.senden());
        QVERIFY(w.link->AntwortTimer->isActive());
        // While the reply is awaited the 200 ms ticks send nothing.
        for (int i = 0; i < 5; ++i)
            w.link->timerEventVyk_7342();

        // The ticks missed meanwhile owe one frame: it goes out as soon as
        // the report is in, and the tick counts again from there. It is the
        // fence: nothing went out before it.
        w.link->SendeTimer->stop();
        w.markieren();
        w.modul.Senden(SimVyk7342::Meldung(1, QByteArray()));
        QVERIFY(w.markeAbwarten());
        QCOMPARE(w.modul.LedRahmen.size(), 2);
        QCOMPARE(w.modul.Empfangen.size(), 2 * 132);
        QVERIFY(w.link->AntwortTimer->isActive());
        QVERIFY(w.link->SendeTimer->isActive());
        QCOMPARE(w.link->SendeTimer->interval(), w.link->SendeIntervall);
        // A report with no tick missed sends nothing by itself.
        w.link->SendeTimer->stop();
        w.modul.Senden(SimVyk7342::Meldung(1, QByteArray()));
        QVERIFY(w.antwortAbwarten());
        QVERIFY(w.link->istVerbunden());
        w.markieren();
        w.link->timerEventVyk_7342();
        QVERIFY(w.markeAbwarten());
        QCOMPARE(w.modul.LedRahmen.size(), 3);
    }

    void stummesModulWirdGetrennt()
    {
        Welt w;
        QVERIFY(w.verbinden());
        QVERIFY(w.senden());
        QVERIFY(w.link->AntwortTimer->isActive());
        QCOMPARE(w.link->AntwortTimer->interval(), 2000);
        w.link->timerEventVyk_7342TimeOUT();
        QVERIFY(!w.link->istVerbunden());
        QVERIFY(!w.link->SendeTimer->isActive());
        QVERIFY(!w.link->AntwortTimer->isActive());
        QCOMPARE(w.link->Socket->state(), QAbstractSocket::UnconnectedState);
        // Down until asked again: ticks send nothing. The fence: the module
        // has seen the connection end, then a frame on a new one.
        w.link->timerEventVyk_7342();
        QVERIFY(QTest::qWaitFor([&] { return !w.modul.Verbunden(); }, 5000));
        QVERIFY(w.verbinden());
        w.markieren();
        w.link->timerEventVyk_7342();
        QVERIFY(w.markeAbwarten());
        QCOMPARE(w.modul.LedRahmen.size(), 2);
        QCOMPARE(w.modul.Verbindungen, 2);
    }

    void wiederVerbinden()
    {
        Welt w;
        QVERIFY(w.verbinden());
        // The button disconnects a link that is up ...
        QVERIFY(w.link->VerbindungSchalten(false));
        QVERIFY(!w.link->istVerbunden());
        // ... and connects again.
        QVERIFY(w.link->VerbindungSchalten(false));
        QVERIFY(QTest::qWaitFor(
            [&] { return w.modul.Verbindungen == 2 && w.modul.Verbunden() && w.link->istVerbunden(); }, 5000));
        QVERIFY(w.senden());
        w.modul.Senden(SimVyk7342::Meldung('e', daten({{3, 0x01}})));
        QVERIFY(w.antwortAbwarten());
        QCOMPARE(VykDatenInstanz->BlockStatusLesen(1, 1), 1);
        // Disconnecting for good, as at program end.
        QVERIFY(w.link->VerbindungSchalten(true));
        QVERIFY(!w.link->istVerbunden());
        QVERIFY(w.link->VerbindungSchalten(true));
        QVERIFY(!w.link->istVerbunden());
    }

    void verbindungScheitert()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        // A port nobody listens on.
        quint16 port = 0;
        {
            QTcpServer s;
            QVERIFY(s.listen(QHostAddress::LocalHost));
            port = s.serverPort();
        }
        TestUmgebung::DateiSchreiben(Einstellungen, "127.0.0.1;255.255.255.0;" + QByteArray::number(port) + ";");
        Vyk_7342 link;
        QSignalSpy meldung(&link, &Vyk_7342::Meldung);
        // Refused at once or a moment later: either way the link is down,
        // with nothing running and nothing announced.
        link.VerbindungSchalten(false);
        QVERIFY(QTest::qWaitFor([&] { return link.Socket->state() == QAbstractSocket::UnconnectedState; }, 5000));
        QVERIFY(!link.istVerbunden());
        QVERIFY(!link.SendeTimer->isActive());
        QVERIFY(!link.VerbindungsTimer->isActive());
        QVERIFY(meldung.isEmpty());
    }

    // A module that never completes the connection: the call returns at
    // once, and the 1 s limit is a timer that gives the attempt up.
    void verbindungOhneAntwortGibtNachDerFristAuf()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        // A listener whose accept queue is full takes no further
        // connection: the next attempt hangs.
        const int lauscher = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(lauscher >= 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t l = sizeof a;
        QVERIFY(::bind(lauscher, reinterpret_cast<sockaddr*>(&a), l) == 0);
        QVERIFY(::listen(lauscher, 0) == 0);
        QVERIFY(::getsockname(lauscher, reinterpret_cast<sockaddr*>(&a), &l) == 0);
        std::vector<int> fuellung;
        for (int i = 0; i < 3; ++i) {
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            QVERIFY(s >= 0);
            ::connect(s, reinterpret_cast<sockaddr*>(&a), l);
            fuellung.push_back(s);
        }
        auto schliessen = qScopeGuard([&] {
            for (int s : fuellung)
                ::close(s);
            ::close(lauscher);
        });
        TestUmgebung::DateiSchreiben(Einstellungen,
                                     "127.0.0.1;255.255.255.0;" + QByteArray::number(ntohs(a.sin_port)) + ";");
        Vyk_7342 link;
        QElapsedTimer uhr;
        uhr.start();
        QVERIFY(link.VerbindungSchalten(false));
        QVERIFY2(uhr.elapsed() < link.VerbindungsWartezeit / 2, qPrintable(QString::number(uhr.elapsed())));
        const bool haengt = link.Socket->state() == QAbstractSocket::ConnectingState;
        if (!haengt)
            QSKIP("this system completes connections to a full accept queue");
        QVERIFY(!link.istVerbunden());
        QVERIFY(link.VerbindungsTimer->isActive());
        QCOMPARE(link.VerbindungsTimer->interval(), 1000);
        link.VerbindungsZeitAbgelaufen();
        QCOMPARE(link.Socket->state(), QAbstractSocket::UnconnectedState);
        QVERIFY(!link.istVerbunden());
        QVERIFY(!link.SendeTimer->isActive());
    }

    // The frame is on the wire when the send slot returns, not at the event
    // loop's next pass, which a busy thread may hold back.
    void rahmenGehtSofortHinaus()
    {
        Welt w;
        QVERIFY(w.verbinden());
        w.link->timerEventVyk_7342();
        QCOMPARE(w.link->Socket->bytesToWrite(), qint64(0));
        QVERIFY(QTest::qWaitFor([&] { return w.modul.LedRahmen.size() == 1; }, 5000));
    }

    // The module closing the connection takes the link down at once.
    void modulSchliesstDieVerbindung()
    {
        Welt w;
        QVERIFY(w.verbinden());
        QVERIFY(w.link->SendeTimer->isActive());
        // No frame is out, so no reply wait could end the link instead.
        w.modul.Trennen();
        QVERIFY(QTest::qWaitFor([&] { return !w.link->istVerbunden(); }, 5000));
        QVERIFY(!w.link->SendeTimer->isActive());
        QVERIFY(!w.link->AntwortTimer->isActive());
        // The button connects again with one press.
        QVERIFY(w.verbinden());
    }

    void meldungenJedenTyps_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QByteArray>("nutzdaten");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("taster");
        QTest::addColumn<int>("melder");

        QTest::newRow("e") << int('e') << daten({{2, 0x01}, {4, 0x01}, {0, 0x02}}) << 2 << 1 << 1;
        QTest::newRow("f") << int('f') << daten({{3, 0x01}, {5, 0x20}, {6, 0x02}}) << 51 << 1406 << 407;
        QTest::newRow("g") << int('g') << daten({{8 + 2, 0x01}, {1, 0x10}}) << 104 << 2602 << 0;
        QTest::newRow("h") << int('h') << daten({{3, 0x01}, {9, 0x20}}) << 151 << 1810 << 0;
    }

    void meldungenJedenTyps()
    {
        QFETCH(int, typ);
        QFETCH(QByteArray, nutzdaten);
        QFETCH(int, block);
        QFETCH(int, taster);
        QFETCH(int, melder);
        Welt w;
        QSignalSpy trace(w.link.get(), &Vyk_7342::Rahmenanzeige);
        QVERIFY(w.verbinden());
        QVERIFY(w.senden());
        const QByteArray m = SimVyk7342::Meldung(static_cast<quint8>(typ), nutzdaten);
        w.modul.Senden(m);
        QVERIFY(w.antwortAbwarten());
        VykDaten& d = *VykDatenInstanz;
        QCOMPARE(d.BlockStatusLesen(block, 1), 1);
        QCOMPARE(d.TasterLesen(taster), 1);
        if (melder)
            QCOMPARE(d.BelegtmelderLesen(melder), 1);
        QCOMPARE(w.link->EmpfangsAnzahl, 0);
        // Traced: the sent frame in yellow, the report in green.
        QCOMPARE(trace.size(), 2);
        QCOMPARE(trace.at(0).at(0).toInt(), 1);
        QCOMPARE(trace.at(0).at(1).toByteArray().size(), 131);
        QCOMPARE(trace.at(0).at(2).value<QColor>(), QColor(Qt::yellow));
        QCOMPARE(trace.at(1).at(0).toInt(), 2);
        QCOMPARE(trace.at(1).at(1).toByteArray(), m);
        QCOMPARE(trace.at(1).at(2).value<QColor>(), QColor(Qt::green));
    }

    void kurzeMeldungBeendetDasWarten()
    {
        // A report far below 206 bytes is handled at once; the reply wait
        // does not run out on it.
        Welt w;
        QVERIFY(w.verbinden());
        QVERIFY(w.senden());
        w.modul.Senden(SimVyk7342::Meldung('e', daten({{3, 0x01}}, 8)));
        QVERIFY(w.antwortAbwarten());
        QCOMPARE(VykDatenInstanz->BlockStatusLesen(1, 1), 1);
        QCOMPARE(w.link->EmpfangsAnzahl, 0);
        QVERIFY(w.link->istVerbunden());
    }

    void geteilteMeldungWartetAufDenRest()
    {
        Welt w;
        QVERIFY(w.verbinden());
        QVERIFY(w.senden());
        const QByteArray m = SimVyk7342::Meldung('e', daten({{3, 0x01}}));
        w.modul.Senden(m.left(100));
        QVERIFY(QTest::qWaitFor([&] { return w.link->EmpfangsAnzahl == 100; }, 5000));
        QVERIFY(w.link->AntwortTimer->isActive());
        QCOMPARE(VykDatenInstanz->BlockStatusLesen(1, 1), 0);
        w.modul.Senden(m.mid(100));
        QVERIFY(w.antwortAbwarten());
        QCOMPARE(VykDatenInstanz->BlockStatusLesen(1, 1), 1);
    }

    void zweiMeldungenNacheinander()
    {
        Welt w;
        QVERIFY(w.verbinden());
        QVERIFY(w.senden());
        // Noise, then two reports in one piece: each applies its own bytes.
        const QByteArray erste = SimVyk7342::Meldung('e', daten({{3, 0x01}}));
        const QByteArray zweite = SimVyk7342::Meldung('e', daten({{2, 0x01}}));
        w.modul.Senden(QByteArray::fromHex("0000ff") + erste + zweite);
        QVERIFY(QTest::qWaitFor([&] { return VykDatenInstanz->BlockStatusLesen(2, 1) == 1; }, 5000));
        QCOMPARE(VykDatenInstanz->BlockStatusLesen(1, 1), 0);
        QCOMPARE(w.link->EmpfangsAnzahl, 0);
    }

    void falscheMeldungWirdVerworfen()
    {
        Welt w;
        QSignalSpy trace(w.link.get(), &Vyk_7342::Rahmenanzeige);
        QVERIFY(w.verbinden());
        QVERIFY(w.senden());
        QByteArray m = SimVyk7342::Meldung('e', daten({{3, 0x01}}));
        m[m.size() - 1] = static_cast<char>(m.at(m.size() - 1) ^ 0x10);
        w.modul.Senden(m);
        // The fence: a valid report that changes nothing ends the wait; it
        // is the only report the link took.
        const QByteArray zaun = SimVyk7342::Meldung(1, QByteArray());
        w.modul.Senden(zaun);
        QVERIFY(w.antwortAbwarten());
        QCOMPARE(VykDatenInstanz->BlockStatusLesen(1, 1), 0);
        QCOMPARE(trace.size(), 2);
        QCOMPARE(trace.at(1).at(0).toInt(), 2);
        QCOMPARE(trace.at(1).at(1).toByteArray(), zaun);
        QCOMPARE(w.link->EmpfangsAnzahl, 0);
        QVERIFY(w.link->istVerbunden());
    }

    void dateienBereitBleibtUnberuehrt()
    {
        Welt w;
        for (quint8 bereit : {quint8(0), quint8(1)}) {
            VykDatenInstanz->DateienBereit = bereit;
            QVERIFY(w.verbinden());
            QCOMPARE(VykDatenInstanz->DateienBereit, bereit);
            QVERIFY(w.link->VerbindungSchalten(true));
            QCOMPARE(VykDatenInstanz->DateienBereit, bereit);
        }
    }

    void verbindungsMeldungen()
    {
        Welt w;
        QSignalSpy meldung(w.link.get(), &Vyk_7342::Meldung);
        QVERIFY(w.verbinden());
        QVERIFY(QTest::qWaitFor([&] { return meldung.size() == 1; }, 5000));
        QCOMPARE(meldung.at(0).at(0).toString(), QStringLiteral("Verbindung mit Vyk-7342 hergestellt."));
        w.modul.Trennen();
        QVERIFY(QTest::qWaitFor([&] { return meldung.size() == 2; }, 5000));
        QCOMPARE(meldung.at(1).at(0).toString(), QStringLiteral("Verbindung durch Vyk-7342 unterbrochen!"));
    }
};

QTEST_GUILESS_MAIN(tst_Vyk_7342)
#include "tst_Vyk_7342.moc"
