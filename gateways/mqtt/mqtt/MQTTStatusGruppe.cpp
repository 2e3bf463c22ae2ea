/*
 * Builds the list of status groups the bridge publishes. A fixed table of 19 rows has one row per
 * plane of the status image, and each row is split into four element ranges with one topic name
 * per range; the settings' publish flags choose which ranges are taken. Each group keeps a pointer
 * into the given VykDaten, so that data must outlive the list.
 */
#include "mqtt/MQTTStatusGruppe.h"

#include "mqtt/MqttDokumente.h"

#include "state/VykDaten.h"

// The topic joins the root, the status part and the name with no separator added here, so any
// separator must come from those constants.
MQTTStatusGruppe::MQTTStatusGruppe(const QString& name, const quint8* ebene, int erste, int letzte,
                                   int bytes, bool halbbyte)
    : Topic(QString::fromLatin1(MqttDokumente::Wurzel) + MqttDokumente::Status + name),
      Name(name), Ebene(ebene), Erste(erste), Letzte(letzte), Bytes(bytes), Halbbyte(halbbyte)
{
}

namespace {
// One row of the table: the plane, its size in bytes, whether it packs four bits per element, and
// four group names with their first and last element numbers.
struct Zeile {
    const quint8* ebene;
    int bytes;
    bool halbbyte;
    const char* namen[4];
    int bereiche[4][2];
};

// Each table holds four inclusive ranges [first, last], in the same order as a row's four names.
const int BlockBereiche[4][2] = {{1, 200}, {201, 512}, {513, 768}, {769, 1016}};
const int MelderBereiche[4][2] = {{1, 128}, {129, 256}, {257, 386}, {387, 512}};
const int WeichenBereiche[4][2] = {{1, 64}, {65, 128}, {129, 192}, {193, 256}};
const int LedBereiche[4][2] = {{1, 248}, {249, 496}, {497, 744}, {745, 992}};
const int Taster0Bereiche[4][2] = {{-7, 120}, {121, 248}, {249, 376}, {377, 479}};

Zeile zeile(const quint8* ebene, int bytes, bool halbbyte, std::initializer_list<const char*> namen,
            const int (&bereiche)[4][2])
{
    // Names and ranges are copied pairwise by position; every call in Tabelle passes exactly four
    // names, so all four slots are filled.
    Zeile z{ebene, bytes, halbbyte, {}, {}};
    int j = 0;
    for (const char* n : namen) {
        z.namen[j] = n;
        z.bereiche[j][0] = bereiche[j][0];
        z.bereiche[j][1] = bereiche[j][1];
        ++j;
    }
    return z;
}
}

