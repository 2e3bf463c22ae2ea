/*
 * Checks KonfigurationsWerte, the settings record that Lesen fills from one line of ';'-terminated
 * fields and KonfigurationZeile writes back in the same order. Lesen reports Vollstaendig, OhneKSR
 * for a line lacking the last field or the last two, or Abgebrochen; on an abort the whole record
 * returns to its presets. Bad values are replaced field by field: line settings are forced, names
 * that are too short or too long keep their preset, and the switches end as 0 or 1.
 * VykProgrammZeile writes ten of the same fields as a separate line, and NameSetzen guards the
 * fixed name buffers.
 */
#include "files/KonfigurationsWerte.h"

#include <QtTest>

namespace {

// The line a save writes right after a start without a settings file.
const QList<QByteArray> Beispiel = {
    "4", "5", "1", "8", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
    "zelmdemo.dat", "0", "0", "zelmdemo.zelm", "0", "1", "4", "0", "0", "0", "0", "0", "0", "0",
    "1", "KSR_Config.dat", "1"};

// Every field, the last one included, ends in ';', and the line ends in CR LF.
QByteArray Zeile(const QList<QByteArray>& felder)
{
    QByteArray z;
    for (const QByteArray& f : felder)
        z += f + ';';
    return z + "\r\n";
}

// The example with field k (1-based) replaced.
QByteArray MitFeld(int k, const QByteArray& wert)
{
    QList<QByteArray> f = Beispiel;
    f[k - 1] = wert;
    return Zeile(f);
}

// The record's own presets: the manager's end of the virtual pair is 2 until
// a save copies the manager port into it.
QByteArray VorgabeZeile()
{
    return MitFeld(24, "2");
}

} // namespace

class TestKonfigurationsWerte : public QObject
{
    Q_OBJECT
private slots:
    // In a fresh record each index points into its table: BaudIndex 5 gives 115200, and
    // DatenBitsIndex 8 gives 8, since the data-bit table holds the bit count at its own index. The
    // preset line differs from Beispiel only in field 24.
    void vorgabenUndTabellen()
    {
        KonfigurationsWerte w;
        QCOMPARE(w.ComPort, 4);
        QCOMPARE(w.BaudTabelle[w.BaudIndex], 115200);
        QCOMPARE(w.StopBitsTabelle[w.StopBitsIndex], 1);
        QCOMPARE(w.DatenBitsTabelle[w.DatenBitsIndex], 8);
        QCOMPARE(w.ParityTabelle[w.ParityIndex], 0);
        const QList<int> baud(std::begin(w.BaudTabelle), std::end(w.BaudTabelle));
        QCOMPARE(baud, (QList<int>{9600, 14400, 19200, 38400, 57600, 115200, 460800, 921600,
                                   1843200, 3686400}));
        QCOMPARE(w.DatenBitsTabelle[7], 7);
        QCOMPARE(w.StopBitsTabelle[0], 0);
        QCOMPARE(w.KonfigurationZeile(), VorgabeZeile());
    }

