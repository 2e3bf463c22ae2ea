// Feeds arbitrary bytes to the layout data file reader, as a file that came
// over the serial line might look, and to the description-line parser.
#include "files/TextDatei.h"
#include "datfile/VykDatDatei.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    static VykDatDatei* bild = new VykDatDatei();
    const QByteArray datei(reinterpret_cast<const char*>(daten), static_cast<int>(groesse));
    const QList<QByteArray> zeilen = TextDatei::Zeilen(datei.left(4000));
    bild->DatenLesen(datei, zeilen, zeilen);
    // The same bytes behind an accepted part head, so the sections are
    // reached without first guessing the version.
    if (groesse > 44) {
        QByteArray kopf = datei;
        kopf.replace(0, 3, "Vyk");
        kopf[4] = '3';
        kopf[6] = static_cast<char>('7' + static_cast<uint8_t>(kopf[6]) % 3);
        kopf[43] = kopf[6] == '7' ? 'b' : 'a';
        bild->DatenLesen(kopf, zeilen, zeilen);
    }
    for (int r = 0; r < VykDatDatei::AnzahlFahrstrassen; ++r) {
        if (bild->Fahrstrassen[r].Nummer > 0)
            bild->FahrstrasseZuEndpunktenSuchen(bild->Fahrstrassen[r].Endpunkt1, 0, false);
    }
    return 0;
}
