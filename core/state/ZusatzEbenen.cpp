/*
 * Clears all panel planes, or after a link loss clears the reported planes and clears the sent
 * mark of every pending request in both sets.
 */
#include "state/ZusatzEbenen.h"

#include <cstring>

ZusatzEbenen::ZusatzEbenen()
{
    Loeschen();
}

void ZusatzEbenen::Loeschen()
{
    std::memset(Ebene, 0, sizeof Ebene);
}

void ZusatzEbenen::Zuruecksetzen()
{
    for (int e = 0; e < AnzahlEintraege; ++e) {
        for (int p = 0; p < 8; ++p)
            Ebene[p][e] = 0;
        if (Ebene[9][e])
            Ebene[8][e] = 0;
        if (Ebene[14][e])
            Ebene[13][e] = 0;
    }
}
