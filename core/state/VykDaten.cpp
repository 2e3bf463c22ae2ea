/*
 * Keeps the layout's status image as packed bit planes and byte tables, and gives range-checked
 * access to them by 1-based element number. A reset clears every plane, the throttle records, the
 * route table and both queues, and points VykDatenInstanz at this object. Some block flags are set
 * directly. Others are derived: BlockStatusNeuBerechnen rebuilds the train-fault flags from the
 * throttles in use and the route marks from the switched routes, and FahrstrasseSetzen calls it
 * after each route change. FahrstrasseMarkieren follows the route chains of the loaded layout data
 * to mark blocks as route or as shunting route.
 */
#include "state/VykDaten.h"

#include "files/TextDatei.h"

#include <QFile>

#include <cstring>

// Set by Zuruecksetzen, which the constructor calls, so it points to the object reset last.
VykDaten* VykDatenInstanz = nullptr;

void VykDaten::ModellzeitDaten::Setzen(quint8 h, quint8 m, quint8 s, quint8 z)
{
    // 24 hours, 60 minutes and 60 seconds wrap to 0, so QTime gets a valid time; the timer
    // restarts to measure how old this time is.
    if (h == 24)
        h = 0;
    if (m == 60)
        m = 0;
    if (s == 60)
        s = 0;
    Stunde = h;
    Minute = m;
    Sekunde = s;
    Zusatzbyte = z;
    Zeit = QTime(h, m, s, 0);
    SeitEmpfang.start();
}

VykDaten::VykDaten()
{
    // The throttle records are built by their own constructors.
    BildschirmFahrregler[0] = BildschirmFahrregler[1] = 0;
    BildschirmIst = 0;
    BildschirmSoll = 0;
    for (auto& slot : Statusmeldung)
        slot = StatusmeldungSlot();
    ModellzeitAnfang();
    ZusatzEbenen.Loeschen();
    Schaltbefehle.clear();
    Befehle.clear();
    // A full reset, which also clears the transfer bookkeeping.
    Zuruecksetzen(1);
    FahrreglerDateiLesen();
}

void VykDaten::ModellzeitAnfang()
{
    Modellzeit.Stunde = 0;
    Modellzeit.Minute = 0;
    Modellzeit.Sekunde = 0;
    Modellzeit.Zusatzbyte = 30;
    Modellzeit.Zeit = QTime(0, 0, 0, 0);
    Modellzeit.SeitEmpfang.start();
}

void VykDaten::Zuruecksetzen(int voll)
{
    // Every reset, full or not, makes this the instance the rest of the program reaches.
    VykDatenInstanz = this;

    std::memset(LedBank, 0, sizeof LedBank);
    std::memset(&BlockFlags, 0, sizeof BlockFlags);
    std::memset(Belegtmelder, 0, sizeof Belegtmelder);
    std::memset(Weichen, 0, sizeof Weichen);
    std::memset(Taster, 0, sizeof Taster);
    std::memset(TasterKetten, 0, sizeof TasterKetten);

    for (auto& f : Fahrregler)
        f.MeldungenLoeschen();

    std::memset(Fahrstrasse, 0, sizeof Fahrstrasse);

    // Each MQTT text becomes 20 spaces and a closing zero, and each number becomes 0.
    for (int i = 0; i < AnzahlMqtt; ++i) {
        MqttDouble[i] = 0.0;
        std::memset(MqttText[i], ' ', 20);
        MqttText[i][20] = 0;
    }

    AlleFahrreglerLoeschen();

    BildschirmFahrregler[0] = BildschirmFahrregler[1] = 0;
    BildschirmIst = 0;
    BildschirmSoll = 0;

    ModellzeitAnfang();

    Steuerstatus = 128;

    Schaltbefehle.clear();
    Befehle.clear();

    // The layout data is emptied on every reset; the transfer state below only on a full one.
    DatDatei.Loeschen();

    if (voll == 1) {
        std::memset(DatDateiName, 0, sizeof DatDateiName);
        std::memset(DatTeilZaehler, 0, sizeof DatTeilZaehler);
        std::memset(DatTeilStatus, 0, sizeof DatTeilStatus);
        std::memset(DatTeilZeitUeberschreitung, 0, sizeof DatTeilZeitUeberschreitung);
        DateienBereit = 0;
        DatUebertragungLaeuft = 0;
    }
}

void VykDaten::ZusatzEbenenLoeschen()
{
    ZusatzEbenen.Loeschen();
}

