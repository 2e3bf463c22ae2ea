/*
 * Writes the data bytes of one module report into VykDaten at numbers taken from the type's bases.
 * The bytes are read in two ways. In groups of eight they give block pairs, bit-7 blocks and rows
 * of four buttons from bytes 4..7. One by one they give detectors and the bit-2, bit-4 and bit-5
 * buttons. Each number is a base plus the item's offset in the report.
 */
#include "ipmodule/Vyk7342Bitplatz.h"

#include "state/VykDaten.h"
#include "ipmodule/Vyk7342Meldung.h"

#include <algorithm>

namespace {
constexpr int MaxGruppen = 65;
constexpr int MaxEinzelbytes = 65;
constexpr int LetzterMelder = 512;
constexpr int LetzterTasterBit0 = 252;
constexpr int LetzterTasterBit7 = 508;

int bit(quint8 b, int n)
{
    return (b >> n) & 1;
}

// A block gets its occupied and short-circuit flags; every other flag of a
// block the module reports is cleared.
void block(VykDaten& d, int nr, int belegt, int kurzschluss)
{
    d.BlockStatusSetzen(nr, static_cast<qint8>(belegt), 0, static_cast<qint8>(kurzschluss), 0, 0, 0, 0, 0);
}

void melder(VykDaten& d, int nr, int wert)
{
    // Beyond the last detector a number would land on detector 512.
    if (nr >= 1 && nr <= LetzterMelder)
        d.BelegtmelderSetzen(nr, wert != 0);
}
}

// Anwenden calls this only for 'e'..'h', so the all-zero default never reaches it.
Vyk7342Bitplatz::Basen Vyk7342Bitplatz::BasenFuer(quint8 typ)
{
    switch (typ) {
    case 'e': return {1, 1, 1, 3001, 2001, 1001, 201, 257};
    case 'f': return {51, 201, 401, 3401, 2401, 1401, 401, 457};
    case 'g': return {101, 0, 801, 3601, 2601, 1601, 0, 0};
    case 'h': return {151, 0, 0, 3801, 2801, 1801, 0, 0};
    default: return {0, 0, 0, 0, 0, 0, 0, 0};
    }
}

void Vyk7342Bitplatz::Anwenden(VykDaten& d, quint8 typ, quint8* daten, int l)
{
    if (!Vyk7342Meldung::istModulmeldung(typ) || l <= 0)
        return;
    const Basen b = BasenFuer(typ);
    for (int i = 0; i < l; ++i)
        daten[i] &= static_cast<quint8>(~0x48);

    // Example: l = 20 gives two groups (bytes 0..7 and 8..15) and 20 single bytes; bytes 16..19
    // feed only the single-byte loops.
    const int gruppen = std::min(MaxGruppen, l / 8);
    const int einzeln = std::min(MaxEinzelbytes, l);

    for (int k = 0; k < gruppen; ++k) {
        const quint8* g = daten + 8 * k;
        const int nr = b.BlockPaare + 2 * k;
        // For type 'e', group 0: block 2 takes bytes 2 and 0, and block 1 takes bytes 3 and 1.
        block(d, nr + 1, bit(g[2], 0), bit(g[0], 0));
        block(d, nr, bit(g[3], 0), bit(g[1], 0));
        if (b.TasterBit0) {
            const int t = b.TasterBit0 + 4 * k;
            // Only a row's first button is checked, so a row is written whole or not at all: for
            // 'e', k = 62 writes 249..252, while k = 63 starts at 253 and is skipped.
            if (t <= LetzterTasterBit0)
                for (int j = 0; j < 4; ++j)
                    d.TasterSetzen(t + j, bit(g[4 + j], 0));
        }
    }

    if (b.MelderBit1)
        for (int i = 0; i < einzeln; ++i)
            melder(d, b.MelderBit1 + i, bit(daten[i], 1));
    for (int i = 0; i < einzeln; ++i)
        d.TasterSetzen(b.TasterBit2 + i, bit(daten[i], 2));
    for (int i = 0; i < einzeln; ++i)
        d.TasterSetzen(b.TasterBit4 + i, bit(daten[i], 4));
    for (int i = 0; i < einzeln; ++i)
        d.TasterSetzen(b.TasterBit5 + i, bit(daten[i], 5));

    if (b.BloeckeBit7) {
        for (int k = 0; k < gruppen; ++k) {
            const quint8* g = daten + 8 * k;
            for (int j = 0; j < 4; ++j)
                block(d, b.BloeckeBit7 + 4 * k + j, bit(g[j], 7), 0);
            if (b.TasterBit7) {
                const int t = b.TasterBit7 + 4 * k;
                if (t <= LetzterTasterBit7)
                    for (int j = 0; j < 4; ++j)
                        d.TasterSetzen(t + j, bit(g[4 + j], 7));
            }
        }
    }
}
