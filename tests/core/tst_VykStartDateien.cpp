/*
 * Tests the files written for starting the control program and the panel, and the texts these
 * files hold. Batch file contents and the panel start file are compared byte for byte, and names
 * for the command line are checked against the rules their rows give. A one-byte patch of the
 * layout data file is checked on files of several lengths and on refused names, with TestUmgebung
 * setting up the directories each test writes into. The throttle list is built from throttle
 * states set on the shared VykDaten record, and the time synchronisation text and file content are
 * checked on their own.
 */
#include "datfile/DatDateiByte.h"
#include "files/Fahrreglerliste.h"
#include "TestUmgebung.h"
#include "state/VykDaten.h"
#include "files/VykStartBatch.h"
#include "files/ZeitSynchronisation.h"
#include "files/ZelmStartDatei.h"

#include <QFile>
#include <QTime>
#include <QtTest>

namespace {
// The directory DatDateiByte works in, relative to the directories TestUmgebung sets; the tests
// write their files here.
const QString DatVerzeichnis = QStringLiteral("../Vyk_Dat/Manager/");

// Byte i holds i * 7 + 1 modulo 256, so neighbouring bytes differ and any changed or moved byte
// shows in a comparison.
QByteArray muster(int laenge)
{
    QByteArray b(laenge, '\0');
    for (int i = 0; i < laenge; ++i)
        b[i] = static_cast<char>(i * 7 + 1);
    return b;
}

void zustand(FahrreglerEintrag& r, quint8 byte2, int block2)
{
    // Byte 1 takes the flags, byte 4 is set to 1, and block2 goes low byte first into bytes 6 and
    // 7: 300 becomes 0x2C, 0x01.
    quint8 s[8] = {0, byte2, 0, 0, 1, 0, static_cast<quint8>(block2 & 0xFF), static_cast<quint8>(block2 >> 8)};
    r.ZustandSetzen(s);
}
}

class TestVykStartDateien : public QObject
{
    Q_OBJECT
private slots:
    void batchFilesByteForByte()
    {
        // Line endings are CRLF and the contents are compared as exact bytes.
        QCOMPARE(VykStartBatch::StartInhalt("vyk.dat"), QByteArray("start vyk_start_run.bat (vyk.dat)\r\n"));
        QCOMPARE(VykStartBatch::RunInhalt("vyk.dat"),
                 QByteArray("cmd /C vyk.exe DL\\Vyk\\Vyk_Dat\\vyk.dat,,CS\r\nexit\r\n"));
    }

