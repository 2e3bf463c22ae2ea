#include "Vyk_MQTT.h"

#include "MosquittoBroker.h"
#include "MqttBeobachter.h"
#include "TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

// The bridge's publications through the real Mosquitto clients to a real
// broker on 127.0.0.1, seen by a subscriber of the test's own.
namespace {
const bool KeineGruppen[19][4] = {};

QByteArray Kommandozeile(qint64 pid)
{
    QFile f(QString("/proc/%1/cmdline").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Waits (bounded, the event loop running) until the bridge has started
// everything it holds and every run has ended.
bool AlleFertig(Vyk_MQTT& m)
{
    QDeadlineTimer frist(20000);
    while (!m.Leerlauf()) {
        if (frist.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}
}

class TestMqttVeroeffentlichenEndeZuEnde : public QObject
{
    Q_OBJECT
private slots:
    void systemTopicsAndPublicationsArrive()
    {
        TestUmgebung u;
        MosquittoBroker broker;
        QVERIFY2(broker.Starten(), qPrintable(broker.Fehler()));
        MqttBeobachter b(broker.Port());
        QVERIFY(b.Abonnieren("Vyk_Zelm/#"));

        Vyk_MQTT m;
        m.DatDateiName = [] { return QString("Anlage.dat"); };
        m.GleisplanDateiName = [] { return QString("Plan.zgp"); };
        QVERIFY(m.VerbindungStarten("127.0.0.1", broker.Port(), "", "", 2, KeineGruppen));
        QVERIFY(b.Warten("Vyk_Zelm/pub/System/NameZelmGleisplanDatei"));
        QCOMPARE(b.Nachrichten("Vyk_Zelm/pub/System/ManagerVersion"), QList<QByteArray>{"v3.3"});
        QCOMPARE(b.Nachrichten("Vyk_Zelm/pub/System/ManagerBuild"), QList<QByteArray>{"8613"});
        QCOMPARE(b.Nachrichten("Vyk_Zelm/pub/System/NameDatDatei"), QList<QByteArray>{"Anlage.dat"});
        QCOMPARE(b.Nachrichten("Vyk_Zelm/pub/System/NameZelmGleisplanDatei"), QList<QByteArray>{"Plan.zgp"});

        // A document with quotes, blanks and a line break arrives as one
        // message, exactly; the topic gets no root.
        const QString dokument = "{\"Lok\":\"BR \\\"218\\\"\",\n\"x\":1}";
        QVERIFY(m.Publish("Vyk_Zelm/frei/a", dokument, 0));
        QVERIFY(b.Warten("Vyk_Zelm/frei/a"));
        QCOMPARE(b.Nachrichten("Vyk_Zelm/frei/a").first(), dokument.toUtf8());

        // Sixty messages at once: the pool carries them all, those that
        // wait for a publisher line by line in a run, a message of several
        // lines, an empty one and one with blanks and quotes among them.
        QList<QByteArray> gesendet;
        for (int i = 0; i < 60; ++i) {
            QByteArray n = QByteArray::number(i);
            if (i == 41)
                n = "zwei\nZeilen";
            else if (i == 43)
                n = "";
            else if (i == 45)
                n = "{\"a b\":\"\\\"\xc3\xa4\"}\r";
            gesendet << n;
            QVERIFY(m.Publish("Vyk_Zelm/frei/viele", QString::fromUtf8(n), 0));
        }
        QVERIFY(b.Warten("Vyk_Zelm/frei/viele", 60));
        QList<QByteArray> viele = b.Nachrichten("Vyk_Zelm/frei/viele");
        std::sort(viele.begin(), viele.end());
        std::sort(gesendet.begin(), gesendet.end());
        QCOMPARE(viele, gesendet);
        QVERIFY(AlleFertig(m));
        m.VerbindungStoppen();
    }

    // With an account on the broker, publishing and subscribing work while
    // no command line on the machine holds the password.
    void passwordNeverOnACommandLine()
    {
        TestUmgebung u;
        const QString passwort = "Vyk-" + QString::number(QRandomGenerator::global()->generate64(), 36);
        MosquittoBroker broker({{"vyk", passwort}, {"beobachter", "anderes"}});
        QVERIFY2(broker.Starten(), qPrintable(broker.Fehler()));
        MqttBeobachter b(broker.Port(), "beobachter", "anderes");
        QVERIFY(b.Abonnieren("Vyk_Zelm/#"));
        // The broker refuses a client without the account.
        QVERIFY(!MqttBeobachter(broker.Port()).Senden("Vyk_Zelm/frei/x", "1"));

        Vyk_MQTT m;
        QVERIFY(m.VerbindungStarten("127.0.0.1", broker.Port(), "vyk", passwort, 2, KeineGruppen));
        QVERIFY(b.Warten("Vyk_Zelm/pub/System/NameZelmGleisplanDatei"));

        const QByteArray geheim = passwort.toUtf8();
        int gesehen = 0;
        auto pruefen = [&](qint64 pid, const char* programm) {
            const QByteArray zeile = Kommandozeile(pid);
            if (!zeile.contains(programm))
                return;   // not yet exec'd, or already gone
            ++gesehen;
            QVERIFY2(!zeile.contains(geheim), zeile.constData());
            QVERIFY(!zeile.split('\0').contains("-P"));
        };
        pruefen(m.Subscriber[0].processId(), "mosquitto_sub");
        QCOMPARE(gesehen, 1);
        for (int i = 0; i < 20; ++i) {
            QVERIFY(m.Publish("Vyk_Zelm/frei/konto", QString::number(i), 1));
            // The bridge does not wait for the start; the test does, to
            // see the program's own command line.
            for (auto& p : m.Publisher) {
                if (p.state() != QProcess::NotRunning && p.waitForStarted(5000))
                    pruefen(p.processId(), "mosquitto_pub");
            }
        }
        QVERIFY(gesehen > 1);
        // And no other process shows it either.
        for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
            bool zahl = false;
            const qint64 n = pid.toLongLong(&zahl);
            if (zahl)
                QVERIFY(!Kommandozeile(n).contains(geheim));
        }
        QVERIFY(b.Warten("Vyk_Zelm/frei/konto", 20));

        // The subscriber got in with the account too: a request is queued.
        QVERIFY(b.Senden("Vyk_Zelm/sub/x", "{\"LEDInfo\":5,\"Wiederholen\":0}"));
        QTRY_COMPARE_WITH_TIMEOUT(m.Anfragen.size(), 1, 10000);

        QVERIFY(AlleFertig(m));
        m.VerbindungStoppen();
    }

    // After a stop the command-text sender still hands "MQTTPUB>" texts to
    // the bridge; they must reach a broker that refuses anonymous clients.
    void publishAfterStopCarriesTheAccount()
    {
        TestUmgebung u;
        MosquittoBroker broker({{"vyk", "Vyk-nach-Stop"}, {"beobachter", "anderes"}});
        QVERIFY2(broker.Starten(), qPrintable(broker.Fehler()));
        MqttBeobachter b(broker.Port(), "beobachter", "anderes");
        QVERIFY(b.Abonnieren("Vyk_Zelm/#"));
        QString dir;
        {
            Vyk_MQTT m;
            QVERIFY(m.VerbindungStarten("127.0.0.1", broker.Port(), "vyk", "Vyk-nach-Stop", 2, KeineGruppen));
            QVERIFY(b.Warten("Vyk_Zelm/pub/System/NameZelmGleisplanDatei"));
            m.VerbindungStoppen();
            dir = m.OptionsVerzeichnis();
            QVERIFY(m.Publish("Vyk_Zelm/frei/nachStop", "1", 0));
            QVERIFY(b.Warten("Vyk_Zelm/frei/nachStop"));
            QCOMPARE(b.Nachrichten("Vyk_Zelm/frei/nachStop"), QList<QByteArray>{"1"});
            QVERIFY(AlleFertig(m));
        }
        // The account leaves the disk with the bridge.
        QVERIFY(!QFileInfo::exists(dir));
    }
};

QTEST_GUILESS_MAIN(TestMqttVeroeffentlichenEndeZuEnde)
#include "tst_MqttVeroeffentlichenEndeZuEnde.moc"
