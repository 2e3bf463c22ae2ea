/*
 * Tests MqttBefehlsDokument::Ausfuehren, which takes one MQTT document and either queues command
 * texts on the shared VykDatenInstanz, stores MQTT doubles or texts, hands a request to a
 * callback, or writes a dump of the document to a FILE. Each slot holds a TestUmgebung while it
 * runs and judges the result by reading VykDatenInstanz afterwards, since the return value only
 * tells whether the text was accepted as JSON. The data-driven slots pair each document with the
 * texts, values or request line it must produce. The dump slots check the dump's indentation and
 * that its size stays under a bound.
 */
#include "mqtt/MqttBefehlsDokument.h"

#include "NetzBefehle.h"
#include "TestUmgebung.h"
#include "state/VykDaten.h"

#include <QtTest>

#include <cstdio>

namespace {
QStringList Texte()
{
    // Collects the Text of each queued Befehl in queue order, so the whole queue can be compared
    // with one QStringList.
    QStringList t;
    for (const Befehl& b : VykDatenInstanz->Befehle)
        t << b.Text;
    return t;
}

// The dump of one document, as the subscriber writes it.
QByteArray Ausgabe(const QByteArray& dokument)
{
    // std::tmpfile gives an anonymous file that is removed when it is closed; if none can be made,
    // the marker text returned fails any comparison instead of crashing.
    std::FILE* f = std::tmpfile();
    if (!f)
        return "no tmpfile";
    // The dump goes to f; the return value is not needed here because only the dump is compared.
    MqttBefehlsDokument::Ausfuehren(dokument, *VykDatenInstanz, {}, f);
    QByteArray text;
    // After the dump the file position is at its end, so it must be rewound before it is read
    // back.
    std::rewind(f);
    char puffer[4096];
    size_t n = 0;
    // Reads 4096-byte chunks until fread returns 0, so a dump of any length is read whole.
    while ((n = std::fread(puffer, 1, sizeof puffer, f)) > 0)
        text.append(puffer, int(n));
    std::fclose(f);
    return text;
}

QString Anfragetext(const MQTTAnfrage& a)
{
    // Joins the five request fields with single blanks, e.g. a LEDInfo request for 5 with repeat 1
    // and detail 0 gives "2 LEDInfo 5 1 0", the form requests_data expects.
    return QString("%1 %2 %3 %4 %5").arg(a.Art).arg(a.Name).arg(a.Nummer).arg(a.Wiederholen).arg(a.Detail);
}
}

