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
    // no command line on the machine holds the password. A publisher's run
    // may be over before anyone can look at it, so every start is taken at
    // the moment the process object hands program and arguments over to be
    // executed; the long-running subscriber shows that this list is the
    // command line the machine sees.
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

        QList<QStringList> starts;   // program, then its arguments
        Vyk_MQTT m;
        auto mitschreiben = [&starts](QProcess& p) {
            QObject::connect(&p, &QProcess::stateChanged, &p, [&starts, &p](QProcess::ProcessState s) {
                if (s == QProcess::Starting)
                    starts << (QStringList{p.program()} + p.arguments());
            });
        };
        mitschreiben(m.SystemPublisher);
        for (auto& p : m.Publisher)
            mitschreiben(p);
        for (auto& s : m.Subscriber)
            mitschreiben(s);

        QVERIFY(m.VerbindungStarten("127.0.0.1", broker.Port(), "vyk", passwort, 2, KeineGruppen));
        QVERIFY(b.Warten("Vyk_Zelm/pub/System/NameZelmGleisplanDatei"));
        // Twenty at once: one run for the first, the rest wait and go out
        // line by line in a run of their own.
        for (int i = 0; i < 20; ++i)
            QVERIFY(m.Publish("Vyk_Zelm/frei/konto", QString::number(i), 0));
        QVERIFY(b.Warten("Vyk_Zelm/frei/konto", 20));
        QVERIFY(AlleFertig(m));

        const QByteArray geheim = passwort.toUtf8();
        QSet<QString> themen;
        bool einzeln = false, zeilen = false;
        for (const QStringList& start : std::as_const(starts)) {
            const QString zeile = start.join(' ');
            QVERIFY2(!zeile.contains(passwort), qPrintable(zeile));
            for (const char* option : {"-u", "-P", "--username", "--pw"})
                QVERIFY2(!start.contains(QLatin1String(option)), qPrintable(zeile));
            if (!start.first().endsWith("/mosquitto_pub"))
                continue;
            const QString thema = start.value(start.indexOf("-t") + 1);
            themen << thema;
            if (thema == "Vyk_Zelm/frei/konto") {
                einzeln = einzeln || start.contains("-m");
                zeilen = zeilen || start.contains("-l");
            }
        }
        // Every run that published above was looked at, both kinds of
        // publisher command line among them.
        for (const char* thema : {"ManagerVersion", "ManagerBuild", "NameDatDatei", "NameZelmGleisplanDatei"})
            QVERIFY2(themen.contains(QString("Vyk_Zelm/pub/System/") + thema), thema);
        QVERIFY(einzeln);
        QVERIFY(zeilen);

        // The subscriber is still running: its command line on the machine is
        // the list that was taken at its start.
        Vyk_QProcessSubcribe& sub = m.Subscriber[0];
        QVERIFY(sub.waitForStarted(10000));
        const QStringList subStart = QStringList{sub.program()} + sub.arguments();
        QVERIFY(starts.contains(subStart));
        QCOMPARE(Kommandozeile(sub.processId()), subStart.join(QChar(0)).toUtf8() + '\0');
        // And no process shows the password.
        for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
            bool zahl = false;
            const qint64 n = pid.toLongLong(&zahl);
            if (zahl)
                QVERIFY(!Kommandozeile(n).contains(geheim));
        }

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
