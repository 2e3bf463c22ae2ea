/*
 * Derives the two throttle hooks from one table getter. Each hook calls its own copy of the getter
 * anew on every call, so a null getter or null tables give 0 or do nothing.
 */
#include "panelserver/ZelmAnbindung.h"

#include "dateien/ZelmMobilTastenDienste.h"

void ZelmAnbindung::TastenAnbinden(std::function<ZelmMobilTastenDienste*()> tasten)
{
    ZelmMobil = tasten;
    ZelmMobilFahrregler = [tasten](int handyId) {
        const ZelmMobilTastenDienste* t = tasten ? tasten() : nullptr;
        return t ? t->ZelmMobilFahrregler(handyId) : 0;
    };
    ZelmMobilWerteSetzen = [tasten](int handyId, int wert1, int wert2) {
        ZelmMobilTastenDienste* t = tasten ? tasten() : nullptr;
        if (!t)
            return;
        t->SetzeZelmMobilFahrreglerWert1(handyId, wert1);
        t->SetzeZelmMobilFahrreglerWert2(handyId, wert2);
    };
}
