/*
 * Turns a key-colour index into its combo-box name and, with the spaces removed, into the key
 * grid's text.
 */
#include "dateien/TastenFarben.h"

namespace {
const char* const Namen[TastenFarben::Anzahl] = {
    "Weiss",       "Rot",         "Blau",        "Grün",    "Lila",      "Gelb",
    "Cyan",        "Dunkel Rot",  "Dunkel Blau", "Dunkel Grün", "Dunkel Lila", "Dunkel Gelb",
    "Dunkel Cyan", "Schwarz",     "Hell Grau",   "Transparent", "Dunkel Grau",
};
}

QString TastenFarben::ComboName(int index)
{
    if (index < 0 || index >= Anzahl)
        index = Transparent;
    return QString::fromUtf8(Namen[index]);
}

QString TastenFarben::TabellenText(int index)
{
    // Every space is dropped, so "Dunkel Grün" becomes "DunkelGrün"; index 99 gives "Transparent".
    return ComboName(index).remove(QLatin1Char(' '));
}
