/*
 * Tests SerialPort without hardware. It covers how a closed port answers, what Open returns for
 * numbers out of range, missing devices and non-terminals, and how a port number becomes a device
 * path. It also covers the in-process null-modem pairs that VirtuellenPortEintragen ties to port
 * numbers: each number gets one side of a NullModemPaar, so bytes and lines set at one port arrive
 * at the port on the other side. Registered ports and VYK_COM variables are process-wide, so
 * cleanup removes them after each test.
 */
#include "platform/NullModemPaar.h"
#include "serial/SerialPort.h"
#include "TestUmgebung.h"
#include "files/Verzeichnisse.h"

#include <QFile>
#include <QtTest>

class TestSerialPort : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        SerialPort::VirtuellePortsEntfernen();
        // 4 and 41 are the only port numbers whose variables these tests set.
        for (int n : {4, 41})
            qunsetenv(("VYK_COM" + QByteArray::number(n)).constData());
    }

    void closedPortAnswersAtOnce_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("ergebnis");
        QTest::newRow("SetParameter") << "SetParameter" << 0;
        QTest::newRow("SetTimeouts") << "SetTimeouts" << 0;
        QTest::newRow("GetCTS") << "GetCTS" << 0;
        QTest::newRow("GetDSR") << "GetDSR" << 0;
        QTest::newRow("Write") << "Write" << 0;
        QTest::newRow("Read leaves buffer") << "Read" << 0;
        QTest::newRow("SetDTR SetRTS Close") << "Leitungen" << 0;
    }

    void closedPortAnswersAtOnce()
    {
        QFETCH(QString, operation);
        QFETCH(int, ergebnis);
        SerialPort p;
        // The buffer starts as "xyz", and a closed port's Read must leave it so. An open port
        // instead writes a zero even when nothing came.
        char puffer[4] = {'x', 'y', 'z', 0};
        int r = -99;
        if (operation == "SetParameter")
            r = p.SetParameter(19200, 8, 0, 1);
        else if (operation == "SetTimeouts")
            r = p.SetTimeouts(-1, -1, 100);
        else if (operation == "GetCTS")
            r = p.GetCTS();
        else if (operation == "GetDSR")
            r = p.GetDSR();
        else if (operation == "Write")
            r = p.Write("abc", 3);
        else if (operation == "Read") {
            r = p.Read(puffer, 3);
            QCOMPARE(QByteArray(puffer), QByteArray("xyz"));
        } else {
            // Setting the lines and closing a never-opened port twice only has to return without
            // effect, so r is set by hand.
            p.SetDTR(true);
            p.SetRTS(true);
            p.Close();
            p.Close();
            r = 0;
        }
        QCOMPARE(r, ergebnis);
        QVERIFY(!p.IstOffen());
    }

    void openNumberRange_data()
    {
        QTest::addColumn<int>("nummer");
        QTest::addColumn<int>("ergebnis");
        QTest::addColumn<bool>("bleibtOffen");
        // -1 and 256 are out of range: Open returns -1 and the port opened on 3 stays open.
        // Numbers in range that name no device give -2, and the port held before is let go, as
        // bleibtOffen false shows.
        QTest::newRow("-1") << -1 << -1 << true;
        QTest::newRow("256") << 256 << -1 << true;
        QTest::newRow("0") << 0 << -2 << false;
        QTest::newRow("41 without a device") << 41 << -2 << false;
        QTest::newRow("255 without a device") << 255 << -2 << false;
    }

    void openNumberRange()
    {
        QFETCH(int, nummer);
        QFETCH(int, ergebnis);
        QFETCH(bool, bleibtOffen);
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        auto paar = NullModemPaar::Erzeugen();
        SerialPort::VirtuellenPortEintragen(3, paar, 0);
        SerialPort p;
        QCOMPARE(p.Open(3), 0);
        // p already holds COM3, so this shows whether a failed Open gives it up; paar->IstOffen(0)
        // checks the same from the pair's side.
        QCOMPARE(p.Open(nummer), ergebnis);
        QCOMPARE(p.IstOffen(), bleibtOffen);
        QCOMPARE(paar->IstOffen(0), bleibtOffen);
    }

    void deviceOfPortNumber_data()
    {
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("umgebung");
        QTest::addColumn<bool>("karte");
        QTest::addColumn<QString>("erwartet");
        // Without a variable or map entry, COM n is /dev/ttyS(n-1): 4 gives ttyS3 and 40 gives
        // ttyS39. 41 gives no default device, and 0 never names one.
        QTest::newRow("default device") << 4 << "" << false << "/dev/ttyS3";
        QTest::newRow("COM40") << 40 << "" << false << "/dev/ttyS39";
        // A map entry yields the link's own path, not its target, and a VYK_COM variable wins over
        // the map.
        QTest::newRow("map entry") << 4 << "" << true << "../Vyk_System/com/COM4";
        QTest::newRow("environment before map") << 4 << "/dev/pts/77" << true << "/dev/pts/77";
        QTest::newRow("41 only through the map") << 41 << "" << true << "../Vyk_System/com/COM41";
        QTest::newRow("41 through the environment") << 41 << "/dev/x" << false << "/dev/x";
        QTest::newRow("41 no device") << 41 << "" << false << "";
        QTest::newRow("0 never") << 0 << "" << false << "";
    }

    void deviceOfPortNumber()
    {
        QFETCH(int, nummer);
        QFETCH(QString, umgebung);
        QFETCH(bool, karte);
        QFETCH(QString, erwartet);
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        if (!umgebung.isEmpty())
            qputenv(("VYK_COM" + QByteArray::number(nummer)).constData(), umgebung.toLocal8Bit());
        if (karte) {
            QDir().mkpath("../Vyk_System/com");
            // A dangling link still names the port.
            QVERIFY(QFile::link("/nonexistent/tty", "../Vyk_System/com/COM" + QString::number(nummer)));
        }
        QCOMPARE(SerialPort::Geraet(nummer), erwartet);
    }

    void openResultsOfDevices_data()
    {
        QTest::addColumn<QString>("geraet");
        QTest::addColumn<int>("ergebnis");
        // A missing device gives -2. /dev/null opens but is no terminal, so reading its settings
        // fails with -3. Either way the port stays closed and Write sends nothing.
        QTest::newRow("missing device") << "/nonexistent/ttyX" << -2;
        QTest::newRow("not a terminal: settings unreadable") << "/dev/null" << -3;
    }

    void openResultsOfDevices()
    {
        QFETCH(QString, geraet);
        QFETCH(int, ergebnis);
        TestUmgebung u;
        qputenv("VYK_COM4", geraet.toLocal8Bit());
        SerialPort p;
        QCOMPARE(p.Open(4), ergebnis);
        QVERIFY(!p.IstOffen());
        QCOMPARE(p.Write("a", 1), 0);
    }

    void virtualPairCrossesBytes()
    {
        auto paar = NullModemPaar::Erzeugen();
        SerialPort::VirtuellenPortEintragen(3, paar, 0);
        SerialPort::VirtuellenPortEintragen(5, paar, 1);
        SerialPort a, b;
        QCOMPARE(a.Open(3), 0);
        QCOMPARE(b.Open(5), 0);
        QVERIFY(a.SetParameter(19200, 8, 0, 2));
        // The baud set on the port reaches side 0 of the pair.
        QCOMPARE(paar->Baud(0), 19200);
        QVERIFY(a.SetTimeouts(-1, -1, 100));

        QCOMPARE(a.Write("\x81\x00\x81", 3), 3);
        QCOMPARE(a.Write("Z", 1), 1);
        char puffer[16];
        std::memset(puffer, 'x', sizeof puffer);
        // Read of 2 fills two bytes and puts a zero after them at index 2, so a caller's buffer
        // needs room for one byte beyond the count. The 0x00 inside the data is kept, and the next
        // Read gets the remaining 0x81 and Z, again followed by a zero.
        QCOMPARE(b.Read(puffer, 2), 2);
        QCOMPARE(QByteArray(puffer, 3), QByteArray("\x81\x00\x00", 3));
        QCOMPARE(b.Read(puffer, 10), 2);
        QCOMPARE(QByteArray(puffer, 3), QByteArray("\x81Z\x00", 3));
        // With nothing left, Read returns 0 and writes a zero at the start.
        QCOMPARE(b.Read(puffer, 10), 0);
        QCOMPARE(puffer[0], '\0');

        QCOMPARE(b.Write("ok", 2), 2);
        QCOMPARE(a.Read(puffer, 10), 2);
        QCOMPARE(QByteArray(puffer), QByteArray("ok"));
        // Nothing echoes back to the writer.
        QCOMPARE(b.Read(puffer, 10), 0);
    }

    void virtualPairCrossesLines()
    {
        auto paar = NullModemPaar::Erzeugen();
        SerialPort::VirtuellenPortEintragen(3, paar, 0);
        SerialPort p;
        QCOMPARE(p.Open(3), 0);
        // Side 0 sees CTS from side 1's RTS and DSR from side 1's DTR, and both are low until set.
        QVERIFY(!p.GetCTS());
        QVERIFY(!p.GetDSR());

        // The far end raises and drops its lines.
        paar->RtsSetzen(1, true);
        QVERIFY(p.GetCTS());
        QVERIFY(!p.GetDSR());
        paar->DtrSetzen(1, true);
        QVERIFY(p.GetDSR());
        paar->RtsSetzen(1, false);
        QVERIFY(!p.GetCTS());
        QVERIFY(p.GetDSR());

        // The other way round, this port's RTS and DTR show as CTS and DSR on side 1.
        p.SetRTS(true);
        QVERIFY(paar->Cts(1));
        QVERIFY(!paar->Dsr(1));
        p.SetDTR(true);
        QVERIFY(paar->Dsr(1));
        p.SetRTS(false);
        QVERIFY(!paar->Cts(1));

        // Closing drops the port's outputs.
        p.Close();
        QVERIFY(!paar->Dsr(1));
        QVERIFY(!paar->IstOffen(0));
    }

    void virtualSideOpensOnceAtATime()
    {
        auto paar = NullModemPaar::Erzeugen();
        SerialPort::VirtuellenPortEintragen(3, paar, 0);
        SerialPort a, b;
        QCOMPARE(a.Open(3), 0);
        // Each side opens through one object at a time, and a second object gets -2.
        QCOMPARE(b.Open(3), -2);
        // Opening again on the same object lets go of what it held first.
        QCOMPARE(a.Open(3), 0);
        a.Close();
        QCOMPARE(b.Open(3), 0);
    }

    // The configuration window's test whether COM n exists.
    void probeOpenLeavesThePortFree()
    {
        auto paar = NullModemPaar::Erzeugen();
        SerialPort::VirtuellenPortEintragen(3, paar, 0);
        {
            SerialPort probe;
            QCOMPARE(probe.Open(3), 0);
        }
        // The probe's destructor closed the side, so the port can be opened again.
        QVERIFY(!paar->IstOffen(0));
        SerialPort p;
        QCOMPARE(p.Open(3), 0);
    }
};

QTEST_GUILESS_MAIN(TestSerialPort)
#include "tst_SerialPort.moc"
