/*
 * Builds the throttle list file's text by walking throttles 1 to 400 and writing one line for each
 * one in use, counting the lines in `anzahl`.
 */
#include "files/Fahrreglerliste.h"

#include "state/VykDaten.h"

QByteArray Fahrreglerliste::Inhalt(const VykDaten& daten, int& anzahl)
{
    QByteArray inhalt;
    anzahl = 0;
    for (int nr = 1; nr <= 400; ++nr) {
        const FahrreglerEintrag& r = daten.Fahrregler[nr];
        if (!r.InBenutzung)
            continue;
        // Direction is 1 when bit 0x04 of state byte 2 is set, so a byte of 0x06 gives 1 and 0x03
        // gives 0.
        const int richtung = (r.Meldung17[2] & 0x04) ? 1 : 0;
        inhalt += QByteArray::number(nr) + ';' + QByteArray::number(r.Block2()) + ';'
                  + QByteArray::number(richtung) + ";\r\n";
        ++anzahl;
    }
    return inhalt;
}
