#ifndef FAHRREGLERBELEGEN_H
#define FAHRREGLERBELEGEN_H

#include "state/FahrreglerEintrag.h"
#include "state/VykDaten.h"

// Marks throttle `nr` of the status image in use, its train's second block
// at `block2` (10 bits in the state bytes 7 and 8).
inline FahrreglerEintrag& FahrreglerBelegen(int nr, int block2 = 0)
{
    FahrreglerEintrag& f = VykDatenInstanz->Fahrregler[nr];
    f.InBenutzung = 1;
    f.Meldung17[7] = quint8(block2 & 0xFF);
    f.Meldung17[8] = quint8(block2 >> 8);
    return f;
}

#endif