    void datNameOnTheCommandLine_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("gueltig");
        QTest::newRow("short") << QByteArray("vyk.dat") << true;
        QTest::newRow("eight and three") << QByteArray("zelmdemo.dat") << true;
        // The valid rows allow one to eight characters from letters, digits, "_" and "-", one dot,
        // then one to three of the same characters.
        QTest::newRow("upper, digits, _ and -") << QByteArray("AN_L-9.D1") << true;
        QTest::newRow("one-letter extension") << QByteArray("a.b") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("no dot") << QByteArray("vykdat") << false;
        QTest::newRow("nine before the dot") << QByteArray("zelmdemo1.dat") << false;
        QTest::newRow("four after the dot") << QByteArray("vyk.data") << false;
        QTest::newRow("nothing before the dot") << QByteArray(".dat") << false;
        QTest::newRow("nothing after the dot") << QByteArray("vyk.") << false;
        QTest::newRow("two dots") << QByteArray("a.b.c") << false;
        // Separators, blanks, "&", line breaks and commas are each refused, since the name is
        // written into a command line.
        QTest::newRow("parent directory") << QByteArray("..\\x.dat") << false;
        QTest::newRow("slash") << QByteArray("d/x.dat") << false;
        QTest::newRow("blank") << QByteArray("x y.dat") << false;
        QTest::newRow("command joiner") << QByteArray("x.d&c") << false;
        QTest::newRow("line break") << QByteArray("x.d\r\nc") << false;
        QTest::newRow("comma") << QByteArray("x,CS.dat") << false;
        QTest::newRow("Latin-1 umlaut") << QByteArray("gr\xfcn.dat") << false;
    }
    void datNameOnTheCommandLine()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, gueltig);
        QCOMPARE(VykStartBatch::DatDateiNameGueltig(name), gueltig);
    }

    void panelStartFile_data()
    {
        QTest::addColumn<QByteArray>("gleisplan");
        QTest::addColumn<QByteArray>("dat");
        QTest::addColumn<QByteArray>("inhalt");
        // With both names empty, zelmdemo is written for each.
        QTest::newRow("both empty") << QByteArray() << QByteArray() << QByteArray("zelmdemo;zelmdemo;");
        QTest::newRow("plain names") << QByteArray("anlage.zelm") << QByteArray("vyk.dat")
                                     << QByteArray("anlage;vyk;");
        QTest::newRow("drive and directory") << QByteArray("C:\\Plaene\\anlage.zelm") << QByteArray("vyk.dat")
                                             << QByteArray("anlage;vyk;");
        QTest::newRow("slashes") << QByteArray("/home/a/plan.zelm") << QByteArray("x/y/b.dat")
                                 << QByteArray("plan;b;");
        // The expected "my" matches cutting the path at its first dot and then keeping what
        // follows the last separator.
        QTest::newRow("dot in a directory") << QByteArray("C:\\my.dir\\plan.zelm") << QByteArray("vyk.dat")
                                            << QByteArray("my;vyk;");
        QTest::newRow("no extension") << QByteArray("plan") << QByteArray("vyk") << QByteArray("plan;vyk;");
    }
    void panelStartFile()
    {
        QFETCH(QByteArray, gleisplan);
        QFETCH(QByteArray, dat);
        QFETCH(QByteArray, inhalt);
        QCOMPARE(ZelmStartDatei::Inhalt(gleisplan, dat), inhalt);
    }

    void datBytePatch_data()
    {
        QTest::addColumn<int>("laenge");
        QTest::addColumn<bool>("geschrieben");
        QTest::newRow("layout data file") << 5000 << true;
        // The byte written is at index 1091, so 1092 bytes is the shortest file that is changed.
        QTest::newRow("just long enough") << 1092 << true;
        QTest::newRow("ends before the byte") << 1091 << false;
        QTest::newRow("empty") << 0 << false;
    }
    void datBytePatch()
    {
        QFETCH(int, laenge);
        QFETCH(bool, geschrieben);
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        const QByteArray vorher = muster(laenge);
        // The file is written before each call so the comparison after it shows exactly which
        // bytes changed.
        TestUmgebung::DateiSchreiben(DatVerzeichnis + "vyk.dat", vorher);

        QCOMPARE(DatDateiByte::DatDateiByteSchreiben("vyk.dat", 0xA7), geschrieben);

        QByteArray erwartet = vorher;
        if (geschrieben)
            erwartet[1091] = static_cast<char>(0xA7);
        // Only that one byte changes; the file never grows.
        QCOMPARE(TestUmgebung::DateiLesen(DatVerzeichnis + "vyk.dat"), erwartet);
    }

    void datByteRefusals()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        QVERIFY(!DatDateiByte::DatDateiByteSchreiben("", 3));
        QVERIFY(!DatDateiByte::DatDateiByteSchreiben("fehlt.dat", 3));
        // A missing file is refused and not created.
        QVERIFY(!QFile::exists(DatVerzeichnis + "fehlt.dat"));
        // Path of 100 characters: not opened even though the file is there.
        const QByteArray lang = QByteArray(100 - DatVerzeichnis.size() - 4, 'x') + ".dat";
        TestUmgebung::DateiSchreiben(DatVerzeichnis + lang, muster(2000));
        QVERIFY(!DatDateiByte::DatDateiByteSchreiben(lang, 3));
        // The refused file keeps every byte it had.
        QCOMPARE(TestUmgebung::DateiLesen(DatVerzeichnis + lang), muster(2000));
        // One shorter is fine.
        const QByteArray kuerzer = lang.mid(1);
        TestUmgebung::DateiSchreiben(DatVerzeichnis + kuerzer, muster(2000));
        QVERIFY(DatDateiByte::DatDateiByteSchreiben(kuerzer, 3));
    }

    void throttleList()
    {
        TestUmgebung u;
        VykDaten& d = *VykDatenInstanz;
        int anzahl = -1;
        // anzahl starts at -1 so the test shows it is set to 0 even when the list is empty.
        QCOMPARE(Fahrreglerliste::Inhalt(d, anzahl), QByteArray());
        QCOMPARE(anzahl, 0);

        zustand(d.Fahrregler[7], 0x04, 300);
        // 0xFB has every bit set but 0x04, so the third field of this line is expected as 0 while
        // the 0x04 entries give 1.
        zustand(d.Fahrregler[3], 0xFB, 5);      // every flag but the direction bit
        zustand(d.Fahrregler[400], 0x04, 1023);
        zustand(d.Fahrregler[9], 0x04, 12);
        d.Fahrregler[9].Meldung17Loeschen();    // left the layout: not in use
        // Each entry in use gives number, block and direction with CRLF, ordered by throttle
        // number and not by the order set; throttle 9 is left out after its message is cleared.
        QCOMPARE(Fahrreglerliste::Inhalt(d, anzahl), QByteArray("3;5;0;\r\n7;300;1;\r\n400;1023;1;\r\n"));
        QCOMPARE(anzahl, 3);
    }

    void timeText_data()
    {
        QTest::addColumn<QTime>("zeit");
        QTest::addColumn<QString>("text");
        // Hours, minutes and seconds are each two digits after "Z", with zero padding as midnight
        // shows.
        QTest::newRow("morning") << QTime(8, 30, 15) << "Z083015";
        QTest::newRow("midnight") << QTime(0, 0, 0) << "Z000000";
        QTest::newRow("last second") << QTime(23, 59, 59) << "Z235959";
    }
    void timeText()
    {
        QFETCH(QTime, zeit);
        QFETCH(QString, text);
        QCOMPARE(ZeitSynchronisation::Zeittext(zeit), text);
    }

    void timeFileIsABareNumber()
    {
        // The content is the decimal number alone, with no line ending.
        QCOMPARE(ZeitSynchronisation::Inhalt(0), QByteArray("0"));
        QCOMPARE(ZeitSynchronisation::Inhalt(3600), QByteArray("3600"));
    }
};

QTEST_GUILESS_MAIN(TestVykStartDateien)
#include "tst_VykStartDateien.moc"