    // Fields 6 to 17 fill Reservewerte[0] to [11], negatives included. Field 18 is the DAT name
    // and 21 the track plan; 22 to 31 hold the virtual port and ISA values, and 32 to 34 the
    // receive switch and the KSR pair.
    void vollstaendigeZeileLesen()
    {
        KonfigurationsWerte w;
        const QByteArray zeile =
            "9;5;1;8;0;1;2;3;4;5;6;7;8;9;10;11;-12;meine.dat;1;1;anlage.zelm;1;3;9;1;2;31;5;4;7;"
            "6;0;ksr_neu.dat;0;\r\n";
        QCOMPARE(w.Lesen(zeile), KonfigurationsWerte::Leseergebnis::Vollstaendig);
        QCOMPARE(w.ComPort, 9);
        for (int i = 0; i < 11; ++i)
            QCOMPARE(w.Reservewerte[i], i + 1);
        QCOMPARE(w.Reservewerte[11], -12);
        QCOMPARE(QByteArray(w.DatDatei), QByteArray("meine.dat"));
        QCOMPARE(w.AutostartVykProgramm, 1);
        QCOMPARE(w.AutostartZelm, 1);
        QCOMPARE(QByteArray(w.ZelmGleisplanDatei), QByteArray("anlage.zelm"));
        QCOMPARE(w.VirtuellerComPortEinrichten, 1);
        QCOMPARE(w.VirtuellerPortVykProgramm, 3);
        QCOMPARE(w.VirtuellerPortVykManager, 9);
        QCOMPARE(int(w.VykHardwareWindowsXP), 1);
        QCOMPARE(w.IsaPortIndex1, 2);
        QCOMPARE(w.IsaPortMaske1, 31);
        QCOMPARE(w.IsaReserve1, 5);
        QCOMPARE(w.IsaPortIndex2, 4);
        QCOMPARE(w.IsaPortMaske2, 7);
        QCOMPARE(w.IsaReserve2, 6);
        QCOMPARE(w.VykDatenEmpfangen, 0);
        QCOMPARE(QByteArray(w.KSRDatei), QByteArray("ksr_neu.dat"));
        QCOMPARE(w.KSRDateiVerwenden, 0);
        // The writer's order is the reader's.
        QCOMPARE(w.KonfigurationZeile(), zeile);
    }

    void leitungswerteErzwungen_data()
    {
        QTest::addColumn<QByteArray>("felder2bis5");
        QTest::newRow("7 0 7 1") << QByteArray("7;0;7;1");
        QTest::newRow("negative") << QByteArray("-1;-1;-1;-1");
        QTest::newRow("far outside the tables") << QByteArray("99999;12;300;255");
        QTest::newRow("no numbers") << QByteArray("a;b;c;d");
    }
    // Whatever fields 2 to 5 hold, even values inside the tables or no number at all, Lesen sets
    // the indices to 5, 1, 8 and 0, so the line written back equals Beispiel.
    void leitungswerteErzwungen()
    {
        QFETCH(QByteArray, felder2bis5);
        QList<QByteArray> f = Beispiel;
        const QList<QByteArray> neu = felder2bis5.split(';');
        for (int i = 0; i < 4; ++i)
            f[1 + i] = neu.at(i);
        KonfigurationsWerte w;
        w.Lesen(Zeile(f));
        QCOMPARE(w.BaudIndex, 5);
        QCOMPARE(w.StopBitsIndex, 1);
        QCOMPARE(w.DatenBitsIndex, 8);
        QCOMPARE(w.ParityIndex, 0);
        QCOMPARE(w.BaudTabelle[w.BaudIndex], 115200);
        QCOMPARE(w.KonfigurationZeile(), Zeile(Beispiel));
    }

