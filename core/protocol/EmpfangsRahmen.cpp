/*
 * Applies checked frames from the control program to the VykDaten status image. Anwenden first
 * runs Angenommen, which holds the length byte against the type's fixed payload and the frame's
 * start number against the table the type writes. Only after that does the switch write LEDs,
 * blocks, detectors, points, routes, throttles, screen values, model time, status, buttons or
 * signals. LogText and LogAnzahl supply a type's log label and byte count. Bloecke, Taster and
 * Signale unpack the types that carry several entries per byte or per group.
 */
#include "protocol/EmpfangsRahmen.h"

#include "state/VykDaten.h"

#include <cstring>

namespace {

int wort(const quint8* r, int offset)
{
    // Reads a little-endian 16-bit value: bytes 0x34, 0x01 give 308.
    return r[offset] + 256 * r[offset + 1];
}

// Bytes of payload each fixed-layout type reads from offset 2 on; the length
// byte must announce at least that many.
int festeNutzdaten(int typ)
{
    switch (typ) {
    case 8: return 4;   // bytes 2..7: number, two more bytes counted by n
    case 19: return 23; // bytes 4..26
    case 20: return 28; // bytes 4..31
    case 24: return 2;  // bytes 4..5
    case 25: return 4;  // bytes 2..5
    case 27: return 1;  // byte 2
    case 32: return 4;  // bytes 2..5
    default: return 0;
    }
}

} // namespace

QByteArray EmpfangsRahmen::LogText(int typ)
{
    switch (typ) {
    case 1: return QByteArrayLiteral(">> Vyk_RS232_LED0");
    case 2: return QByteArrayLiteral(">> Vyk_RS232_LED1");
    case 3: return QByteArrayLiteral(">> Vyk_RS232_LED2");
    case 4: return QByteArrayLiteral(">> Vyk_RS232_LED3");
    case 5: return QByteArrayLiteral(">> Vyk_RS232_BlockHBlock");
    case 6: return QByteArrayLiteral(">> Vyk_RS232_BlockHBlockKurzschluss");
    case 8: return QByteArrayLiteral(">> Vyk_RS232_GeschwindigkeitsMessstrecke");
    case 9: return QByteArrayLiteral(">> Vyk_RS232_BlockManuellBesetzt");
    case 10: return QByteArrayLiteral(">> Vyk_RS232_Belegtmelder");
    case 11: return QByteArrayLiteral(">> Vyk_RS232_WeichenClassic");
    case 12: return QByteArrayLiteral(">> Vyk_RS232_WeichenDigital");
    case 17: return QByteArrayLiteral(">> Vyk_RS232_Fahrstrassen");
    case 18: return QByteArrayLiteral(">> Vyk_RS232_Fahrregler");
    case 19: return QByteArrayLiteral(">> Vyk_RS232_FahrreglerKonfig");
    case 20: return QByteArrayLiteral(">> Vyk_RS232_FahrreglerNamen");
    case 23: return QByteArrayLiteral(">> Vyk_RS232_Bildschirmausgaben");
    case 24: return QByteArrayLiteral(">> Vyk_RS232_BildschirmFahrregler");
    case 25: return QByteArrayLiteral(">> Vyk_RS232_Modellbahnzeit");
    case 27: return QByteArrayLiteral(">> Vyk_RS232_Status");
    case 28: return QByteArrayLiteral(">> Vyk_RS232_Taster");
    case 29: return QByteArrayLiteral(">> Vyk_RS232_FahrstrassenListeEin");
    case 32: return QByteArrayLiteral(">> Vyk_RS232_FahrreglerGeschwindigkeiten");
    case 35: return QByteArrayLiteral(">> Vyk_RS232_DATDateiName");
    case 36: return QByteArrayLiteral(">> Vyk_RS232_DATDateiDatenpakete");
    case 37: return QByteArrayLiteral(">> Vyk_RS232_Signale");
    case 40: return QByteArrayLiteral(">> Vyk_RS232_MeldetexteZeilenText");
    case 99: return QByteArrayLiteral(">> Vyk_RS232_Empfangsbestaetigung");
    default: return QByteArray();
    }
}