class TestMqttBefehlsDokument : public QObject
{
    Q_OBJECT
private slots:
    // Command documents: the texts each one queues, in document order.
    void commandTexts_data()
    {
        QTest::addColumn<QByteArray>("dokument");
        QTest::addColumn<QStringList>("befehle");
        // A button number inside a bank is queued unchanged as "s<number>.<value>", in the order
        // of the keys in the document.
        QTest::newRow("buttons") << QByteArray("{\"TASTER\":[{\"537\":0,\"1004\":1,\"2368\":1,\"3057\":0}]}")
                                 << QStringList{"s537.0", "s1004.1", "s2368.1", "s3057.0"};
        // All four keys lie outside the button banks, so nothing is queued, not even 1000.
        QTest::newRow("buttons 1..512 and 3513 are none") << QByteArray("{\"TASTER\":[{\"1\":1,\"512\":1,\"3513\":1,\"1000\":1}]}")
                                                          << QStringList{};
        // Only the integers 0 and 1 count as button values: 2, a JSON true and the string "1" are
        // all refused.
        QTest::newRow("button value 2, true, text") << QByteArray("{\"TASTER\":[{\"537\":2,\"538\":true,\"539\":\"1\"}]}")
                                                    << QStringList{};
        // LED values 0 to 2 are queued as "d<number>.<value>"; value 3 and number 993, which lies
        // outside the LED banks, are dropped.
        QTest::newRow("LEDs") << QByteArray("{\"LED\":[{\"1\":0,\"1004\":1,\"2088\":1,\"3512\":2,\"5\":3,\"993\":1}]}")
                              << QStringList{"d1.0", "d1004.1", "d2088.1", "d3512.2"};
        // A key counts by the digits it begins with: "7x" gives 7 and "+8" gives 8, while "x7" has
        // no leading number and is dropped.
        QTest::newRow("leading number of the name") << QByteArray("{\"LED\":[{\"7x\":1,\"x7\":1,\"+8\":0}]}")
                                                    << QStringList{"d7.1", "d8.0"};
        QTest::newRow("key is case-sensitive") << QByteArray("{\"Taster\":[{\"537\":1}]}") << QStringList{};
        // The action string is queued whole behind "AktionBefehl>"; the member with "x" adds
        // nothing to the queue.
        QTest::newRow("action") << QByteArray("{\"AktionBefehl\":[{\"1\":\"f.123,fa456\",\"2\":\"x\"}]}")
                                << QStringList{"AktionBefehl>f.123,fa456"};
        QTest::newRow("action of 242 characters") << "{\"AktionBefehl\":[{\"1\":\"" + QByteArray(242, 'a') + "\"}]}"
                                                  << QStringList{"AktionBefehl>" + QString(242, 'a')};
        // 242 characters is the longest action queued; at 243 the action is dropped whole, not
        // cut.
        QTest::newRow("action of 243 characters dropped") << "{\"AktionBefehl\":[{\"1\":\"" + QByteArray(243, 'a') + "\"}]}"
                                                          << QStringList{};
        // The command key must be the only member and its array must hold exactly one object; each
        // of these three deviations queues nothing.
        QTest::newRow("two objects in the array") << QByteArray("{\"LED\":[{\"1\":1},{\"2\":1}]}") << QStringList{};
        QTest::newRow("no array") << QByteArray("{\"LED\":{\"1\":1}}") << QStringList{};
        QTest::newRow("two members") << QByteArray("{\"LED\":[{\"1\":1}],\"x\":1}") << QStringList{};
        QTest::newRow("blanks and line breaks") << QByteArray(" {\r\n \"LED\" : [ { \"1\" : 1 } ] }\n")
                                                << QStringList{"d1.1"};
    }
    void commandTexts()
    {
        QFETCH(QByteArray, dokument);
        QFETCH(QStringList, befehle);
        TestUmgebung u;
        // Ausfuehren returns true for a parseable document even when it queues nothing, as several
        // rows do.
        QVERIFY(MqttBefehlsDokument::Ausfuehren(dokument, *VykDatenInstanz, {}));
        QCOMPARE(Texte(), befehle);
        // Every queued command carries Nummer 0.
        for (const Befehl& b : VykDatenInstanz->Befehle)
            QCOMPARE(b.Nummer, qint64(0));
    }

    // One item at each bank edge: queued as sent inside the banks, nothing
    // outside them.
    void numbersAtBankEdges_data()
    {
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<bool>("angenommen");
        // angenommen tells whether the number lies inside a bank: e.g. TASTER 513 and 999 are in,
        // 1000 is out, 1001 is in again, so each bank's first and last number and its neighbours
        // are tried.
        const struct { const char* schluessel; int nummer; bool angenommen; } zeilen[] = {
            {"TASTER", 512, false},  {"TASTER", 513, true},   {"TASTER", 999, true},   {"TASTER", 1000, false},
            {"TASTER", 1001, true},  {"TASTER", 1512, true},  {"TASTER", 1513, false}, {"TASTER", 2000, false},
            {"TASTER", 2001, true},  {"TASTER", 2512, true},  {"TASTER", 2513, false}, {"TASTER", 3000, false},
            {"TASTER", 3001, true},  {"TASTER", 3512, true},  {"TASTER", 3513, false},
            {"LED", 0, false},       {"LED", 1, true},        {"LED", 992, true},      {"LED", 993, false},
            {"LED", 999, false},     {"LED", 1000, false},    {"LED", 1001, true},     {"LED", 1512, true},
            {"LED", 1513, true},     {"LED", 1992, true},     {"LED", 1993, false},    {"LED", 2000, false},
            {"LED", 2001, true},     {"LED", 2512, true},     {"LED", 2992, true},     {"LED", 2993, false},
            {"LED", 3000, false},    {"LED", 3001, true},     {"LED", 3512, true},     {"LED", 3992, true},
            {"LED", 3993, false},
        };
        for (const auto& z : zeilen)
            QTest::addRow("%s %d", z.schluessel, z.nummer) << QString(z.schluessel) << z.nummer << z.angenommen;
    }
    void numbersAtBankEdges()
    {
        QFETCH(QString, schluessel);
        QFETCH(int, nummer);
        QFETCH(bool, angenommen);
        TestUmgebung u;
        // Builds a document such as {"LED":[{"1993":1}]}: the row's key, its number, and the value
        // 1.
        const QByteArray dokument = QStringLiteral("{\"%1\":[{\"%2\":1}]}").arg(schluessel).arg(nummer).toLatin1();
        QVERIFY(MqttBefehlsDokument::Ausfuehren(dokument, *VykDatenInstanz, {}));
        // An accepted number must be queued unchanged, so a number moved into another bank or
        // offset by one fails the comparison.
        const QString text = QString(schluessel == "TASTER" ? "s%1.1" : "d%1.1").arg(nummer);
        QCOMPARE(Texte(), angenommen ? QStringList{text} : QStringList{});
    }

