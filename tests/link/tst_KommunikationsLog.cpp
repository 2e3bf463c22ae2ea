/*
 * Checks the communication log: the text file written entry by entry, the one-line traces with
 * their colours and output hook, and the HTML save. Each test starts a new run through init,
 * because whether the log file exists at a run's first entry decides whether anything is logged
 * for the rest of that run. Entries go through Eintrag, whose mode argument lets one line be built
 * over several calls: a start, byte calls and an end.
 */
#include "Bytes.h"
#include "KommunikationsLog.h"
#include "TestUmgebung.h"
#include "files/Verzeichnisse.h"
#include "state/VykDaten.h"

#include <QFile>
#include <QtTest>

namespace {
// Log file and its side file, in the directory layout TestUmgebung sets up.
const QString LogDatei = QStringLiteral("../Vyk_Manager/vyk-manager-log.txt");
const QString NebenDatei = QStringLiteral("../Vyk_Manager/vyk-manager-log.t_t");


// Passes the bytes as pointer and length; an empty QByteArray gives length 0.
void Eintrag(const QByteArray& text, int typ, const QByteArray& bytes, int modus)
{
    KommunikationsLog::Schreiben(text, typ, reinterpret_cast<const quint8*>(bytes.constData()), int(bytes.size()),
                                 modus);
}
} // namespace

class TestKommunikationsLog : public QObject
{
    Q_OBJECT
private slots:
    // NeuerLauf before every test, so each test gets its own first call of a run.
    void init() { KommunikationsLog::NeuerLauf(); }

    void fileAbsentAtFirstCallMeansNoLogForTheRun()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        // No log file at the first call: nothing is written, and the run stays unlogged.
        Eintrag(">> Vyk_RS232_Status", 27, B({0x1B, 0x00, 0x1B}), 0);
        QVERIFY(!QFile::exists(LogDatei));
        // The side file is made on the first call.
        QVERIFY(QFile::exists(NebenDatei));

