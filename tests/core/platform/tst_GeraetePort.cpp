/*
 * Runs SerialPort's device backend against a pseudo-terminal pair. init makes a fresh test
 * environment and a PtyPaar, names side A as COM7 through VYK_COM7 and side B as COM8 through a
 * link in ../Vyk_System/com, and skips the test when the pair cannot be made. The tests then open
 * ports by number only, so each one also covers how a number becomes a device. cleanup drops the
 * variable, then releases the pair before the environment.
 */
#include "PtyPaar.h"
#include "serial/SerialPort.h"
#include "TestUmgebung.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads at the port until `anzahl` bytes came or a second has passed.
QByteArray Sammeln(SerialPort& p, int anzahl)
{
    QByteArray r;
    QElapsedTimer uhr;
    uhr.start();
    char puffer[300];
    // Each Read waits at most the port's read timeout, so the loop ends with at least `anzahl`
    // bytes or after about a second. A reply that never comes then fails the comparison instead of
    // hanging. The buffer is larger than the 256 bytes asked for, leaving room past the data.
    while (r.size() < anzahl && uhr.elapsed() < 1000) {
        const int n = p.Read(puffer, 256);
        r.append(puffer, n);
    }
    return r;
}

} // namespace

// The termios device backend against two pseudo terminals joined by socat.
// COM7 is found through the environment, COM8 through the system directory's
// COM map.
class TestGeraetePort : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestUmgebung> mUmgebung;
    std::unique_ptr<PtyPaar> mPty;

