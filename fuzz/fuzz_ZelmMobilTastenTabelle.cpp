// A key-table file of the phone app as a user may have edited or copied it.
// The table read is written and read again, twice: the reader gives the
// static keys their description and entries without an element the colour
// "Transparent", so the first file written may differ from the second, but
// from then on the same file comes out.
#include "FuzzHilfe.h"

#include "dateien/ZelmMobilTastenTabelle.h"

using FuzzHilfe::Pruefen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    // Number 0: a table that writes no file when it goes.
    static ZelmMobilTastenTabelle* t = new ZelmMobilTastenTabelle();
    static ZelmMobilTastenTabelle* wieder = new ZelmMobilTastenTabelle();
    t->TastenZuruecksetzen();
    t->InhaltAnwenden(FuzzHilfe::Bytes(daten, groesse));
    for (const ZelmMobilTaste& taste : t->Tasten)
        Pruefen(taste.TextZeile1.size() <= ZelmMobilTaste::TextZeileLaenge
                && taste.TextZeile2.size() <= ZelmMobilTaste::TextZeileLaenge);

    wieder->TastenZuruecksetzen();
    wieder->InhaltAnwenden(t->Inhalt());
    const QByteArray inhalt = wieder->Inhalt();
    t->TastenZuruecksetzen();
    t->InhaltAnwenden(inhalt);
    Pruefen(t->Inhalt() == inhalt);
    return 0;
}
