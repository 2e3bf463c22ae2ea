/*
 * Checks the buffer that cuts a subscriber's output stream into single JSON documents, however the
 * reads fall on the line breaks. Each data row hands its reads in turn to one MqttZeilenPuffer
 * through Anhaengen, collects the Dokumente of every result and sums their Verworfen, then
 * compares both with the expected totals. A second test checks the length bound on joined lines
 * and that the buffer takes documents again after it has given up.
 */
#include "mqtt/MqttZeilenPuffer.h"

#include <QtTest>

// The subscriber's output arrives in reads that need not follow the line
// breaks after each payload.
class TestMqttZeilenPuffer : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the successive reads in lesungen, the documents expected over all of them in
    // dokumente, and the total of dropped lines in verworfen.
    void cutIntoDocuments_data()
    {
        QTest::addColumn<QList<QByteArray>>("lesungen");
        QTest::addColumn<QList<QByteArray>>("dokumente");
        QTest::addColumn<int>("verworfen");
        const QByteArray a = "{\"LED\":[{\"1\":1}]}";
        const QByteArray b = "{\"TASTER\":[{\"537\":1}]}";
        QTest::newRow("one per read") << QList<QByteArray>{a + "\n", b + "\n"} << QList<QByteArray>{a, b} << 0;
        QTest::newRow("two in one read") << QList<QByteArray>{a + "\n" + b + "\n"} << QList<QByteArray>{a, b} << 0;
        QTest::newRow("split over reads") << QList<QByteArray>{a.left(5), a.mid(5) + "\n" + b.left(3), b.mid(3) + "\n"}
                                          << QList<QByteArray>{a, b} << 0;
        QTest::newRow("partial line waits") << QList<QByteArray>{a} << QList<QByteArray>{} << 0;
        // Carriage returns and line breaks inside one payload are expected to go, so the joined
        // text equals a exactly.
        QTest::newRow("payload over lines") << QList<QByteArray>{"{\r\n\"LED\":\n[{\"1\":1}]\n}\n"}
                                            << QList<QByteArray>{a} << 0;
        QTest::newRow("blanks stripped") << QList<QByteArray>{"{ \"LED\" : [ { \"1\" : 1 } ] }\n"} << QList<QByteArray>{a} << 0;
        // The line that is not JSON counts as one drop, and the document after it still arrives.
        QTest::newRow("garbage then a document") << QList<QByteArray>{"kein json\n" + a + "\n"}
                                                 << QList<QByteArray>{a} << 1;
        // An object that is still open is not dropped yet, since later lines could complete it;
        // nothing arrives and nothing counts.
        QTest::newRow("garbage waits for more") << QList<QByteArray>{"{kaputt\n"} << QList<QByteArray>{} << 0;
        QTest::newRow("inner line an object itself") << QList<QByteArray>{"{\"LED\":[\n{\"1\":1}\n]}\n"}
                                                     << QList<QByteArray>{a} << 0;
        // The cut first half waits, then the next line cannot complete it: one drop, and b arrives
        // alone.
        QTest::newRow("cut document then a document") << QList<QByteArray>{a.left(10) + "\n", b + "\n"}
                                                      << QList<QByteArray>{b} << 1;
        // An extra closing brace ends the object too early, so that line counts as one drop and
        // only b arrives.
        QTest::newRow("closed too early") << QList<QByteArray>{"{\"a\":1}}\n" + b + "\n"}
                                          << QList<QByteArray>{b} << 1;
        QTest::newRow("empty lines") << QList<QByteArray>{"\n\n" + a + "\n\n"} << QList<QByteArray>{a} << 0;
    }
    void cutIntoDocuments()
    {
        QFETCH(QList<QByteArray>, lesungen);
        QFETCH(QList<QByteArray>, dokumente);
        QFETCH(int, verworfen);
        MqttZeilenPuffer p;
        QList<QByteArray> erhalten;
        int weg = 0;
        for (const QByteArray& l : lesungen) {
            // Results are added read by read, so a document that ends in a later read is counted
            // once, when its line break arrives.
            const MqttZeilenPuffer::Ergebnis e = p.Anhaengen(l);
            erhalten += e.Dokumente;
            weg += e.Verworfen;
        }
        QCOMPARE(erhalten, dokumente);
        QCOMPARE(weg, verworfen);
    }

    // Joined lines never grow past 9,999 characters; a longer line is
    // dropped whole, and what follows is read again.
    void boundedLength()
    {
        MqttZeilenPuffer p;
        const QByteArray a = "{\"LED\":[{\"1\":1}]}";
        // 12000 characters after the bracket exceed the 9,999 bound: that line counts as one drop,
        // and a on the next line still arrives.
        MqttZeilenPuffer::Ergebnis e = p.Anhaengen("[" + QByteArray(12000, '1') + "\n" + a + "\n");
        QCOMPARE(e.Dokumente, QList<QByteArray>{a});
        QCOMPARE(e.Verworfen, 1);

        // Unfinished lines pile up to the bound and are then given up.
        e = p.Anhaengen(QByteArray("[1,\n").repeated(4000));
        QVERIFY(e.Verworfen >= 1);
        // After giving up, the buffer must be usable again: the junk line goes and a arrives.
        e = p.Anhaengen("x\n" + a + "\n");
        QCOMPARE(e.Dokumente, QList<QByteArray>{a});

        // Exactly 9,999 characters is still one document.
        const QByteArray lang = "[\"" + QByteArray(9995, 'a') + "\"]";
        QCOMPARE(lang.size(), 9999);
        e = p.Anhaengen(lang + "\n");
        QCOMPARE(e.Dokumente, QList<QByteArray>{lang});
    }
};

QTEST_GUILESS_MAIN(TestMqttZeilenPuffer)
#include "tst_MqttZeilenPuffer.moc"
