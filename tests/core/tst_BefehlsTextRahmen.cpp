/*
 * Checks BefehlsTextRahmen::Umsetzen, which turns a command text into one of three results. It
 * gives a frame of type byte, length, payload and XOR check byte; or an MQTT topic and message for
 * texts starting with MQTTPUB>; or ZuLang when a part exceeds 255 characters. The type follows the
 * text: 0x83 for plain text, 0x85 after AktionBefehl>, 0x86 for Geschwindigkeit>, and 0x88 for the
 * Lokname and Zugname forms. Expected frames are written in hex, and Rahmen adds their check byte.
 */
#include "protocol/BefehlsTextRahmen.h"

#include <QtTest>

namespace {

// The frame from its hex bytes without the check byte, which is the XOR of
// all bytes before it.
QByteArray Rahmen(const char* hex)
{
    QByteArray r = QByteArray::fromHex(hex);
    // Folds every byte in from 0. For example, 83 02 4e 48 gives 0x83^0x02^0x4e^0x48 = 0x87.
    char x = 0;
    for (char c : r)
        x ^= c;
    return r + x;
}

QString Wiederholt(char c, int n)
{
    return QString(n, QChar::fromLatin1(c));
}

} // namespace

class TestBefehlsTextRahmen : public QObject
{
    Q_OBJECT
private slots:
    void frames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("rahmen");