    // Short names keep the preset: the DAT name needs five characters, while the track plan and
    // KSR names need six. Such a line still reads as Vollstaendig, and only that one name falls
    // back.
    void namen_data()
    {
        QTest::addColumn<int>("feld");
        QTest::addColumn<QByteArray>("wert");
        QTest::addColumn<QByteArray>("erwartet");
        QTest::newRow("DAT 3 characters") << 18 << QByteArray("a.d") << QByteArray("zelmdemo.dat");
        QTest::newRow("DAT 4 characters") << 18 << QByteArray("a.da") << QByteArray("zelmdemo.dat");
        QTest::newRow("DAT 5 characters kept") << 18 << QByteArray("a.dat") << QByteArray("a.dat");
        QTest::newRow("DAT empty") << 18 << QByteArray() << QByteArray("zelmdemo.dat");
        QTest::newRow("plan 5 characters") << 21 << QByteArray("a.zel") << QByteArray("zelmdemo.zelm");
        QTest::newRow("plan 6 characters kept") << 21 << QByteArray("a.zelm") << QByteArray("a.zelm");
        QTest::newRow("KSR empty") << 33 << QByteArray() << QByteArray("KSR_Config.dat");
        QTest::newRow("KSR 5 characters") << 33 << QByteArray("k.dat") << QByteArray("KSR_Config.dat");
        QTest::newRow("KSR 6 characters kept") << 33 << QByteArray("kk.dat") << QByteArray("kk.dat");
        // The control program's 8.3 name: a longer one is never cut to fit.
        QTest::newRow("DAT 12 characters kept") << 18 << QByteArray("anlage12.dat") << QByteArray("anlage12.dat");
        QTest::newRow("DAT 13 characters keeps preset")
            << 18 << QByteArray("anlage123.dat") << QByteArray("zelmdemo.dat");
        QTest::newRow("DAT 99 characters keeps preset")
            << 18 << QByteArray(95, 'x') + ".dat" << QByteArray("zelmdemo.dat");
        QTest::newRow("DAT 100 characters keeps preset")
            << 18 << QByteArray(96, 'x') + ".dat" << QByteArray("zelmdemo.dat");
        // The page's inputs hold 14 (turntable file) and 30 (track plan)
        // characters: a longer name would be cut there on the next save.
        QTest::newRow("KSR 14 characters kept") << 33 << QByteArray("KSR_Anlage.dat") << QByteArray("KSR_Anlage.dat");
        QTest::newRow("KSR 15 characters keeps preset")
            << 33 << QByteArray("KSR_Anlage1.dat") << QByteArray("KSR_Config.dat");
        QTest::newRow("KSR 99 characters keeps preset")
            << 33 << QByteArray(95, 'k') + ".dat" << QByteArray("KSR_Config.dat");
        QTest::newRow("plan 30 characters kept")
            << 21 << QByteArray(25, 'p') + ".zelm" << QByteArray(25, 'p') + ".zelm";
        QTest::newRow("plan 31 characters keeps preset")
            << 21 << QByteArray(26, 'p') + ".zelm" << QByteArray("zelmdemo.zelm");
        QTest::newRow("plan 99 characters keeps preset")
            << 21 << QByteArray(94, 'p') + ".zelm" << QByteArray("zelmdemo.zelm");
        // A 254-character name only keeps the preset, whereas a 255-character field in the
        // damaged-file rows aborts the whole read.
        QTest::newRow("plan 254 characters keeps preset")
            << 21 << QByteArray(249, 'x') + ".zelm" << QByteArray("zelmdemo.zelm");
        QTest::newRow("KSR 200 characters keeps preset")
            << 33 << QByteArray(196, 'x') + ".dat" << QByteArray("KSR_Config.dat");
        // The name ends at the NUL byte, so "rest" is not part of it.
        QTest::newRow("name ends at a NUL byte")
            << 18 << QByteArray("anlage.dat\0rest", 15) << QByteArray("anlage.dat");
        QTest::newRow("Latin-1 kept as bytes")
            << 21 << QByteArray("Gr\xFCn.zelm") << QByteArray("Gr\xFCn.zelm");
    }
    void namen()
    {
        QFETCH(int, feld);
        QFETCH(QByteArray, wert);
        QFETCH(QByteArray, erwartet);
        KonfigurationsWerte w;
        QCOMPARE(w.Lesen(MitFeld(feld, wert)), KonfigurationsWerte::Leseergebnis::Vollstaendig);
        // Picks the buffer by field number: 18 is the DAT name, 21 the track plan, and any other
        // field (here 33) the KSR name.
        const char* name = feld == 18 ? w.DatDatei : feld == 21 ? w.ZelmGleisplanDatei : w.KSRDatei;
        QCOMPARE(QByteArray(name), erwartet);
        // Whatever was read, the name and its terminator fit in the NamenGroesse buffer.
        QVERIFY(std::strlen(name) < size_t(KonfigurationsWerte::NamenGroesse));
    }

