/*
 * Checks how an I/O resource report is read into address marks and which port ranges come out free
 * from them. Each case builds report bytes, and Frei passes them through IoBericht::Auswerten into
 * a zeroed array of marks, resets the range tables, lets IsaPortBereich::FreiBestimmen set the
 * free flags, then reads the flags of both ports back as digit strings. The cases cover the
 * generated batch file, the table bounds, a full report, single malformed or skipped lines,
 * line-length limits and reports whose section or column heading is absent or out of order.
 */
#include "isa/IoBericht.h"
#include "isa/IsaPortBereich.h"

#include <QtTest>

#include <vector>

namespace {

// A German system report as the system information tool writes it and "more"
// copies it: Latin-1, CR LF, the I/O section after the summary.
const QByteArray Systembericht =
    "Systeminformationsbericht erstellt am: 14.12.2026 18:40:12\r\n"
    "Systemname: WERKSTATT-PC\r\n"
    "[System\xfc""bersicht]\r\n"
    "\r\n"
    "Element\tWert\t\r\n"
    "Betriebssystemname\tMicrosoft Windows XP Professional\t\r\n"
    "\r\n"
    "[E/A]\r\n"
    "\r\n"
    "Ressource\tGer\xe4""t\tStatus\r\n"
    "0x00000000-0x0000000F   Direktspeicherzugriff-Controller  OK\r\n"
    "0x00000000-0x00000CF7   PCI-Bus OK\r\n"
    "0x00000080-0x0000008F   DMA-Controller  OK\r\n"
    "0x00000060-0x00000060   Standardtastatur (101/102 Tasten)  OK\r\n"
    "0x00000278-0x0000027A   ECP-Druckeranschluss (LPT2)  OK\r\n"
    "0x000002F8-0x000002FF   Kommunikationsanschluss (COM2)  OK\r\n"
    "0x00000330-0x00000331   MPU-401-kompatibles MIDI-Ger\xe4""t  OK\r\n"
    "0x00000300-0x00000300   NE2000-kompatible Netzwerkkarte  OK\r\n"
    "0x000003F8-0x000003FF   Kommunikationsanschluss (COM1)  OK\r\n"
    "0x0000D000-0x0000D0FF   PCI-Bus OK\r\n"
    "\r\n";

// Smallest header that reading accepts: the I/O section line, then the column heading line
// beginning with Ressource; only the lines after it are read.
QByteArray Kopf()
{
    return "Systemname: PC\r\n[Systemzusammenfassung]\r\n\r\n[E/A]\r\n\r\nRessource\tGeraet\tStatus\r\n";
}

QByteArray Zeile(int erste, int letzte, const char* geraet)
{
    // Both addresses are padded to eight hex digits and followed by three blanks, so the text
    // before the device is always 24 characters; 0x280, 0x29F gives 0x00000280-0x0000029F, three
    // blanks, then the device.
    return QString::asprintf("0x%08X-0x%08X   %s\r\n", erste, letzte, geraet).toLatin1();
}

// Which ranges of port 1 and port 2 are free after reading `inhalt`, as
// digits of the free range numbers, e.g. "1235" and "1245".
QPair<QString, QString> Frei(const QByteArray& inhalt, bool* gelesen = nullptr)
{
    // One byte per address, all zero, so only the marks from this report count.
    std::vector<quint8> belegung(IsaPortBereich::AnzahlAdressen, 0);
    const bool ok = IoBericht::Auswerten(inhalt, belegung.data());
    if (gelesen)
        *gelesen = ok;
    // TabellenSetzen leaves every range flag at 0 (rangeTables checks this), so it must come
    // before FreiBestimmen or flags from an earlier case could show through.
    IsaPortBereich::TabellenSetzen();
    IsaPortBereich::FreiBestimmen(belegung.data());
    QString p1, p2;
    // Ranges are numbered 1 to Anzahl; index 0 is never read.
    for (int i = 1; i <= IsaPortBereich::Anzahl; ++i) {
        if (IsaPortBereiche1[i].Frei)
            p1 += QString::number(i);
        if (IsaPortBereiche2[i].Frei)
            p2 += QString::number(i);
    }
    return {p1, p2};
}

} // namespace

class TestIoBericht : public QObject
{
    Q_OBJECT
private slots:
    void batchFileBytes()
    {
        // The batch file asks for the I/O category only and pipes the report through more into
        // io.dat, each line ending in CR LF.
        QCOMPARE(IoBericht::BatchInhalt(), QByteArray("msinfo32.exe /report io.txt /categories +ResourcesIO\r\n"
                                                      "more io.txt >io.dat\r\n"));
    }

    void rangeTables()
    {
        // Right after TabellenSetzen no range is free yet, so IsaPortsFrei is false until
        // FreiBestimmen runs.
        IsaPortBereich::TabellenSetzen();
        QCOMPARE(IsaPortBereiche1[1].Start, 0x280);
        QCOMPARE(IsaPortBereiche1[5].Ende, 0x35F);
        QCOMPARE(IsaPortBereiche2[1].Ende, 0x273);
        QCOMPARE(IsaPortBereiche2[5].Start, 0x390);
        QCOMPARE(IsaPortBereiche1[3].Frei, quint8(0));
        QVERIFY(!IsaPortsFrei());
    }

