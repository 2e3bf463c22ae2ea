/*
 * Checks how received frames are judged and applied to the status image. Each case builds a frame
 * with SimVykProgramm and asks EmpfangsRahmen::Angenommen whether it is accepted. It then applies
 * the frame with EmpfangsRahmen::Anwenden to the shared VykDatenInstanz inside a fresh
 * TestUmgebung and reads one element back. Wert turns a short probe text into that element, so one
 * data table covers every frame type. Further cases follow a sequence of frames on one throttle or
 * one route set, decode one signal entry field by field, and check the log text and byte count
 * chosen per frame type.
 */
#include "Bytes.h"
#include "protocol/EmpfangsRahmen.h"
#include "SimVykProgramm.h"
#include "TestUmgebung.h"
#include "state/VykDaten.h"

#include <QtTest>

namespace {

// Views the frame bytes as the unsigned pointer the parser takes; the pointer stays valid only
// while the QByteArray lives, which in every use here is the whole call.
const quint8* U(const QByteArray& b)
{
    return reinterpret_cast<const quint8*>(b.constData());
}

// One element of the status image, named as in the table below.
int Wert(const VykDaten& d, const QString& probe)
{
    // A probe is a name and an optional index separated by one blank, so "belegt 3" gives was =
    // belegt and n = 3; with no index, as in "status", n is 0.
    const QStringList t = probe.split(' ');
    const int n = t.size() > 1 ? t.at(1).toInt() : 0;
    const QString& was = t.at(0);
    if (was == "led") return d.LedLesen(n);
    if (was == "bank0byte") return d.LedBank[0][n];
    if (was == "belegt") return d.BlockStatusLesen(n, 1) ? 1 : 0;
    if (was == "mbelegt") return d.BlockStatusLesen(n, 2) ? 1 : 0;
    if (was == "kurz") return d.BlockStatusLesen(n, 3) ? 1 : 0;
    if (was == "melder") return d.BelegtmelderLesen(n);
    if (was == "weiche") return d.WeicheLesen(n, 7, false);
    if (was == "taster") return d.TasterLesen(n);
    if (was == "route") return d.Fahrstrasse[n];
    if (was == "messung") return d.Statusmeldung[n].Daten[0];
    if (was == "zustand") return d.Fahrregler[n].Meldung17[5];
    if (was == "konfig") return d.Fahrregler[n].Meldung19[1];
    if (was == "lok") return d.Fahrregler[n].Lokname().trimmed().size();
    if (was == "bildist") return d.BildschirmIst;
    // Joins the two bytes low first, so the row with a=300 reads back 300.
    if (was == "bildnr") return d.BildschirmFahrregler[0] + 256 * d.BildschirmFahrregler[1];
    if (was == "stunde") return d.Modellzeit.Stunde;
    if (was == "status") return d.Steuerstatus;
    if (was == "signal") return d.ZusatzEbenen.Ebene[1][n];
    // An unknown probe name gives -1, which no row expects, so a misspelt probe fails instead of
    // passing by accident.
    return -1;
}

} // namespace

using S = SimVykProgramm;

