/*
 * Keeps the candidate ranges of the card's two port groups in two global tables, indexed 1..5.
 * TabellenSetzen fills them from the constant lists with Frei 0. FreiBestimmen or AlleBelegt then
 * sets Frei, and IsaPortsFrei asks whether each group still has a free range.
 */
#include "isa/IsaPortBereich.h"

IsaPortBereich IsaPortBereiche1[IsaPortBereich::Anzahl + 1];
IsaPortBereich IsaPortBereiche2[IsaPortBereich::Anzahl + 1];

namespace {

const int Port1[IsaPortBereich::Anzahl][2] = {
    {0x280, 0x29F}, {0x2A0, 0x2BF}, {0x2C0, 0x2DF}, {0x300, 0x31F}, {0x340, 0x35F}};
const int Port2[IsaPortBereich::Anzahl][2] = {
    {0x270, 0x273}, {0x2E0, 0x2E3}, {0x330, 0x333}, {0x360, 0x363}, {0x390, 0x393}};

bool bereichFrei(const IsaPortBereich& b, const quint8* belegung)
{
    // belegung needs an entry for every address up to Ende. One address in use makes the whole
    // range not free.
    for (int a = b.Start; a <= b.Ende; ++a)
        if (belegung[a])
            return false;
    return true;
}

bool einerFrei(const IsaPortBereich* tabelle)
{
    for (int i = 1; i <= IsaPortBereich::Anzahl; ++i)
        if (tabelle[i].Frei)
            return true;
    return false;
}

} // namespace

void IsaPortBereich::TabellenSetzen()
{
    for (int i = 1; i <= Anzahl; ++i) {
        IsaPortBereiche1[i] = IsaPortBereich{Port1[i - 1][0], Port1[i - 1][1], 0};
        IsaPortBereiche2[i] = IsaPortBereich{Port2[i - 1][0], Port2[i - 1][1], 0};
    }
}

void IsaPortBereich::FreiBestimmen(const quint8* belegung)
{
    for (int i = 1; i <= Anzahl; ++i) {
        IsaPortBereiche1[i].Frei = bereichFrei(IsaPortBereiche1[i], belegung) ? 1 : 0;
        IsaPortBereiche2[i].Frei = bereichFrei(IsaPortBereiche2[i], belegung) ? 1 : 0;
    }
}

void IsaPortBereich::AlleBelegt()
{
    for (int i = 1; i <= Anzahl; ++i)
        IsaPortBereiche1[i].Frei = IsaPortBereiche2[i].Frei = 0;
}

bool IsaPortsFrei()
{
    // Both groups need a free range. A free range in group 1 alone gives false.
    return einerFrei(IsaPortBereiche1) && einerFrei(IsaPortBereiche2);
}
