/*
 * Clearing a route entry assigns a freshly default-constructed entry over the whole object.
 */
#include "FahrstrassenEintrag.h"

void FahrstrassenEintrag::Loeschen()
{
    *this = FahrstrassenEintrag();
}