    // A report as the system information tool and "more" leave it.
    void systemReportFixture()
    {
        bool gelesen = false;
        const auto frei = Frei(Systembericht, &gelesen);
        QVERIFY(gelesen);
        // The network card at 300h and the MIDI port at 330h; the bus and
        // DMA lines that span everything do not count.
        QCOMPARE(frei.first, QString("1235"));
        QCOMPARE(frei.second, QString("1245"));
        QVERIFY(IsaPortsFrei());
    }

    void lines_data()
    {
        QTest::addColumn<QByteArray>("zeilen");
        QTest::addColumn<QString>("port1");
        QTest::addColumn<QString>("port2");
        // Each expected string lists the free range numbers; a missing digit means an address of
        // that range is marked. From these rows 280h lies in port 1 range 1 and 300h in port 1
        // range 4.
        QTest::newRow("nothing in use") << QByteArray() << "12345" << "12345";
        QTest::newRow("280h-29Fh") << Zeile(0x280, 0x29F, "Soundkarte  OK") << "2345" << "12345";
        QTest::newRow("one address 300h") << Zeile(0x300, 0x300, "Netzwerkkarte  OK") << "1235" << "12345";
        // The span 273h-2E0h touches port 1 ranges 1 to 3 and port 2 ranges 1 and 2, so one line
        // can block several ranges on both ports.
        QTest::newRow("273h-2E0h spans") << Zeile(0x273, 0x2E0, "Irgendwas") << "45" << "345";
        // Lines whose device text is PCI-Bus OK, or DMA-Controller with two blanks before OK, are
        // skipped, so such wide ranges block nothing; with only one blank the text differs and the
        // line counts.
        QTest::newRow("PCI bus") << Zeile(0x0, 0xFFFF, "PCI-Bus OK") << "12345" << "12345";
        QTest::newRow("DMA controller") << Zeile(0x280, 0x400, "DMA-Controller  OK") << "12345" << "12345";
        QTest::newRow("DMA with one blank counts") << Zeile(0x280, 0x29F, "DMA-Controller OK") << "2345" << "12345";
        // Reversed, too-large, non-hexadecimal and too-short lines are dropped without marking
        // anything.
        QTest::newRow("first above last") << Zeile(0x29F, 0x280, "Karte") << "12345" << "12345";
        QTest::newRow("above FFFFh") << Zeile(0x280, 0x10000, "Karte") << "12345" << "12345";
        QTest::newRow("not hexadecimal") << QByteArray("0x00000Z80-0x0000029F   Karte\r\n") << "12345" << "12345";
        QTest::newRow("short line") << QByteArray("0x0280\r\n") << "12345" << "12345";
        // A bare LF also ends a line, so 390h still blocks port 2 range 5.
        QTest::newRow("LF line ends") << Zeile(0x390, 0x390, "Karte").replace("\r\n", "\n") << "12345" << "1234";
        // 24 characters of addresses plus 230 x's give 254 characters before CR LF; that line is
        // still read, 340h blocks port 1 range 5 and the next line's 2A0h blocks range 2.
        QTest::newRow("line of 254 characters")
            << Zeile(0x340, 0x340, QByteArray(230, 'x').constData()) + Zeile(0x2A0, 0x2A0, "K") << "134" << "12345";
        // At 255 characters the 360h line stops the reading, so 2A0h after it is never marked;
        // 340h before it still blocks range 5.
        QTest::newRow("longer line ends the reading")
            << Zeile(0x340, 0x340, "K") + Zeile(0x360, 0x360, QByteArray(231, 'x').constData())
                   + Zeile(0x2A0, 0x2A0, "K")
            << "1234" << "12345";
    }
    void lines()
    {
        QFETCH(QByteArray, zeilen);
        QFETCH(QString, port1);
        QFETCH(QString, port2);
        const auto frei = Frei(Kopf() + zeilen);
        QCOMPARE(frei.first, port1);
        QCOMPARE(frei.second, port2);
    }

    void rangesBeforeTheHeadingDoNotCount()
    {
        // Only addresses after the Ressource heading are marked: 280h-29Fh before it leaves range
        // 1 free, while 300h-31Fh after it blocks range 4.
        const QByteArray bericht = "[E/A]\r\n" + Zeile(0x280, 0x29F, "K") + "Ressource\r\n" + Zeile(0x300, 0x31F, "K");
        QCOMPARE(Frei(bericht).first, QString("1235"));
    }

    void missingSections_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no I/O section") << QByteArray("Ressource\r\n") + Zeile(0x280, 0x29F, "K");
        QTest::newRow("no column heading") << QByteArray("[E/A]\r\n") + Zeile(0x280, 0x29F, "K");
        // The column heading counts only after the I/O section line, so Ressource before [E/A]
        // leaves the report unread.
        QTest::newRow("heading before the section") << QByteArray("Ressource\r\n[E/A]\r\n") + Zeile(0x280, 0x29F, "K");
    }
    void missingSections()
    {
        QFETCH(QByteArray, inhalt);
        bool gelesen = true;
        const auto frei = Frei(inhalt, &gelesen);
        // A report that is not read marks nothing, so Frei's fresh array leaves every range free.
        QVERIFY(!gelesen);
        QCOMPARE(frei.first, QString("12345"));
    }
};

QTEST_GUILESS_MAIN(TestIoBericht)
#include "tst_IoBericht.moc"
