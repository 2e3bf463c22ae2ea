/*
 * Clearing assigns a default-initialised record, which zeroes every count, list and mark.
 */
#include "datfile/FahrstrassenEintrag.h"

void FahrstrassenEintrag::Loeschen()
{
    *this = FahrstrassenEintrag();
}