void VykDaten::ZusatzEbenenZuruecksetzen()
{
    ZusatzEbenen.Zuruecksetzen();
}

FahrreglerEintrag* VykDaten::FahrreglerHolen(int nummer)
{
    // Only numbers 1..400 are accepted, though the array has 401 records. A record not in use
    // gives null as well.
    if (nummer < 1 || nummer > 400)
        return nullptr;
    if (!Fahrregler[nummer].InBenutzung)
        return nullptr;
    return &Fahrregler[nummer];
}

int VykDaten::FahrreglerZuBlockSuchen(int block)
{
    // Scans throttles 1..400 in order and returns the first whose first or second block matches,
    // without checking the in-use flag. No match gives 0.
    for (int i = 1; i <= 400; ++i) {
        if (Fahrregler[i].Block1() == block || Fahrregler[i].Block2() == block)
            return i;
    }
    return 0;
}

void VykDaten::AlleFahrreglerLoeschen()
{
    for (auto& f : Fahrregler)
        f.MeldungenLoeschen();
}

namespace {
// Reads one field ending at ';'. Line ends inside the field belong to it.
bool feldLesen(const QByteArray& d, int& pos, QByteArray& feld)
{
    const int ende = d.indexOf(';', pos);
    if (ende < 0)
        return false;
    // A field longer than 99999 bytes stops the reading, just as a missing ';' does.
    if (ende - pos > 99999)
        return false;
    feld = d.mid(pos, ende - pos);
    // Steps past the ';' so that the next field starts right after it.
    pos = ende + 1;
    return true;
}
}

void VykDaten::FahrreglerDateiLesen()
{
    QByteArray d;
    if (!TextDatei::Lesen(QStringLiteral("System/fahrregler.dat"), d))
        return;
    int pos = 0;
    // Up to 401 lines of three ';'-ended fields. The first failure stops the reading and keeps the
    // texts of the lines before it.
    for (int i = 0; i < AnzahlFahrregler; ++i) {
        QByteArray nummer, text1, text2;
        // The leading number is read but does not choose the record:
        // line i belongs to throttle i.
        if (!feldLesen(d, pos, nummer))
            return;
        if (!feldLesen(d, pos, text1))
            return;
        if (!feldLesen(d, pos, text2))
            return;
        Fahrregler[i].Text1 = QString::fromLatin1(text1);
        Fahrregler[i].Text2 = QString::fromLatin1(text2);
        // Whatever follows the third field up to the line end is skipped; the last line needs no
        // line end.
        const int zeilenende = d.indexOf('\n', pos);
        pos = zeilenende < 0 ? d.size() : zeilenende + 1;
    }
}

namespace {
inline bool bitLesen(const quint8* ebene, int index)
{
    // Index counts from 0: index 10 is bit 2 of byte 1.
    return (ebene[index / 8] >> (index % 8)) & 1;
}

inline void bitSetzen(quint8* ebene, int index, bool wert)
{
    const quint8 maske = static_cast<quint8>(1u << (index % 8));
    if (wert)
        ebene[index / 8] |= maske;
    else
        ebene[index / 8] &= static_cast<quint8>(~maske);
}

// Highest numbers kept. Block 1016 needs 127 of the 128 bytes of a block plane, detector 512 needs
// 64 of 65 bytes, and button 3519 ends in byte 439 of 440.
constexpr int LetzterBlock = 1016;
constexpr int LetzterMelder = 512;
constexpr int LetzterTaster = 3519;

int blockKlemmen(int block)
{
    // A negative number gives 0, which callers take as no block; numbers above 1016 become 1016.
    if (block < 0)
        return 0;
    return block > LetzterBlock ? LetzterBlock : block;
}

// Chain 0..3 and the bit within it, or false outside the four LED ranges.
bool ledOrt(int led, int& kette, int& bit)
{
    if (led < 1)
        return false;
    // LEDs 1..992 are chain 0, 1001..1992 chain 1, and so on up to chain 3. LED 2005 is chain 2,
    // bit 4; numbers 993..1000 fall outside every chain.
    kette = (led - 1) / 1000;
    const int k = led - 1000 * kette;
    if (kette > 3 || k < 1 || k > 992)
        return false;
    bit = k - 1;
    return true;
}

// Plane 0 or 1 and the turnout's position within it, or false.
bool weichenOrt(int weiche, int& ebene, int& k)
{
    // Turnouts 1..256 are plane 0 and 501..756 plane 1, each with positions 1..256.
    if (weiche >= 1 && weiche <= 256) {
        ebene = 0;
        k = weiche;
        return true;
    }
    if (weiche >= 501 && weiche <= 756) {
        ebene = 1;
        k = weiche - 500;
        return true;
    }
    return false;
}
}