class TestEmpfangsRahmen : public QObject
{
    Q_OBJECT
private slots:
    // Every bounds rule with a frame just inside and one just outside it;
    // a refused frame must leave the probed element untouched.
    void effectAndBounds_data()
    {
        // Each row gives the frame, whether Angenommen should accept it, the probe text for Wert,
        // and the value expected after Anwenden.
        QTest::addColumn<QByteArray>("rahmen");
        QTest::addColumn<bool>("angenommen");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<int>("erwartet");

        // A LED bank holds 125 bytes, as the whole-bank row shows. Here a=992 addresses byte 992 /
        // 8 = 124, the last one, so one data byte fits; a second byte would reach byte 125, and
        // the frame is refused.
        QTest::newRow("LED a=992 n=1") << S::AdressRahmen(1, 992, B({0x01})) << true << "bank0byte 124" << 1;
        QTest::newRow("LED a=992 n=2 refused") << S::AdressRahmen(1, 992, B({0x01, 0x01})) << false << "bank0byte 124" << 0;
        QTest::newRow("LED bank 2 whole") << S::AdressRahmen(3, 0, QByteArray(125, char(0xFF))) << true << "led 2992" << 1;
        QTest::newRow("LED bank 2 spares bank 3") << S::AdressRahmen(3, 0, QByteArray(125, char(0xFF))) << true << "led 3001" << 0;
        // a=23 lands in the same byte as a=16, because the low three address bits select no bit.
        QTest::newRow("LED low address bits unused") << S::AdressRahmen(4, 23, B({0x80})) << true << "led 3024" << 1;
        // Bit i of the data byte sets block a + i. 0x05 has bits 0 and 2 set, so blocks 1 and 3
        // become occupied while block 2 stays free.
        QTest::newRow("block a=1 0x05 sets 3") << S::AdressRahmen(5, 1, B({0x05})) << true << "belegt 3" << 1;
        QTest::newRow("block a=1 0x05 leaves 2") << S::AdressRahmen(5, 1, B({0x05})) << true << "belegt 2" << 0;
        // 1031 / 8 = 128 is still accepted and lands on block 1016; from a/8 = 129 on the frame is
        // refused and that block must stay 0.
        QTest::newRow("block a/8=128 clamped") << S::AdressRahmen(5, 1031, B({0xFF})) << true << "belegt 1016" << 1;
        QTest::newRow("block a/8=129 refused") << S::AdressRahmen(5, 1032, B({0xFF})) << false << "belegt 1016" << 0;
        QTest::newRow("short circuit") << S::AdressRahmen(6, 9, B({0x01})) << true << "kurz 9" << 1;
        QTest::newRow("short circuit a/8=129 refused") << S::AdressRahmen(6, 1032, B({0xFF})) << false << "kurz 1016" << 0;
        QTest::newRow("manual occupation") << S::AdressRahmen(9, 9, B({0x02})) << true << "mbelegt 10" << 1;
        QTest::newRow("manual a/8=129 refused") << S::AdressRahmen(9, 1032, B({0xFF})) << false << "mbelegt 1016" << 0;
        // Measurements accept addresses up to 400 and need at least four data bytes, so the
        // two-byte row is refused.
        QTest::newRow("measurement a=400") << S::AdressRahmen(8, 400, B({5, 6, 0x34, 0x12})) << true << "messung 5" << 0x90;
        QTest::newRow("measurement a=401 refused") << S::AdressRahmen(8, 401, B({5, 6, 0x34, 0x12})) << false << "messung 5" << 0;
        QTest::newRow("measurement short refused") << S::AdressRahmen(8, 400, B({5, 6})) << false << "messung 5" << 0;
        QTest::newRow("detector a=8") << S::AdressRahmen(10, 8, B({0x01})) << true << "melder 8" << 1;
        // Detectors allow a/8 up to 65: 527 / 8 = 65 is accepted, while 528 / 8 = 66 is not.
        QTest::newRow("detector a/8=65 clamped") << S::AdressRahmen(10, 527, B({0xFF})) << true << "melder 512" << 1;
        QTest::newRow("detector a/8=66 refused") << S::AdressRahmen(10, 528, B({0xFF})) << false << "melder 512" << 0;
        // Each data byte carries two turnouts, low nibble first, so 0x21 gives turnout 255 the
        // value 1 and turnout 256 the value 2.
        QTest::newRow("turnout 255 low nibble") << S::AdressRahmen(11, 255, B({0x21})) << true << "weiche 255" << 1;
        QTest::newRow("turnout 256 high nibble") << S::AdressRahmen(11, 255, B({0x21})) << true << "weiche 256" << 2;
        // Type 12 writes the same turnout plane as type 11: 0x84 at a=1 puts 8 into turnout 2.
        QTest::newRow("digital turnouts same plane") << S::AdressRahmen(12, 1, B({0x84})) << true << "weiche 2" << 8;
        // A word frame sets the route named by its low bits when bit 15 is set; route 0 is never
        // set.
        QTest::newRow("route set by bit 15") << S::WortRahmen(17, {0x8005}) << true << "route 5" << 1;
        QTest::newRow("route 0 ignored") << S::WortRahmen(17, {0x8000}) << true << "route 0" << 0;
        QTest::newRow("throttle state a=400") << S::AdressRahmen(18, 400, B({1, 2, 3, 4, 5, 6, 7, 8})) << true << "zustand 400" << 5;
        QTest::newRow("throttle state a=401 refused") << S::AdressRahmen(18, 401, B({1, 2, 3, 4, 5, 6, 7, 8})) << false << "zustand 400" << 0;
        QByteArray konfig(23, 0);
        konfig[0] = 0x11;
        QTest::newRow("throttle config") << S::AdressRahmen(19, 7, konfig) << true << "konfig 7" << 0x11;
        QTest::newRow("throttle config a=401 refused") << S::AdressRahmen(19, 401, konfig) << false << "konfig 400" << 0;
        QTest::newRow("throttle config short refused") << S::AdressRahmen(19, 7, konfig.left(22)) << false << "konfig 7" << 0;
        const QByteArray namen = QByteArray("Lok A         ").left(14) + QByteArray("Zug B         ").left(14);
        QTest::newRow("throttle names") << S::AdressRahmen(20, 7, namen) << true << "lok 7" << 5;
        QTest::newRow("throttle names a=401 refused") << S::AdressRahmen(20, 401, namen) << false << "lok 400" << 0;
        QTest::newRow("throttle names short refused") << S::AdressRahmen(20, 7, namen.left(27)) << false << "lok 7" << 0;
        QTest::newRow("screen throttle") << S::AdressRahmen(24, 300, B({9, 3})) << true << "bildnr" << 300;
        QTest::newRow("screen throttle a=401 refused") << S::AdressRahmen(24, 401, B({9, 3})) << false << "bildist" << 0;
        QTest::newRow("screen throttle short refused") << S::AdressRahmen(24, 300, B({9})) << false << "bildist" << 0;
        // A three-byte type 25 frame is too short to carry a model time and is refused.
        QTest::newRow("model time") << S::ZeitRahmen(13, 5, 6, 0) << true << "stunde" << 13;
        QTest::newRow("model time short refused") << S::Rahmen(25, B({13, 5, 6})) << false << "stunde" << 0;
        QTest::newRow("status") << S::StatusRahmen(0x08) << true << "status" << 8;
        // 128 is the status value the environment starts with, so a refused frame must leave it
        // there; the short speed frame is checked against the same untouched value.
        QTest::newRow("status without byte refused") << S::Rahmen(27, QByteArray()) << false << "status" << 128;
        QTest::newRow("speeds short refused") << S::Rahmen(32, B({1, 0, 5})) << false << "status" << 128;
        QTest::newRow("buttons a=0 v=0x81") << S::TasterRahmen(0, 0x81) << true << "taster 999" << 1;
        QTest::newRow("buttons a=0 v=0x81 not 1000") << S::TasterRahmen(0, 0x81) << true << "taster 1000" << 0;
        QTest::newRow("buttons a=0 v=0x04") << S::TasterRahmen(0, 0x04) << true << "taster 2" << 1;
        // With bits 7 and 6 both set, only button a is touched, so 0xC3 leaves 601 alone. With bit
        // 7 alone, four buttons from a are written, and bit 3 of 0x8A sets button 603.
        QTest::newRow("button alone") << S::TasterRahmen(600, 0xC1) << true << "taster 600" << 1;
        QTest::newRow("button alone spares next") << S::TasterRahmen(600, 0xC3) << true << "taster 601" << 0;
        QTest::newRow("bit 7 without 6: four") << S::TasterRahmen(600, 0x8A) << true << "taster 603" << 1;
        // The list form takes route numbers as they stand, so 7 is set without bit 15.
        QTest::newRow("route list ignores bit 15") << S::WortRahmen(29, {7}) << true << "route 7" << 1;
        // Signal entries are written into plane 1 of ZusatzEbenen; entry 620 is still applied,
        // while entry 621 is skipped.
        QTest::newRow("signal set A") << S::Rahmen(37, B({5, 0x0C, 0, 0})) << true << "signal 5" << 3;
        QTest::newRow("signal 620 applied") << S::Rahmen(37, B({0x6C, 0x0E, 0, 0})) << true << "signal 620" << 3;
        QTest::newRow("signal 621 skipped") << S::Rahmen(37, B({0x6D, 0x0E, 0, 0})) << true << "signal 109" << 0;
    }
    // Anwenden is called even when Angenommen says no, so a refused row also checks that Anwenden
    // itself leaves the probed element alone.
    void effectAndBounds()
    {
        QFETCH(QByteArray, rahmen);
        QFETCH(bool, angenommen);
        QFETCH(QString, probe);
        QFETCH(int, erwartet);
        // Each row gets a new environment, so a value written by an earlier row cannot satisfy a
        // later probe.
        TestUmgebung u;
        QCOMPARE(EmpfangsRahmen::Angenommen(U(rahmen), int(rahmen.size())), angenommen);
        EmpfangsRahmen::Anwenden(U(rahmen), int(rahmen.size()), *VykDatenInstanz);
        QCOMPARE(Wert(*VykDatenInstanz, probe), erwartet);
    }