    void schalter_data()
    {
        QTest::addColumn<int>("feld");
        QTest::addColumn<QByteArray>("wert");
        QTest::addColumn<int>("erwartet");
        // AutostartVykProgramm turns 2 and -1 into 0, and AutostartZelm turns 3 into 0.
        // VykDatenEmpfangen turns 5 into 0 and keeps its preset 1 when the field holds no number.
        // KSRDateiVerwenden turns any nonzero value into 1.
        QTest::newRow("autostart control program 2") << 19 << QByteArray("2") << 0;
        QTest::newRow("autostart control program -1") << 19 << QByteArray("-1") << 0;
        QTest::newRow("autostart panel 1") << 20 << QByteArray("1") << 1;
        QTest::newRow("autostart panel 3") << 20 << QByteArray("3") << 0;
        QTest::newRow("receive 5") << 32 << QByteArray("5") << 0;
        QTest::newRow("receive 0") << 32 << QByteArray("0") << 0;
        QTest::newRow("receive no number keeps 1") << 32 << QByteArray("ja") << 1;
        QTest::newRow("use KSR 7") << 34 << QByteArray("7") << 1;
        QTest::newRow("use KSR -3") << 34 << QByteArray("-3") << 1;
        QTest::newRow("use KSR 0") << 34 << QByteArray("0") << 0;
        // Leading blanks are skipped. A port field that does not start with digits, whether empty,
        // a lone sign or "x3", keeps port 4.
        QTest::newRow("port with blanks") << 1 << QByteArray("  12") << 12;
        QTest::newRow("port no number keeps preset") << 1 << QByteArray("x3") << 4;
        QTest::newRow("port empty keeps preset") << 1 << QByteArray() << 4;
        QTest::newRow("port sign without digits") << 1 << QByteArray("-") << 4;
    }
    void schalter()
    {
        QFETCH(int, feld);
        QFETCH(QByteArray, wert);
        QFETCH(int, erwartet);
        KonfigurationsWerte w;
        w.Lesen(MitFeld(feld, wert));
        // Picks the member by field number; field 1, and any field not listed, reads ComPort.
        const int ist = feld == 19   ? w.AutostartVykProgramm
                        : feld == 20 ? w.AutostartZelm
                        : feld == 32 ? w.VykDatenEmpfangen
                        : feld == 34 ? w.KSRDateiVerwenden
                                     : w.ComPort;
        QCOMPARE(ist, erwartet);
    }

