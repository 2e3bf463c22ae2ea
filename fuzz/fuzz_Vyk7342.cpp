// Bytes from the IP module, read into the receive buffer the way the link
// does it (in reads of changing length, as much as the buffer has room for)
// and searched for report frames. The frames found must be the ones the
// frame rules find, bytes that can no longer start a frame must go, so the
// buffer never fills up and stalls, and each report lands in the status
// image where its type says.
#include "FuzzHilfe.h"

#include "ipmodule/Vyk7342Bitplatz.h"
#include "ipmodule/Vyk7342Meldung.h"
#include "ipmodule/Vyk7342Trace.h"

#include "state/VykDaten.h"

#include <cstring>
#include <vector>

using FuzzHilfe::Pruefen;

namespace {

// Small enough that the inputs can fill it; a report (at most 261 bytes)
// still fits.
constexpr int Groesse = 600;

// The first frame among the bytes: a report type, the length L, three more
// header bytes, L data bytes and the XOR of all before it. `ab` gets how
// many bytes before it (or before a frame that may still complete, or all
// when there is none) hold no frame.
bool Referenz(const std::vector<quint8>& b, int& ab)
{
    const int n = int(b.size());
    for (int p = 0; p < n; ++p) {
        if (!Vyk7342Meldung::istTyp(b[size_t(p)]))
            continue;
        if (p + 1 >= n || p + b[size_t(p) + 1] + Vyk7342Meldung::MinLaenge > n) {
            ab = p;
            return false;
        }
        const int l = b[size_t(p) + 1];
        quint8 x = 0;
        for (int i = p; i <= p + l + 4; ++i)
            x ^= b[size_t(i)];
        if (x == b[size_t(p + l + 5)]) {
            ab = p;
            return true;
        }
    }
    ab = n;
    return false;
}

// Where the detectors of a report go, as plain rules: detector D + i holds
// bit 1 of data byte i, for the first 65 data bytes, up to detector 512.
void MelderPruefen(const VykDaten& d, quint8 typ, const QByteArray& daten)
{
    const int basis = Vyk7342Bitplatz::BasenFuer(typ).MelderBit1;
    if (!Vyk7342Meldung::istModulmeldung(typ) || basis == 0)
        return;
    for (int i = 0; i < qMin(65, int(daten.size())) && basis + i <= 512; ++i)
        Pruefen(d.BelegtmelderLesen(basis + i) == ((quint8(daten[i]) >> 1) & 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    static VykDaten* d = new VykDaten();
    std::vector<quint8> puffer(Groesse, 0);
    int anzahl = 0;
    std::vector<quint8> erwartet;

    const int n = int(groesse);
    const int schritt = n > 0 ? 1 + daten[0] % 64 : 1;
    int pos = 0;
    for (int i = 0; pos < n; ++i) {
        // Read what has come, as much as there is room for.
        const int gekommen = qMin(n - pos, 1 + (i * 11 + schritt) % schritt);
        const int gelesen = qMin(gekommen, Groesse - anzahl);
        std::memcpy(puffer.data() + anzahl, daten + pos, size_t(gelesen));
        anzahl += gelesen;
        erwartet.insert(erwartet.end(), daten + pos, daten + pos + gelesen);
        pos += gelesen;

        while (anzahl >= Vyk7342Meldung::MinLaenge) {
            int ab = 0;
            const bool soll = Referenz(erwartet, ab);
            erwartet.erase(erwartet.begin(), erwartet.begin() + ab);
            const bool gefunden = Vyk7342Meldung::Suchen(puffer.data(), anzahl, Groesse);
            Pruefen(gefunden == soll && anzahl == int(erwartet.size()));
            Pruefen(anzahl == 0 || std::memcmp(puffer.data(), erwartet.data(), size_t(anzahl)) == 0);
            for (int k = anzahl; k < Groesse; ++k)
                Pruefen(puffer[size_t(k)] == 0);
            if (!gefunden)
                break;
            const int laenge = Vyk7342Meldung::Laenge(puffer.data());
            const QByteArray bericht(reinterpret_cast<const char*>(puffer.data() + Vyk7342Meldung::Kopf), puffer[1]);
            Vyk7342Bitplatz::Anwenden(*d, puffer[0], puffer.data() + Vyk7342Meldung::Kopf, puffer[1]);
            MelderPruefen(*d, puffer[0], bericht);
            for (int k = 0; Vyk7342Meldung::istModulmeldung(puffer[0]) && k < puffer[1]; ++k)
                Pruefen((puffer[size_t(Vyk7342Meldung::Kopf + k)] & 0x48) == 0);
            Pruefen(!Vyk7342Trace::Zeile(Vyk7342Trace::VomModul, puffer.data(), laenge).isEmpty());
            Vyk7342Meldung::VorneEntfernen(puffer.data(), anzahl, laenge);
            erwartet.erase(erwartet.begin(), erwartet.begin() + laenge);
        }
        // A full buffer takes no more bytes: it must never stay full.
        Pruefen(anzahl < Groesse);
    }
    return 0;
}
