#include "ipmodule/Vyk7342Meldung.h"

#include <cstring>

bool Vyk7342Meldung::istTyp(quint8 b)
{
    return (b >= 1 && b <= 8) || istModulmeldung(b) || b == 200;
}

bool Vyk7342Meldung::istModulmeldung(quint8 typ)
{
    return typ >= 'e' && typ <= 'h';
}

bool Vyk7342Meldung::Suchen(quint8* puffer, int& anzahl, int groesse)
{
    int p = 0;
    bool gefunden = false;
    for (; p < groesse - 1 && p < anzahl; ++p) {
        if (!istTyp(puffer[p]))
            continue;
        const int l = puffer[p + 1];
        // The frame may still complete: it waits at the front. What lies
        // before it holds no frame and would fill the buffer for good.
        if (p + l + MinLaenge > anzahl)
            break;
        quint8 x = 0;
        for (int i = p; i <= p + l + 4; ++i)
            x ^= puffer[i];
        if (x == puffer[p + l + 5]) {
            gefunden = true;
            break;
        }
    }
    VorneEntfernen(puffer, anzahl, p);
    return gefunden;
}

void Vyk7342Meldung::VorneEntfernen(quint8* puffer, int& anzahl, int n)
{
    if (n <= 0)
        return;
    if (n > anzahl)
        n = anzahl;
    // Behind the valid bytes the buffer is already zero: moving the valid
    // rest and clearing what it leaves behind keeps it so.
    const int rest = anzahl - n;
    std::memmove(puffer, puffer + n, static_cast<size_t>(rest));
    std::memset(puffer + rest, 0, static_cast<size_t>(n));
    anzahl = rest;
}