    // Word frames switch single routes: with bit 15 the route goes on, and without it the same
    // route goes off while others such as 1025 stay on. The list frame afterwards clears all
    // routes and sets only its own.
    void routeBitFifteenClearsAgain()
    {
        TestUmgebung u;
        VykDaten& d = *VykDatenInstanz;
        const QByteArray an = S::WortRahmen(17, {0x8005, 0x8000 | 1025});
        EmpfangsRahmen::Anwenden(U(an), int(an.size()), d);
        QCOMPARE(int(d.Fahrstrasse[5]), 1);
        QCOMPARE(int(d.Fahrstrasse[1025]), 1);
        const QByteArray aus = S::WortRahmen(17, {0x0005});
        EmpfangsRahmen::Anwenden(U(aus), int(aus.size()), d);
        QCOMPARE(int(d.Fahrstrasse[5]), 0);
        QCOMPARE(int(d.Fahrstrasse[1025]), 1);
        // The list form replaces every switched route.
        const QByteArray liste = S::WortRahmen(29, {3});
        EmpfangsRahmen::Anwenden(U(liste), int(liste.size()), d);
        QCOMPARE(int(d.Fahrstrasse[1025]), 0);
        QCOMPARE(int(d.Fahrstrasse[3]), 1);
    }

    // The length of the state frame decides what happens. Eight bytes fill the state and mark the
    // throttle in use; Meldung17[i] takes data byte i counted from 1, so [5] = 5. Zero bytes clear
    // only the state, and any other length clears the configuration too.
    void throttleStateByLength()
    {
        TestUmgebung u;
        FahrreglerEintrag& f = VykDatenInstanz->Fahrregler[7];
        auto anwenden = [](const QByteArray& r) { EmpfangsRahmen::Anwenden(U(r), int(r.size()), *VykDatenInstanz); };
        QByteArray konfig(23, 0);
        konfig[0] = 0x11;
        // The configuration is sent first, so the later clears show whether Meldung19 survives
        // them.
        anwenden(S::AdressRahmen(19, 7, konfig));
        anwenden(S::AdressRahmen(18, 7, B({1, 2, 3, 4, 5, 6, 7, 8})));
        QCOMPARE(int(f.Meldung17[5]), 5);
        QCOMPARE(int(f.InBenutzung), 1);
        // n = 0 clears the state group only.
        anwenden(S::AdressRahmen(18, 7, QByteArray()));
        QCOMPARE(int(f.Meldung17[5]), 0);
        QCOMPARE(int(f.Meldung19[1]), 0x11);
        // Any other length clears both groups.
        anwenden(S::AdressRahmen(18, 7, B({1, 2, 3, 4, 5, 6, 7, 8})));
        anwenden(S::AdressRahmen(18, 7, B({1, 2, 3})));
        QCOMPARE(int(f.Meldung17[5]), 0);
        QCOMPARE(int(f.Meldung19[1]), 0);
    }