    // A command document is network input: once the queue holds its bound,
    // the document's texts are dropped and counted, not queued.
    void commandTextsBoundedLikeOtherNetworkInput()
    {
        TestUmgebung u;
        // Resets the drop counter so the count checked below belongs to this document alone; it is
        // reset again at the end so the next test starts from zero.
        NetzBefehle::Zuruecksetzen();
        // Fills the queue to exactly NetzBefehle::Grenze with placeholder commands.
        for (int i = 0; i < NetzBefehle::Grenze; ++i)
            VykDatenInstanz->Befehle.append(Befehl(QStringLiteral("x"), 0));
        // The document still parses, so Ausfuehren returns true although both actions are refused.
        QVERIFY(MqttBefehlsDokument::Ausfuehren("{\"AktionBefehl\":[{\"1\":\"f.1\",\"2\":\"f.2\"}]}",
                                                *VykDatenInstanz, {}));
        QCOMPARE(int(VykDatenInstanz->Befehle.size()), NetzBefehle::Grenze);
        // Each of the two action texts counts as one drop.
        QCOMPARE(NetzBefehle::Verworfen(), qint64(2));
        NetzBefehle::Zuruecksetzen();
    }

    void doubles_data()
    {
        QTest::addColumn<QByteArray>("dokument");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<double>("wert");
        // Only numbers 1..100 are stored: keys 0 and 101 are ignored, key 17 gets 0.1.
        QTest::newRow("fraction, numbers 0 and 101 ignored")
            << QByteArray("{\"DOUBLE\":[{\"0\":7,\"17\":0.1,\"101\":5.5}]}") << 17 << 0.1;
        QTest::newRow("integer") << QByteArray("{\"DOUBLE\":[{\"100\":2}]}") << 100 << 2.0;
        QTest::newRow("exponent") << QByteArray("{\"DOUBLE\":[{\"3\":-1.5e2}]}") << 3 << -150.0;
        // A JSON string is not a number, so slot 4 stays 0.0.
        QTest::newRow("string ignored") << QByteArray("{\"DOUBLE\":[{\"4\":\"1\"}]}") << 4 << 0.0;
    }
    void doubles()
    {
        QFETCH(QByteArray, dokument);
        QFETCH(int, nummer);
        QFETCH(double, wert);
        TestUmgebung u;
        QVERIFY(MqttBefehlsDokument::Ausfuehren(dokument, *VykDatenInstanz, {}));
        // Only the named value changes: a number outside 1..100 lands
        // nowhere, not on a neighbour.
        for (int i = 0; i < VykDaten::AnzahlMqtt; ++i)
            QCOMPARE(VykDatenInstanz->MqttDouble[i], i == nummer ? wert : 0.0);
        // A DOUBLE document only sets values and queues no command.
        QVERIFY(VykDatenInstanz->Befehle.isEmpty());
    }