private slots:
    void init()
    {
        mUmgebung = std::make_unique<TestUmgebung>();
        mUmgebung->VerzeichnisseSetzen();
        mPty = std::make_unique<PtyPaar>();
        if (!mPty->Bereit())
            QSKIP("socat could not make a pseudo-terminal pair");
        // The path relative to the current directory at this point, after VerzeichnisseSetzen, is
        // where the link for COM8 must lie.
        qputenv("VYK_COM7", QFile::encodeName(mPty->A()));
        QDir().mkpath("../Vyk_System/com");
        QVERIFY(QFile::link(mPty->B(), "../Vyk_System/com/COM8"));
    }

    void cleanup()
    {
        qunsetenv("VYK_COM7");
        mPty.reset();
        mUmgebung.reset();
    }

    void bytesCrossUnchangedBothWays()
    {
        SerialPort a, b;
        // Open returns 0 on success. Both ends get the same line settings and a read timeout of
        // 100 before any byte is sent.
        QCOMPARE(a.Open(7), 0);
        QCOMPARE(b.Open(8), 0);
        for (SerialPort* p : {&a, &b}) {
            QVERIFY(p->SetParameter(19200, 8, 0, 1));
            QVERIFY(p->SetTimeouts(-1, -1, 100));
        }
        // Line ends, XON/XOFF, zero and high bytes are data like any other.
        QByteArray alle;
        for (int i = 0; i < 256; ++i)
            alle.append(char(i));
        int geschrieben = 0;
        // One byte per Write call, summing what each reports, so a single dropped or altered byte
        // shows in the count or in the comparison.
        for (char c : alle)
            geschrieben += a.Write(&c, 1);
        QCOMPARE(geschrieben, 256);
        QCOMPARE(Sammeln(b, 256), alle);

        // The explicit length 5 keeps the zero byte; built from the literal alone, the array would
        // end at it.
        QCOMPARE(b.Write("\x63\x00\x63\r\n", 5), 5);
        QCOMPARE(Sammeln(a, 5), QByteArray("\x63\x00\x63\r\n", 5));
    }

    void readWaitsAtMostTheTimeout()
    {
        SerialPort a;
        QCOMPARE(a.Open(7), 0);
        // Only the first byte is 'x' and the rest are zero. After an empty Read it must be '\0',
        // so Read writes to the buffer's start even when nothing came.
        char puffer[8] = {'x'};
        QVERIFY(a.SetTimeouts(-1, -1, 100));
        QElapsedTimer uhr;
        uhr.start();
        QCOMPARE(a.Read(puffer, 4), 0);
        // At least 80 allows for timer slack under the 100 set above; the 2000 ceiling catches a
        // Read that blocks without limit.
        QVERIFY2(uhr.elapsed() >= 80 && uhr.elapsed() < 2000, qPrintable(QString::number(uhr.elapsed())));
        QCOMPARE(puffer[0], '\0');
    }

    void heldPortCannotBeOpenedAgain()
    {
        SerialPort a, zweiter;
        QCOMPARE(a.Open(7), 0);
        // -2 for a device already held through another object; the object whose Open failed stays
        // closed.
        QCOMPARE(zweiter.Open(7), -2);
        QVERIFY(!zweiter.IstOffen());
        // The other side is a device of its own.
        QCOMPARE(zweiter.Open(8), 0);
        a.Close();
        SerialPort dritter;
        QCOMPARE(dritter.Open(7), 0);
    }

    // A pseudo terminal has no modem lines, so CTS and DSR read as present whatever RTS and DTR
    // are set to.
    void terminalWithoutModemLinesReportsThemPresent()
    {
        SerialPort a;
        QCOMPARE(a.Open(7), 0);
        a.SetRTS(false);
        a.SetDTR(false);
        QVERIFY(a.GetCTS());
        QVERIFY(a.GetDSR());
        a.SetRTS(true);
        a.SetDTR(true);
        QVERIFY(a.GetCTS());
        QVERIFY(a.GetDSR());
    }

    void lineSettings_data()
    {
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("paritaet");
        QTest::addColumn<int>("stopp");
        QTest::addColumn<bool>("angenommen");
        QTest::addColumn<int>("geschwindigkeit");
        // Expected bits of PARODD|CMSPAR|CSTOPB: a pseudo terminal always
        // keeps 8 data bits and no parity enable, whatever it is told.
        QTest::addColumn<int>("cflags");
        // Parity 0 is none, 1 odd, 2 even and 3 mark, as the row names show.
        QTest::newRow("9600 8N, two stop bits asked") << 9600 << 8 << 0 << 2 << true << int(B9600) << 0;
        QTest::newRow("19200 7E1") << 19200 << 7 << 2 << 1 << true << int(B19200) << 0;
        QTest::newRow("115200 8O1") << 115200 << 8 << 1 << 1 << true << int(B115200) << int(PARODD);
        QTest::newRow("mark parity") << 4800 << 8 << 3 << 1 << true << int(B4800) << int(PARODD | CMSPAR);
        // Refused rows expect B38400, the speed set below before opening, so a refused call leaves
        // the speed alone. CSTOPB, also set below, still reads 0 in these rows, so opening alone
        // clears it.
        QTest::newRow("rate without constant refused") << 12345 << 8 << 0 << 1 << false << int(B38400) << 0;
        QTest::newRow("nine data bits refused") << 9600 << 9 << 0 << 1 << false << int(B38400) << 0;
        QTest::newRow("unknown parity refused") << 9600 << 8 << 5 << 1 << false << int(B38400) << 0;
    }

    void lineSettings()
    {
        QFETCH(int, baud);
        QFETCH(int, bits);
        QFETCH(int, paritaet);
        QFETCH(int, stopp);
        QFETCH(bool, angenommen);
        QFETCH(int, geschwindigkeit);
        QFETCH(int, cflags);
        // A descriptor of our own on the same terminal to look at its settings.
        const int fd = ::open(QFile::encodeName(mPty->A()).constData(), O_RDWR | O_NOCTTY);
        QVERIFY(fd >= 0);
        termios t {};
        QVERIFY(::tcgetattr(fd, &t) == 0);
        ::cfsetspeed(&t, B38400);
        t.c_cflag |= CSTOPB | CRTSCTS;
        t.c_iflag |= IXON | IXOFF | ICRNL;
        t.c_lflag |= ICANON | ECHO;
        QVERIFY(::tcsetattr(fd, TCSANOW, &t) == 0);

        SerialPort a;
        QCOMPARE(a.Open(7), 0);
        QCOMPARE(a.SetParameter(baud, bits, paritaet, stopp), angenommen);
        // Read back through our own descriptor, which sees the settings the port made on the same
        // terminal.
        QVERIFY(::tcgetattr(fd, &t) == 0);
        ::close(fd);
        QCOMPARE(int(::cfgetospeed(&t)), geschwindigkeit);
        QCOMPARE(int(t.c_cflag & (PARODD | CMSPAR | CSTOPB)), cflags);
        // Opened raw, without any flow control, modem lines not blocking.
        QCOMPARE(int(t.c_cflag & CRTSCTS), 0);
        QCOMPARE(int(t.c_cflag & (CLOCAL | CREAD)), int(CLOCAL | CREAD));
        QCOMPARE(int(t.c_iflag & (IXON | IXOFF | ICRNL)), 0);
        QCOMPARE(int(t.c_lflag & (ICANON | ECHO)), 0);
    }
};

QTEST_GUILESS_MAIN(TestGeraetePort)
#include "tst_GeraetePort.moc"