        // Even a file made later in the same run gets nothing.
        TestUmgebung::DateiSchreiben(LogDatei, "");
        Eintrag(">> Vyk_RS232_Status", 27, B({0x1B, 0x00, 0x1B}), 0);
        QCOMPARE(TestUmgebung::DateiLesen(LogDatei), QByteArray());
    }

    void presentFileIsEmptiedOnceThenAppended()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        TestUmgebung::DateiSchreiben(LogDatei, "alter Lauf\r\n");
        // Model time 7, 5, 9 gives the stamp 07:05:09 at the start of each entry.
        VykDatenInstanz->Modellzeit.Setzen(7, 5, 9, 30);

        // The first entry empties the old run's content and later ones append; the type is printed
        // three wide in decimal and the bytes as two hex digits followed by h.
        Eintrag(">> Vyk_RS232_Empfangsbestaetigung", 99, B({0x63, 0x00, 0x63}), 0);
        Eintrag("<< an Vyk ", 0x81, B({0x81, 0x00, 0x81}), 0);
        QCOMPARE(TestUmgebung::DateiLesen(LogDatei),
                 QByteArray("07:05:09 -  99 - >> Vyk_RS232_Empfangsbestaetigung = 63h 00h 63h \r\n"
                            "07:05:09 - 129 - << an Vyk  = 81h 00h 81h \r\n"));

        // Deleted during the run: the next entry makes it again, not emptied.
        QVERIFY(QFile::remove(LogDatei));
        // Empty bytes still leave ' = ' before the line end.
        Eintrag("x", 1, QByteArray(), 0);
        QCOMPARE(TestUmgebung::DateiLesen(LogDatei), QByteArray("07:05:09 -   1 - x = \r\n"));
    }

    void entryLayouts_data()
    {
        QTest::addColumn<QByteArray>("erwartet");
        QTest::addColumn<int>("fall");
        // Type 255 puts an empty line before and after the entry.
        QTest::newRow("discarded bytes between empty lines")
            << QByteArray("\r\n00:00:00 - 255 - !! DATEN Fehler, folgende Bytes werden verworfen >>  = 07h 55h \r\n\r\n")
            << 0;
        QTest::newRow("sender line built byte by byte")
            << QByteArray("00:00:00 - 130 - << an Vyk  = 82h 01h \r\n00:00:00 -   5 - << an Vyk  = 05h \r\n") << 1;
        QTest::newRow("unknown mode writes nothing") << QByteArray() << 2;
        QTest::newRow("upper-case hex") << QByteArray("00:00:00 - 200 - t = ABh FFh 0Ah \r\n") << 3;
    }

    void entryLayouts()
    {
        QFETCH(QByteArray, erwartet);
        QFETCH(int, fall);
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        TestUmgebung::DateiSchreiben(LogDatei, "");
        switch (fall) {
        case 0:
            Eintrag("!! DATEN Fehler, folgende Bytes werden verworfen >> ", 255, B({0x07, 0x55}), 0);
            break;
        case 1:
            // Clear-to-send dropped after two bytes; the next call goes on at
            // the frame's third byte.
            Eintrag("<< an Vyk ", 0x82, QByteArray(), 1);
            // Mode 2 appends only its bytes and ignores text and type; mode 3 closes the line, and
            // the type printed is the one given to mode 1.
            Eintrag("ignored", 77, B({0x82}), 2);
            Eintrag("ignored", 77, B({0x01}), 2);
            Eintrag("", 0x82, QByteArray(), 3);
            Eintrag("<< an Vyk ", 0x05, QByteArray(), 1);
            Eintrag("", 0, B({0x05}), 2);
            Eintrag("", 0, QByteArray(), 3);
            break;
        case 2:
            // Modes 4 and -1 are not handled and leave the file empty.
            Eintrag("t", 1, B({1}), 4);
            Eintrag("t", 1, B({1}), -1);
            break;
        case 3:
            Eintrag("t", 200, B({0xAB, 0xFF, 0x0A}), 0);
            break;
        }
        QCOMPARE(TestUmgebung::DateiLesen(LogDatei), erwartet);
    }

    void traceLines_data()
    {
        QTest::addColumn<bool>("empfangen");
        QTest::addColumn<QByteArray>("rahmen");
        QTest::addColumn<QString>("erwartet");
        // Received lines start with '--> Von Vyk : ' and sent ones with '<-- An  Vyk : ' plus
        // padding; the first byte shows as K, the second as A, the last as P, and the bytes
        // between as ' %03d '.
        QTest::newRow("ack") << true << B({0x63, 0x00, 0x63}) << QString("--> Von Vyk : K099 A000 P099");
        QTest::newRow("sent poll") << false << B({0x81, 0x00, 0x81})
                                   << QString("<-- An  Vyk :           K129 A000 P129");
        QTest::newRow("data bytes") << true << B({0x19, 0x02, 0x0C, 0x22, 0x31})
                                    << QString("--> Von Vyk : K025 A002  012  034 P049");

        const QString umbruch = QStringLiteral("\n              ");
        QByteArray dreissig;
        for (int i = 0; i < 30; ++i)
            dreissig.append(char(i));
        QString z = "--> Von Vyk : K000 A001 ";
        // Bytes 2 to 23 fill the first line, and the break comes before byte 24.
        for (int i = 2; i <= 23; ++i)
            z += QString::asprintf(" %03d ", i);
        z += umbruch;
        for (int i = 24; i <= 28; ++i)
            z += QString::asprintf(" %03d ", i);
        z += "P029";
        QTest::newRow("30 bytes wrap after byte 23") << true << dreissig << z;

        // Byte 23 as the check byte: no break behind it.
        QString z24 = "--> Von Vyk : K000 A001 ";
        for (int i = 2; i <= 22; ++i)
            z24 += QString::asprintf(" %03d ", i);
        z24 += "P023";
        QTest::newRow("24 bytes no wrap") << true << dreissig.left(24) << z24;

        // Fifty bytes give a break after byte 23 and again after byte 46.
        QByteArray lang(50, char(1));
        QString z50 = "--> Von Vyk : K001 A001 ";
        for (int i = 2; i <= 48; ++i) {
            z50 += " 001 ";
            if (i == 23 || i == 46)
                z50 += umbruch;
        }
        z50 += "P001";
        QTest::newRow("50 bytes two wraps") << true << lang << z50;
    }

    void traceLines()
    {
        QFETCH(bool, empfangen);
        QFETCH(QByteArray, rahmen);
        QFETCH(QString, erwartet);
        QCOMPARE(KommunikationsLog::TraceZeile(empfangen, reinterpret_cast<const quint8*>(rahmen.constData()),
                                               int(rahmen.size())),
                 erwartet);
    }

    void traceColoursAndHook()
    {
        // Received frames are coloured by the type given (1 green, 99 cyan, others such as 37
        // yellow); sent ones are red.
        QCOMPARE(KommunikationsLog::TraceFarbe(true, 1), QColor(Qt::green));
        QCOMPARE(KommunikationsLog::TraceFarbe(true, 99), QColor(Qt::cyan));
        QCOMPARE(KommunikationsLog::TraceFarbe(true, 37), QColor(Qt::yellow));
        QCOMPARE(KommunikationsLog::TraceFarbe(false, 99), QColor(Qt::red));

        QStringList zeilen;
        QList<QColor> farben;
        KommunikationsLog::TraceAusgabe = [&](const QString& z, const QColor& f) {
            zeilen.append(z);
            farben.append(f);
        };
        const QByteArray ack = B({0x63, 0x00, 0x63});
        KommunikationsLog::Trace(true, reinterpret_cast<const quint8*>(ack.constData()), 3);
        // With the hook cleared, the second Trace goes nowhere, so only one line is recorded.
        KommunikationsLog::TraceAusgabe = nullptr;
        KommunikationsLog::Trace(true, reinterpret_cast<const quint8*>(ack.constData()), 3);
        QCOMPARE(zeilen, QStringList {"--> Von Vyk : K099 A000 P099"});
        QCOMPARE(farben, QList<QColor> {QColor(Qt::cyan)});
    }

    void htmlSaveReplacesFile()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        TestUmgebung::DateiSchreiben("../Vyk_Manager/VykKommunikation.html", "alt und viel laenger als neu");
        // The whole file is replaced, so none of the longer old text remains; ü and ß are written
        // as single Latin-1 bytes, and each \n becomes \r\n.
        QVERIFY(KommunikationsLog::HtmlSichern(QString::fromUtf8("<p>K099 Gr\u00fc\u00dfe</p>\n<p>x</p>")));
        QCOMPARE(TestUmgebung::DateiLesen("../Vyk_Manager/VykKommunikation.html"),
                 QByteArray("<p>K099 Gr\xfc\xdf" "e</p>\r\n<p>x</p>"));
    }
};

QTEST_GUILESS_MAIN(TestKommunikationsLog)
#include "tst_KommunikationsLog.moc"
