/*
 * Appends a message text and trims the list back to its bound, dropping shown texts before unshown
 * ones.
 */
#include "state/MeldetextListe.h"

#include <algorithm>

void MeldetextListe::Anfuegen(QList<Meldetext>& liste, const Meldetext& m, int hoechstens)
{
    liste.append(m);
    // A bound below 1 counts as 1. With 5 entries and a bound of 3, two entries go.
    qsizetype zuViel = liste.size() - std::max(hoechstens, 1);
    for (qsizetype i = 0; i < liste.size() && zuViel > 0;) {
        if (liste.at(i).Angezeigt != 0) {
            liste.removeAt(i);
            --zuViel;
        } else {
            ++i;
        }
    }
    // Not enough shown texts: the oldest remaining ones go from the front.
    if (zuViel > 0)
        liste.remove(0, zuViel);
}