bool EmpfangsRahmen::Angenommen(const quint8* r, int laenge)
{
    if (!r || laenge < 3)
        return false;
    const int typ = r[0];
    const int n = r[1];
    // Addressed frames carry their number in bytes 2-3.
    const bool mitNummer = typ != 17 && typ != 25 && typ != 26 && typ != 27 && typ != 29 && typ != 35
                           && typ != 36 && typ != 37 && typ != 40 && typ != 99;
    if (mitNummer && laenge < 5)
        return false;
    // For example, type 19 with n = 20 is refused, because its configuration reads 23 bytes.
    if (n < festeNutzdaten(typ))
        return false;
    const int a = mitNummer ? wort(r, 2) : 0;
    switch (typ) {
    case 1: case 2: case 3: case 4:
        // The start byte a/8 plus n bytes must stay within 125: LED 800 (byte 100) allows n up to
        // 25.
        return a / 8 + n <= 125;
    case 5: case 6: case 9:
        return a / 8 <= 128;
    case 10:
        return a / 8 <= 65;
    case 8: case 18: case 19: case 20: case 24:
        // The number indexes Fahrregler, so only 0..400 are taken.
        return a < 401;
    default:
        return true;
    }
}

int EmpfangsRahmen::LogAnzahl(const quint8* r, int laenge)
{
    if (!r || laenge <= 0)
        return 0;
    switch (r[0]) {
    // Taster reads only bytes 2-4, so six bytes cover the frame's content.
    case 28: return qMin(6, laenge); // the frame's own bytes, whatever byte 1 says
    case 29: return 0;
    default: return laenge;
    }
}

void EmpfangsRahmen::Anwenden(const quint8* r, int laenge, VykDaten& d)
{
    if (!Angenommen(r, laenge))
        return;
    const int typ = r[0];
    const int n = r[1];
    switch (typ) {
    case 1: case 2: case 3: case 4:
        // Byte k of a bank holds the LEDs 8k+1 .. 8k+8 of that bank.
        std::memcpy(&d.LedBank[typ - 1][wort(r, 2) / 8], r + 4, size_t(n));
        break;
    case 5: case 6: case 9:
        Bloecke(r, n, d, typ);
        break;
    case 8:
        d.MeldungSpeichern(r + 2);
        break;
    case 10: {
        const int a = wort(r, 2);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 8; ++k)
                d.BelegtmelderSetzen(a + 8 * i + k, (r[4 + i] >> k) & 1);
        break;
    }
    case 11: case 12: {
        const int a = wort(r, 2);
        for (int i = 0; i < n; ++i) {
            const quint8 b = r[4 + i];
            // Each byte holds two points: the low nibble is point a + 2i and the high nibble is
            // the next point.
            d.WeicheSetzen(a + 2 * i, b & 1, b & 2, b & 4, b & 8);
            d.WeicheSetzen(a + 2 * i + 1, b & 16, b & 32, b & 64, b & 128);
        }
        break;
    }
    case 17:
        for (int i = 0; i < n; ++i) {
            const int w = wort(r, 2 + 2 * i);
            // Bit 15 is the state and bits 0-14 the route number, so 0x8003 switches route 3 on.
            // Numbers outside 1..1025 are skipped.
            const int route = w & 0x7FFF;
            if (route >= 1 && route <= 1025)
                d.Fahrstrasse[route] = (w >> 15) & 1;
        }
        break;
    case 18: {
        FahrreglerEintrag& f = d.Fahrregler[wort(r, 2)];
        // n picks the effect: 0 calls Meldung17Loeschen, 8 stores the eight-byte state, and any
        // other value calls MeldungenLoeschen.
        if (n == 0)
            f.Meldung17Loeschen();
        else if (n == 8)
            f.ZustandSetzen(r + 4);
        else
            f.MeldungenLoeschen();
        break;
    }
    case 19: {
        FahrreglerEintrag& f = d.Fahrregler[wort(r, 2)];
        f.Meldung19Loeschen();
        f.KonfigSetzen(r + 4);
        break;
    }
    case 20: {
        FahrreglerEintrag& f = d.Fahrregler[wort(r, 2)];
        // The locomotive name starts at byte 4 and the train name at byte 18; the length byte must
        // announce at least 28 payload bytes for this type.
        f.LoknameSetzen(r + 4);
        f.ZugnameSetzen(r + 18);
        break;
    }
    case 24:
        d.BildschirmFahrregler[0] = r[2];
        d.BildschirmFahrregler[1] = r[3];
        d.BildschirmIst = r[4];
        d.BildschirmSoll = r[5];
        break;
    case 25:
        d.Modellzeit.Setzen(r[2], r[3], r[4], r[5]);
        break;
    case 27:
        d.Steuerstatus = r[2];
        break;
    case 28:
        Taster(r, d);
        break;
    case 29:
        // The list is the whole set of switched routes: its bit 15 means nothing.
        d.FahrstrassenLoeschen();
        for (int i = 0; i < n; ++i) {
            const int route = wort(r, 2 + 2 * i) & 0x7FFF;
            if (route >= 1 && route <= 1025)
                d.Fahrstrasse[route] = 1;
        }
        d.BlockStatusNeuBerechnen();
        break;
    case 37:
        Signale(r, n, d);
        break;
    default:
        break;
    }
}

