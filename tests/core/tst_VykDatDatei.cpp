/*
 * Tests VykDatDatei, which parses a layout DAT file into fixed route and id tables plus
 * per-section lists. DatBuilder assembles files from version characters, three part identifiers
 * and twenty sections. DatenLesen parses bytes into a local object. DatDateiLaden finds the file,
 * loads it into the shared VykDatenInstanz image, adds the _Route.txt and _Fahrauftrag.txt
 * descriptions and returns a Ladebericht instead of opening a box. The cases cover accepted
 * versions, name and directory rules, broken identifiers, truncation at every offset and the field
 * decoding of each section.
 */
#include "DatBuilder.h"
#include "TestUmgebung.h"
#include "files/Verzeichnisse.h"
#include "state/VykDaten.h"

#include <QFileInfo>
#include <QtTest>

namespace {
using F = DatBuilder::Fahrstrasse;

// A file with records in every section, for the sweep and the load paths.
DatBuilder volleDatei(char neben = '8', char variante = 'a')
{
    // The three arguments become the version characters; the loading tests start from this file,
    // so its section contents set the counts that stand() reports.
    DatBuilder b('3', neben, variante);
    F f;
    f.nummer = 12;
    f.endpunkt1 = 7;
    f.endpunkt2 = 5;
    f.weichen = {4, 7};
    f.verknuepfte = {13};
    f.bloecke = {30, 31};
    f.block1 = 20;
    f.block2 = 21;
    b.Abschnitt[1] = DatBuilder::FahrstrassenSatz(f);
    f.nummer = 13;
    f.zusatz = true;
    // Route 13 repeats route 12's fields with the extra flag set, so its record carries the two
    // extra bytes the reader must step over.
    b.Abschnitt[1] += DatBuilder::FahrstrassenSatz(f);
    // Word table 1 with 124 words numbered from 100.
    b.Abschnitt[2] = DatBuilder::WorttabellenSatz(1, 124, 100);
    b.Abschnitt[3] = DatBuilder::Wort(1) + DatBuilder::Wort(2) + DatBuilder::Wort(3) + DatBuilder::Wort(4)
        + DatBuilder::Wort(5);
    b.Abschnitt[4] = DatBuilder::Wort(44);
    b.Abschnitt[5] = DatBuilder::Wort(0) + DatBuilder::Wort(0) + DatBuilder::Wort(6) + DatBuilder::Wort(7);
    b.Abschnitt[6] = DatBuilder::Wort(8);
    for (int i = 0; i < 11; ++i)
        b.Abschnitt[6] += DatBuilder::Wort(i);
    b.Abschnitt[7] = DatBuilder::RoutenSatz(3, {1, 2, 3, 4, 5}, {{6, 7}, {8, 9}});
    b.Abschnitt[8] = DatBuilder::Wort(9) + DatBuilder::Wort(1) + DatBuilder::Wort(2) + DatBuilder::Wort(3);
    b.Abschnitt[9] = DatBuilder::Wort(10) + QByteArray(1, 7) + DatBuilder::Wort(1) + DatBuilder::Wort(2);
    b.Abschnitt[10] = DatBuilder::Wort(11) + DatBuilder::Wort(12);
    b.Abschnitt[11] = DatBuilder::BlockSatz(20, 5) + DatBuilder::BlockSatz(21, 9);
    b.Abschnitt[12] = DatBuilder::TextSatz(4, "Bahnhof");
    // A flag record is 35 bytes in 3.8 files and 41 in 3.9: the word plus 33 or 39 bytes.
    b.Abschnitt[13] = DatBuilder::Wort(0x0015) + QByteArray(neben == '9' ? 39 : 33, 1);
    b.Abschnitt[14] = DatBuilder::Wort(1) + QByteArray(2, 2);
    b.Abschnitt[15] = DatBuilder::Wort(1) + QByteArray(61, 3);
    b.Abschnitt[16] = DatBuilder::Wort(1) + QByteArray(1, 7) + QByteArray(4, 4);
    b.Abschnitt[17] = DatBuilder::Wort(1);
    b.Abschnitt[18] = DatBuilder::FahrauftragsSatz(2, "FA2", 0x1123, 77, {{0x0305, 0x0102}});
    // WertA keeps only the low 12 bits: 0x1234 is read back as 0x234 in versions().
    b.Abschnitt[19] = DatBuilder::IdSatz(3, 9, 0x1234, 0x5678);
    // Bit 15 of the number marks a second text; 0x8004 attaches Nord to text 4, Bahnhof, so the
    // file has a single text entry.
    b.Abschnitt[20] = DatBuilder::TextSatz(0x8004, "Nord");
    return b;
}

struct Stand {
    // Counts of what a parse produced, compared from one truncation to the next; tables with fixed
    // slots are counted by their used slots.
    int routen = 0, benannte = 0, bloecke = 0, texte = 0, fahrauftraege = 0, ids = 0, zweiteTexte = 0;
};

Stand stand(const VykDatDatei& d)
{
    Stand s;
    for (const auto& f : d.Fahrstrassen)
        s.routen += f.Nummer > 0;
    for (const auto& e : d.IdEintraege)
        s.ids += e.Id > 0;
    s.benannte = d.Abschnitte.Routen.size();
    s.bloecke = d.Abschnitte.Bloecke.size();
    s.texte = d.Abschnitte.Texte.size();
    for (const auto& t : d.Abschnitte.Texte)
        s.zweiteTexte += t.Zweite.Nummer > 0;
    s.fahrauftraege = d.Abschnitte.Fahrauftraege.size();
    return s;
}

VykDatDatei& bild()
{
    // DatDateiLaden works on the shared instance's image; tests that call DatenLesen use their own
    // VykDatDatei instead.
    return VykDatenInstanz->DatDatei;
}
}