    void texts()
    {
        TestUmgebung u;
        VykDaten& d = *VykDatenInstanz;
        // Text slots are 20 bytes: short texts are padded with blanks, longer ones cut, a number
        // or an empty string leaves all blanks, the blank inside "sup er." is dropped, each
        // two-byte UTF-8 character of slot 5 becomes one byte, and key 101 lies outside the slots.
        QVERIFY(MqttBefehlsDokument::Ausfuehren(
            "{\"TEXT\":[{\"1\":\"Das\",\"14\":\"sup er.\",\"2\":\"abcdefghijklmnopqrstuvwxy\",\"3\":5,\"4\":\"\","
            "\"5\":\"Gr\xc3\xbc\xc3\x9f\",\"101\":\"x\"}]}",
            d, {}));
        QCOMPARE(QByteArray(d.MqttTextLesen(1)), QByteArray("Das" + QByteArray(17, ' ')));
        QCOMPARE(QByteArray(d.MqttTextLesen(14)), QByteArray("super." + QByteArray(14, ' ')));
        QCOMPARE(QByteArray(d.MqttTextLesen(2)), QByteArray("abcdefghijklmnopqrst"));
        QCOMPARE(QByteArray(d.MqttTextLesen(3)), QByteArray(20, ' '));
        QCOMPARE(QByteArray(d.MqttTextLesen(4)), QByteArray(20, ' '));
        QCOMPARE(QByteArray(d.MqttTextLesen(5)), QByteArray("Gr\xfc\xdf" + QByteArray(16, ' ')));
    }

    // Request documents: kind, key, number, repeat flag, detail.
    void requests_data()
    {
        QTest::addColumn<QByteArray>("dokument");
        QTest::addColumn<QString>("anfrage");
        // The line is kind, key, number, repeat flag and detail; the name of the repeat member is
        // not checked ("x", "W" or "Wiederholen"), and true counts as 1.
        QTest::newRow("LED repeated") << QByteArray("{\"LEDInfo\":5,\"Wiederholen\":1}") << "2 LEDInfo 5 1 0";
        QTest::newRow("button") << QByteArray("{\"TasterInfo\":513,\"x\":0}") << "3 TasterInfo 513 0 0";
        QTest::newRow("analog turnout") << QByteArray("{\"WeicheAnalogInfo\":3,\"W\":true}") << "4 WeicheAnalogInfo 3 1 0";
        QTest::newRow("digital turnout") << QByteArray("{\"WeicheDigitalInfo\":53,\"W\":0}") << "5 WeicheDigitalInfo 53 0 0";
        QTest::newRow("route") << QByteArray("{\"FahrstrasseInfo\":7,\"W\":2}") << "6 FahrstrasseInfo 7 2 0";
        // BlockInfo and FahrreglerInfo need a third member for the detail; the other kinds take
        // exactly two members.
        QTest::newRow("block") << QByteArray("{\"BlockInfo\":5,\"Wiederholen\":0,\"Detail\":3}") << "0 BlockInfo 5 0 3";
        QTest::newRow("throttle") << QByteArray("{\"FahrreglerInfo\":137,\"W\":1,\"D\":47}") << "1 FahrreglerInfo 137 1 47";
        // A wrong member count, a number that is not an integer, a number given as text, or a
        // request key that is not first yields no request.
        QTest::newRow("block needs three") << QByteArray("{\"BlockInfo\":5,\"Wiederholen\":0}") << "";
        QTest::newRow("LED with three") << QByteArray("{\"LEDInfo\":5,\"W\":0,\"D\":1}") << "";
        QTest::newRow("number not an integer") << QByteArray("{\"LEDInfo\":5.5,\"W\":0}") << "";
        QTest::newRow("number a text") << QByteArray("{\"LEDInfo\":\"5\",\"W\":0}") << "";
        QTest::newRow("first key decides") << QByteArray("{\"W\":0,\"LEDInfo\":5}") << "";
    }
    void requests()
    {
        QFETCH(QByteArray, dokument);
        QFETCH(QString, anfrage);
        TestUmgebung u;
        QStringList eingereiht;
        QVERIFY(MqttBefehlsDokument::Ausfuehren(dokument, *VykDatenInstanz,
                                                [&](const MQTTAnfrage& a) { eingereiht << Anfragetext(a); }));
        QCOMPARE(eingereiht, anfrage.isEmpty() ? QStringList() : QStringList{anfrage});
        QVERIFY(VykDatenInstanz->Befehle.isEmpty());
    }

