#ifndef RAHMENSUCHE_H
#define RAHMENSUCHE_H

#include <QtGlobal>

#include <vector>

// Finds the first complete frame with a valid check byte in received bytes.
// Rules, with p running from 0 while p < anzahl and p < 999,994:
// - a byte that is no start byte is skipped;
// - a frame longer than the bytes received stops the search: nothing is
//   found yet, later start bytes are not tried;
// - a frame that would reach offset 999,999 is not taken at that position;
// - otherwise the check byte decides; a wrong one skips the start byte.
//
// Each call costs time in proportion to the bytes it looks at, not bytes
// times frame length: check bytes come from running XOR values and the line
// walks of type 40 frames share their work, both kept in scratch arrays that
// live as long as this object. Past the first few positions the search reads
// ahead in blocks that it marks without branching (with vector instructions
// where the processor has them), so a buffer of noise is crossed at memory
// speed.
class Rahmensuche
{
public:
    static constexpr int StartGrenze = 999994;
    static constexpr int EndGrenze = 999999;

    struct Ergebnis {
        bool gefunden = false;
        int position = 0; // where the frame starts
        int laenge = 0;   // its length, check byte included
    };

    Ergebnis Suchen(const quint8* puffer, int anzahl);

    // Whether the vector instructions may be used where the processor has
    // them; off, the portable marking runs. For comparing the two in tests.
    static void VektorErlauben(bool erlaubt);
    static bool VektorAktiv();

private:
    enum Schritt { Weiter, Gefunden, Halt };
    // The rules at one position: skip it, a frame there, or stop searching.
    Schritt Stelle(int p, Ergebnis& e);
    // The same at position 0 on the bytes alone; Weiter when there is no
    // frame there.
    Schritt Vorne(Ergebnis& e);
    // XOR of bytes 0 .. index-1, computed forward as far as needed.
    quint8 LaufendesXor(int index);
    void XorBis(int index);
    // Positions [p, p + Block) that need a closer look, one bit each.
    quint64 BlockMarkieren(int p);
    quint64 BlockMarkierenVektor(int p);
    void XorBisVektor(int index);
    // Offset of the last zero byte received, or -1; a line walk starting
    // after it can only run past the end.
    int LetzteNull();
    // Length of a type 40 frame at p (same result as VykRahmen::RahmenLaenge).
    int Meldetext0Laenge(int p);
    // Offset of the zero line length reached from q, or -1 when the walk
    // runs past the received bytes.
    int Terminator(int q);
    void ZielFensterBerechnen(int von);
    // The same by walking, sharing the walks of one call.
    int TerminatorWeg(int q);

    const quint8* mPuffer = nullptr;
    int mAnzahl = 0;
    std::vector<quint8> mXor;
    int mXorBis = 0;
    int mLetzteNull = -2; // -2: not looked for yet
    std::vector<qint32> mZiel;
    std::vector<quint32> mStempel;
    quint32 mLauf = 0;
    std::vector<int> mPfad;
    // Walk ends of the positions [mZVon, mZBis), see ZielFensterBerechnen.
    std::vector<qint32> mZ;
    int mZVon = 0;
    int mZBis = 0;
    int mZFenster = 64;
};

#endif
