/*
 * Tests MqttDokumente, which renders the shared status image in VykDaten as the JSON texts the
 * bridge publishes, and MQTTStatusGruppe::Tabelle, which turns a 19 by 4 array of flags into a
 * list of status groups. Each slot holds a TestUmgebung, writes known values into VykDatenInstanz
 * through its setters or straight into its byte planes, builds documents with the fixed clock Zeit
 * and compares them with exact expected text. Each text built is also given to the json library's
 * parser to check that it reads as one JSON object. Element builders return a list of Nachricht
 * with Topic and Text; an empty list means the number was refused.
 */
#include "mqtt/MqttDokumente.h"
#include "mqtt/MQTTStatusGruppe.h"

#include "TestUmgebung.h"
#include "state/VykDaten.h"

#include <json.h>

#include <QtTest>

#include <algorithm>

namespace {
// Passed as the wall clock to every builder, so the "Zeit" member always reads "14:05:09".
const QTime Zeit(14, 5, 9);

// Every document must be one JSON object as a client's parser reads it.
bool IstJson(const QString& text)
{
    // json_parse takes bytes, so the text is encoded as UTF-8 first; a null result or a value that
    // is not an object counts as failure.
    const QByteArray b = text.toUtf8();
    json_value* v = json_parse(b.constData(), size_t(b.size()));
    const bool ok = v && v->type == json_object;
    json_value_free(v);
    return ok;
}

// Reduces a message list to its topics in order, so a test can check which documents were made
// without comparing their texts.
QStringList Topics(const QList<MqttDokumente::Nachricht>& l)
{
    QStringList t;
    for (const auto& n : l)
        t << n.Topic;
    return t;
}

// Fills throttle record nr with the state bytes, the config bytes and the two names; the array
// references fix the sizes at 8 and 23. Both default names are 14 characters, blank-padded.
void FahrreglerEinrichten(VykDaten& d, int nr, const quint8 (&s)[8], const quint8 (&k)[23],
                          const char* lok = "BR 218        ", const char* zug = "RE 4711       ")
{
    FahrreglerEintrag& f = d.Fahrregler[nr];
    f.ZustandSetzen(s);
    f.KonfigSetzen(k);
    // The name setters take raw bytes, hence the cast from char.
    f.LoknameSetzen(reinterpret_cast<const quint8*>(lok));
    f.ZugnameSetzen(reinterpret_cast<const quint8*>(zug));
}
}

class TestMqttDokumente : public QObject
{
    Q_OBJECT
private slots:
    void statusDocument()
    {
        TestUmgebung u;
        VykDaten& d = *VykDatenInstanz;
        // 0x80 | 0x04 gives GNH 1 in the expected text; 0x7f, without bit 7, gives GNH 0 further
        // down.
        d.Steuerstatus = 0x80 | 0x04;
        d.SammelStatus.ZugVerloren = 1;
        d.SammelStatus.Kurzschluss = 0;
        // Vyk-Zeit is written without leading zeros, 7:05:30 as "7:5:30", while the wall clock is
        // zero-padded.
        d.Modellzeit.Zeit = QTime(7, 5, 30);
        const QString s = MqttDokumente::StatusDokument(d, Zeit);
        QCOMPARE(s, QString("{\"Zeit\":\"14:05:09\",\"Status\":[{\"GNH\":1,\"ZugKS\":0,\"ZugKL\":0,\"ZugVL\":1,\"ZugZL\":0,\"Vyk-Zeit\":\"7:5:30\"}]}"));
        QVERIFY(IstJson(s));
        d.Steuerstatus = 0x7f;
        d.SammelStatus.Kurzschluss = 1;
        d.SammelStatus.ZugKlemmt = 1;
        d.SammelStatus.ZugZuLang = 1;
        // Each collective flag has a member of its own: Kurzschluss ZugKS, ZugKlemmt ZugKL,
        // ZugVerloren ZugVL, ZugZuLang ZugZL.
        QVERIFY(MqttDokumente::StatusDokument(d, Zeit).contains("\"GNH\":0,\"ZugKS\":1,\"ZugKL\":1,\"ZugVL\":1,\"ZugZL\":1"));
    }

