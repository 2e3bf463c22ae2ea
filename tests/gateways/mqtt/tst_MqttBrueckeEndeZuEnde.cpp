#include "Vyk_MQTT.h"

#include "MosquittoBroker.h"
#include "MqttBeobachter.h"
#include "TestUmgebung.h"
#include "state/VykDaten.h"

#include <json.h>

#include <QTimer>
#include <QtTest>

#include <memory>

// The bridge with the real Mosquitto clients and a real broker: started as
// the editor starts it, driven tick by tick by the test, operated by
// documents a client publishes under "Vyk_Zelm/sub/".
namespace {
bool IstJson(const QByteArray& text)
{
    json_value* v = json_parse(text.constData(), size_t(text.size()));
    const bool ok = v && v->type == json_object;
    json_value_free(v);
    return ok;
}

QStringList Texte()
{
    QStringList t;
    for (const Befehl& b : VykDatenInstanz->Befehle)
        t << b.Text;
    return t;
}

struct Bruecke {
    TestUmgebung u;
    MosquittoBroker broker;
    std::unique_ptr<MqttBeobachter> b;
    Vyk_MQTT m;
    bool erlaubt = true;
    int marken = 0;

    bool starten(const bool (&flags)[19][4])
    {
        if (!broker.Starten()) {
            qWarning("%s", qPrintable(broker.Fehler()));
            return false;
        }
        b = std::make_unique<MqttBeobachter>(broker.Port());
        if (!b->Abonnieren("Vyk_Zelm/pub/#"))
            return false;
        m.VeroeffentlichenErlaubt = [this] { return erlaubt; };
        if (!m.VerbindungStarten("127.0.0.1", broker.Port(), "", "", 2, flags))
            return false;
        // The test runs the ticks itself.
        m.ZyklusTimer->stop();
        return b->Warten("Vyk_Zelm/pub/System/NameZelmGleisplanDatei") && befehleAnkommen();
    }

    // The subscriber listens once a document sent now takes effect.
    bool befehleAnkommen()
    {
        VykDaten& d = *VykDatenInstanz;
        QDeadlineTimer frist(15000);
        while (!frist.hasExpired()) {
            d.MqttDoubleSetzen(100, 0);
            b->Senden("Vyk_Zelm/sub/probe", "{\"DOUBLE\":[{\"100\":1}]}");
            QDeadlineTimer kurz(300);
            while (!kurz.hasExpired()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                if (d.MqttDoubleLesen(100) == 1.0)
                    return true;
            }
        }
        return false;
    }

    // Waits (bounded, the event loop running) until the bridge has started
    // all it holds and every run has ended.
    bool leerlauf()
    {
        return wirkt([this] { return m.Leerlauf(); }, 20000);
    }

    // Everything published so far has reached the observer: all runs ended,
    // then a marker sent after them has arrived and its own run has ended
    // too. The observer may see the marker before its publisher has exited.
    bool abgleichen()
    {
        if (!leerlauf())
            return false;
        ++marken;
        m.Publish("Vyk_Zelm/pub/Marke", QString::number(marken), 0);
        return b->Warten("Vyk_Zelm/pub/Marke", marken) && leerlauf();
    }

