/*
 * Copies at most 255 bytes of the text and zero-fills the rest of the field.
 */
#include "datfile/RoutenEintrag.h"

#include <cstring>

void RoutenEintrag::BeschreibungSetzen(const QByteArray& text)
{
    const int n = qMin<int>(text.size(), BeschreibungGroesse - 1);
    std::memcpy(Beschreibung, text.constData(), n);
    std::memset(Beschreibung + n, 0, BeschreibungGroesse - n);
}