    void signalEntryAllFields()
    {
        TestUmgebung u;
        // Entry 272 of set B: first value 10, second 5 + 16 + 96, third 2 * 3 + 1;
        // a trailing remainder of two bytes is no entry.
        const QByteArray r = S::Rahmen(37, B({0x10, 0xA9, 0xB5, 0x83, 0x20, 0x00}));
        EmpfangsRahmen::Anwenden(U(r), int(r.size()), *VykDatenInstanz);
        const auto& e = VykDatenInstanz->ZusatzEbenen.Ebene;
        QCOMPARE(int(e[4][272]), 1);
        QCOMPARE(int(e[5][272]), 10);
        QCOMPARE(int(e[6][272]), 117);
        QCOMPARE(int(e[7][272]), 7);
        QCOMPARE(int(e[0][272]), 0);
        QCOMPARE(int(e[0][32]), 0);
    }

    // LogText picks the log line from the type byte alone. LogAnzahl gives how many frame bytes
    // the entry lists: 0 for a route list, and still a count for types that have no handler.
    void logTextAndBytes_data()
    {
        QTest::addColumn<QByteArray>("rahmen");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("anzahl");
        QTest::newRow("ack") << S::Quittung() << QByteArray(">> Vyk_RS232_Empfangsbestaetigung") << 3;
        QTest::newRow("LED1") << S::AdressRahmen(2, 0, B({1, 2})) << QByteArray(">> Vyk_RS232_LED1") << 7;
        // Byte 1 of a button frame is no length: the entry lists the frame.
        QTest::newRow("buttons, byte 1 = 200") << S::TasterRahmen(5, 1, 200) << QByteArray(">> Vyk_RS232_Taster") << 6;
        QTest::newRow("route list lists none") << S::WortRahmen(29, {1, 2}) << QByteArray(">> Vyk_RS232_FahrstrassenListeEin") << 0;
        QTest::newRow("no handler") << S::AdressRahmen(13, 0, B({1})) << QByteArray() << 6;
        QTest::newRow("poll echo no handler") << S::Rahmen(0x81, QByteArray()) << QByteArray() << 3;
    }
    void logTextAndBytes()
    {
        QFETCH(QByteArray, rahmen);
        QFETCH(QByteArray, text);
        QFETCH(int, anzahl);
        // rahmen.at(0) is the type byte of every frame built here.
        QCOMPARE(EmpfangsRahmen::LogText(quint8(rahmen.at(0))), text);
        QCOMPARE(EmpfangsRahmen::LogAnzahl(U(rahmen), int(rahmen.size())), anzahl);
    }
};

// Runs under QCoreApplication, since none of these tests needs widgets.
QTEST_GUILESS_MAIN(TestEmpfangsRahmen)
#include "tst_EmpfangsRahmen.moc"
