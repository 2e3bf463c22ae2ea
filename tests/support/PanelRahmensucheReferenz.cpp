/*
 * Tries each position in turn as a panel frame start, takes the length from the header and accepts
 * the frame when its last byte equals the XOR over the bytes before it.
 */
#include "PanelRahmensucheReferenz.h"

#include "panelserver/PanelRahmen.h"

PanelRahmensucheReferenz PanelRahmensucheReferenz::Suchen(QByteArray& puffer)
{
    PanelRahmensucheReferenz r;
    const int n = int(puffer.size());
    const auto* b = reinterpret_cast<const uchar*>(puffer.constData());
    // Holds the first position whose frame could still complete with more bytes; -1 while there is
    // none.
    int wartet = -1;
    int p = 0;
    for (; p < n; ++p) {
        int laenge = 0;
        bool app = false;
        if (PanelRahmen::IstAppTyp(b[p])) {
            if (p + 3 > n) {
                if (wartet < 0)
                    wartet = p;
                continue;
            }
            // For app frames the length is byte 2 plus four; a length byte of 5 gives a 9-byte
            // frame.
            laenge = b[p + 2] + 4;
            app = true;
        } else if (PanelRahmen::IstZelmTyp(b[p])) {
            if (p + 2 > n) {
                if (wartet < 0)
                    wartet = p;
                continue;
            }
            if (!PanelRahmen::ZweitesByteErlaubt(b[p], b[p + 1]))
                continue;
            if (p + 4 > n) {
                if (wartet < 0)
                    wartet = p;
                continue;
            }
            // Two-byte little-endian length plus five: bytes 0x10 and 0x01 give 16 + 256 + 5 =
            // 277.
            laenge = b[p + 2] + 256 * b[p + 3] + 5;
        } else {
            continue;
        }
        if (p + laenge > n) {
            if (wartet < 0)
                wartet = p;
            continue;
        }
        if (PanelRahmen::Xor(puffer.constData() + p, laenge - 1) == b[p + laenge - 1]) {
            r.gefunden = true;
            r.app = app;
            r.laenge = laenge;
            break;
        }
    }
    // If a frame was found, the bytes before it are dropped; otherwise up to the first waiting
    // candidate, or the whole buffer.
    const int weg = r.gefunden ? p : (wartet >= 0 ? wartet : n);
    puffer.remove(0, weg);
    return r;
}
