/*
 * Tests the frames built by SteuerRahmen: the poll, the control command and the switch command.
 * Every expected frame reads as a command byte, a data length, the data and a final byte equal to
 * the XOR of all bytes before it, e.g. 0x84 ^ 0x02 ^ 0xAC ^ 0x00 = 0x2A.
 */
#include "protocol/SteuerRahmen.h"

#include <QtTest>

class TestSteuerRahmen : public QObject
{
    Q_OBJECT
private slots:
    void poll()
    {
        QCOMPARE(SteuerRahmen::Abfrage().toHex(' '), QByteArray("81 00 81"));
    }

    void controlCommand_data()
    {
        QTest::addColumn<int>("steuerstatus");
        QTest::addColumn<bool>("umschalten");
        QTest::addColumn<QByteArray>("rahmen");
        // Only bits 0x80, 0x20, 0x08 and 0x04 of the state are sent: 0x53 shares none of them and
        // sends 0x00, while 0x7F keeps 0x2C.
        QTest::newRow("all four bits, no toggle") << 0xAC << false << QByteArray("84 02 ac 00 2a");
        // Toggling flips bit 0x80 of the sent byte and leaves the other sent bits as they are.
        QTest::newRow("toggle while stop is off") << 0x00 << true << QByteArray("84 02 80 00 06");
        QTest::newRow("toggle while stop is on") << 0x80 << true << QByteArray("84 02 00 00 86");
        QTest::newRow("key box alone copies the stop bit") << 0x88 << false << QByteArray("84 02 88 00 0e");
        QTest::newRow("toggle keeps the keys") << 0xA4 << true << QByteArray("84 02 24 00 a2");
        QTest::newRow("other bits are never sent") << 0x53 << false << QByteArray("84 02 00 00 86");
        QTest::newRow("other bits, stop toggled on") << 0x7F << true << QByteArray("84 02 ac 00 2a");
    }
    void controlCommand()
    {
        QFETCH(int, steuerstatus);
        QFETCH(bool, umschalten);
        QFETCH(QByteArray, rahmen);
        QCOMPARE(SteuerRahmen::Steuerkommando(quint8(steuerstatus), umschalten).toHex(' '), rahmen);
    }

    void switchCommand_data()
    {
        QTest::addColumn<int>("nummer");
        QTest::addColumn<int>("wert");
        QTest::addColumn<QByteArray>("rahmen");
        // The number goes out little-endian, 300 = 0x012C as 2c 01. In these rows the value
        // follows, with n = 4, only when both number and value are nonzero.
        QTest::newRow("n = 2, number 300") << 300 << 0 << QByteArray("82 02 2c 01 ad");
        QTest::newRow("n = 4, number and value") << 300 << 0x1234 << QByteArray("82 04 2c 01 34 12 8d");
        QTest::newRow("n = 2 when the number is 0") << 0 << 7 << QByteArray("82 02 00 00 80");
        QTest::newRow("16-bit number as sent") << 0xFFFF << 1 << QByteArray("82 04 ff ff 01 00 87");
    }
    void switchCommand()
    {
        QFETCH(int, nummer);
        QFETCH(int, wert);
        QFETCH(QByteArray, rahmen);
        QCOMPARE(SteuerRahmen::Schaltbefehl(nummer, wert).toHex(' '), rahmen);
    }
};

QTEST_GUILESS_MAIN(TestSteuerRahmen)
#include "tst_SteuerRahmen.moc"
