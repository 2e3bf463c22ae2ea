// The frame search over arbitrary received bytes: it must never read outside
// them, and must find exactly what the rules applied byte by byte find. Then
// the receive buffer is drained the way the receive step does it.
#include "protocol/Rahmensuche.h"
#include "RahmensucheReferenz.h"
#include "VykVerbindung.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    static Rahmensuche suche;
    static std::unique_ptr<VykVerbindung> verbindung(new VykVerbindung());

    const int n = int(groesse < size_t(VykVerbindung::EmpfangsGroesse) ? groesse : VykVerbindung::EmpfangsGroesse);
    // An exact-size copy, so reading one byte past the input is caught.
    std::vector<quint8> kopie(daten, daten + n);
    const quint8* b = kopie.empty() ? nullptr : kopie.data();

    int laenge = 0;
    const int erwartet = b ? RahmensucheReferenz(b, n, laenge) : -1;
    // Both markings of the look-ahead, the vector one where the processor
    // has it and the portable one.
    for (const bool vektor : {true, false}) {
        Rahmensuche::VektorErlauben(vektor);
        const Rahmensuche::Ergebnis e = suche.Suchen(b, n);
        if ((e.gefunden ? e.position : -1) != erwartet || (e.gefunden && e.laenge != laenge))
            std::abort();
    }
    Rahmensuche::VektorErlauben(true);

    // Drain: the buffer always starts with the frame found, and its contents
    // are what is left of the input.
    VykVerbindung& v = *verbindung;
    v.VykEmpfangspufferLeeren();
    v.Anhaengen(reinterpret_cast<const char*>(daten), n);
    int verbraucht = 0;
    while (v.EmpfangsAnzahl() >= 3 && v.EmpfangsRahmenSuchen()) {
        const int l = v.EmpfangsRahmenLaenge();
        verbraucht = n - v.EmpfangsAnzahl();
        if (l <= 0 || l > v.EmpfangsAnzahl() || std::memcmp(v.Empfangspuffer(), daten + verbraucht, size_t(l)) != 0)
            std::abort();
        v.EmpfangsBytesEntfernen(l);
    }
    verbraucht = n - v.EmpfangsAnzahl();
    if (v.EmpfangsAnzahl() > 0 && std::memcmp(v.Empfangspuffer(), daten + verbraucht, size_t(v.EmpfangsAnzahl())) != 0)
        std::abort();
    return 0;
}
