/*
 * Computes direction and target exit for a turning mode on a ring of 48 exits. It counts the
 * single steps from the cabin end to the asked exit in each direction. The mode then picks the
 * direction and whether the target is the asked exit or the exit opposite it. The target is always
 * clamped to 1..48.
 */
#include "turntable/KSRDrehziel.h"

namespace {

int Gegenueber(int abgang)
{
    // The opposite exit: 30 gives 6, and 10 gives 34.
    return abgang + 24 > 48 ? abgang + 24 - 48 : abgang + 24;
}

} // namespace

int KSRDrehziel::Begrenzt(int abgang)
{
    return abgang < 1 ? 1 : (abgang > 48 ? 48 : abgang);
}

KSRDrehziel KSRDrehziel::Berechnen(int modus, int t, int c, int bisher)
{
    // Any t above 48 becomes 1, and any t below 1 becomes 48.
    if (t > 48)
        t = 1;
    if (t < 1)
        t = 48;
    // Single steps from c to t with rising and with falling numbers.
    const int auf = (t - c + 48) % 48;
    // For example, c=40 and t=5 give auf=(5-40+48)%48=13 and ab=35.
    const int ab = (c - t + 48) % 48;

    KSRDrehziel d;
    d.Richtung = 1;
    int ziel = bisher;
    switch (modus) {
    case 0:
    case 1:
        d.Richtung = modus == 0 ? 1 : 2;
        ziel = Gegenueber(c);
        break;
    case 2:
    case 3:
        d.Richtung = modus == 2 ? 1 : 2;
        ziel = t;
        break;
    case 4:
        // With c=40 and t=5, auf=13 is less than ab=35 and auf is not at most 12, so mode 4 gives
        // direction 1 and target 5.
        if (auf >= ab) {
            d.Richtung = ab >= 12 ? 2 : 1;
            ziel = ab >= 12 ? t : Gegenueber(t);
        } else {
            d.Richtung = auf <= 12 ? 2 : 1;
            ziel = auf <= 12 ? Gegenueber(t) : t;
        }
        break;
    case 5:
        // With the same numbers, mode 5 gives direction 2 and target Gegenueber(5)=29.
        if (auf >= ab) {
            d.Richtung = ab >= 12 ? 1 : 2;
            ziel = ab >= 12 ? Gegenueber(t) : t;
        } else {
            d.Richtung = auf <= 12 ? 1 : 2;
            ziel = auf <= 12 ? t : Gegenueber(t);
        }
        break;
    case 6:
        d.Richtung = auf >= ab ? 2 : 1;
        ziel = t;
        break;
    case 7:
        d.Richtung = auf <= ab ? 2 : 1;
        ziel = t;
        break;
    case 8:
        d.Richtung = auf <= ab ? 2 : 1;
        ziel = Gegenueber(t);
        break;
    case 9:
        d.Richtung = auf >= ab ? 2 : 1;
        ziel = Gegenueber(t);
        break;
    // An unknown mode keeps the last target and direction 1.
    default:
        break;
    }
    d.Ziel = Begrenzt(ziel);
    return d;
}