quint8* VykDaten::BlockEbene(int auswahl)
{
    // Selector order differs from storage order: 2 is MBelegt and 3 is Kurzschluss.
    // BlockFahrstrHilf has no selector.
    switch (auswahl) {
    case 1: return BlockFlags.Belegt;
    case 2: return BlockFlags.MBelegt;
    case 3: return BlockFlags.Kurzschluss;
    case 4: return BlockFlags.ZugVerloren;
    case 5: return BlockFlags.ZugZuLang;
    case 6: return BlockFlags.ZugKlemmt;
    case 7: return BlockFlags.Fahrstr;
    case 8: return BlockFlags.FahrstrRF;
    default: return nullptr;
    }
}

const quint8* VykDaten::BlockEbene(int auswahl) const
{
    // Both versions return the same plane pointers, so the non-const lookup is reused.
    return const_cast<VykDaten*>(this)->BlockEbene(auswahl);
}

bool VykDaten::LedLesen(int led) const
{
    int kette = 0, bit = 0;
    if (!ledOrt(led, kette, bit))
        return false;
    return bitLesen(LedBank[kette], bit);
}

void VykDaten::LedSetzen(int led, int wert)
{
    int kette = 0, bit = 0;
    if (!ledOrt(led, kette, bit))
        return;
    bitSetzen(LedBank[kette], bit, wert != 0);
}

int VykDaten::BlockStatusLesen(int block, int auswahl) const
{
    block = blockKlemmen(block);
    if (block == 0)
        return 0;
    // Selector 9 ORs the masks of selectors 1..8: a busy block on a route gives 1 | 64 = 65.
    if (auswahl == 9) {
        int maske = 0;
        for (int s = 1; s <= 8; ++s)
            maske |= BlockStatusLesen(block, s);
        return maske;
    }
    const quint8* ebene = BlockEbene(auswahl);
    if (!ebene)
        return 0;
    // The mask is 1 << (selector - 1), so selector 8 gives 128.
    return bitLesen(ebene, block - 1) ? (1 << (auswahl - 1)) : 0;
}

void VykDaten::BlockStatusSetzen(int block, qint8 belegt, qint8 mBelegt, qint8 kurzschluss,
                                 qint8 zugVerloren, qint8 zugZuLang, qint8 zugKlemmt,
                                 qint8 fahrstr, qint8 fahrstrRF)
{
    block = blockKlemmen(block);
    if (block == 0)
        return;
    const int i = block - 1;
    // Selectors 1..7 map straight onto planes; the shunting flag is handled separately below.
    const qint8 werte[7] = {belegt, mBelegt, kurzschluss, zugVerloren, zugZuLang, zugKlemmt, fahrstr};
    for (int s = 1; s <= 7; ++s) {
        if (werte[s - 1] >= 0)
            bitSetzen(BlockEbene(s), i, werte[s - 1] > 0);
    }
    if (fahrstrRF < 0)
        return;
    // A block that is busy when a shunting route is to be marked keeps the
    // mark off until the mark is cleared explicitly.
    if (bitLesen(BlockFlags.Belegt, i) || bitLesen(BlockFlags.Kurzschluss, i)
        || bitLesen(BlockFlags.ZugVerloren, i) || bitLesen(BlockFlags.ZugZuLang, i)
        || bitLesen(BlockFlags.ZugKlemmt, i))
        bitSetzen(BlockFlags.BlockFahrstrHilf, i, true);
    // With the hold set, a request to mark clears FahrstrRF instead of leaving it as it was.
    if (fahrstrRF > 0) {
        bitSetzen(BlockFlags.FahrstrRF, i, !bitLesen(BlockFlags.BlockFahrstrHilf, i));
    } else {
        bitSetzen(BlockFlags.FahrstrRF, i, false);
        bitSetzen(BlockFlags.BlockFahrstrHilf, i, false);
    }
}