    void notJsonChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        // None of these is exactly one JSON value: trailing data, a cut document, plain text, a
        // comment, or nothing at all.
        QTest::newRow("two documents") << QByteArray("{\"LED\":[{\"1\":1}]}{\"LED\":[{\"2\":1}]}");
        QTest::newRow("cut") << QByteArray("{\"LED\":[{\"1\":1}]");
        QTest::newRow("text") << QByteArray("hallo");
        QTest::newRow("comment") << QByteArray("{\"LED\":[{\"1\":1}]}/*x*/");
        QTest::newRow("empty") << QByteArray("");
    }
    void notJsonChangesNothing()
    {
        QFETCH(QByteArray, text);
        TestUmgebung u;
        bool angefragt = false;
        // Ausfuehren returns false, queues no command and never calls the request callback.
        QVERIFY(!MqttBefehlsDokument::Ausfuehren(text, *VykDatenInstanz, [&](const MQTTAnfrage&) { angefragt = true; }));
        QVERIFY(VykDatenInstanz->Befehle.isEmpty());
        QVERIFY(!angefragt);
    }

    // The dump is indented by nesting depth, not by the document's length.
    void dumpIndentedByDepth()
    {
        TestUmgebung u;
        // Members are numbered by their position inside their own object, and the integer is
        // padded to a fixed width after "int:".
        QCOMPARE(Ausgabe("{\"LED\":[{\"1\":1,\"x\":\"ab\"}],\"n\":null}"),
                 QByteArray(" object[0].name = LED\n"
                            "  array\n"
                            "    object[0].name = 1\n"
                            "     int:          1\n"
                            "    object[1].name = x\n"
                            "     string: ab\n"
                            " object[1].name = n\n"
                            "  null\n"));
    }

    // Anyone who may publish under the bridge's topic chooses the document:
    // a deep or a long one gives a bounded dump, cut at its end.
    void dumpBounded_data()
    {
        QTest::addColumn<QByteArray>("dokument");
        // 4900 nested arrays give a deep parse tree from a short text.
        QTest::newRow("deep") << QByteArray(4900, '[') + "1" + QByteArray(4900, ']');
        // About 5000 elements of ",1" build a long flat array under 10000 bytes.
        QByteArray lang = "[1";
        while (lang.size() < 9990)
            lang += ",1";
        QTest::newRow("long") << lang + "]";
        // 901 nested objects, each with one member "a", closed by 901 braces.
        QByteArray objekte = "{\"a\":";
        for (int i = 0; i < 900; ++i)
            objekte += "{\"a\":";
        QTest::newRow("deep objects") << objekte + "1" + QByteArray(901, '}');
    }
    void dumpBounded()
    {
        QFETCH(QByteArray, dokument);
        TestUmgebung u;
        // Every input stays under 10000 bytes, so a dump above 60000 bytes comes from the parse
        // tree, not from the input's length.
        QVERIFY(dokument.size() < 10000);
        const QByteArray text = Ausgabe(dokument);
        // MqttBefehlsDokument::AusgabeGrenze caps the dump; the size is printed if the check
        // fails.
        QVERIFY2(text.size() <= int(MqttBefehlsDokument::AusgabeGrenze), QByteArray::number(text.size()));
        // The dump must reach far past 60000 bytes, so it was cut at the bound and did not stop
        // early.
        QVERIFY(text.size() > 60000);
        // A cut dump ends with a line of "...".
        QVERIFY(text.endsWith("...\n"));
    }
};

// Runs the slots in a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestMqttBefehlsDokument)
#include "tst_MqttBefehlsDokument.moc"
