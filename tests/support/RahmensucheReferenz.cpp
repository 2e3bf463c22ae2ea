/*
 * Tries each start byte in turn, takes the frame length from VykRahmen and compares the XOR of all
 * but the last byte with the last byte.
 */
#include "RahmensucheReferenz.h"

#include "protocol/VykRahmen.h"

int RahmensucheReferenz(const quint8* puffer, int anzahl, int& laenge)
{
    laenge = 0;
    for (int p = 0; p < anzahl && p < 999994; ++p) {
        if (!VykRahmen::IstStartbyte(puffer[p]))
            continue;
        const int l = VykRahmen::RahmenLaenge(puffer, puffer[p], p, anzahl);
        // An incomplete frame ends the search, so no later start byte is tried.
        if (p + l > anzahl)
            return -1;
        if (p + l >= 999999)
            continue;
        quint8 x = 0;
        for (int i = p; i < p + l - 1; ++i)
            x ^= puffer[i];
        if (x == puffer[p + l - 1]) {
            laenge = l;
            return p;
        }
    }
    return -1;
}