    // Group documents: whole plane bytes from the element numbers, never past
    // the plane's end.
    void groupDocument_data()
    {
        QTest::addColumn<int>("zeile");
        QTest::addColumn<int>("gruppe");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("erstesByte");
        QTest::addColumn<int>("anzahl");
        // zeile and gruppe pick one flag; erstesByte and anzahl give the bytes the document must
        // list, e.g. detectors 1..128 are bytes 0..15, eight detectors a byte.
        QTest::newRow("detectors 1..128") << 8 << 0 << "Belegtmelder_1_128" << 0 << 16;
        QTest::newRow("detectors 257..386: bytes 32..47") << 8 << 2 << "Belegtmelder_257_386" << 32 << 16;
        QTest::newRow("detectors 387..512 from byte 48") << 8 << 3 << "Belegtmelder_387_512" << 48 << 16;
        QTest::newRow("blocks 769..1016 under the 896 name") << 0 << 3 << "Block_Belegtmelder_769_896" << 96 << 31;
        QTest::newRow("blocks 1..200") << 2 << 0 << "Block_Kurzschluss_1_200" << 0 << 25;
        QTest::newRow("buttons from -7") << 15 << 0 << "Taster0_513_640" << 0 << 15;
        // The last button group starts at byte 47 and lists only 12 bytes, as the plane ends
        // there.
        QTest::newRow("buttons cut at the plane end") << 15 << 3 << "Taster0_897_999" << 47 << 12;
        QTest::newRow("turnouts 193..256: bytes 97..128") << 10 << 3 << "Weichen_Digital_193_256" << 97 << 32;
        QTest::newRow("LEDs 745..992: bytes 93..123") << 14 << 3 << "LED_Kette3_745_992" << 93 << 31;
    }
    void groupDocument()
    {
        QFETCH(int, zeile);
        QFETCH(int, gruppe);
        QFETCH(QString, name);
        QFETCH(int, erstesByte);
        QFETCH(int, anzahl);
        TestUmgebung u;
        VykDaten& d = *VykDatenInstanz;
        bool flags[19][4] = {};
        flags[zeile][gruppe] = true;
        // Tabelle yields one group per set flag, so exactly one is expected.
        const QList<MQTTStatusGruppe> gruppen = MQTTStatusGruppe::Tabelle(d, flags);
        QCOMPARE(gruppen.size(), 1);
        const MQTTStatusGruppe& g = gruppen.first();
        QCOMPARE(g.Name, name);
        QCOMPARE(g.Topic, "Vyk_Zelm/pub/Status/" + name);
        // Each byte holds its own index, so the array names the bytes read.
        quint8* ebene = const_cast<quint8*>(g.Ebene);
        // Writing i into byte i makes the array list byte indices, e.g. [32,33,...,47] for
        // detectors 257..386.
        for (int i = 0; i < g.Bytes; ++i)
            ebene[i] = quint8(i);
        QStringList werte;
        for (int i = erstesByte; i < erstesByte + anzahl; ++i)
            werte << QString::number(i);
        // The builder takes the group's fields one by one, not the group itself.
        const QString s = MqttDokumente::JsonStatusGruppe(g.Name, g.Ebene, g.Erste, g.Letzte, g.Bytes,
                                                          g.Halbbyte, Zeit);
        QCOMPARE(s, QString("{\"Zeit\":\"14:05:09\",\"") + name + "\":[" + werte.join(',') + "]}");
        QVERIFY(IstJson(s));
    }

    void groupDocumentReadsTheStatusImage()
    {
        TestUmgebung u;
        VykDaten& d = *VykDatenInstanz;
        // Detectors count from 1, eight a byte, lowest bit first: 19 is byte 2 bit 2 (value 4), 72
        // is byte 8 bit 7 (value 128).
        d.BelegtmelderSetzen(19, true);
        d.BelegtmelderSetzen(72, true);
        d.WeicheSetzen(1, true, false, false, false);
        d.WeicheSetzen(2, false, true, false, false);
        bool flags[19][4] = {};
        flags[8][0] = flags[9][0] = true;
        const QList<MQTTStatusGruppe> g = MQTTStatusGruppe::Tabelle(d, flags);
        QCOMPARE(MqttDokumente::JsonStatusGruppe(g[0].Name, g[0].Ebene, g[0].Erste, g[0].Letzte, g[0].Bytes,
                                                 g[0].Halbbyte, Zeit),
                 QString("{\"Zeit\":\"14:05:09\",\"Belegtmelder_1_128\":[0,0,4,0,0,0,0,0,128,0,0,0,0,0,0,0]}"));
        // Turnout 1 diverging (bit 0) and turnout 2 straight (bit 5) share a byte.
        QVERIFY(MqttDokumente::JsonStatusGruppe(g[1].Name, g[1].Ebene, g[1].Erste, g[1].Letzte, g[1].Bytes,
                                                g[1].Halbbyte, Zeit)
                    .startsWith("{\"Zeit\":\"14:05:09\",\"Weichen_Analog_1_64\":[33,0,"));
    }