// Uses the same keep/clear/set rule per value as BlockStatusSetzen, but sets the shunting mark
// without checking the hold or the busy flags. Clearing the mark also clears the hold.
void VykDaten::BlockFahrstrSetzen(int block, qint8 fahrstr, qint8 fahrstrRF, int)
{
    block = blockKlemmen(block);
    if (block == 0)
        return;
    const int i = block - 1;
    if (fahrstr >= 0)
        bitSetzen(BlockFlags.Fahrstr, i, fahrstr > 0);
    if (fahrstrRF > 0) {
        bitSetzen(BlockFlags.FahrstrRF, i, true);
    } else if (fahrstrRF == 0) {
        bitSetzen(BlockFlags.FahrstrRF, i, false);
        bitSetzen(BlockFlags.BlockFahrstrHilf, i, false);
    }
}

int VykDaten::BelegtmelderLesen(int melder) const
{
    // Detectors below 1 read as free; numbers above 512 read detector 512.
    if (melder < 1)
        return 0;
    if (melder > LetzterMelder)
        melder = LetzterMelder;
    return bitLesen(Belegtmelder, melder - 1) ? 1 : 0;
}

void VykDaten::BelegtmelderSetzen(int melder, bool belegt)
{
    if (melder < 1)
        return;
    if (melder > LetzterMelder)
        melder = LetzterMelder;
    bitSetzen(Belegtmelder, melder - 1, belegt);
}

int VykDaten::WeicheLesen(int weiche, int modus, bool vertauscht) const
{
    int ebene = 0, k = 0;
    if (!weichenOrt(weiche, ebene, k)) {
        // Number -1 is outside both planes and reads as a fixed position whatever the mode: 2, or
        // 1 when swapped. Other unknown numbers give 0.
        if (weiche == -1)
            return vertauscht ? 1 : 2;
        return 0;
    }
    // Two turnouts share byte (k+1)/2, odd k in the low nibble and even k in the high one.
    // Turnouts 3 and 4 share byte 2, so byte 0 is never used.
    const quint8 byte = Weichen[ebene][(k + 1) / 2];
    const int nibble = (k % 2 == 0) ? (byte >> 4) : (byte & 0x0F);
    // Modes 1, 2, 4 and 5 return the masked bit value (1, 2, 4 or 8), not 0 or 1.
    switch (modus) {
    case 1: return nibble & 1;
    case 2: return nibble & 2;
    case 4: return nibble & 4;
    case 5: return nibble & 8;
    // When both bits are set, diverging wins. vertauscht swaps the answers 1 and 2.
    case 6:
        if (nibble & 1)
            return vertauscht ? 2 : 1;
        if (nibble & 2)
            return vertauscht ? 1 : 2;
        return 0;
    case 7: return nibble;
    default: return 0;
    }
}

void VykDaten::WeicheSetzen(int weiche, bool abgebogen, bool gerade, bool gesperrt, bool verriegelt)
{
    int ebene = 0, k = 0;
    if (!weichenOrt(weiche, ebene, k))
        return;
    // Nibble bits: 1 diverging, 2 straight, 4 locked, 8 interlocked, matching what WeicheLesen
    // reads.
    const int nibble = (abgebogen ? 1 : 0) | (gerade ? 2 : 0) | (gesperrt ? 4 : 0) | (verriegelt ? 8 : 0);
    quint8& byte = Weichen[ebene][(k + 1) / 2];
    if (k % 2 == 0)
        byte = static_cast<quint8>((byte & 0x0F) | (nibble << 4));
    else
        byte = static_cast<quint8>((byte & 0xF0) | nibble);
}

int VykDaten::TasterLesen(int taster) const
{
    // Buttons outside 1..3519 read as 0.
    if (taster < 1 || taster > LetzterTaster)
        return 0;
    return bitLesen(Taster, taster - 1) ? 1 : 0;
}

void VykDaten::TasterSetzen(int taster, int wert)
{
    if (taster < 0 || taster > LetzterTaster)
        return;
    // Button 0 is taken as button 1.
    const int index = taster == 0 ? 0 : taster - 1;
    bitSetzen(Taster, index, wert != 0);
}

quint8 VykDaten::FahrstrasseLesen(int fahrstrasse) const
{
    // Valid routes are 0..1025; any other number reads as 0.
    if (fahrstrasse < 0 || fahrstrasse >= AnzahlFahrstrassen)
        return 0;
    return Fahrstrasse[fahrstrasse];
}

void VykDaten::FahrstrasseSetzen(unsigned int fahrstrasse, quint8 wert)
{
    // A negative number passed in wraps to a large unsigned value and is rejected here too.
    if (fahrstrasse >= static_cast<unsigned int>(AnzahlFahrstrassen))
        return;
    Fahrstrasse[fahrstrasse] = wert;
    // Every change rebuilds all derived block flags and route marks, not only those of this route.
    BlockStatusNeuBerechnen();
}

