// The main settings file as a user may have edited it. What the reader
// accepted is written and read again: the second reading must take all 34
// fields and give back the same line.
#include "FuzzHilfe.h"

#include "files/KonfigurationsWerte.h"

#include <cstring>

using FuzzHilfe::Pruefen;

namespace {

bool NameGueltig(const char (&name)[KonfigurationsWerte::NamenGroesse])
{
    return std::memchr(name, '\0', sizeof name) != nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    KonfigurationsWerte w;
    const KonfigurationsWerte::Leseergebnis e = w.Lesen(FuzzHilfe::Bytes(daten, groesse));
    Pruefen(NameGueltig(w.DatDatei) && NameGueltig(w.KSRDatei) && NameGueltig(w.ZelmGleisplanDatei));
    Pruefen(std::strlen(w.DatDatei) <= size_t(KonfigurationsWerte::DatDateiHoechstLaenge));
    Pruefen(w.KSRDateiVerwenden == 0 || w.KSRDateiVerwenden == 1);
    Pruefen(w.BaudIndex == 5 && w.StopBitsIndex == 1 && w.DatenBitsIndex == 8 && w.ParityIndex == 0);

    const QByteArray zeile = w.KonfigurationZeile();
    KonfigurationsWerte wieder;
    Pruefen(wieder.Lesen(zeile) == KonfigurationsWerte::Leseergebnis::Vollstaendig);
    Pruefen(wieder.KonfigurationZeile() == zeile);
    if (e == KonfigurationsWerte::Leseergebnis::Abgebrochen)
        Pruefen(zeile == KonfigurationsWerte().KonfigurationZeile());
    return 0;
}