QList<MQTTStatusGruppe> MQTTStatusGruppe::Tabelle(const VykDaten& d, const bool (&flags)[Zeilen][GruppenJeZeile])
{
    const auto& b = d.BlockFlags;
    // Row order is the order of the flags' rows: 0 to 7 are the block planes, 8 the occupancy
    // detectors, 9 and 10 the analog and digital turnouts, 11 to 14 the LED chains and 15 to 18
    // the button chains; Taster0 reads TasterKetten[3], and Taster1 to Taster3 read
    // TasterKetten[0] to [2].
    const Zeile tabelle[Zeilen] = {
        zeile(b.Belegt, 128, false, {"Block_Belegtmelder_1_200", "Block_Belegtmelder_201_512",
              "Block_Belegtmelder_513_768", "Block_Belegtmelder_769_896"}, BlockBereiche),
        zeile(b.MBelegt, 128, false, {"Block_ManuellBelegt_1_200", "Block_ManuellBelegt_201_512",
              "Block_ManuellBelegt_513_768", "Block_ManuellBelegt_769_1016"}, BlockBereiche),
        zeile(b.Kurzschluss, 128, false, {"Block_Kurzschluss_1_200", "Block_Kurzschluss_201_512",
              "Block_Kurzschluss_513_768", "Block_Kurzschluss_769_1016"}, BlockBereiche),
        zeile(b.ZugVerloren, 128, false, {"Block_ZugVerloren_1_200", "Block_ZugVerloren_201_512",
              "Block_ZugVerloren_513_768", "Block_ZugVerloren_769_1016"}, BlockBereiche),
        zeile(b.ZugZuLang, 128, false, {"Block_ZugZuLang_1_200", "Block_ZugZuLang_201_512",
              "Block_ZugZuLang_513_768", "Block_ZugZuLang_769_1016"}, BlockBereiche),
        zeile(b.ZugKlemmt, 128, false, {"Block_ZugKlemmt_1_200", "Block_ZugKlemmt_201_512",
              "Block_ZugKlemmt_513_768", "Block_ZugKlemmt_769_1016"}, BlockBereiche),
        zeile(b.Fahrstr, 128, false, {"Block_Fahrstrasse_1_200", "Block_Fahrstrasse_201_512",
              "Block_Fahrstrasse_513_768", "Block_Fahrstrasse_769_1016"}, BlockBereiche),
        zeile(b.FahrstrRF, 128, false, {"Block_RangierFahrstrasse_1_200", "Block_RangierFahrstrasse_201_512",
              "Block_RangierFahrstrasse_513_768", "Block_RangierFahrstrasse_769_1016"}, BlockBereiche),
        zeile(d.Belegtmelder, 65, false, {"Belegtmelder_1_128", "Belegtmelder_129_256",
              "Belegtmelder_257_386", "Belegtmelder_387_512"}, MelderBereiche),
        zeile(d.Weichen[0], 129, true, {"Weichen_Analog_1_64", "Weichen_Analog_65_128",
              "Weichen_Analog_129_192", "Weichen_Analog_193_256"}, WeichenBereiche),
        zeile(d.Weichen[1], 129, true, {"Weichen_Digital_1_64", "Weichen_Digital_65_128",
              "Weichen_Digital_129_192", "Weichen_Digital_193_256"}, WeichenBereiche),
        zeile(d.LedBank[0], 125, false, {"LED_Kette0_1_248", "LED_Kette0_249_496",
              "LED_Kette0_497_744", "LED_Kette0_745_992"}, LedBereiche),
        zeile(d.LedBank[1], 125, false, {"LED_Kette1_1_248", "LED_Kette1_249_496",
              "LED_Kette1_497_744", "LED_Kette1_745_992"}, LedBereiche),
        zeile(d.LedBank[2], 125, false, {"LED_Kette2_1_248", "LED_Kette2_249_496",
              "LED_Kette2_497_744", "LED_Kette2_745_992"}, LedBereiche),
        zeile(d.LedBank[3], 125, false, {"LED_Kette3_1_248", "LED_Kette3_249_496",
              "LED_Kette3_497_744", "LED_Kette3_745_992"}, LedBereiche),
        zeile(d.TasterKetten[3], 65, false, {"Taster0_513_640", "Taster0_641_768",
              "Taster0_769_896", "Taster0_897_999"}, Taster0Bereiche),
        zeile(d.TasterKetten[0], 65, false, {"Taster1_1_128", "Taster1_129_256",
              "Taster1_257_386", "Taster1_387_512"}, MelderBereiche),
        zeile(d.TasterKetten[1], 65, false, {"Taster2_1_128", "Taster2_129_256",
              "Taster2_257_386", "Taster2_387_512"}, MelderBereiche),
        zeile(d.TasterKetten[2], 65, false, {"Taster3_1_128", "Taster3_129_256",
              "Taster3_257_386", "Taster3_387_512"}, MelderBereiche),
    };

    QList<MQTTStatusGruppe> gruppen;
    // Example: with flags[9][1] set, the list gains Weichen_Analog_65_128 with Erste 65, Letzte
    // 128, Bytes 129 and Halbbyte true; with every flag clear the list is empty.
    for (int c = 0; c < Zeilen; ++c) {
        const Zeile& z = tabelle[c];
        for (int j = 0; j < GruppenJeZeile; ++j) {
            if (flags[c][j])
                gruppen.append(MQTTStatusGruppe(QString::fromLatin1(z.namen[j]), z.ebene, z.bereiche[j][0],
                                                z.bereiche[j][1], z.bytes, z.halbbyte));
        }
    }
    // Groups come out row by row, and within a row in group order.
    return gruppen;
}