void VykDaten::FahrstrassenLoeschen()
{
    std::memset(Fahrstrasse, 0, sizeof Fahrstrasse);
}

double VykDaten::MqttDoubleLesen(int index) const
{
    // Index 0 is out of reach: valid indices are 1..100, here and in the other MQTT accessors.
    if (index < 1 || index >= AnzahlMqtt)
        return 0.0;
    return MqttDouble[index];
}

void VykDaten::MqttDoubleSetzen(int index, double wert)
{
    if (index < 1 || index >= AnzahlMqtt)
        return;
    MqttDouble[index] = wert;
}

void VykDaten::MqttDoubleLoeschen()
{
    for (double& d : MqttDouble)
        d = 0.0;
}

const char* VykDaten::MqttTextLesen(int index) const
{
    if (index < 1 || index >= AnzahlMqtt)
        return nullptr;
    return MqttText[index];
}

void VykDaten::MqttTextSetzen(int index, const char* text)
{
    if (index < 1 || index >= AnzahlMqtt || !text)
        return;
    // Copies at most 20 characters and zero-fills the rest of the 21-byte slot, so the slot always
    // ends in 0.
    char* slot = MqttText[index];
    int i = 0;
    for (; i < 20 && text[i] != 0; ++i)
        slot[i] = text[i];
    for (; i <= 20; ++i)
        slot[i] = 0;
}

void VykDaten::MeldungSpeichern(const quint8* b)
{
    // Byte 3 (b[2]) picks slot 1..12; any other kind goes to slot 0.
    const int art = b[2];
    StatusmeldungSlot& slot = Statusmeldung[(art >= 1 && art <= 12) ? art : 0];
    std::memcpy(slot.Daten, b, 6);
    // The six raw bytes are stored in any case, but only a message whose byte 4 is 6 updates the
    // decoded values. Bytes 0x10 and 0x02 give Wert1 = 16 + 512 = 528.
    if (b[3] == 6) {
        slot.Wert1 = b[0] + 256u * b[1];
        slot.Kennung = 6;
        slot.Wert2 = b[4] + 256u * b[5];
    }
}

void VykDaten::BlockStatusNeuBerechnen()
{
    // The three train-fault planes and the summary bytes are rebuilt from scratch; the directly
    // set planes are kept.
    std::memset(BlockFlags.ZugVerloren, 0, sizeof BlockFlags.ZugVerloren);
    std::memset(BlockFlags.ZugZuLang, 0, sizeof BlockFlags.ZugZuLang);
    std::memset(BlockFlags.ZugKlemmt, 0, sizeof BlockFlags.ZugKlemmt);
    SammelStatus.ZugKlemmt = 0;
    SammelStatus.ZugVerloren = 0;
    SammelStatus.ZugZuLang = 0;
    SammelStatus.Kurzschluss = 0;

    // The short-circuit summary is 1 as soon as any block has the flag.
    for (quint8 b : BlockFlags.Kurzschluss) {
        if (b != 0) {
            SammelStatus.Kurzschluss = 1;
            break;
        }
    }

    for (const FahrreglerEintrag& f : Fahrregler) {
        if (!f.InBenutzung)
            continue;
        // State byte 3 of each throttle in use: 0x01 lost, 0x02 too long, 0x08 stuck.
        const quint8 zustand = f.Meldung17[3];
        const bool verloren = zustand & 0x01;
        const bool zuLang = zustand & 0x02;
        const bool klemmt = zustand & 0x08;
        if (verloren)
            SammelStatus.ZugVerloren = 1;
        if (zuLang)
            SammelStatus.ZugZuLang = 1;
        if (klemmt)
            SammelStatus.ZugKlemmt = 1;
        if (!verloren && !zuLang && !klemmt)
            continue;
        // The train's blocks, the one of state bytes 7/8 first. A later
        // throttle on the same block overwrites an earlier one.
        const int bloecke[2] = {f.Meldung17[7] + 256 * (f.Meldung17[8] & 3),
                                f.Meldung17[5] + 256 * (f.Meldung17[6] & 3)};
        for (int block : bloecke) {
            // Block 0 and numbers above 1023 are skipped; 1017..1023 all land on block 1016.
            if (block < 1 || block > 1023)
                continue;
            const int i = (block > LetzterBlock ? LetzterBlock : block) - 1;
            bitSetzen(BlockFlags.ZugVerloren, i, verloren);
            bitSetzen(BlockFlags.ZugZuLang, i, zuLang);
            bitSetzen(BlockFlags.ZugKlemmt, i, klemmt);
        }
    }

    // Route marks are rebuilt from every switched route, so a route switched off loses its marks
    // here. The hold plane is left as it is.
    std::memset(BlockFlags.Fahrstr, 0, sizeof BlockFlags.Fahrstr);
    std::memset(BlockFlags.FahrstrRF, 0, sizeof BlockFlags.FahrstrRF);
    for (int r = 0; r < AnzahlFahrstrassen; ++r) {
        if (Fahrstrasse[r] != 0)
            FahrstrasseMarkieren(r);
    }
}

