#ifndef TASTENFARBEN_H
#define TASTENFARBEN_H

#include <QString>

// The 17 key colours of the phone app, by index. 15 "Transparent" is the
// colour of an entry that is not in use and of any index outside the list.
class TastenFarben
{
public:
    static constexpr int Anzahl = 17;
    static constexpr int Transparent = 15;

    // Item of the colour combo boxes ("Dunkel Rot").
    static QString ComboName(int index);
    // Short form of the key grid ("DunkelRot"); "Transparent" outside 0..16.
    static QString TabellenText(int index);
};

#endif