    void groupTableOrderAndSize()
    {
        TestUmgebung u;
        bool alle[19][4];
        for (auto& z : alle)
            for (bool& f : z)
                f = true;
        const QList<MQTTStatusGruppe> g = MQTTStatusGruppe::Tabelle(*VykDatenInstanz, alle);
        // 19 rows of 4 give 76 groups in row order, then group order: g[60] is row 15 group 0,
        // g[64] row 16 group 0, g[75] row 18 group 3.
        QCOMPARE(g.size(), 76);
        QCOMPARE(g[0].Name, QString("Block_Belegtmelder_1_200"));
        QCOMPARE(g[31].Name, QString("Block_RangierFahrstrasse_769_1016"));
        QCOMPARE(g[60].Name, QString("Taster0_513_640"));
        QCOMPARE(g[64].Name, QString("Taster1_1_128"));
        // Taster1 reads TasterKetten[0] while Taster0 reads TasterKetten[3], so the name's digit
        // is not the chain index.
        QCOMPARE(g[64].Ebene, VykDatenInstanz->TasterKetten[0]);
        QCOMPARE(g[60].Ebene, VykDatenInstanz->TasterKetten[3]);
        QCOMPARE(g[75].Name, QString("Taster3_387_512"));

        // The block rows in table order, each reading its own plane: every
        // block plane holds a value of its own (the unpublished helper plane
        // too), so a row that reads a neighbouring plane shows its value.
        VykDaten::Bloecke& b = VykDatenInstanz->BlockFlags;
        // The eight block planes in table order; each is read by four groups, rows 0 to 7.
        quint8* const blockEbenen[8] = {b.Belegt, b.MBelegt, b.Kurzschluss, b.ZugVerloren,
                                        b.ZugZuLang, b.ZugKlemmt, b.Fahrstr, b.FahrstrRF};
        // Plane c is filled with c+1, so a group reading any other plane shows another digit.
        for (int c = 0; c < 8; ++c)
            std::fill_n(blockEbenen[c], sizeof b.Belegt, quint8(c + 1));
        // 0xEE would show as 238 if any group read the helper plane.
        std::fill_n(b.BlockFahrstrHilf, sizeof b.BlockFahrstrHilf, quint8(0xEE));
        // Bytes per block group: 25 for blocks 1..200, then 39, 32 and 31, the last as in the
        // blocks 769..1016 row.
        const int blockBytes[4] = {25, 39, 32, 31};
        for (int c = 0; c < 8; ++c) {
            for (int j = 0; j < 4; ++j) {
                // Row c's four groups sit at indices 4*c to 4*c+3.
                const MQTTStatusGruppe& x = g[4 * c + j];
                QStringList werte;
                for (int i = 0; i < blockBytes[j]; ++i)
                    werte << QString::number(c + 1);
                QCOMPARE(MqttDokumente::JsonStatusGruppe(x.Name, x.Ebene, x.Erste, x.Letzte, x.Bytes,
                                                         x.Halbbyte, Zeit),
                         QString("{\"Zeit\":\"14:05:09\",\"") + x.Name + "\":[" + werte.join(',') + "]}");
            }
        }
        // Every group's document must parse as one JSON object, not only the block groups.
        for (const MQTTStatusGruppe& x : g)
            QVERIFY(IstJson(MqttDokumente::JsonStatusGruppe(x.Name, x.Ebene, x.Erste, x.Letzte, x.Bytes,
                                                            x.Halbbyte, Zeit)));
    }

