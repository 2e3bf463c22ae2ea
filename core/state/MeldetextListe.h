#ifndef MELDETEXTLISTE_H
#define MELDETEXTLISTE_H

#include "anzeige/Anzeigegrenzen.h"
#include "state/Meldetext.h"

#include <QList>

// The list of message texts that the link appends to and the throttle page
// and the panel server take from. Only texts sent to a screen panel are
// removed otherwise, so while no panel is connected the list is kept to a
// bound here.
class MeldetextListe
{
public:
    // Appends `m`. Beyond `hoechstens` texts, the oldest ones the throttle
    // page has already shown go first, then the oldest of the others.
    static void Anfuegen(QList<Meldetext>& liste, const Meldetext& m,
                         int hoechstens = Anzeigegrenzen::Meldetexte);
};

#endif
