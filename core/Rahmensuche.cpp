#include "Rahmensuche.h"

#include "VykRahmen.h"

#include <algorithm>

Rahmensuche::Ergebnis Rahmensuche::Suchen(const quint8* puffer, int anzahl)
{
    Ergebnis e;
    if (!puffer || anzahl <= 0)
        return e;
    mPuffer = puffer;
    mAnzahl = anzahl;
    if (int(mXor.size()) < anzahl + 1)
        mXor.resize(size_t(anzahl) + 1);
    mXor[0] = 0;
    mXorBis = 0;
    if (++mLauf == 0) { // stamps wrapped: forget every old mark
        std::fill(mStempel.begin(), mStempel.end(), 0u);
        mLauf = 1;
    }

    for (int p = 0; p < anzahl && p < StartGrenze; ++p) {
        const quint8 typ = puffer[p];
        if (!VykRahmen::IstStartbyte(typ))
            continue;
        const int laenge = typ == 40 ? Meldetext0Laenge(p) : VykRahmen::RahmenLaenge(puffer, typ, p, anzahl);
        if (qint64(p) + laenge > anzahl)
            return e;
        if (p + laenge >= EndGrenze)
            continue;
        // XOR of bytes p .. p+L-2 equals byte p+L-1 exactly when the running
        // XOR at p+L equals the one at p.
        if (LaufendesXor(p + laenge) == LaufendesXor(p)) {
            e.gefunden = true;
            e.position = p;
            e.laenge = laenge;
            return e;
        }
    }
    return e;
}

quint8 Rahmensuche::LaufendesXor(int index)
{
    while (mXorBis < index) {
        mXor[size_t(mXorBis) + 1] = mXor[size_t(mXorBis)] ^ mPuffer[mXorBis];
        ++mXorBis;
    }
    return mXor[size_t(index)];
}

int Rahmensuche::Meldetext0Laenge(int p)
{
    const int zeilen = p + 3 < mAnzahl ? mPuffer[p + 3] : 0;
    if (p + 2 * zeilen + 4 > mAnzahl)
        return mAnzahl + 1;
    const int ende = Terminator(p + 4);
    return ende < 0 ? VykRahmen::Meldetext0Laenge : ende - p + 2;
}

int Rahmensuche::Terminator(int q)
{
    if (int(mZiel.size()) < mAnzahl) {
        mZiel.resize(size_t(mAnzahl));
        mStempel.resize(size_t(mAnzahl), 0u);
    }
    // Follow the line lengths until a zero, the end, or a position whose
    // answer is already known; then every position passed shares the answer.
    mPfad.clear();
    int ziel;
    for (;;) {
        if (q >= mAnzahl) {
            ziel = -1;
            break;
        }
        if (mStempel[size_t(q)] == mLauf) {
            ziel = mZiel[size_t(q)];
            break;
        }
        const int b = mPuffer[q];
        if (b == 0) {
            ziel = q;
            break;
        }
        mPfad.push_back(q);
        q += b + 1;
    }
    for (int besucht : mPfad) {
        mZiel[size_t(besucht)] = ziel;
        mStempel[size_t(besucht)] = mLauf;
    }
    return ziel;
}
