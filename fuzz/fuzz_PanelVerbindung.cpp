// The panel server's byte handling over arbitrary bytes from a client, cut
// into reads at offsets the input chooses: screen-panel and app frames,
// noise, frames split anywhere. Two checks beside the sanitizers:
//  - the frame search finds, read by read, exactly the frames the plain
//    search finds and keeps exactly the bytes it keeps;
//  - the whole handling (requests, replies, the per-pass budget) never
//    reads outside what it was given and leaves a consistent buffer.
// Input: [n][n cut offsets, u16 little-endian][stream]
#include "PanelRahmensucheReferenz.h"
#include "panelserver/PanelVerbindung.h"
#include "state/VykDaten.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

class Verbindung : public PanelVerbindung
{
public:
    qint64 geschrieben = 0;

protected:
    void Schreiben(const QByteArray& b) override { geschrieben += b.size(); }
};

void pruefen(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    if (!VykDatenInstanz)
        VykDatenInstanz = new VykDaten();
    VykDatenInstanz->Befehle.clear();
    VykDatenInstanz->Schaltbefehle.clear();
    if (groesse < 1)
        return 0;
    const int schnitte = daten[0] % 16;
    size_t pos = 1;
    std::vector<int> grenzen;
    for (int i = 0; i < schnitte && pos + 2 <= groesse; ++i, pos += 2)
        grenzen.push_back(daten[pos] | (daten[pos + 1] << 8));
    // An exact-size copy, so reading one byte past the stream is caught.
    const std::vector<char> strom(daten + pos, daten + groesse);
    const int n = int(strom.size());
    std::vector<int> stuecke;
    int vorige = 0;
    for (int g : grenzen) {
        const int bis = vorige + g % (n + 1);
        if (bis > n)
            break;
        stuecke.push_back(bis - vorige);
        vorige = bis;
    }
    stuecke.push_back(n - vorige);

    Verbindung suche, ganz;
    QByteArray einfach;
    int von = 0;
    for (int laenge : stuecke) {
        const QByteArray teil(strom.data() + von, laenge);
        von += laenge;

        // The search alone, against the plain search.
        pruefen(suche.Empfangen(teil) == laenge);
        einfach += teil;
        for (;;) {
            const bool gefunden = suche.KopfbyteSuchen();
            const PanelRahmensucheReferenz r = PanelRahmensucheReferenz::Suchen(einfach);
            pruefen(gefunden == r.gefunden);
            pruefen(suche.EmpfangsPuffer.Ansicht() == einfach);
            if (!gefunden)
                break;
            pruefen(bool(suche.AppErkannt) == r.app);
            suche.EmpfangsPuffer.VorneEntfernen(r.laenge);
            einfach.remove(0, r.laenge);
        }

        // The whole handling, a budget of a few frames a pass.
        ganz.Empfangen(teil);
        for (int durchgang = 0; durchgang < 100000; ++durchgang) {
            const PanelVerbindung::Halt h = ganz.RahmenVerarbeiten(0, 3, 4096);
            pruefen(h == PanelVerbindung::Erledigt || h == PanelVerbindung::BudgetErschoepft);
            if (h == PanelVerbindung::Erledigt)
                break;
        }
        pruefen(ganz.EmpfangsAnzahl() >= 0 && ganz.EmpfangsAnzahl() <= 200000);
    }
    // What is left after handling is what is left after searching alone:
    // the handling takes out exactly the frames the search finds. (It does
    // not search a rest too short for any frame; one search drops the same.)
    pruefen(!ganz.KopfbyteSuchen());
    pruefen(ganz.EmpfangsPuffer.Ansicht() == suche.EmpfangsPuffer.Ansicht());
    return 0;
}
