/*
 * Tests MqttWarteschlange, a bounded first-in-first-out queue of topic and text messages. One test
 * checks order and the refusal of new messages when the queue is full. A table-driven test appends
 * messages given as "topic=text" and drains them with EntnehmenLauf, comparing the runs, flattened
 * by Texte, with the expected grouping.
 */
#include "mqtt/MqttWarteschlange.h"

#include <QtTest>

namespace {
// Flattens a run to "topic=text" strings so that a whole run compares against one row of expected
// runs.
QStringList Texte(const QList<MqttDokumente::Nachricht>& lauf)
{
    QStringList t;
    for (const auto& n : lauf)
        t << n.Topic + "=" + n.Text;
    return t;
}
}

class TestMqttWarteschlange : public QObject
{
    Q_OBJECT
private slots:
    // Oldest first; when full, what waits stays and the new one is refused.
    void orderAndBound()
    {
        MqttWarteschlange q(3);
        for (const char* t : {"a", "b", "c"})
            QVERIFY(q.Anhaengen("t", t));
        // The fourth message on a queue of three is refused, and a, b, c stay.
        QVERIFY(!q.Anhaengen("t", "d"));
        QCOMPARE(q.Anzahl(), 3);
        QCOMPARE(q.Entnehmen().Text, QString("a"));
        // Taking "a" frees one slot, so "e" fits behind "c".
        QVERIFY(q.Anhaengen("t", "e"));
        QStringList rest;
        while (!q.Leer())
            rest << q.Entnehmen().Text;
        QCOMPARE(rest, QStringList({"b", "c", "e"}));
        QCOMPARE(MqttWarteschlange().Grenze(), 1000);
    }

    // A run takes the oldest message and the one-line messages of its topic
    // right behind it; another topic, a message of several lines or the
    // limit ends it, and order is kept across runs.
    void runsOfOneTopic_data()
    {
        QTest::addColumn<QStringList>("nachrichten");   // "topic=text"
        QTest::addColumn<int>("hoechstens");
        QTest::addColumn<QList<QStringList>>("laeufe");
        QTest::newRow("one topic") << QStringList{"t=1", "t=2", "t=3"} << 100
                                   << QList<QStringList>{{"t=1", "t=2", "t=3"}};
        QTest::newRow("limit") << QStringList{"t=1", "t=2", "t=3"} << 2
                               << QList<QStringList>{{"t=1", "t=2"}, {"t=3"}};
        QTest::newRow("topics") << QStringList{"t=1", "u=2", "u=3", "t=4"} << 100
                                << QList<QStringList>{{"t=1"}, {"u=2", "u=3"}, {"t=4"}};
        // Each message of several lines forms a run alone, so "t=3" after "t=a\nb" starts a new
        // run.
        QTest::newRow("several lines") << QStringList{"t=1", "t=a\nb", "t=3", "t=a\nc"} << 100
                                       << QList<QStringList>{{"t=1"}, {"t=a\nb"}, {"t=3"}, {"t=a\nc"}};
        QTest::newRow("empty and blanks") << QStringList{"t=", "t= x \r", "t=\"q\""} << 100
                                          << QList<QStringList>{{"t=", "t= x \r", "t=\"q\""}};
    }
    void runsOfOneTopic()
    {
        QFETCH(QStringList, nachrichten);
        QFETCH(int, hoechstens);
        QFETCH(QList<QStringList>, laeufe);
        MqttWarteschlange q;
        for (const QString& n : nachrichten) {
            const int gleich = n.indexOf('=');
            // The split is at the first '=', so topics here never hold '='.
            QVERIFY(q.Anhaengen(n.left(gleich), n.mid(gleich + 1)));
        }
        QList<QStringList> ist;
        // The loop ends only because each run removes at least one message.
        while (!q.Leer())
            ist << Texte(q.EntnehmenLauf(hoechstens));
        QCOMPARE(ist, laeufe);
    }
};

QTEST_GUILESS_MAIN(TestMqttWarteschlange)
#include "tst_MqttWarteschlange.moc"
