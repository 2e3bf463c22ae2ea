#ifndef VYK7342MELDUNG_H
#define VYK7342MELDUNG_H

#include <QtGlobal>

// The module's report frames: type, data length L, three header bytes the
// manager does not evaluate, L data bytes and the XOR of all bytes before it.
// The receive buffer is a fixed array with a count of valid bytes; the bytes
// behind the count are kept zero.
class Vyk7342Meldung
{
public:
    static constexpr int Kopf = 5;
    // Smallest frame: header and check byte without data.
    static constexpr int MinLaenge = Kopf + 1;

    // Report types 1..8, 'e'..'h' and 200; only these can start a frame.
    static bool istTyp(quint8 b);
    // 'e'..'h' carry the module's states.
    static bool istModulmeldung(quint8 typ);

    // Scans the valid bytes for the first frame whose check byte matches.
    // Bytes that hold no frame are dropped, so a found frame starts the
    // buffer. A candidate that runs past the valid bytes ends the scan
    // without a frame: its rest may follow, so it stays, now at the front.
    static bool Suchen(quint8* puffer, int& anzahl, int groesse);

    // Removes n bytes from the front; the freed tail is zero-filled.
    static void VorneEntfernen(quint8* puffer, int& anzahl, int n);

    // Length of the frame at the front (L + 6); valid after Suchen() was true.
    static int Laenge(const quint8* puffer) { return puffer[1] + MinLaenge; }
};

#endif
