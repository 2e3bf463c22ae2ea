// Bytes from the turntable controller's port. The frame search must find what
// the frame rules applied position by position find; the link, fed the bytes
// in reads of changing length, must handle exactly those frames, one per
// tick, and keep the rest of what came in its buffer.
#include "FuzzHilfe.h"

#include "platform/NullModemPaar.h"
#include "seams/Uhr.h"
#include "serial/SerialPort.h"
#include "turntable/KSRRahmen.h"
#include "turntable/KSRVerbindung.h"

#include <cstring>
#include <memory>
#include <vector>

using FuzzHilfe::Pruefen;
using namespace KSRRahmen;

namespace {

constexpr int Com = 9;

// [0xC1][accepted command][n][n bytes][check], the check byte the XOR of the
// bytes before it AND 0x7F (a position report also 2 above or below it). The
// first start that cannot be complete yet ends the search.
int Referenz(const quint8* b, int anzahl)
{
    for (int p = 0; p < anzahl; ++p) {
        if (b[p] != Startbyte)
            continue;
        if (p + 1 >= anzahl)
            return -1;
        if (!AntwortBefehl(b[p + 1]))
            continue;
        if (p + 2 >= anzahl)
            return -1;
        const int ende = p + b[p + 2] + 4;
        if (ende > anzahl)
            return -1;
        quint8 x = 0;
        for (int i = p; i < ende - 1; ++i)
            x = quint8(x ^ b[i]);
        x &= 0x7F;
        const int pruef = b[ende - 1];
        if (x == pruef || (b[p + 1] == Status && (x == pruef + 2 || x == pruef - 2)))
            return p;
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    static const std::shared_ptr<NullModemPaar> paar = [] {
        std::shared_ptr<NullModemPaar> p = NullModemPaar::Erzeugen();
        SerialPort::VirtuellenPortEintragen(Com, p, 0);
        return p;
    }();

    const int n = int(groesse);
    std::vector<quint8> kopie(daten, daten + n);
    Pruefen(Suchen(kopie.data(), n) == Referenz(kopie.data(), n));

    // One link for the run (its buffer is large), emptied after each input.
    static KSRVerbindung* verbindung = [] {
        KSRVerbindung* v = new KSRVerbindung();
        v->Bedienfeld->ComPort = Com;
        v->Bedienfeld->Log = true;
        v->TimerSlotKSRAblauf();
        // The port is read only once the pause after its opening is over.
        Uhr::TestzeitVorstellen(KSRVerbindung::OeffnungsPauseMs);
        return v;
    }();
    KSRVerbindung& link = *verbindung;
    Pruefen(KSRPort != nullptr && link.KSREmpfangsAnzahl == 0);

    // What the link should still hold: the tail of what was sent.
    std::vector<quint8> erwartet;
    int pos = 0;
    const int schritt = n > 0 ? 1 + daten[0] % 32 : 1;
    for (int i = 0; pos < n || !erwartet.empty(); ++i) {
        const int laenge = qMin(n - pos, 1 + (i * 5 + schritt) % schritt);
        if (laenge > 0)
            paar->Senden(1, QByteArray(reinterpret_cast<const char*>(daten + pos), laenge));
        erwartet.insert(erwartet.end(), daten + pos, daten + pos + laenge);
        pos += laenge;

        const std::vector<quint8> vorher = erwartet;
        bool gehandelt = false;
        if (erwartet.size() >= 4) {
            const int p = Referenz(erwartet.data(), int(erwartet.size()));
            if (p >= 0) {
                erwartet.erase(erwartet.begin(), erwartet.begin() + p + erwartet[size_t(p) + 2] + 4);
                gehandelt = true;
            }
        }
        const int zeilen = link.Bedienfeld->Protokoll.size();
        link.TimerSlotKSRAblauf();
        Pruefen(link.KSREmpfangsAnzahl == int(erwartet.size()));
        Pruefen(erwartet.empty() || std::memcmp(link.Empfangspuffer(), erwartet.data(), erwartet.size()) == 0);
        // Behind the valid bytes the buffer stays zero.
        for (size_t k = erwartet.size(); k < vorher.size(); ++k)
            Pruefen(link.Empfangspuffer()[k] == 0);
        Pruefen(link.Bedienfeld->Protokoll.size() == zeilen + (gehandelt ? 1 : 0));
        Pruefen(link.KSRBewegung >= 0 && link.KSRBewegung <= 255);
        // A closing reply closes the port; the next tick opens it again.
        if (!KSRPort) {
            link.TimerSlotKSRAblauf();
            Uhr::TestzeitVorstellen(KSRVerbindung::OeffnungsPauseMs);
        }
        Pruefen(KSRPort != nullptr);
        if (!gehandelt && pos >= n)
            break;
    }
    link.Bedienfeld->Protokoll.clear();
    std::memset(link.Empfangspuffer(), 0, size_t(link.KSREmpfangsAnzahl));
    link.KSREmpfangsAnzahl = 0;
    return 0;
}