    // Waits until the status image shows a document's effect.
    template <typename Pruefung>
    bool wirkt(Pruefung p, int ms = 10000)
    {
        QDeadlineTimer frist(ms);
        while (!p()) {
            if (frist.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QTest::qWait(5);
        }
        return true;
    }

};

const bool KeineGruppen[19][4] = {};
}

class TestMqttBrueckeEndeZuEnde : public QObject
{
    Q_OBJECT
private slots:
    // Status document on every tick that may publish; groups in turn, none
    // on the first tick after the start, at most 11 a tick.
    void statusAndGroupsPerTick()
    {
        bool flags[19][4] = {};
        for (int i = 0; i < 12; ++i)
            flags[8 + i / 4][i % 4] = true;   // detectors, analog and digital turnouts
        Bruecke w;
        QVERIFY(w.starten(flags));
        VykDatenInstanz->Modellzeit.Zeit = QTime(7, 5, 30);
        VykDatenInstanz->BelegtmelderSetzen(19, true);

        // Judged by what reaches the broker, not by a publisher's process
        // state just after the tick: a start the system refuses or delays
        // leaves that state to chance.
        for (const bool ok : {false, true}) {
            w.erlaubt = ok;
            w.m.timerFunctionMQTT();
            QVERIFY(w.abgleichen());
            QCOMPARE(w.b->Nachrichten("Vyk_Zelm/pub/Status/Status").size(), ok ? 1 : 0);
        }
        const QByteArray status = w.b->Nachrichten("Vyk_Zelm/pub/Status/Status").first();
        QVERIFY(IstJson(status));
        QVERIFY(status.contains("\"Vyk-Zeit\":\"7:5:30\""));
        QVERIFY(!w.b->Topics().contains("Vyk_Zelm/pub/Status/Belegtmelder_1_128"));

        w.m.timerFunctionMQTT();
        QVERIFY(w.abgleichen());
        QStringList gruppen;
        for (const QString& t : w.b->Topics()) {
            if (t.contains("Belegtmelder_") || t.contains("Weichen_"))
                gruppen << t;
        }
        QCOMPARE(gruppen.size(), 11);
        QVERIFY(!gruppen.contains("Vyk_Zelm/pub/Status/Weichen_Digital_193_256"));
        const QByteArray melder = w.b->Nachrichten("Vyk_Zelm/pub/Status/Belegtmelder_1_128").first();
        QVERIFY(IstJson(melder));
        QVERIFY(melder.endsWith("\"Belegtmelder_1_128\":[0,0,4,0,0,0,0,0,0,0,0,0,0,0,0,0]}"));

        w.m.timerFunctionMQTT();
        QVERIFY(w.abgleichen());
        QVERIFY(w.b->Topics().contains("Vyk_Zelm/pub/Status/Weichen_Digital_193_256"));
        QCOMPARE(w.b->Nachrichten("Vyk_Zelm/pub/Status/Status").size(), 3);
        QCOMPARE(w.b->Nachrichten("Vyk_Zelm/pub/Status/Belegtmelder_1_128").size(), 1);

        // A transfer or a lost link pauses the cycle.
        w.erlaubt = false;
        w.m.timerFunctionMQTT();
        QVERIFY(w.m.Leerlauf());
        QVERIFY(w.abgleichen());
        QCOMPARE(w.b->Nachrichten("Vyk_Zelm/pub/Status/Status").size(), 3);
    }

    void commandDocumentsTakeEffect()
    {
        Bruecke w;
        QVERIFY(w.starten(KeineGruppen));
        VykDaten& d = *VykDatenInstanz;
        d.Befehle.clear();
        const QString topic = "Vyk_Zelm/sub/befehl";

        QVERIFY(w.b->Senden(topic, "{\"TASTER\":[{\"537\":1,\"1\":1}]}"));
        QVERIFY(w.wirkt([] { return !Texte().isEmpty(); }));
        QCOMPARE(Texte(), QStringList{"s537.1"});

        QVERIFY(w.b->Senden(topic, "{\"LED\":[{\"1004\":1}]}"));
        QVERIFY(w.wirkt([] { return Texte().size() == 2; }));
        QCOMPARE(Texte().last(), QString("d1004.1"));

        QVERIFY(w.b->Senden(topic, "{\"AktionBefehl\":[{\"1\":\"f.123,fa456\"}]}"));
        QVERIFY(w.wirkt([] { return Texte().size() == 3; }));
        QCOMPARE(Texte().last(), QString("AktionBefehl>f.123,fa456"));

        QVERIFY(w.b->Senden(topic, "{\"DOUBLE\":[{\"17\":0.5,\"18\":3}]}"));
        QVERIFY(w.wirkt([&] { return d.MqttDoubleLesen(18) == 3.0; }));
        QCOMPARE(d.MqttDoubleLesen(17), 0.5);

        QVERIFY(w.b->Senden(topic, "{\"TEXT\":[{\"1\":\"Hallo\"}]}"));
        QVERIFY(w.wirkt([&] { return QByteArray(d.MqttTextLesen(1)).startsWith("Hallo"); }));
        QCOMPARE(QByteArray(d.MqttTextLesen(1)), "Hallo" + QByteArray(15, ' '));

        // Back to back over one connection: both take effect, in order.
        d.Befehle.clear();
        QVERIFY(w.b->SendenZeilen(topic, {"{\"TASTER\":[{\"538\":1}]}", "{\"TASTER\":[{\"539\":0}]}"}));
        QVERIFY(w.wirkt([] { return Texte().size() == 2; }));
        QCOMPARE(Texte(), QStringList({"s538.1", "s539.0"}));

        // Broken documents change nothing and stop nothing.
        d.Befehle.clear();
        QVERIFY(w.b->SendenZeilen(topic, {"{\"LED\":[{\"1\":1}]", "kein json", "{\"LED\":[{\"2\":1}]}{\"LED\":[{\"3\":1}]}"}));
        QVERIFY(w.b->Senden(topic, "{\"LED\":[{\"4\":1}]}"));
        QVERIFY(w.wirkt([] { return !Texte().isEmpty(); }));
        QCOMPARE(Texte(), QStringList{"d4.1"});
    }