class TestVykDatDatei : public QObject
{
    Q_OBJECT
private slots:
    void versions_data()
    {
        QTest::addColumn<char>("haupt");
        QTest::addColumn<char>("neben");
        QTest::addColumn<char>("variante");
        QTest::addColumn<bool>("angenommen");
        // Accepted are 3.7 b to e, 3.8 blank and a to f, and 3.9 blank and a; the rows below are
        // neighbours that must be refused.
        for (char v : QByteArray("bcde"))
            QTest::addRow("3.7%c", v) << '3' << '7' << v << true;
        for (char v : QByteArray(" abcdef"))
            QTest::addRow("3.8%c", v) << '3' << '8' << v << true;
        for (char v : QByteArray(" a"))
            QTest::addRow("3.9%c", v) << '3' << '9' << v << true;
        QTest::newRow("3.7a") << '3' << '7' << 'a' << false;
        QTest::newRow("3.7f") << '3' << '7' << 'f' << false;
        QTest::newRow("3.7 blank") << '3' << '7' << ' ' << false;
        QTest::newRow("3.8g") << '3' << '8' << 'g' << false;
        QTest::newRow("3.8B") << '3' << '8' << 'B' << false;
        QTest::newRow("3.9b") << '3' << '9' << 'b' << false;
        QTest::newRow("4.0 blank") << '4' << '0' << ' ' << false;
        QTest::newRow("2.8a") << '2' << '8' << 'a' << false;
        QTest::newRow("3.6c") << '3' << '6' << 'c' << false;
    }
    void versions()
    {
        QFETCH(char, haupt);
        QFETCH(char, neben);
        QFETCH(char, variante);
        QFETCH(bool, angenommen);
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        // 3.9 files need the longer flag records, so the body is built for the minor version under
        // test.
        DatBuilder b = volleDatei(neben == '9' ? '9' : '8', variante);
        b.Haupt = haupt;
        b.Neben = neben;
        // 3.7b has the short word table.
        if (neben == '7' && variante == 'b')
            b.Abschnitt[2] = DatBuilder::WorttabellenSatz(1, 123, 100);
        // Header byte 113 is set so the test can find it at Kopf[33]; it is expected there even
        // when the version is refused.
        b.KopfByteSetzen(113, 1);
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_Dat/Manager/PLAN.dat"), b.Bauen());
        const VykDatDatei::Ladebericht bericht = bild().DatDateiLaden("PLAN.dat", VerzeichnisTabelle.Verzeichnis[4]);

        // Load problems come back only in the Ladebericht; no message box is opened.
        QVERIFY(u.Boxen.isEmpty());
        QCOMPARE(bild().Hauptversion, int(haupt));
        QCOMPARE(bild().Nebenversion, int(neben));
        QCOMPARE(bild().Variante, int(variante));
        QCOMPARE(bild().Kopf[33], 1);
        if (angenommen) {
            QVERIFY2(bericht.Gelungen(), qPrintable(bericht.text));
            QCOMPARE(bild().Fahrstrassen[12].Nummer, 12);
            QCOMPARE(bild().Abschnitte.Texte.size(), 1);
            QCOMPARE(QByteArray(bild().Abschnitte.Texte[0].Zweite.Text), QByteArray("Nord"));
            QCOMPARE(bild().IdEintraege[3].WertA, 0x234);
        } else {
            QCOMPARE(bericht.ergebnis, VykDatDatei::VersionUnbekannt);
            QVERIFY(bericht.kritisch);
            QCOMPARE(bericht.titel, QStringLiteral("Fehler beim lesen der Vyk-DAT-Datei"));
            QCOMPARE(bericht.text, QStringLiteral("Die verwendete DAT-Datei ist mit einer unbekannten "
                                                  "Vyk-Programmversion %1 gespeichert worden !")
                                       .arg(QChar(variante)));
            // A refused version loads no sections: route 12 and the texts are absent.
            QCOMPARE(bild().Fahrstrassen[12].Nummer, 0);
            QVERIFY(bild().Abschnitte.Texte.isEmpty());
        }
    }

