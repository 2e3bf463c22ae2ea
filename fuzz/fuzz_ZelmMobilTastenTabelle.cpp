// A key-table file of the phone app as a user may have edited or copied it.
// The table read is written and read again. The file then written is the
// first one but for the two changes the reader makes by rule: the static
// keys get their description, and entries without an element the colour
// "Transparent". A line too long to read back is cut by the writer the same
// way both times, so the comparison holds for it too, and every line written
// is one the reader takes.
#include "FuzzHilfe.h"

#include "dateien/TastenFarben.h"
#include "dateien/ZeilenLeser.h"
#include "dateien/ZelmMobilTastenTabelle.h"

using FuzzHilfe::Pruefen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    // Number 0: a table that writes no file when it goes.
    static ZelmMobilTastenTabelle* t = new ZelmMobilTastenTabelle();
    static ZelmMobilTastenTabelle* wieder = new ZelmMobilTastenTabelle();
    t->TastenZuruecksetzen();
    t->InhaltAnwenden(FuzzHilfe::Bytes(daten, groesse));

    const QByteArray geschrieben = t->Inhalt();
    // Reading stops at a line too long: all 255 are taken or one was.
    Pruefen(ZeilenLeser::Zeilen(geschrieben).size() == ZelmMobilTastenTabelle::AnzahlTasten);
    wieder->TastenZuruecksetzen();
    wieder->InhaltAnwenden(geschrieben);

    for (int i = 0; i < ZelmMobilTastenTabelle::AnzahlTasten; ++i) {
        ZelmMobilTaste& taste = t->Tasten[i];
        if (i < ZelmMobilTastenTabelle::StatischeTasten)
            taste.Beschreibung = "Statische Taste";
        for (auto& logik : taste.StatusLogik) {
            if (logik[ZelmMobilTaste::Art] == 0)
                logik[ZelmMobilTaste::FarbeEin] = logik[ZelmMobilTaste::FarbeAus] = TastenFarben::Transparent;
        }
    }
    Pruefen(wieder->Inhalt() == t->Inhalt());
    return 0;
}