void EmpfangsRahmen::Bloecke(const quint8* r, int n, VykDaten& d, int typ)
{
    const int a = wort(r, 2);
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 8; ++k) {
            const qint8 bit = (r[4 + i] >> k) & 1;
            const int block = a + 8 * i + k;
            // Type 5 fills the first value, type 9 the second and type 6 the third; every other
            // argument is -1.
            if (typ == 5)
                d.BlockStatusSetzen(block, bit, -1, -1, -1, -1, -1, -1, -1);
            else if (typ == 6)
                d.BlockStatusSetzen(block, -1, -1, bit, -1, -1, -1, -1, -1);
            else
                d.BlockStatusSetzen(block, -1, bit, -1, -1, -1, -1, -1, -1);
        }
    }
}

void EmpfangsRahmen::Taster(const quint8* r, VykDaten& d)
{
    const int a = wort(r, 2);
    const int v = r[4];
    // Bit 7 with number 0 sets every button 513..999 to bit 0, and bits 7 and 6 together set
    // button a alone. Otherwise bits 0-3 set buttons a..a+3, so v = 0x05 at a = 20 sets 20 and 22
    // and clears 21 and 23.
    if ((v & 0x80) && a == 0) {
        for (int t = 513; t <= 999; ++t)
            d.TasterSetzen(t, v & 1);
    } else if ((v & 0x80) && (v & 0x40)) {
        d.TasterSetzen(a, v & 1);
    } else {
        for (int i = 0; i < 4; ++i)
            d.TasterSetzen(a + i, (v >> i) & 1);
    }
}

void EmpfangsRahmen::Signale(const quint8* r, int n, VykDaten& d)
{
    // Entries are four bytes each, starting at byte 2; a remainder of fewer than four bytes is
    // ignored.
    for (int i = 0; i < n / 4; ++i) {
        const quint8* e = r + 2 + 4 * i;
        // The number is byte 0 plus bits 0-1 of byte 1; numbers above 620 are skipped.
        const int nummer = e[0] + 256 * (e[1] & 3);
        if (nummer > 620)
            continue;
        // Bit 7 of byte 1 picks the second set of four layers.
        const int satz = (e[1] & 0x80) ? 4 : 0;
        const int erster = (e[1] >> 2) & 0x0F;
        // Second value: low nibble of byte 2, then bit 7 of byte 3 as bit 4 and bits 4-6 of byte 2
        // as bits 5-7. Third value: bits 0-6 of byte 3 doubled, plus bit 7 of byte 2.
        const int zweiter = (e[2] & 0x0F) + 16 * ((e[3] >> 7) & 1) + 32 * ((e[2] >> 4) & 7);
        const int dritter = 2 * (e[3] & 0x7F) + ((e[2] >> 7) & 1);
        // The set's first layer is set to 1 for every entry received.
        d.ZusatzEbenen.Ebene[satz][nummer] = 1;
        d.ZusatzEbenen.Ebene[satz + 1][nummer] = quint8(erster);
        d.ZusatzEbenen.Ebene[satz + 2][nummer] = quint8(zweiter);
        d.ZusatzEbenen.Ebene[satz + 3][nummer] = quint8(dritter);
    }
}