    void requestsAnswered()
    {
        Bruecke w;
        QVERIFY(w.starten(KeineGruppen));
        VykDaten& d = *VykDatenInstanz;
        d.LedSetzen(5, 1);
        d.TasterSetzen(513, 1);
        d.WeicheSetzen(553, false, true, false, true);
        d.FahrstrasseSetzen(7, 1);
        const quint8 s[8] = {0, 0, 0, 0, 17, 0, 0, 0};
        const quint8 k[23] = {};
        d.Fahrregler[5].ZustandSetzen(s);
        d.Fahrregler[5].KonfigSetzen(k);
        d.BlockStatusSetzen(17, 1, 0, 0, 0, 0, 0, 0, 0);

        const QList<QByteArray> anfragen = {
            "{\"LEDInfo\":5,\"Wiederholen\":0}", "{\"TasterInfo\":513,\"Wiederholen\":0}",
            "{\"WeicheAnalogInfo\":3,\"Wiederholen\":0}", "{\"WeicheDigitalInfo\":53,\"Wiederholen\":0}",
            "{\"FahrstrasseInfo\":7,\"Wiederholen\":0}", "{\"BlockInfo\":17,\"Wiederholen\":0,\"Detail\":1}",
            "{\"FahrreglerInfo\":5,\"Wiederholen\":1,\"Detail\":3}"};
        QVERIFY(w.b->SendenZeilen("Vyk_Zelm/sub/anfrage", anfragen));
        QVERIFY(w.wirkt([&] { return w.m.Anfragen.size() == anfragen.size(); }));
        w.m.timerFunctionMQTT();
        QVERIFY(w.abgleichen());
        const QString st = "Vyk_Zelm/pub/Status/";
        for (const char* t : {"LEDInfo_5", "TasterInfo_513", "WeicheAnalogInfo_3", "WeicheDigitalInfo_53",
                              "FahrstrasseInfo_7", "BlockInfo_17", "BlockInfo_17_FR", "FahrreglerInfo_5",
                              "FahrreglerInfo_5_Detail_1"}) {
            const QList<QByteArray> n = w.b->Nachrichten(st + t);
            QVERIFY2(n.size() == 1, t);
            QVERIFY2(IstJson(n.first()), n.first().constData());
        }
        QVERIFY(w.b->Nachrichten(st + "WeicheDigitalInfo_53").first().contains("\"Lage\" : \"g\",\"Verriegelt\" : 1"));
        QVERIFY(w.b->Nachrichten(st + "BlockInfo_17_FR").first().contains("\"Block\":17,\"FrNr\":5"));
        // The repeated request stays; the others are done.
        QCOMPARE(w.m.Anfragen.size(), 1);
        w.m.timerFunctionMQTT();
        QVERIFY(w.abgleichen());
        QCOMPARE(w.b->Nachrichten(st + "FahrreglerInfo_5").size(), 2);
        QCOMPARE(w.b->Nachrichten(st + "LEDInfo_5").size(), 1);
    }

    // The broker goes away and comes back: the subscriber reconnects and the
    // publishers reach it again.
    void brokerRestartSurvived()
    {
        Bruecke w;
        QVERIFY(w.starten(KeineGruppen));
        w.broker.Stoppen();
        w.m.timerFunctionMQTT();   // lost quietly
        QVERIFY(w.leerlauf());
        QVERIFY2(w.broker.Starten(), qPrintable(w.broker.Fehler()));
        QVERIFY(w.b->Bereit());
        QVERIFY(w.befehleAnkommen());
        const int vorher = w.b->Nachrichten("Vyk_Zelm/pub/Status/Status").size();
        w.m.timerFunctionMQTT();
        QVERIFY(w.b->Warten("Vyk_Zelm/pub/Status/Status", vorher + 1));
    }

    // The broker is not there when the bridge starts: the subscriber gives
    // up, is started again after a pause, and takes commands once the broker
    // is up.
    void subscriberRestartsWhenBrokerComesLate()
    {
        Bruecke w;
        QVERIFY(w.m.VerbindungStarten("127.0.0.1", w.broker.Port(), "", "", 2, KeineGruppen));
        w.m.ZyklusTimer->stop();
        Vyk_QProcessSubcribe& s = w.m.Subscriber[0];
        QTRY_VERIFY_WITH_TIMEOUT(s.NeustartTimer.isActive(), 15000);
        QCOMPARE(s.state(), QProcess::NotRunning);

        QVERIFY2(w.broker.Starten(), qPrintable(w.broker.Fehler()));
        w.b = std::make_unique<MqttBeobachter>(w.broker.Port());
        QVERIFY(w.b->Abonnieren("Vyk_Zelm/pub/#"));
        // The pause has passed.
        if (s.NeustartTimer.isActive()) {
            s.NeustartTimer.stop();
            s.slotNeustart();
        }
        QVERIFY(w.befehleAnkommen());
        QVERIFY(w.leerlauf());
    }
};

QTEST_GUILESS_MAIN(TestMqttBrueckeEndeZuEnde)
#include "tst_MqttBrueckeEndeZuEnde.moc"
