// The list of the throttles in use, as it may be left after a crash or
// edited by hand. The throttles read are entered into a status image, whose
// list is written and read again: the same throttles come back, in order.
#include "FuzzHilfe.h"

#include "anweisungen/FahrreglerlisteLeser.h"

#include "files/Fahrreglerliste.h"
#include "state/VykDaten.h"

#include <map>
#include <utility>

using FuzzHilfe::Pruefen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    static VykDaten* d = new VykDaten();
    const QByteArray inhalt = FuzzHilfe::Bytes(daten, groesse);

    FahrreglerlisteLeser leser(inhalt);
    const bool hatEintrag = leser.HatEintrag();
    FahrreglerlisteLeser::Eintrag e;
    std::map<int, std::pair<int, int>> liste;
    int eintraege = 0;
    while (leser.Naechster(e)) {
        ++eintraege;
        Pruefen(eintraege <= int(groesse) / 6);
        if (e.Zahlen && e.Fahrregler >= 1 && e.Fahrregler <= 400 && e.Block >= 0 && e.Block <= 1023)
            liste[e.Fahrregler] = {e.Block, e.Flag != 0 ? 1 : 0};
    }
    Pruefen(eintraege == 0 || hatEintrag);

    for (int nr = 1; nr <= 400; ++nr)
        d->Fahrregler[nr].Meldung17Loeschen();
    for (const auto& [nr, werte] : liste) {
        FahrreglerEintrag& r = d->Fahrregler[nr];
        r.InBenutzung = 1;
        r.Meldung17[7] = quint8(werte.first & 0xFF);
        r.Meldung17[8] = quint8(werte.first >> 8);
        r.Meldung17[2] = quint8(werte.second << 2);
    }
    int anzahl = 0;
    const QByteArray geschrieben = Fahrreglerliste::Inhalt(*d, anzahl);
    Pruefen(anzahl == int(liste.size()));

    FahrreglerlisteLeser wieder(geschrieben);
    auto erwartet = liste.cbegin();
    while (wieder.Naechster(e)) {
        Pruefen(erwartet != liste.cend() && e.Zahlen && e.Fahrregler == erwartet->first
                && e.Block == erwartet->second.first && e.Flag == erwartet->second.second);
        ++erwartet;
    }
    Pruefen(erwartet == liste.cend());
    return 0;
}