void VykDaten::FahrstrasseMarkieren(int fahrstrasse)
{
    // A route outside the layout data's table, or an entry numbered below 1, marks nothing.
    if (fahrstrasse < 0 || fahrstrasse >= VykDatDatei::AnzahlFahrstrassen)
        return;
    if (DatDatei.Fahrstrassen[fahrstrasse].Nummer < 1)
        return;
    // Visit marks are reset, so every call walks the chains afresh.
    for (FahrstrassenEintrag& f : DatDatei.Fahrstrassen)
        f.Besucht = 0;

    // Only numbers 1..1024 count as chained routes; 0 and larger links are ignored.
    auto verknuepft = [](int r) { return r >= 1 && r <= 1024; };

    // The shunting choice comes from the first switched route of the chain,
    // looked for at most five steps back.
    int rf = DatDatei.Fahrstrassen[fahrstrasse].RF;
    int aktuell = fahrstrasse;
    for (int schritt = 0; schritt < 5; ++schritt) {
        int vorgaenger = -1;
        // The predecessor is the first switched route in 0..1024 that lists the current route
        // among its chained routes.
        for (int c = 0; c <= 1024 && vorgaenger < 0; ++c) {
            if (c == aktuell || FahrstrasseLesen(c) == 0)
                continue;
            const FahrstrassenEintrag& k = DatDatei.Fahrstrassen[c];
            if (k.AnzahlVerknuepfte <= 0)
                continue;
            for (int v : k.Verknuepfte) {
                if (verknuepft(v) && v == aktuell) {
                    vorgaenger = c;
                    break;
                }
            }
        }
        if (vorgaenger < 0)
            break;
        // Each step takes over the predecessor's choice, so rf ends up as that of the furthest
        // predecessor found within five steps.
        rf = DatDatei.Fahrstrassen[vorgaenger].RF;
        aktuell = vorgaenger;
    }

    // The route and everything chained from it; each route's chained routes
    // are added once, so a cycle ends.
    QVector<int> kette{fahrstrasse};
    // kette grows while it is walked. A visited route is not expanded again, but it may still be
    // listed more than once.
    for (int i = 0; i < kette.size(); ++i) {
        const int r = kette[i];
        if (!verknuepft(r) || DatDatei.Fahrstrassen[r].Besucht)
            continue;
        if (DatDatei.Fahrstrassen[r].AnzahlVerknuepfte > 0) {
            for (int v : DatDatei.Fahrstrassen[r].Verknuepfte) {
                if (verknuepft(v))
                    kette.append(v);
            }
        }
        DatDatei.Fahrstrassen[r].Besucht = 1;
    }

    // Each route of the chain is marked either as route or as shunting route, never as both.
    const qint8 fahrstr = rf ? 0 : 1;
    const qint8 fahrstrRF = rf ? 1 : 0;
    // A starting route 0 or 1025 passes the first check, but it is neither expanded nor marked.
    for (int r : kette) {
        if (!verknuepft(r))
            continue;
        const FahrstrassenEintrag& f = DatDatei.Fahrstrassen[r];
        // BlockFahrstrSetzen ignores block 0 and clamps numbers above 1016, so unset main blocks
        // mark nothing.
        BlockFahrstrSetzen(f.Block1, fahrstr, fahrstrRF);
        BlockFahrstrSetzen(f.Block2, fahrstr, fahrstrRF);
        if (f.AnzahlBloecke > 0) {
            for (int b : f.Bloecke) {
                if (b > 0)
                    BlockFahrstrSetzen(b, fahrstr, fahrstrRF);
            }
        }
    }
}
