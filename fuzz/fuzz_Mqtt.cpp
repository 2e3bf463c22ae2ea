// The subscriber's output as it may arrive from the broker: any bytes, cut
// into reads anywhere. The line buffer must hand out the same documents
// however the reads fall, each one a bounded, stripped JSON document that
// reads back as itself; each is then carried out as the bridge does it.
#include "FuzzHilfe.h"

#include "mqtt/MqttBefehlsDokument.h"
#include "mqtt/MqttZeilenPuffer.h"

#include "state/VykDaten.h"

#include <cstdio>

using FuzzHilfe::Pruefen;

namespace {

MqttZeilenPuffer::Ergebnis Zerteilt(const QByteArray& bytes, int schritt)
{
    MqttZeilenPuffer puffer;
    MqttZeilenPuffer::Ergebnis alles;
    int pos = 0;
    // Reads of changing length, 1 to `schritt` bytes.
    for (int i = 0; pos < bytes.size(); ++i) {
        const int laenge = 1 + (i * 7 + schritt) % schritt;
        const MqttZeilenPuffer::Ergebnis e = puffer.Anhaengen(bytes.mid(pos, laenge));
        alles.Dokumente += e.Dokumente;
        alles.Verworfen += e.Verworfen;
        pos += laenge;
    }
    return alles;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    static VykDaten* d = new VykDaten();
    static std::FILE* ausgabe = std::fopen("/dev/null", "w");
    const QByteArray bytes = FuzzHilfe::Bytes(daten, groesse);

    MqttZeilenPuffer puffer;
    const MqttZeilenPuffer::Ergebnis ganz = puffer.Anhaengen(bytes);

    // Where the reads end does not matter.
    const int schritt = groesse > 0 ? 1 + daten[0] % 16 : 1;
    const MqttZeilenPuffer::Ergebnis zerteilt = Zerteilt(bytes, schritt);
    Pruefen(zerteilt.Dokumente == ganz.Dokumente && zerteilt.Verworfen == ganz.Verworfen);

    int anfragen = 0;
    const MqttBefehlsDokument::Einreihen einreihen = [&anfragen](const MQTTAnfrage&) { ++anfragen; };
    for (const QByteArray& dok : ganz.Dokumente) {
        Pruefen(!dok.isEmpty() && dok.size() <= MqttZeilenPuffer::MaxLaenge);
        Pruefen(!dok.contains('\n') && !dok.contains('\r') && !dok.contains(' '));
        Pruefen(MqttBefehlsDokument::Gueltig(dok));
        // A document handed out reads back alone as itself.
        MqttZeilenPuffer wieder;
        const MqttZeilenPuffer::Ergebnis e = wieder.Anhaengen(dok + "\r\n");
        Pruefen(e.Dokumente.size() == 1 && e.Dokumente.first() == dok && e.Verworfen == 0);

        d->Befehle.clear();
        Pruefen(MqttBefehlsDokument::Ausfuehren(dok, *d, einreihen, ausgabe));
        // Every command text fits the frame it is sent in.
        for (const Befehl& b : d->Befehle)
            Pruefen(b.Text.size() <= 255);
    }
    d->Befehle.clear();

    // The document reader on the whole input, of any length and depth.
    const bool gueltig = MqttBefehlsDokument::Gueltig(bytes);
    Pruefen(MqttBefehlsDokument::Erkannt(bytes) <= gueltig);
    Pruefen(MqttBefehlsDokument::Ausfuehren(bytes, *d, einreihen) == gueltig);
    d->Befehle.clear();
    return 0;
}