    void elementDocuments_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("dokument");
        // The setters in elementDocuments give the values 1 and 0 seen here; an empty topic means
        // the number is refused and no message is made.
        QTest::newRow("LED bank 1") << "LEDInfo" << 1123 << "Vyk_Zelm/pub/Status/LEDInfo_1123"
                                    << "{\"Zeit\":\"14:05:09\",\"LEDInfo_1123\":1}";
        QTest::newRow("LED 1001") << "LEDInfo" << 1001 << "Vyk_Zelm/pub/Status/LEDInfo_1001"
                                  << "{\"Zeit\":\"14:05:09\",\"LEDInfo_1001\":0}";
        // 993, 1000 and 3993 lie outside the LED banks.
        QTest::newRow("LED 993") << "LEDInfo" << 993 << "" << "";
        QTest::newRow("LED 1000") << "LEDInfo" << 1000 << "" << "";
        QTest::newRow("LED 3993") << "LEDInfo" << 3993 << "" << "";
        QTest::newRow("button 513") << "TasterInfo" << 513 << "Vyk_Zelm/pub/Status/TasterInfo_513"
                                    << "{\"Zeit\":\"14:05:09\",\"TasterInfo_513\":1}";
        QTest::newRow("button 512") << "TasterInfo" << 512 << "" << "";
        QTest::newRow("button 3513") << "TasterInfo" << 3513 << "" << "";
        QTest::newRow("route 7") << "FahrstrasseInfo" << 7 << "Vyk_Zelm/pub/Status/FahrstrasseInfo_7"
                                 << "{\"Zeit\":\"14:05:09\",\"FahrstrasseInfo_7\":1}";
        QTest::newRow("route 0") << "FahrstrasseInfo" << 0 << "" << "";
        QTest::newRow("route 1000") << "FahrstrasseInfo" << 1000 << "" << "";
        // The setter call for 553 is what digital turnout 53 reports; analog 53 reads another
        // position and shows "?" with both flags 0.
        QTest::newRow("digital turnout 53") << "WeicheDigitalInfo" << 53
            << "Vyk_Zelm/pub/Status/WeicheDigitalInfo_53"
            << "{\"Zeit\":\"14:05:09\",\"WeicheDigitalInfo_53\":[{\"Lage\" : \"g\",\"Verriegelt\" : 1,\"Versperrt\" : 0}]}";
        // With both position bits set, the position reads "a".
        QTest::newRow("analog turnout 3, both bits") << "WeicheAnalogInfo" << 3
            << "Vyk_Zelm/pub/Status/WeicheAnalogInfo_3"
            << "{\"Zeit\":\"14:05:09\",\"WeicheAnalogInfo_3\":[{\"Lage\" : \"a\",\"Verriegelt\" : 0,\"Versperrt\" : 1}]}";
        QTest::newRow("analog turnout 53 is not the digital one") << "WeicheAnalogInfo" << 53
            << "Vyk_Zelm/pub/Status/WeicheAnalogInfo_53"
            << "{\"Zeit\":\"14:05:09\",\"WeicheAnalogInfo_53\":[{\"Lage\" : \"?\",\"Verriegelt\" : 0,\"Versperrt\" : 0}]}";
        QTest::newRow("turnout 257") << "WeicheAnalogInfo" << 257 << "" << "";
        // Be shows a set flag as 1, while MBe, F and FRF show set flags as 2, 64 and 128.
        QTest::newRow("block 123") << "BlockInfo" << 123 << "Vyk_Zelm/pub/Status/BlockInfo_123"
            << "{\"Zeit\":\"14:05:09\",\"BlockInfo_123\":{\"Be\":1,\"MBe\":0,\"KU\":0,\"ZVl\":0,\"ZzL\":0,\"Zkl\":0,\"F\":64,\"FRF\":0}}";
        QTest::newRow("block by hand") << "BlockInfo" << 124 << "Vyk_Zelm/pub/Status/BlockInfo_124"
            << "{\"Zeit\":\"14:05:09\",\"BlockInfo_124\":{\"Be\":0,\"MBe\":2,\"KU\":0,\"ZVl\":0,\"ZzL\":0,\"Zkl\":0,\"F\":0,\"FRF\":128}}";
    }
    void elementDocuments()
    {
        QFETCH(QString, art);
        QFETCH(int, nummer);
        QFETCH(QString, topic);
        QFETCH(QString, dokument);
        TestUmgebung u;
        VykDaten& d = *VykDatenInstanz;
        d.LedSetzen(1123, 1);
        d.TasterSetzen(513, 1);
        d.FahrstrasseSetzen(7, 1);
        d.WeicheSetzen(553, false, true, false, true);
        d.WeicheSetzen(3, true, true, true, false);
        d.BlockStatusSetzen(123, 1, 0, 0, 0, 0, 0, 1, 0);
        d.BlockStatusSetzen(124, 0, 1, 0, 0, 0, 0, 0, 1);
        QList<MqttDokumente::Nachricht> l;
        // Chooses the builder by kind; WeicheInfo serves both turnout kinds, and BlockInfo gets
        // detail 47.
        if (art == "LEDInfo")
            l = MqttDokumente::LEDInfo(d, nummer, art, Zeit);
        else if (art == "TasterInfo")
            l = MqttDokumente::TasterInfo(d, nummer, art, Zeit);
        else if (art == "FahrstrasseInfo")
            l = MqttDokumente::FahrstrasseInfo(d, nummer, art, Zeit);
        else if (art.startsWith("Weiche"))
            l = MqttDokumente::WeicheInfo(d, nummer, art, Zeit);
        else
            l = MqttDokumente::BlockInfo(d, nummer, art, 47, Zeit);
        // A refused number must give an empty list.
        if (topic.isEmpty()) {
            QVERIFY(l.isEmpty());
            return;
        }
        QCOMPARE(l.size(), 1);
        QCOMPARE(l[0].Topic, topic);
        QCOMPARE(l[0].Text, dokument);
        QVERIFY(IstJson(l[0].Text));
    }

    // The element numbers at each bank edge: which are accepted, and which
    // bit of its plane each accepted one reads (bank -1: no document). Only
    // that bit is set, so a number read one bit off reports 0.
    void elementNumbersAtBankEdges_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<int>("bank");
        QTest::addColumn<int>("bit");
        // bit is the 0-based bit in the plane: LED banks restart at 1, 1001, 2001, 3001 and end at
        // bit 991, e.g. 1513 is bank 1 bit 512; every button reads d.Taster at bit number-1, e.g.
        // 2001 reads bit 2000.
        const struct { const char* art; int nummer, bank, bit; } zeilen[] = {
            {"LEDInfo", 1, 0, 0},        {"LEDInfo", 992, 0, 991},   {"LEDInfo", 993, -1, 0},
            {"LEDInfo", 999, -1, 0},     {"LEDInfo", 1000, -1, 0},   {"LEDInfo", 1001, 1, 0},
            {"LEDInfo", 1512, 1, 511},   {"LEDInfo", 1513, 1, 512},  {"LEDInfo", 1992, 1, 991},
            {"LEDInfo", 1993, -1, 0},    {"LEDInfo", 2000, -1, 0},   {"LEDInfo", 2001, 2, 0},
            {"LEDInfo", 2512, 2, 511},   {"LEDInfo", 2992, 2, 991},  {"LEDInfo", 2993, -1, 0},
            {"LEDInfo", 3001, 3, 0},     {"LEDInfo", 3512, 3, 511},  {"LEDInfo", 3992, 3, 991},
            {"LEDInfo", 0, -1, 0},
            {"TasterInfo", 513, 0, 512},   {"TasterInfo", 999, 0, 998},   {"TasterInfo", 1000, -1, 0},
            {"TasterInfo", 1001, 0, 1000}, {"TasterInfo", 1512, 0, 1511}, {"TasterInfo", 1513, -1, 0},
            {"TasterInfo", 2000, -1, 0},   {"TasterInfo", 2001, 0, 2000}, {"TasterInfo", 2512, 0, 2511},
            {"TasterInfo", 2513, -1, 0},   {"TasterInfo", 3000, -1, 0},   {"TasterInfo", 3001, 0, 3000},
            {"TasterInfo", 3512, 0, 3511}, {"TasterInfo", 3513, -1, 0},
        };
        for (const auto& z : zeilen)
            QTest::addRow("%s %d", z.art, z.nummer) << QString(z.art) << z.nummer << z.bank << z.bit;
    }
    void elementNumbersAtBankEdges()
    {
        QFETCH(QString, art);
        QFETCH(int, nummer);
        QFETCH(int, bank);
        QFETCH(int, bit);
        TestUmgebung u;
        VykDaten& d = *VykDatenInstanz;
        // A refused row still picks a plane but sets nothing in it.
        quint8* ebene = art == "LEDInfo" ? d.LedBank[bank < 0 ? 0 : bank] : d.Taster;
        // Sets only the row's bit, e.g. bit 991 is byte 123, bit 7.
        if (bank >= 0)
            ebene[bit / 8] |= quint8(1 << (bit % 8));
        const QList<MqttDokumente::Nachricht> l = art == "LEDInfo" ? MqttDokumente::LEDInfo(d, nummer, art, Zeit)
                                                                   : MqttDokumente::TasterInfo(d, nummer, art, Zeit);
        if (bank < 0) {
            QVERIFY(l.isEmpty());
            return;
        }
        const QString name = art + '_' + QString::number(nummer);
        QCOMPARE(l.size(), 1);
        QCOMPARE(l[0].Topic, "Vyk_Zelm/pub/Status/" + name);
        // The document reports 1 only if the builder reads exactly the bit set.
        QCOMPARE(l[0].Text, "{\"Zeit\":\"14:05:09\",\"" + name + "\":1}");
    }

    // S3 is the only state byte that varies; it reaches detail 2 alone.
    void throttleSummaryAndDetails_data()
    {
        QTest::addColumn<int>("s3");
        QTest::addColumn<QString>("s3Glieder");
        // 0x20 sets bit 5, which turns on both FE and FaEr.
        QTest::newRow("S3 bit 5: FE") << 0x20
            << "\"ZV\":0,\"ZL\":0,\"RU\":0,\"ZK\":0,\"KLE\":0,\"WZP\":0,\"FE\":1,\"FaEr\":1,\"WDT0\":0,\"WDTVR\":0";
        QTest::newRow("S3 bit 0: ZV") << 0x01
            << "\"ZV\":1,\"ZL\":0,\"RU\":0,\"ZK\":0,\"KLE\":0,\"WZP\":0,\"FE\":0,\"FaEr\":0,\"WDT0\":0,\"WDTVR\":0";
        QTest::newRow("S3 bit 1: ZL") << 0x02
            << "\"ZV\":0,\"ZL\":1,\"RU\":0,\"ZK\":0,\"KLE\":0,\"WZP\":0,\"FE\":0,\"FaEr\":0,\"WDT0\":0,\"WDTVR\":0";
    }
    void throttleSummaryAndDetails()
    {
        QFETCH(int, s3);
        QFETCH(QString, s3Glieder);
        TestUmgebung u;
        VykDaten& d = *VykDatenInstanz;
        // S2: stop bit 1, direction bit 2, pbea bit 0; S3 from the row; S5/S6 block 17;
        // S7/S8 block 258 with bits 4 and 5 set.
        const quint8 s[8] = {0x01, 0x07, quint8(s3), 0x02, 17, 0x84, 2, 0x31};
        quint8 k[23] = {};
        k[0] = 0x05;            // K1: STL, RF
        k[1] = 1 | (3 << 2);    // K2: nS 2, Pr 3
        k[2] = 10; k[3] = 11; k[4] = 12; k[5] = 13; k[6] = 14; k[7] = 15; k[8] = 16;
        k[9] = 60;              // K10 Anfahrstufe
        k[10] = 40;             // K11 Maximalfahrstufe, below K10
        // RouteV is two bytes, low first: 3 + 1*256 = 259.
        k[11] = 3; k[12] = 1;   // RouteV 259
        k[13] = 4; k[14] = 0;   // RouteR 4
        k[15] = 0x10;           // K16 bit 4: vMaxErl = K8
        k[16] = 0x10;           // K17 bit 4: Trc
        k[20] = 9;              // Ztyp
        // FA takes the low two bits of k[22] as its high byte, 44 + 1*256 = 300; the upper bits,
        // 21 >> 2 = 5, give FAZ.
        k[21] = 44; k[22] = (5 << 2) | 1;   // FA 300, FAZ 5
        FahrreglerEinrichten(d, 5, s, k);

        // detail 47 = 1+2+4+8+32 selects the summary and all four details.
        const QList<MqttDokumente::Nachricht> l = MqttDokumente::FahrreglerInfo(d, 5, "FahrreglerInfo", 0, 47, Zeit);
        QCOMPARE(Topics(l), QStringList({"Vyk_Zelm/pub/Status/FahrreglerInfo_5",
                                         "Vyk_Zelm/pub/Status/FahrreglerInfo_5_Detail_1",
                                         "Vyk_Zelm/pub/Status/FahrreglerInfo_5_Detail_2",
                                         "Vyk_Zelm/pub/Status/FahrreglerInfo_5_Detail_3",
                                         "Vyk_Zelm/pub/Status/FahrreglerInfo_5_Detail_4"}));
        // The names appear exactly as stored, trailing blanks included.
        QCOMPARE(l[0].Text, QString("{\"Zeit\":\"14:05:09\",\"Block\":0,\"FrNr\":5,\"LokName\":\"BR 218        \",\"ZugName\":\"RE 4711       \"}"));
        QCOMPARE(l[1].Text, QString("{\"Zeit\":\"14:05:09\",\"Detail\":{\"FrNr\":5,\"STL\":1,\"DT\":0,\"RF\":1,\"HS\":0,\"Li\":0,\"SL\":0,\"KU\":0,\"PB\":0,\"AB\":1,\"DAB\":1,\"NH\":1,\"RI\":1,\"SB\":0,\"BPkE\":0,\"HPkE\":0,\"BPlE\":0,\"HPlE\":0}}"));
        QCOMPARE(l[2].Text, "{\"Zeit\":\"14:05:09\",\"Detail\":{" + s3Glieder + QString(",\"AbV\":0,\"Hlz\":1,\"nS\":2,\"AnS\":2,\"Pr\":3,\"Prio\":3,\"HF\":0,\"HG\":0}}"));
        QCOMPARE(l[3].Text, QString("{\"Zeit\":\"14:05:09\",\"Detail\":{\"ZBlo\":17,\"ZBloRI\":1,\"ZBloRF\":0,\"ZBloHP\":1,\"ZBloUe\":0,\"ZBloRi\":1,\"IBlo\":258,\"IBloRI\":0,\"IBloRF\":0,\"IBloHP\":3,\"IBloUe\":0,\"IBloRi\":0,\"RouteV\":259,\"RouteR\":4,\"RouteAktuell\":4,\"Ztyp\":9}}"));
        // DvMiMa is vMaxSoll minus AS, 40 - 60 = -20; vMaxErl follows K8 (15) because K16 bit 4 is
        // set.
        QCOMPARE(l[4].Text, QString("{\"Zeit\":\"14:05:09\",\"Detail\":{\"a\":10,\"b\":11,\"c\":12,\"L\":13,\"s\":14,\"h\":15,\"H\":16,\"vMaxErl\":15,\"AS\":60,\"vMaxSoll\":40,\"FA\":300,\"FAZ\":5,\"PBea\":1,\"DvMiMa\":-20,\"vMin\":60,\"vMax\":40,\"Trh\":0,\"Trc\":1}}"));
        for (const auto& n : l)
            QVERIFY(IstJson(n.Text));
    }

    void throttleSelector_data()
    {
        QTest::addColumn<int>("detail");
        QTest::addColumn<QStringList>("endungen");
        // detail is a bit mask: 1 the summary, 2, 4, 8 and 32 details 1 to 4; 16 and 64 select
        // nothing.
        QTest::newRow("1: summary") << 1 << QStringList{""};
        QTest::newRow("16 selects nothing") << 16 << QStringList{};
        QTest::newRow("64 selects nothing") << 64 << QStringList{};
        QTest::newRow("32: detail 4") << 32 << QStringList{"_Detail_4"};
        QTest::newRow("10: details 1 and 3") << 10 << QStringList{"_Detail_1", "_Detail_3"};
    }
    void throttleSelector()
    {
        QFETCH(int, detail);
        QFETCH(QStringList, endungen);
        TestUmgebung u;
        QStringList erwartet;
        for (const QString& e : endungen)
            erwartet << "Vyk_Zelm/pub/Status/FahrreglerInfo_9" + e;
        QCOMPARE(Topics(MqttDokumente::FahrreglerInfo(*VykDatenInstanz, 9, "FahrreglerInfo", 0, detail, Zeit)),
                 erwartet);
    }

    void throttleNotInUse_data()
    {
        QTest::addColumn<int>("nummer");
        // 0, the free record 7 and 401 all give the placeholder summary of "-" values and an empty
        // detail 1.
        QTest::newRow("0") << 0;
        QTest::newRow("free 7") << 7;
        QTest::newRow("401") << 401;
    }
    void throttleNotInUse()
    {
        QFETCH(int, nummer);
        TestUmgebung u;
        // detail 3 = 1+2 asks for the summary and detail 1, hence two messages.
        const QList<MqttDokumente::Nachricht> l =
            MqttDokumente::FahrreglerInfo(*VykDatenInstanz, nummer, "FahrreglerInfo", 0, 3, Zeit);
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[0].Topic, "Vyk_Zelm/pub/Status/FahrreglerInfo_" + QString::number(nummer));
        QCOMPARE(l[0].Text, QString("{\"Zeit\":\"14:05:09\",\"Block\":\"-\",\"FrNr.\":\"-\",\"LokName\":\"-\",\"ZugName\":\"-\"}"));
        QCOMPARE(l[1].Text, QString("{\"Zeit\":\"14:05:09\",\"Detail\":{}}"));
        QVERIFY(IstJson(l[0].Text));
        QVERIFY(IstJson(l[1].Text));
    }

    // A block held by a train: the block document, then the throttle's
    // documents under the block's name with "_FR".
    void blockWithItsTrain()
    {
        TestUmgebung u;
        VykDaten& d = *VykDatenInstanz;
        // State byte 4 holds 17, so throttle 5 is found for block 17 and its documents follow
        // under BlockInfo_17_FR; detail 3 gives the summary and detail 1.
        const quint8 s[8] = {0, 0, 0, 0, 17, 0, 0, 0};
        const quint8 k[23] = {};
        FahrreglerEinrichten(d, 5, s, k);
        d.BlockStatusSetzen(17, 1, 0, 0, 0, 0, 0, 0, 0);
        const QList<MqttDokumente::Nachricht> l = MqttDokumente::BlockInfo(d, 17, "BlockInfo", 3, Zeit);
        QCOMPARE(Topics(l), QStringList({"Vyk_Zelm/pub/Status/BlockInfo_17", "Vyk_Zelm/pub/Status/BlockInfo_17_FR",
                                         "Vyk_Zelm/pub/Status/BlockInfo_17_FR_Detail_1"}));
        QCOMPARE(l[1].Text, QString("{\"Zeit\":\"14:05:09\",\"Block\":17,\"FrNr\":5,\"LokName\":\"BR 218        \",\"ZugName\":\"RE 4711       \"}"));
        QVERIFY(l[2].Text.contains("\"Detail\":{\"FrNr\":5,"));
        // Block 0 names no train, although records without one hold 0.
        QCOMPARE(Topics(MqttDokumente::BlockInfo(d, 0, "BlockInfo", 47, Zeit)),
                 QStringList{"Vyk_Zelm/pub/Status/BlockInfo_0"});
        // A block no train holds.
        QCOMPARE(MqttDokumente::BlockInfo(d, 18, "BlockInfo", 47, Zeit).size(), 1);
    }

    void namesAreEscaped()
    {
        TestUmgebung u;
        VykDaten& d = *VykDatenInstanz;
        const quint8 s[8] = {0, 0, 0, 0, 3, 0, 0, 0};
        const quint8 k[23] = {};
        // The names carry a quote, a backslash and a tab, which must be escaped for the text to
        // stay JSON.
        FahrreglerEinrichten(d, 2, s, k, "BR \"Max\" \\1   ", "Zug\tA         ");
        const QList<MqttDokumente::Nachricht> l = MqttDokumente::FahrreglerInfo(d, 2, "FahrreglerInfo", 0, 1, Zeit);
        QCOMPARE(l.size(), 1);
        QVERIFY2(IstJson(l[0].Text), qPrintable(l[0].Text));
        QVERIFY(l[0].Text.contains("\"LokName\":\"BR \\\"Max\\\" \\\\1   \""));
        QVERIFY(l[0].Text.contains("\"ZugName\":\"Zug\\tA         \""));
    }
};

// Runs the slots in a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestMqttDokumente)
#include "tst_MqttDokumente.moc"