    void kurzeUndKaputteDateien_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<int>("ergebnis");
        // The result is stored as an int, so the data column stays a plain int.
        const auto ab = int(KonfigurationsWerte::Leseergebnis::Abgebrochen);
        QList<QByteArray> zehn = Beispiel.mid(0, 10);
        zehn[0] = "9";
        QTest::newRow("empty") << QByteArray() << ab;
        QTest::newRow("only a line end") << QByteArray("\r\n") << ab;
        QTest::newRow("ends after field 10") << Zeile(zehn) << ab;
        QTest::newRow("ends after field 31") << Zeile(Beispiel.mid(0, 31)) << ab;
        // chopped(2) removes the CR LF, so field 32 ends at the line end without its ';'.
        QTest::newRow("field 32 without its ';'") << Zeile(Beispiel.mid(0, 31)).chopped(2) + "1\r\n" << ab;
        // A record must stand on one line; a line break after field 5 aborts the read.
        QTest::newRow("fields split over two lines")
            << QByteArray("9;5;1;8;0;\r\n") + Zeile(Beispiel.mid(5)) << ab;
        // A 255-character field aborts the read even where a shorter bad value would only fall
        // back to its preset.
        QTest::newRow("integer field of 255 characters") << MitFeld(7, QByteArray(255, '1')) << ab;
        QTest::newRow("name field of 255 characters") << MitFeld(18, QByteArray(255, 'x')) << ab;
    }
    void kurzeUndKaputteDateien()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(int, ergebnis);
        KonfigurationsWerte w;
        // Set before the read, so the check shows that Lesen resets the record to its presets
        // rather than merely leaving fields untouched.
        w.ComPort = 17;
        QCOMPARE(int(w.Lesen(inhalt)), ergebnis);
        // Nothing of a damaged file survives, not even the fields before the damage.
        QCOMPARE(w.ComPort, 4);
        QCOMPARE(w.KonfigurationZeile(), VorgabeZeile());
    }

    // With 32 fields the result is OhneKSR, and the KSR name and switch keep their presets. Adding
    // field 33 alone still gives OhneKSR but takes the name, while the switch stays 1.
    void ohneKSRFelder()
    {
        QList<QByteArray> f = Beispiel.mid(0, 32);
        f[0] = "7";
        KonfigurationsWerte w;
        QCOMPARE(w.Lesen(Zeile(f)), KonfigurationsWerte::Leseergebnis::OhneKSR);
        QCOMPARE(w.ComPort, 7);
        QCOMPARE(QByteArray(w.KSRDatei), QByteArray("KSR_Config.dat"));
        QCOMPARE(w.KSRDateiVerwenden, 1);

        f << "eigene.dat";
        QCOMPARE(w.Lesen(Zeile(f)), KonfigurationsWerte::Leseergebnis::OhneKSR);
        QCOMPARE(QByteArray(w.KSRDatei), QByteArray("eigene.dat"));
        QCOMPARE(w.KSRDateiVerwenden, 1);
    }

    // A line ended by LF alone reads like one ended by CR LF, up to the last field.
    void zeilenendeNurLf()
    {
        KonfigurationsWerte w;
        QByteArray zeile = MitFeld(1, "6");
        zeile.replace("\r\n", "\n");
        QCOMPARE(w.Lesen(zeile), KonfigurationsWerte::Leseergebnis::Vollstaendig);
        QCOMPARE(w.ComPort, 6);
        QCOMPARE(QByteArray(w.KSRDatei), QByteArray("KSR_Config.dat"));
    }

    // The presets give 0;1;2 followed by seven zeros, and each value is written as a signed
    // decimal, as IsaReserve1 = -5 shows.
    void vykProgrammZeile()
    {
        KonfigurationsWerte w;
        QCOMPARE(w.VykProgrammZeile(), QByteArray("0;1;2;0;0;0;0;0;0;0;\r\n"));
        w.VirtuellerComPortEinrichten = 1;
        w.VirtuellerPortVykProgramm = 3;
        w.VirtuellerPortVykManager = 6;
        w.VykHardwareWindowsXP = 1;
        w.IsaPortIndex1 = 2;
        w.IsaPortMaske1 = 31;
        w.IsaReserve1 = -5;
        w.IsaPortIndex2 = 4;
        w.IsaPortMaske2 = 7;
        w.IsaReserve2 = 8;
        QCOMPARE(w.VykProgrammZeile(), QByteArray("1;3;6;1;2;31;-5;4;7;8;\r\n"));
        // The same ten values stand in fields 22 to 31 of the main file.
        const QList<QByteArray> haupt = w.KonfigurationZeile().split(';');
        // Splitting on ';' puts field k at index k - 1, so mid(21, 10) yields fields 22 to 31.
        QCOMPARE(haupt.mid(21, 10).join(';') + ";\r\n", w.VykProgrammZeile());
    }

    // NameSetzen refuses 100 characters and leaves the buffer as it was. 99 characters fit, so
    // NamenGroesse has room for 99 characters plus a terminator.
    void nameSetzenHaeltDieGrenze()
    {
        char name[KonfigurationsWerte::NamenGroesse];
        QVERIFY(KonfigurationsWerte::NameSetzen(name, "alt.dat"));
        QVERIFY(!KonfigurationsWerte::NameSetzen(name, QByteArray(100, 'y')));
        QCOMPARE(QByteArray(name), QByteArray("alt.dat"));
        QVERIFY(KonfigurationsWerte::NameSetzen(name, QByteArray(99, 'y')));
        QCOMPARE(QByteArray(name), QByteArray(99, 'y'));
    }
};

QTEST_GUILESS_MAIN(TestKonfigurationsWerte)
#include "tst_KonfigurationsWerte.moc"
