/*
 * Builds a message line from its colour number and text, moving the text in.
 */
#include "state/MeldetextZeile.h"

#include <utility>

MeldetextZeile::MeldetextZeile(int farbe, std::string text)
    : Farbe(farbe), Text(std::move(text))
{
}
