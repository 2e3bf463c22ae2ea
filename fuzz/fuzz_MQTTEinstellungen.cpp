// The MQTT settings file as a user may have edited or copied it. The
// settings read are written and read again: the same file comes out.
#include "FuzzHilfe.h"

#include "dateien/MQTTEinstellungen.h"

using FuzzHilfe::Pruefen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    // The settings write their file when they go: these never go.
    static MQTTEinstellungen* e = new MQTTEinstellungen();
    static MQTTEinstellungen* wieder = new MQTTEinstellungen();
    e->Zuruecksetzen();
    e->InhaltAnwenden(FuzzHilfe::Bytes(daten, groesse));
    const int sekunden = e->UpdateZeitSekunden();
    Pruefen(sekunden >= MQTTEinstellungen::UpdateZeitMin && sekunden <= MQTTEinstellungen::UpdateZeitMax);

    const QByteArray inhalt = e->Inhalt();
    wieder->Zuruecksetzen();
    wieder->InhaltAnwenden(inhalt);
    Pruefen(wieder->Inhalt() == inhalt);
    return 0;
}
