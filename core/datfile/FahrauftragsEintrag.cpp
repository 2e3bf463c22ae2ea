/*
 * Copies at most 254 bytes of the text and zero-fills the rest of the field.
 */
#include "datfile/FahrauftragsEintrag.h"

#include <cstring>

void FahrauftragsEintrag::BeschreibungSetzen(const QByteArray& text)
{
    const int n = qMin<int>(text.size(), TextGroesse - 1);
    std::memcpy(Beschreibung, text.constData(), n);
    std::memset(Beschreibung + n, 0, TextGroesse - n);
}