    void nameTooShort_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("three") << QByteArray("a.d");
    }
    void nameTooShort()
    {
        QFETCH(QByteArray, name);
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        // Route 4 is planted beforehand to show that a too-short name is refused before the image
        // is touched.
        bild().Fahrstrassen[4].Nummer = 4;
        const VykDatDatei::Ladebericht bericht = bild().DatDateiLaden(name, VerzeichnisTabelle.Verzeichnis[4]);
        QCOMPARE(bericht.ergebnis, VykDatDatei::NameZuKurz);
        // Unlike a refused version, this report is not critical.
        QVERIFY(!bericht.kritisch);
        QCOMPARE(bericht.titel, QStringLiteral("Fehler Vyk-Dat-Dateiname !"));
        QCOMPARE(bericht.text, QStringLiteral("Vyk-Dat-Dateiname zu kurz !"));
        QVERIFY(u.Boxen.isEmpty());
        QCOMPARE(bild().Fahrstrassen[4].Nummer, 4);
    }

    // Four characters are enough; the base name is then empty.
    void fourCharacterNameWithDescriptions()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        // With the name .dat the base name is empty, so the description files are _Route.txt and
        // _Fahrauftrag.txt.
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_Dat/Manager/.dat"), volleDatei().Bauen());
        // One description file ends its line with CRLF, the other with LF; both are read.
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_Dat/Manager/_Route.txt"), "3;Ringlinie;\r\n");
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_Dat/Manager/_Fahrauftrag.txt"), "2;Pendel;\n");
        // ../nirgends does not exist, so the file and its descriptions come from the DAT
        // directory, slot 4.
        QVERIFY(bild().DatDateiLaden(".dat", QStringLiteral("../nirgends")).Gelungen());
        QCOMPARE(QByteArray(bild().RouteSuchen(3)->Beschreibung), QByteArray("Ringlinie"));
        QCOMPARE(QByteArray(bild().FahrauftragSuchen(2)->Beschreibung), QByteArray("Pendel"));
    }

    void missingFileKeepsImage()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_Dat/Manager/PLAN.dat"), volleDatei().Bauen());
        QVERIFY(bild().DatDateiLaden("PLAN.dat", VerzeichnisTabelle.Verzeichnis[4]).Gelungen());
        // The failed load leaves the earlier PLAN.dat image in place, as the route 12 check below
        // shows.
        const VykDatDatei::Ladebericht bericht = bild().DatDateiLaden("FEHLT.dat", VerzeichnisTabelle.Verzeichnis[4]);
        QCOMPARE(bericht.ergebnis, VykDatDatei::DateiFehlt);
        QVERIFY(!bericht.kritisch);
        QCOMPARE(bericht.titel, QStringLiteral("Fehler beim laden der DAT-Datei"));
        const QString text = QStringLiteral("Vyk-DAT-Datei <FEHLT.dat> nicht vorhanden !\n\n"
                                            "Nach dem Verbinden des Vyk-Zelm's mit dem Manager und \n"
                                            "dem Verbinden des Vyk-Managers mit der Vyk-Steuerung, \n"
                                            "wird die DAT-Datei automatisch                        \n"
                                            "von der Vyk-Steuerung zum Vyk-Manager und             \n"
                                            "anschließend zum Vyk-Zelm übertragen.\n               \n");
        QCOMPARE(bericht.text, text);
        QVERIFY(u.Boxen.isEmpty());
        QCOMPARE(bild().Fahrstrassen[12].Nummer, 12);
    }

    // The given directory first, then the DAT directory.
    void directoryOrder()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        DatBuilder b = volleDatei();
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_Dat/Manager/PLAN.dat"), b.Bauen());
        // The file is absent in ../anderswo, so the DAT directory copy is loaded.
        QVERIFY(bild().DatDateiLaden("PLAN.dat", QStringLiteral("../anderswo")).Gelungen());
        QCOMPARE(bild().Fahrstrassen[12].Nummer, 12);
        F f;
        f.nummer = 99;
        b.Abschnitt[1] = DatBuilder::FahrstrassenSatz(f);
        // Now ../anderswo holds a file whose only route is 99, and it takes precedence.
        TestUmgebung::DateiSchreiben(QStringLiteral("../anderswo/PLAN.dat"), b.Bauen());
        QVERIFY(bild().DatDateiLaden("PLAN.dat", QStringLiteral("../anderswo")).Gelungen());
        // Route 12 is gone: a successful load replaces the image, it does not merge into it.
        QCOMPARE(bild().Fahrstrassen[12].Nummer, 0);
        QCOMPARE(bild().Fahrstrassen[99].Nummer, 99);
    }

    // A name handed over by the control program never leads out of the
    // directories. The absolute name is that of a readable file, so
    // following it would load it.
    void nameWithDirectoryIsRefused_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("absolut");
        QTest::newRow("parent") << QByteArray("../Manager/PLAN.dat") << false;
        QTest::newRow("backslash") << QByteArray("..\\PLAN.dat") << false;
        QTest::newRow("absolute") << QByteArray("../Vyk_Dat/Manager/PLAN.dat") << true;
    }
    void nameWithDirectoryIsRefused()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, absolut);
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_Dat/Manager/PLAN.dat"), volleDatei().Bauen());
        if (absolut) {
            const QFileInfo datei(QString::fromLatin1(name));
            QVERIFY(datei.isReadable());
            // The relative name becomes an absolute one starting with '/', pointing at the
            // readable file written above.
            name = datei.absoluteFilePath().toLatin1();
            QVERIFY(name.startsWith('/'));
        }
        const VykDatDatei::Ladebericht bericht = bild().DatDateiLaden(name, VerzeichnisTabelle.Verzeichnis[4]);
        // Each of the three names is reported as a missing file, not followed, and nothing is
        // loaded.
        QCOMPARE(bericht.ergebnis, VykDatDatei::DateiFehlt);
        QCOMPARE(bericht.titel, QStringLiteral("Fehler beim laden der DAT-Datei"));
        QCOMPARE(bild().Fahrstrassen[12].Nummer, 0);
    }

    void missingPartIdentifier_data()
    {
        QTest::addColumn<int>("teil");
        QTest::newRow("part 1") << 1;
        QTest::newRow("part 2") << 2;
        QTest::newRow("part 3") << 3;
    }
    void missingPartIdentifier()
    {
        QFETCH(int, teil);
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        DatBuilder b = volleDatei();
        // Spoils one part's identifier; what comes before it in the file is read, the rest is not.
        b.Kennung[teil] = "Vyx";
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_Dat/Manager/PLAN.dat"), b.Bauen());
        const VykDatDatei::Ladebericht bericht = bild().DatDateiLaden("PLAN.dat", VerzeichnisTabelle.Verzeichnis[4]);
        QCOMPARE(bericht.ergebnis, VykDatDatei::KennungFehlt);
        QVERIFY(bericht.kritisch);
        QCOMPARE(bericht.titel, QStringLiteral("FEHLER"));
        QCOMPARE(bericht.text, QStringLiteral("Fehler beim lesen der Vyk-Dat Datei !"));
        const Stand s = stand(bild());
        // With part 1 broken nothing is kept; with part 2 broken the two routes and the named
        // route survive; with part 3 broken blocks, driving orders and ids survive too. The second
        // texts are never reached.
        QCOMPARE(s.routen, teil > 1 ? 2 : 0);
        QCOMPARE(s.benannte, teil > 1 ? 1 : 0);
        QCOMPARE(s.bloecke, teil > 2 ? 2 : 0);
        QCOMPARE(s.fahrauftraege, teil > 2 ? 1 : 0);
        QCOMPARE(s.ids, teil > 2 ? 1 : 0);
        QCOMPARE(s.zweiteTexte, 0);
    }

    // Cut at every offset: never reads past the data, keeps what lies before
    // the cut, and reports the missing rest.
    void truncationSweep_data()
    {
        QTest::addColumn<char>("neben");
        QTest::addColumn<char>("variante");
        QTest::newRow("3.8a") << '8' << 'a';
        QTest::newRow("3.9 blank") << '9' << ' ';
    }
    void truncationSweep()
    {
        QFETCH(char, neben);
        QFETCH(char, variante);
        DatBuilder b = volleDatei(neben, variante);
        const QByteArray voll = b.Bauen();
        VykDatDatei d;
        // The uncut file must parse fully with both routes and the second text; these totals are
        // what the cuts are measured against.
        QCOMPARE(d.DatenLesen(voll, {}, {}), VykDatDatei::Gelesen);
        const Stand ganz = stand(d);
        QCOMPARE(ganz.routen, 2);
        QCOMPARE(ganz.zweiteTexte, 1);
        Stand vorher;
        for (int n = 0; n < voll.size(); ++n) {
            // A copy of exactly n bytes, so the sanitizer sees any read past it.
            const QByteArray teil(voll.constData(), n);
            const VykDatDatei::Ergebnis e = d.DatenLesen(teil, {}, {});
            VykDatDatei::Ergebnis erwartet = VykDatDatei::Gelesen;
            // Up to 43 bytes the version can't be read. From 44 on the result stays KennungFehlt
            // until the three bytes of the part 3 identifier at Teil3 are complete. Any longer cut
            // parses as Gelesen with its tail missing.
            if (n <= 43)
                erwartet = VykDatDatei::VersionUnbekannt;
            else if (n < b.Teil3 + 3)
                erwartet = VykDatDatei::KennungFehlt;
            QVERIFY2(e == erwartet, qPrintable(QStringLiteral("cut at %1").arg(n)));
            // What was read only grows with the length of the file.
            const Stand s = stand(d);
            QVERIFY2(s.routen >= vorher.routen && s.bloecke >= vorher.bloecke && s.ids >= vorher.ids
                         && s.fahrauftraege >= vorher.fahrauftraege && s.zweiteTexte >= vorher.zweiteTexte,
                     qPrintable(QStringLiteral("cut at %1").arg(n)));
            // Each cut's counts become the floor for the next, longer cut.
            vorher = s;
        }
        // At the last cut, one byte short, routes and ids are already complete.
        QCOMPARE(vorher.routen, ganz.routen);
        QCOMPARE(vorher.ids, ganz.ids);
    }

    void routeRecordFields()
    {
        DatBuilder b;
        F f;
        // 1025 is the highest number kept; 0 and 1026 are dropped, as routeRecordBoundaries shows.
        f.nummer = 1025;
        f.endpunkt1 = 0x1234;
        f.endpunkt2 = 0xBEEF;
        // Word 7 supplies Werte[0] from its low bits, 0x3FF here, and bit 14 for RF, which 0xC000
        // sets.
        f.wort7 = 0xC000 | 0x3FF;
        // Only low bits of these words survive: 0xFC01 reads as 1 and 0x0403 as 3.
        f.werte[0] = 0xFC01;
        f.werte[1] = 2;
        f.werte[2] = 0x0403;
        // The first plane ends with turnout 256 (words 511, 512), the second
        // begins with 501 (words 513, 514).
        f.weichen = {0x0008, 0xA007, 0x8201, 0x0202, 0x07FF, 0x01FF, 0x0200, 0x0201};
        f.liste2 = {0x1111};
        f.verknuepfte = {5, 6};
        f.bloecke = {40};
        f.block1 = 17;
        f.block2 = 1000;
        // Bits 7, 6 and 5 become Merker7, Merker6 and Merker5; bit 4 gives Richtung 1; bit 2
        // together with word 7's bit 14 gives RF; the low two bits, 0x02, give Wert2Bit 2.
        f.merker = 0xE0 | 0x10 | 0x08 | 0x04 | 0x02;
        f.zusatz = true;
        b.Abschnitt[1] = DatBuilder::FahrstrassenSatz(f);
        VykDatDatei d;
        QCOMPARE(d.DatenLesen(b.Bauen(), {}, {}), VykDatDatei::Gelesen);
        const FahrstrassenEintrag& e = d.Fahrstrassen[1025];
        QCOMPARE(e.Nummer, 1025);
        QCOMPARE(e.Endpunkt1, 0x1234);
        QCOMPARE(e.Endpunkt2, 0xBEEF);
        QCOMPARE(e.Werte[0], 0x3FF);
        QCOMPARE(e.Werte[1], 1);
        QCOMPARE(e.Werte[2], 2);
        QCOMPARE(e.Werte[3], 3);
        QCOMPARE(e.AnzahlWeichen, 8);
        QCOMPARE(e.AnzahlListe2, 1);
        QCOMPARE(e.AnzahlVerknuepfte, 2);
        QCOMPARE(e.AnzahlBloecke, 1);
        QCOMPARE(e.Block1, 17);
        QCOMPARE(e.Block2, 1000);
        QCOMPARE(int(e.Merker7), 1);
        QCOMPARE(int(e.Merker6), 1);
        QCOMPARE(int(e.Merker5), 1);
        QCOMPARE(e.Richtung, 1);
        QCOMPARE(int(e.RF), 1);
        QCOMPARE(e.Wert2Bit, 2);
        // (turnout, position, bit 13..15 flag, bit 15 flag)
        const int weichen[8][4] = {{4, 1, 0, 0},    {4, 0, 1, 1},   {501, 0, 1, 1}, {501, 1, 0, 0},
                                   {1268, 0, 0, 0}, {256, 0, 0, 0}, {256, 1, 0, 0}, {501, 0, 0, 0}};
        // Turnout words decode in two planes: below 513 the turnout is (w + 1) / 2, so 0x0008 and
        // 7 both give 4; from 513 on it is 501 + (w − 513) / 2, so 0x07FF = 2047 gives 501 + 767 =
        // 1268. Odd words give position 0 and even ones 1; any of bits 13-15 sets Merker13 and bit
        // 15 sets Merker15.
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(e.Weichen[i].Weiche, weichen[i][0]);
            QCOMPARE(int(e.Weichen[i].Stellung), weichen[i][1]);
            QCOMPARE(int(e.Weichen[i].Merker13), weichen[i][2]);
            QCOMPARE(int(e.Weichen[i].Merker15), weichen[i][3]);
        }
        QCOMPARE(e.Liste2[0], 0x1111);
        QCOMPARE(e.Verknuepfte[1], 6);
        // Link slots beyond the two given stay 0.
        QCOMPARE(e.Verknuepfte[2], 0);
        QCOMPARE(e.Bloecke[0], 40);
        // The two extra bytes were stepped over: section 2 is read.
        QCOMPARE(d.Worttabellen[1][0], 0);
    }

    void routeFlags_data()
    {
        QTest::addColumn<int>("wort7");
        QTest::addColumn<int>("merker");
        QTest::addColumn<int>("rf");
        QTest::addColumn<int>("richtung");
        // RF needs both word 7 bit 14 (0x4000) and flag bit 2 (0x04); Richtung is +1 for bit 4, −1
        // for bit 3 alone and 0 otherwise.
        QTest::newRow("both bits: shunting") << 0x4000 << 0x04 << 1 << 0;
        QTest::newRow("flag bit only") << 0x0000 << 0x04 << 0 << 0;
        QTest::newRow("word bit only") << 0x4000 << 0x00 << 0 << 0;
        QTest::newRow("bit 4 wins over bit 3") << 0 << 0x18 << 0 << 1;
        QTest::newRow("bit 3") << 0 << 0x08 << 0 << -1;
    }
    void routeFlags()
    {
        QFETCH(int, wort7);
        QFETCH(int, merker);
        QFETCH(int, rf);
        QFETCH(int, richtung);
        DatBuilder b;
        F f;
        f.nummer = 8;
        f.wort7 = wort7;
        f.merker = merker;
        b.Abschnitt[1] = DatBuilder::FahrstrassenSatz(f);
        VykDatDatei d;
        QCOMPARE(d.DatenLesen(b.Bauen(), {}, {}), VykDatDatei::Gelesen);
        QCOMPARE(int(d.Fahrstrassen[8].RF), rf);
        QCOMPARE(d.Fahrstrassen[8].Richtung, richtung);
    }

    // Lists longer than the record's arrays, lengths beyond or short of the
    // fields, and numbers outside the table: the next record is still found.
    void routeRecordBoundaries_data()
    {
        QTest::addColumn<int>("laenge"); // -1: own length
        QTest::addColumn<int>("anzahl"); // entries in each list
        QTest::addColumn<int>("nummer");
        QTest::addColumn<bool>("gespeichert");
        QTest::newRow("long lists") << -1 << 15 << 7 << true;
        QTest::newRow("length beyond fields") << 250 << 2 << 7 << true;
        QTest::newRow("length 0") << 0 << 3 << 7 << true;
        QTest::newRow("length 5") << 5 << 0 << 7 << true;
        QTest::newRow("number 0 dropped") << -1 << 1 << 0 << false;
        QTest::newRow("number 1026 dropped") << -1 << 1 << 1026 << false;
    }
    void routeRecordBoundaries()
    {
        QFETCH(int, laenge);
        QFETCH(int, anzahl);
        QFETCH(int, nummer);
        QFETCH(bool, gespeichert);
        DatBuilder b;
        F f;
        f.nummer = nummer;
        f.laenge = laenge;
        for (int i = 1; i <= anzahl; ++i) {
            f.weichen.append(2 * i);
            f.liste2.append(i);
            f.bloecke.append(100 + i);
        }
        // Links stop at 15 and turnouts are doubled to 30, so each array is filled to those
        // counts.
        for (int i = 1; i <= qMin(anzahl, 15); ++i)
            f.verknuepfte.append(i);
        f.weichen += f.weichen; // up to 30 turnouts
        F zweite;
        zweite.nummer = 9;
        zweite.block1 = 55;
        // Route 9 behind the tested record proves the reader finds the next record whatever length
        // the first one claims.
        b.Abschnitt[1] = DatBuilder::FahrstrassenSatz(f) + DatBuilder::FahrstrassenSatz(zweite);
        b.Abschnitt[4] = DatBuilder::Wort(321);
        VykDatDatei d;
        QCOMPARE(d.DatenLesen(b.Bauen(), {}, {}), VykDatDatei::Gelesen);
        QCOMPARE(d.Fahrstrassen[9].Block1, 55);
        // Section 4 is still read after section 1, so the end of section 1 was found too.
        QCOMPARE(d.Abschnitte.Zahlen, QVector<int>{321});
        if (!gespeichert) {
            QCOMPARE(d.Fahrstrassen[0].Nummer, 0);
            return;
        }
        const FahrstrassenEintrag& e = d.Fahrstrassen[nummer];
        QCOMPARE(e.AnzahlWeichen, 2 * anzahl);
        for (int i = 0; i < FahrstrassenEintrag::MaxWeichen; ++i)
            QCOMPARE(e.Weichen[i].Weiche, i < 2 * anzahl ? (i % anzahl) + 1 : 0);
        for (int i = 0; i < FahrstrassenEintrag::MaxBloecke; ++i)
            QCOMPARE(e.Bloecke[i], i < anzahl ? 101 + i : 0);
        for (int i = 0; i < FahrstrassenEintrag::MaxVerknuepfte; ++i)
            QCOMPARE(e.Verknuepfte[i], i < anzahl ? i + 1 : 0);
    }

    void wordTables_data()
    {
        QTest::addColumn<char>("neben");
        QTest::addColumn<char>("variante");
        QTest::addColumn<int>("worte");
        QTest::newRow("3.8") << '8' << 'a' << 124;
        QTest::newRow("3.7b short form") << '7' << 'b' << 123;
        QTest::newRow("3.7c") << '7' << 'c' << 124;
    }
    void wordTables()
    {
        QFETCH(char, neben);
        QFETCH(char, variante);
        QFETCH(int, worte);
        DatBuilder b('3', neben, variante);
        // Id 6 ends the section; section 3 follows right after it.
        // The builder's end word of section 2 then closes section 3.
        b.Abschnitt[2] = DatBuilder::WorttabellenSatz(2, worte, 1) + DatBuilder::WorttabellenSatz(5, worte, 1000)
            + DatBuilder::Wort(6) + DatBuilder::Wort(31) + DatBuilder::Wort(1) + DatBuilder::Wort(2)
            + DatBuilder::Wort(3) + DatBuilder::Wort(4);
        VykDatDatei d;
        QCOMPARE(d.DatenLesen(b.Bauen(), {}, {}), VykDatDatei::Gelesen);
        // Entry 0 of a table holds its id; table 1 is not in the file and stays 0.
        QCOMPARE(d.Worttabellen[2][0], 2);
        QCOMPARE(d.Worttabellen[5][0], 5);
        QCOMPARE(d.Worttabellen[1][0], 0);
        // With 124 words, entry i holds 1000 + i − 1.
        if (worte == 124) {
            for (int i = 1; i <= 124; ++i)
                QCOMPARE(d.Worttabellen[5][i], 999 + i);
        } else {
            // The 123-word form repeats entry 2's value in entry 3 and shifts the rest one place:
            // entry 124 gets 999 + 123 = 1122, the last word in the file.
            QCOMPARE(d.Worttabellen[5][1], 1000);
            QCOMPARE(d.Worttabellen[5][2], 1001);
            QCOMPARE(d.Worttabellen[5][3], 1001);
            for (int i = 4; i <= 124; ++i)
                QCOMPARE(d.Worttabellen[5][i], 999 + i - 1);
        }
        // After id 6 ends section 2, the five words 31, 1, 2, 3, 4 form the single section 3
        // record.
        QCOMPARE(d.Abschnitte.Zahl4Worte.size(), 1);
        QCOMPARE(d.Abschnitte.Zahl4Worte[0], (std::array<int, 5>{31, 1, 2, 3, 4}));
    }

    void smallSections()
    {
        DatBuilder b;
        using W = DatBuilder;
        b.Abschnitt[5] = W::Wort(0) + W::Wort(0) + W::Wort(4) + W::Wort(0) + W::Wort(0) + W::Wort(0)
            + W::Wort(0) + W::Wort(9);
        b.Abschnitt[6] = W::Wort(70) + QByteArray(22, '\0') + W::Wort(71) + QByteArray(20, '\0') + W::Wort(5);
        b.Abschnitt[8] = W::Wort(80) + W::Wort(1) + W::Wort(2) + W::Wort(3) + W::Wort(81) + W::Wort(0)
            + W::Wort(0) + W::Wort(0);
        // 30 words: the first 27 stored; then a length below 3 and an odd one.
        QByteArray liste = W::Wort(90) + QByteArray(1, char(63));
        for (int i = 1; i <= 30; ++i)
            liste += W::Wort(i);
        b.Abschnitt[9] = liste + W::Wort(91) + QByteArray(1, char(1)) + W::Wort(92) + QByteArray(1, char(6))
            + W::Wort(0x4242);
        b.Abschnitt[10] = W::Wort(100) + W::Wort(0xFFFE);
        VykDatDatei d;
        QCOMPARE(d.DatenLesen(b.Bauen(), {}, {}), VykDatDatei::Gelesen);
        const auto& paare = d.Abschnitte.WortPaare;
        // Pairs carry their 1-based position first: of the pairs (0,0), (4,0), (0,0), (0,9) only
        // positions 2 and 4 are stored.
        QCOMPARE(paare.size(), 2);
        QCOMPARE(paare[0], (std::array<int, 3>{2, 4, 0}));
        QCOMPARE(paare[1], (std::array<int, 3>{4, 0, 9}));
        QCOMPARE(d.Abschnitte.Zahl11Worte.size(), 1);
        QCOMPARE(d.Abschnitte.Zahl11Worte[0][0], 2);
        QCOMPARE(d.Abschnitte.Zahl11Worte[0][1], 71);
        QCOMPARE(d.Abschnitte.Zahl11Worte[0][12], 5);
        QCOMPARE(d.Abschnitte.Zahl3Worte.size(), 2);
        // Section 8 records hold their position and four words; record 81 is the second one,
        // stored with its zero words.
        QCOMPARE(d.Abschnitte.Zahl3Worte[1], (std::array<int, 5>{2, 81, 0, 0, 0}));
        const auto& listen = d.Abschnitte.WortListen;
        QCOMPARE(listen.size(), 3);
        QCOMPARE(listen[0][0], 90);
        // Only 27 of the 30 words are stored; listen[0][27] holds the 27th.
        QCOMPARE(listen[0][27], 27);
        QCOMPARE(listen[1][0], 91);
        QCOMPARE(listen[1][1], 0);
        QCOMPARE(listen[2][0], 92);
        QCOMPARE(listen[2][1], 0x4242);
        QCOMPARE(d.Abschnitte.ZahlWort.size(), 1);
        // The section 10 record keeps its word as read, 0xFFFE included.
        QCOMPARE(d.Abschnitte.ZahlWort[0], (std::array<int, 2>{100, 0xFFFE}));
    }

    void namedRoutes_data()
    {
        QTest::addColumn<char>("neben");
        QTest::addColumn<int>("maske");
        QTest::newRow("3.8: 10 bits") << '8' << 0x3FF;
        QTest::newRow("3.9: 12 bits") << '9' << 0xFFF;
    }
    void namedRoutes()
    {
        QFETCH(char, neben);
        QFETCH(int, maske);
        DatBuilder b('3', neben, 'a');
        QVector<QPair<int, int>> paare;
        // The length byte allows at most 61 pairs.
        for (int i = 0; i < 61; ++i)
            paare.append({0x8000 + i, i});
        b.Abschnitt[7] = DatBuilder::RoutenSatz(4, {0x3FFF, 0x0ABC, 3, 4, 5}, paare)
            + DatBuilder::RoutenSatz(5, {1, 2, 3, 4, 5}, {}, 3) + DatBuilder::RoutenSatz(4, {9}, {});
        VykDatDatei d;
        QCOMPARE(d.DatenLesen(b.Bauen(), {}, {}), VykDatDatei::Gelesen);
        QCOMPARE(d.Abschnitte.Routen.size(), 3);
        const RoutenEintrag& r = d.Abschnitte.Routen[0];
        QCOMPARE(int(r.MerkerA), 1);
        QCOMPARE(int(r.MerkerB), 1);
        QCOMPARE(r.Werte[0], 4);
        // Version 3.8 keeps 10 bits of these values and 3.9 keeps 12, so 0x3FFF reads as 0x3FF or
        // 0xFFF.
        QCOMPARE(r.Werte[1], 0x3FFF & maske);
        QCOMPARE(r.ErsteWerte[1], 0x0ABC & maske);
        QCOMPARE(r.PaarErste[60], 0x8000 + 60);
        QCOMPARE(r.PaarZweite[60], 60);
        QCOMPARE(r.PaarErste[61], 0);
        QCOMPARE(r.Werte[6], 0x8000);
        // The pairs also appear in Werte from index 6, first and second values alternating: pair
        // 60's second value sits at 6 + 2 × 60 + 1 = 127, and 128 is past the last.
        QCOMPARE(r.Werte[127], 60);
        QCOMPARE(r.Werte[128], 0);
        // A length below the five values has no pairs.
        QCOMPARE(d.Abschnitte.Routen[1].Nummer, 5);
        // Two records share number 4; RouteSuchen returns the first one.
        QCOMPARE(d.RouteSuchen(4), &d.Abschnitte.Routen[0]);
        QVERIFY(d.RouteSuchen(6) == nullptr);
    }

    void blockRecords()
    {
        DatBuilder b;
        b.Abschnitt[11] = DatBuilder::BlockSatz(33, 12, {0x8401, 2, 3, 0x0404, 0x8005, 6, 0x7C07, 0xFFFE});
        VykDatDatei d;
        QCOMPARE(d.DatenLesen(b.Bauen(), {}, {}), VykDatDatei::Gelesen);
        QCOMPARE(d.Abschnitte.Bloecke.size(), 1);
        const BlockEintrag& e = d.Abschnitte.Bloecke[0];
        QCOMPARE(e.Nummer(), 33);
        QCOMPARE(e.Punkt(), 12);
        const int melder[8] = {1, 2, 3, 4, 0, 6, 7, 0};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(e.Felder[BlockEintrag::ErsterMelder + i], melder[i]);
        QCOMPARE(e.Felder[3], 6);                    // first single byte at offset 6
        // Word fields join two bytes little-endian and keep 10 bits; the builder's filler bytes
        // hold their own offsets, giving (52 | 53 << 8) & 0x3FF here.
        QCOMPARE(e.Felder[29], (52 | 53 << 8) & 0x3FF);
        QCOMPARE(e.Felder[50], 81);                  // offset 81; offset 82 not stored
    }

    void textRecords()
    {
        DatBuilder b;
        b.Abschnitt[12] = DatBuilder::TextSatz(7, "ABCDEFGHIJKLMNO") + DatBuilder::TextSatz(0x8007, "zwei")
            + DatBuilder::TextSatz(0x8009, "allein") + DatBuilder::TextSatz(7, "neu");
        b.Abschnitt[20] = DatBuilder::TextSatz(0x8009, "drei");
        VykDatDatei d;
        QCOMPARE(d.DatenLesen(b.Bauen(), {}, {}), VykDatDatei::Gelesen);
        const auto& t = d.Abschnitte.Texte;
        // Three entries: the 0x8007 text joins entry 7, 0x8009 without a first text opens its own
        // entry 9, and the second record 7 opens a new entry instead of replacing the first.
        QCOMPARE(t.size(), 3);
        // Texts are cut to 14 characters, so the 15-character text keeps 14 and TextLaenge says
        // so.
        QCOMPARE(QByteArray(t[0].Erste.Text), QByteArray("ABCDEFGHIJKLMN"));
        QCOMPARE(t[0].Erste.TextLaenge, 14);
        QCOMPARE(QByteArray(t[0].Zweite.Text), QByteArray("zwei"));
        QCOMPARE(t[0].Erste.Bytes[8], 9);
        QCOMPARE(t[0].Erste.Worte[1], 0x5678);
        QCOMPARE(t[0].Erste.Byte, 9);
        QCOMPARE(t[1].Erste.Nummer, 9);
        QCOMPARE(QByteArray(t[1].Erste.Text), QByteArray("allein"));
        // The section 20 text 0x8009 becomes the second text of entry 9.
        QCOMPARE(QByteArray(t[1].Zweite.Text), QByteArray("drei"));
        QCOMPARE(QByteArray(t[2].Erste.Text), QByteArray("neu"));
    }

    void flagRecords_data()
    {
        QTest::addColumn<char>("neben");
        QTest::addColumn<int>("laenge");
        QTest::newRow("3.8: 35 bytes") << '8' << 35;
        QTest::newRow("3.9: 41 bytes") << '9' << 41;
    }
    void flagRecords()
    {
        QFETCH(char, neben);
        QFETCH(int, laenge);
        DatBuilder b('3', neben, 'a');
        // The first word packs a number above four flag bits: (123 << 4) | 5 reads back as 123,
        // bits 0-2 as 1, 0, 1, and the byte after the word as s[4] = 0x42.
        QByteArray satz = DatBuilder::Wort((123 << 4) | 0x5) + QByteArray(1, char(0x42));
        for (int i = 0; i < 16; ++i)
            satz += DatBuilder::Wort(i + 1);
        // Padding brings each record to the version's length, 35 or 41 bytes; the second record is
        // found only if the first was skipped exactly.
        satz += QByteArray(laenge - satz.size(), '\x01');
        b.Abschnitt[13] = satz + satz;
        b.Abschnitt[18] = DatBuilder::FahrauftragsSatz(6, "X", 0, 0, {});
        VykDatDatei d;
        QCOMPARE(d.DatenLesen(b.Bauen(), {}, {}), VykDatDatei::Gelesen);
        QCOMPARE(d.Abschnitte.Merkerworte.size(), 2);
        const auto& s = d.Abschnitte.Merkerworte[1];
        QCOMPARE(s[0], 123);
        QCOMPARE(s[1], 1);
        QCOMPARE(s[2], 0);
        QCOMPARE(s[3], 1);
        QCOMPARE(s[4], 0x42);
        // The sixteen words land in s[5] to s[20], so s[20] is 16.
        QCOMPARE(s[20], 16);
        // Section 18 being read shows that section 13 ended at the right byte.
        QCOMPARE(d.Abschnitte.Fahrauftraege.size(), 1);
    }

    // The walked sections store nothing but must be stepped over exactly.
    void walkedSections()
    {
        DatBuilder b;
        b.Abschnitt[14] = DatBuilder::Wort(1) + QByteArray(2, '\xFF') + DatBuilder::Wort(2) + QByteArray(2, 0);
        b.Abschnitt[15] = DatBuilder::Wort(1) + QByteArray(61, '\xFF');
        b.Abschnitt[16] = DatBuilder::Wort(1) + QByteArray(1, char(9)) + QByteArray(6, '\xFF')
            + DatBuilder::Wort(2) + QByteArray(1, char(2)) + DatBuilder::Wort(3) + QByteArray(1, char(4));
        b.Abschnitt[17] = DatBuilder::Wort(1) + DatBuilder::Wort(2);
        b.Abschnitt[18] = DatBuilder::FahrauftragsSatz(6, "X", 0, 0, {});
        VykDatDatei d;
        QCOMPARE(d.DatenLesen(b.Bauen(), {}, {}), VykDatDatei::Gelesen);
        // A driving order parsed from section 18 shows that each walked section was stepped over
        // by its exact length.
        QCOMPARE(d.Abschnitte.Fahrauftraege.size(), 1);
        QCOMPARE(d.Abschnitte.Fahrauftraege[0].Nummer, 6);
    }

    void drivingOrders()
    {
        DatBuilder b;
        QVector<QPair<int, int>> schritte;
        // The length byte allows at most 60 steps.
        for (int i = 0; i < 60; ++i)
            schritte.append({0xFD00 | i, 0x1000 + i});
        // Record 3: length below the fields; record 5: length not 13 + 4k, its
        // last step takes four bytes anyway.
        b.Abschnitt[18] = DatBuilder::FahrauftragsSatz(4, "ABCDEFGH", 0x1FFF, 0xCAFE, schritte)
            + DatBuilder::FahrauftragsSatz(3, "K", 0x0123, 1, {}, 2)
            + DatBuilder::FahrauftragsSatz(5, "L", 0, 0, {{0x0201, 7}}, 14) + DatBuilder::FahrauftragsSatz(4, "Z", 0, 0, {});
        VykDatDatei d;
        QCOMPARE(d.DatenLesen(b.Bauen(), {}, {}), VykDatDatei::Gelesen);
        QCOMPARE(d.Abschnitte.Fahrauftraege.size(), 4);
        FahrauftragsEintrag* f = d.FahrauftragSuchen(4);
        QCOMPARE(f, &d.Abschnitte.Fahrauftraege[0]);
        // Short names keep six characters.
        QCOMPARE(QByteArray(f->Kurzname), QByteArray("ABCDEF"));
        // 0x1FFF splits into the value 0xFFF and Merker 1.
        QCOMPARE(f->Wert, 0xFFF);
        QCOMPARE(int(f->Merker), 1);
        QCOMPARE(f->Wort, 0xCAFE);
        // Step values keep their low bits, so 0xFD00 | 59 reads as 0x500 + 59, while Schritt1Lo
        // and Schritt1Hi keep both raw bytes.
        QCOMPARE(f->ErsterSchrittwert, 0x500);
        QCOMPARE(f->Schritt1Lo[59], 59);
        QCOMPARE(f->Schritt1Hi[59], 0xFD);
        QCOMPARE(f->SchrittWert[59], 0x500 + 59);
        // Only 60 steps exist, so slot 60 stays 0.
        QCOMPARE(f->SchrittWert[60], 0);
        QCOMPARE(f->Schritt2Lo[3], 3);
        QCOMPARE(f->Schritt2Hi[3], 0x10);
        QCOMPARE(f->SchrittWort2[59], 0x1000 + 59);
        QCOMPARE(d.Abschnitte.Fahrauftraege[1].Nummer, 3);
        // Record 3's length ends before the steps, so it has none.
        QCOMPARE(d.Abschnitte.Fahrauftraege[1].ErsterSchrittwert, 0);
        // Record 5's length of 14 is not 13 + 4k, yet its single step is read in full.
        QCOMPARE(d.Abschnitte.Fahrauftraege[2].SchrittWert[0], 0x201);
        QCOMPARE(QByteArray(d.Abschnitte.Fahrauftraege[3].Kurzname), QByteArray("Z"));
        QVERIFY(d.FahrauftragSuchen(7) == nullptr);
    }

    void idRecords_data()
    {
        QTest::addColumn<char>("neben");
        QTest::addColumn<int>("idWort");
        QTest::addColumn<int>("id"); // 0: dropped
        QTest::newRow("3.8 plain") << '8' << 5 << 5;
        // In 3.8 the whole word is the id and ids of 1000 and above are dropped; in 3.9 only the
        // low 10 bits count, so 0x0401 is 1 and 0xFC00 is 0.
        QTest::newRow("3.8 0x0401 is 1025, dropped") << '8' << 0x0401 << 0;
        QTest::newRow("3.9 0x0401 is 1") << '9' << 0x0401 << 1;
        QTest::newRow("3.8 999") << '8' << 999 << 999;
        QTest::newRow("3.8 1000 dropped") << '8' << 1000 << 0;
        QTest::newRow("3.9 0xFC00 is 0, dropped") << '9' << 0xFC00 << 0;
    }
    void idRecords()
    {
        QFETCH(char, neben);
        QFETCH(int, idWort);
        QFETCH(int, id);
        DatBuilder b('3', neben, 'a');
        b.Abschnitt[19] = DatBuilder::IdSatz(idWort, 20, 0xA123, 0x7456) + DatBuilder::IdSatz(2, 0, 1, 0xF002);
        VykDatDatei d;
        QCOMPARE(d.DatenLesen(b.Bauen(), {}, {}), VykDatDatei::Gelesen);
        int anzahl = 0;
        for (const IdEintrag& e : d.IdEintraege)
            anzahl += e.Id > 0;
        // The second record, id 2, is always kept, so the count is 2 unless the first record is
        // dropped.
        QCOMPARE(anzahl, id > 0 && id != 2 ? 2 : 1);
        QCOMPARE(d.IdEintraege[2].WertB, 2);
        // Value words split into 12 low bits and a top nibble: 0xF002 gives WertB 2 and NibbleB
        // 0xF.
        QCOMPARE(d.IdEintraege[2].NibbleB, 0xF);
        if (id > 0) {
            QCOMPARE(d.IdEintraege[id].Id, id);
            QCOMPARE(d.IdEintraege[id].WertA, 0x123);
            QCOMPARE(d.IdEintraege[id].WertB, 0x456);
            QCOMPARE(d.IdEintraege[id].NibbleB, 7);
        }
    }

    void descriptionLines_data()
    {
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<QByteArray>("route");
        QTest::addColumn<QByteArray>("fahrauftrag");
        QTest::newRow("plain") << QByteArray("12;Hafen;\r\n4;Pendel;\r\n") << QByteArray("Hafen")
                               << QByteArray("Pendel");
        QTest::newRow("empty text") << QByteArray("12;;\n4;;\n") << QByteArray() << QByteArray();
        QTest::newRow("later wins") << QByteArray("12;alt;\n12;neu;\n") << QByteArray("neu") << QByteArray();
        // A line without its closing ';' is ignored, so the earlier text stays.
        QTest::newRow("no closing ; keeps earlier") << QByteArray("12;alt;\n12;kaputt\n") << QByteArray("alt")
                                                    << QByteArray();
        QTest::newRow("leading blanks, trailing fields") << QByteArray("  12;a b;x;\n") << QByteArray("a b")
                                                         << QByteArray();
        QTest::newRow("no number counts as 0") << QByteArray("Hafen;x;\n") << QByteArray() << QByteArray();
        // A 1000-character line stops the reading, so the later line is never seen.
        QTest::newRow("over-long line ends the file")
            << QByteArray("12;vorher;\n") + QByteArray(1000, 'x') + QByteArray("\n12;nachher;\n")
            << QByteArray("vorher") << QByteArray();
        // 12; plus 995 characters plus ; makes a 999-character line, which is still read; the
        // route text is cut to 255.
        QTest::newRow("999 characters are fine")
            << QByteArray("12;") + QByteArray(995, 'y') + QByteArray(";\n4;z;\n") << QByteArray(255, 'y')
            << QByteArray("z");
        // Route descriptions keep 255 bytes, driving order descriptions 254.
        QTest::newRow("cut to the field")
            << QByteArray("12;") + QByteArray(300, 'r') + QByteArray(";\n4;") + QByteArray(300, 'f')
                   + QByteArray(";\n")
            << QByteArray(255, 'r') << QByteArray(254, 'f');
    }
    void descriptionLines()
    {
        QFETCH(QByteArray, datei);
        QFETCH(QByteArray, route);
        QFETCH(QByteArray, fahrauftrag);
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        DatBuilder b;
        // Route 12 and driving order 4 are the records the description lines attach to; each
        // reader takes only numbers that have such a record.
        b.Abschnitt[7] = DatBuilder::RoutenSatz(12, {}, {});
        b.Abschnitt[18] = DatBuilder::FahrauftragsSatz(4, "F", 0, 0, {});
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_Dat/Manager/ANL.dat"), b.Bauen());
        // Both files get the same lines; each reader takes its own numbers.
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_Dat/Manager/ANL_Route.txt"), datei);
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_Dat/Manager/ANL_Fahrauftrag.txt"), datei);
        QVERIFY(bild().DatDateiLaden("ANL.dat", VerzeichnisTabelle.Verzeichnis[4]).Gelungen());
        QCOMPARE(QByteArray(bild().RouteSuchen(12)->Beschreibung), route);
        QCOMPARE(QByteArray(bild().FahrauftragSuchen(4)->Beschreibung), fahrauftrag);
    }
};

QTEST_GUILESS_MAIN(TestVykDatDatei)
#include "tst_VykDatDatei.moc"
