#include "protocol/Rahmensuche.h"

#include "protocol/VykRahmen.h"

#include <algorithm>

namespace {

// Length rule per type byte as L = faktor * n + summand (n = byte 1); a
// summand of 0 marks a byte that starts no frame. Type 40 is measured apart.
struct Laengenregel {
    quint8 faktor[256];
    quint8 summand[256];
    Laengenregel()
    {
        for (int t = 0; t < 256; ++t) {
            faktor[t] = 0;
            summand[t] = 0;
            if (!VykRahmen::IstStartbyte(quint8(t)))
                continue;
            // The rule read off two length bytes, so both tables follow the
            // one definition of the lengths.
            const quint8 null[2] = {quint8(t), 0};
            const quint8 eins[2] = {quint8(t), 1};
            const int l0 = VykRahmen::RahmenLaenge(null, t, 0, 2);
            const int l1 = VykRahmen::RahmenLaenge(eins, t, 0, 2);
            faktor[t] = quint8(l1 - l0);
            summand[t] = quint8(l0);
        }
    }
};

const Laengenregel& Regel()
{
    static const Laengenregel regel;
    return regel;
}

} // namespace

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

    const Laengenregel& regel = Regel();
    const int ende = qMin(anzahl, StartGrenze);
    for (int p = 0; p < ende; ++p) {
        const quint8 typ = puffer[p];
        const int summand = regel.summand[typ];
        if (summand == 0)
            continue;
        int laenge;
        if (typ == 40) {
            laenge = Meldetext0Laenge(p);
        } else {
            const int n = p + 1 < anzahl ? puffer[p + 1] : 0;
            laenge = regel.faktor[typ] * n + summand;
        }
        if (qint64(p) + laenge > anzahl)
            return e;
        if (p + laenge >= EndGrenze)
            continue;
        // XOR of bytes p .. p+L-2 equals byte p+L-1 exactly when the running
        // XOR at p+L equals the one at p.
        const quint8 bisEnde = LaufendesXor(p + laenge);
        if (bisEnde == mXor[size_t(p)]) {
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
