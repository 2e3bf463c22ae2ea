#ifndef VYK7342BITPLATZ_H
#define VYK7342BITPLATZ_H

#include <QtGlobal>

class VykDaten;

// Where the bits of a module report ('e'..'h') land in the status image.
// Each type carries one module's states; the bases say where that module's
// blocks, buttons and detectors start (0: the type has no such part).
class Vyk7342Bitplatz
{
public:
    struct Basen {
        int BlockPaare;   // block pairs from bit 0 of each 8-byte group
        int TasterBit0;   // buttons from bit 0 of group bytes 4..7
        int MelderBit1;   // detectors from bit 1 of each data byte
        int TasterBit2;
        int TasterBit4;
        int TasterBit5;
        int BloeckeBit7;  // blocks from bit 7 of group bytes 0..3
        int TasterBit7;   // buttons from bit 7 of group bytes 4..7
    };

    // The bases of a type; all zero for a type that changes nothing.
    static Basen BasenFuer(quint8 typ);

    // Applies the L data bytes of a report of type `typ`. Bits 3 and 6 mean
    // nothing to the manager and are cleared in `daten` first, so the trace
    // shows the bytes as applied. Numbers beyond the status image's
    // detectors and buttons are dropped.
    static void Anwenden(VykDaten& d, quint8 typ, quint8* daten, int l);
};

#endif