        // Empty text still makes a plain frame: 83 00 and check 0x83, the XOR of those two.
        QTest::newRow("empty text") << QString() << QByteArray::fromHex("830083");
        QTest::newRow("plain keyboard command") << "NH" << Rahmen("83024e48");
        // The prefix is dropped, and only what follows is sent.
        QTest::newRow("action alone") << "AktionBefehl>" << QByteArray::fromHex("850085");
        QTest::newRow("action text") << "AktionBefehl>W12" << Rahmen("8503573132");
        // AktionBefehl> is checked before Geschwindigkeit>, so the speed text travels as plain
        // action bytes, 0x11 = 17 of them.
        QTest::newRow("action before speed") << "AktionBefehl>Geschwindigkeit>5"
                                            << Rahmen("8511" + QByteArray("Geschwindigkeit>5").toHex());
        // The speed is two bytes, low byte first: 1000 = 0x03e8 gives e8 03. Only 10 bits count,
        // so 1024 gives 00 00 and 1023 gives ff 03.
        QTest::newRow("speed 1000") << "Geschwindigkeit>1000" << Rahmen("8602e803");
        QTest::newRow("speed keeps 10 bits: 1024") << "Geschwindigkeit>1024" << Rahmen("86020000");
        QTest::newRow("speed 1023") << "Geschwindigkeit>1023" << Rahmen("8602ff03");
        QTest::newRow("speed after blanks") << "Geschwindigkeit>  7" << Rahmen("86020700");
        QTest::newRow("speed without number") << "Geschwindigkeit>" << Rahmen("86020000");
        // The speed prefix is found anywhere in the text, and it wins over a name after the
        // number. Blanks before the number are skipped, and a missing number gives 0.
        QTest::newRow("speed found inside text") << "xGeschwindigkeit>300" << Rahmen("86022c01");
        QTest::newRow("speed before name") << "Geschwindigkeit>5Lokname1_7>1>>1>>>A" << Rahmen("86020500");
        // A name frame carries 9 payload bytes. The number comes first, low byte leading: 300 =
        // 0x12c gives 2c, then 01 in the low bits of the second byte. Above those bits sit bits
        // set by Zug or Lok, 1_7 or 8_14, and the flag. The last 7 bytes are the name, cut or
        // padded with zeros.
        QTest::newRow("train name 8-14, throttle 300, flag 1")
            << "Zugname8_14>300>>1>>>abc" << Rahmen("88092ce161626300000000");
        QTest::newRow("loco name 1-7 cut to 7")
            << "Lokname1_7>5>>0>>>Abcdefghij" << Rahmen("8809050041626364656667");
        QTest::newRow("loco name 8-14, throttle 1023") << "Lokname8_14>1023>>1>>>x"
                                                       << Rahmen("8809ff6378000000000000");
        QTest::newRow("train name 1-7, flag 0") << "Zugname1_7>12>>0>>>Zug"
                                                << Rahmen("88090c805a756700000000");
        // Flag 2 sets the same bit, 0x40, as flag 1 does in the rows above.
        QTest::newRow("flag other than 1 stays in its bit") << "Lokname1_7>2>>2>>>A"
                                                            << Rahmen("8809024041000000000000");
        // Without >>, every field is 0, even the number; without >>>, the number is kept but flag
        // and name are not.
        QTest::newRow("name without >>: all fields 0") << "Lokname1_7>5" << Rahmen("8809000000000000000000");
        QTest::newRow("name without >>>: no flag, no name") << "Lokname1_7>5>>1"
                                                            << Rahmen("8809050000000000000000");
        // Characters are sent as Latin-1: ü and ß become fc and df, and €, which Latin-1 lacks,
        // becomes '?' (3f).
        QTest::newRow("Latin-1, other characters as ?") << QString::fromUtf8("Grüß€")
                                                          << Rahmen("83054772fcdf3f");
        QTest::newRow("publish prefix not at start is plain text")
            << "xMQTTPUB>a=b" << Rahmen("830c" + QByteArray("xMQTTPUB>a=b").toHex());
        // 255 is the most a length byte holds, so it still fits.
        QTest::newRow("plain text of 255") << Wiederholt('a', 255)
                                           << Rahmen("83ff" + QByteArray(255, 'a').toHex());
        QTest::newRow("action text of 255 after the prefix")
            << "AktionBefehl>" + Wiederholt('b', 255) << Rahmen("85ff" + QByteArray(255, 'b').toHex());
    }
    void frames()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, rahmen);
        const BefehlsTextRahmen::Ergebnis e = BefehlsTextRahmen::Umsetzen(text);
        QCOMPARE(int(e.art), int(BefehlsTextRahmen::Rahmen));
        QCOMPARE(e.rahmen.toHex(' '), rahmen.toHex(' '));
        QCOMPARE(int(e.typ), int(quint8(rahmen.at(0))));
    }

    void publications_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("thema");
        QTest::addColumn<QString>("nachricht");
        // The topic is everything up to the first =, and the message is the rest; with no =, the
        // whole text is the topic.
        QTest::newRow("topic and message") << "MQTTPUB>Vyk_Zelm/pub/Status/LED1=1" << "Vyk_Zelm/pub/Status/LED1" << "1";
        QTest::newRow("nothing after the prefix") << "MQTTPUB>" << "" << "";
        QTest::newRow("no = : all topic") << "MQTTPUB>a/b/c" << "a/b/c" << "";
        QTest::newRow("first = splits") << "MQTTPUB>t=a=b" << "t" << "a=b";
        QTest::newRow("empty topic") << "MQTTPUB>=x" << "" << "x";
        QTest::newRow("before every other prefix") << "MQTTPUB>t=AktionBefehl>x" << "t" << "AktionBefehl>x";
        QTest::newRow("topic and message of 255 each")
            << "MQTTPUB>" + Wiederholt('t', 255) + "=" + Wiederholt('m', 255) << Wiederholt('t', 255)
            << Wiederholt('m', 255);
    }
    void publications()
    {
        QFETCH(QString, text);
        QFETCH(QString, thema);
        QFETCH(QString, nachricht);
        const BefehlsTextRahmen::Ergebnis e = BefehlsTextRahmen::Umsetzen(text);
        QCOMPARE(int(e.art), int(BefehlsTextRahmen::Mqtt));
        QCOMPARE(e.thema, thema);
        QCOMPARE(e.nachricht, nachricht);
        QVERIFY(e.rahmen.isEmpty());
    }

    // A text that does not fit is refused whole; cut to its length modulo 256
    // it would reach the layout as some other command.
    void tooLongRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("typ");
        // Refused rows report the type the frame would have had, and a publication reports 0. 300
        // a's would otherwise carry length 300 mod 256 = 44.
        QTest::newRow("plain 256") << Wiederholt('a', 256) << 0x83;
        QTest::newRow("plain 300 (would be 44)") << Wiederholt('a', 300) << 0x83;
        QTest::newRow("action 256 after prefix") << "AktionBefehl>" + Wiederholt('b', 256) << 0x85;
        // For speed and name texts, the whole text counts, prefix included: Geschwindigkeit>1 is
        // 17 characters, and 239 blanks make 256. Action texts count only after their prefix.
        QTest::newRow("speed text 256") << "Geschwindigkeit>1" + Wiederholt(' ', 239) << 0x86;
        QTest::newRow("name text 256") << "Lokname1_7>1>>0>>>" + Wiederholt('n', 238) << 0x88;
        QTest::newRow("topic 256") << "MQTTPUB>" + Wiederholt('t', 256) + "=1" << 0;
        QTest::newRow("message 256") << "MQTTPUB>t=" + Wiederholt('m', 256) << 0;
    }
    void tooLongRefused()
    {
        QFETCH(QString, text);
        QFETCH(int, typ);
        const BefehlsTextRahmen::Ergebnis e = BefehlsTextRahmen::Umsetzen(text);
        QCOMPARE(int(e.art), int(BefehlsTextRahmen::ZuLang));
        QCOMPARE(int(e.typ), typ);
        QVERIFY(e.rahmen.isEmpty());
    }

    // Speed and name texts at the longest that fits still make frames.
    void longestSpeedAndNameTextsFit()
    {
        // 17 + 238 = 255 still gives a frame with speed 9. The name text of 18 + 237 = 255 keeps
        // only its first 7 n's.
        const auto speed = BefehlsTextRahmen::Umsetzen("Geschwindigkeit>9" + Wiederholt(' ', 238));
        QCOMPARE(int(speed.art), int(BefehlsTextRahmen::Rahmen));
        QCOMPARE(speed.rahmen.toHex(), Rahmen("86020900").toHex());
        const auto name = BefehlsTextRahmen::Umsetzen("Lokname1_7>1>>0>>>" + Wiederholt('n', 237));
        QCOMPARE(int(name.art), int(BefehlsTextRahmen::Rahmen));
        QCOMPARE(name.rahmen.toHex(), Rahmen("88090100" + QByteArray(7, 'n').toHex()).toHex());
    }
};

QTEST_GUILESS_MAIN(TestBefehlsTextRahmen)
#include "tst_BefehlsTextRahmen.moc"
