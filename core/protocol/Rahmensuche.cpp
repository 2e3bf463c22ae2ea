#include "protocol/Rahmensuche.h"

#include "protocol/VykRahmen.h"

#include <QtAlgorithms>

#include <algorithm>
#include <cstring>

namespace {

// Length rule per type byte as L = faktor * n + summand (n = byte 1); a
// summand of 0 marks a byte that starts no frame. Type 40 is measured apart.
struct Laengenregel {
    quint8 faktor[256];
    quint8 summand[256];
    // The longest reach of a frame by the rule, type 40 included.
    int hoechstLaenge = 0;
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
            hoechstLaenge = std::max(hoechstLaenge, faktor[t] * 255 + summand[t]);
        }
    }
};

// Positions looked at one by one before the search reads ahead in blocks: a
// frame at the front, as while a burst drains, is found without look-ahead.
constexpr int Vorlauf = 16;
// Positions per block of the look-ahead (one bit each in a mask).
constexpr int Block = 64;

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
    mZVon = mZBis = 0;
    mZFenster = 64;

    const Laengenregel& regel = Regel();
    const int ende = qMin(anzahl, StartGrenze);
    int p = 0;
    for (; p < ende && p < Vorlauf; ++p) {
        const Schritt s = Stelle(p, e);
        if (s != Weiter)
            return e;
    }

    // Blocks while a whole block and its length bytes lie within the
    // received bytes. Each position is marked without branching when it
    // needs a closer look: a start byte whose frame is a message text, runs
    // past the received bytes or the buffer's end, or has a matching check
    // byte. Noise marks few; the marked ones are taken in order as above.
    const quint8* x = nullptr;
    while (p + Block < ende) {
        const int bis = p + Block;
        XorBis(qMin(anzahl, bis + regel.hoechstLaenge));
        x = mXor.data();
        quint64 maske = 0;
        for (int q = p; q < bis; ++q) {
            const quint8 typ = puffer[q];
            const int summand = regel.summand[typ];
            const int ziel = q + regel.faktor[typ] * puffer[q + 1] + summand;
            const bool ueber = ziel > anzahl || ziel >= EndGrenze;
            const int zi = ueber ? q : ziel;
            const bool naeher = (typ == 40) | ueber | (x[zi] == x[q]);
            maske |= quint64((summand != 0) & naeher) << (q - p);
        }
        while (maske) {
            const int q = p + qCountTrailingZeroBits(maske);
            maske &= maske - 1;
            if (Stelle(q, e) != Weiter)
                return e;
        }
        p = bis;
    }

    for (; p < ende; ++p) {
        if (Stelle(p, e) != Weiter)
            return e;
    }
    return e;
}

Rahmensuche::Schritt Rahmensuche::Stelle(int p, Ergebnis& e)
{
    const Laengenregel& regel = Regel();
    const quint8 typ = mPuffer[p];
    const int summand = regel.summand[typ];
    if (summand == 0)
        return Weiter;
    int laenge;
    if (typ == 40) {
        laenge = Meldetext0Laenge(p);
    } else {
        const int n = p + 1 < mAnzahl ? mPuffer[p + 1] : 0;
        laenge = regel.faktor[typ] * n + summand;
    }
    if (qint64(p) + laenge > mAnzahl)
        return Halt;
    if (p + laenge >= EndGrenze)
        return Weiter;
    // XOR of bytes p .. p+L-2 equals byte p+L-1 exactly when the running
    // XOR at p+L equals the one at p.
    const quint8 bisEnde = LaufendesXor(p + laenge);
    if (bisEnde != mXor[size_t(p)])
        return Weiter;
    e.gefunden = true;
    e.position = p;
    e.laenge = laenge;
    return Gefunden;
}

void Rahmensuche::XorBis(int index)
{
    // Ahead in whole words, and past the front by a stretch at a time: the
    // byte-wise tail is the slow part, while a frame at the front (a burst
    // draining) needs no more than its own bytes.
    if (index > 64)
        index = qMax(index, mXorBis + 64);
    index = qMin(mAnzahl, (index + 7) & ~7);
    int i = mXorBis;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Eight bytes at a time: within a word the prefix XOR takes three
    // shifts, then the carry from the words before is spread over it.
    quint8 c = mXor[size_t(i)];
    while (i + 8 <= index) {
        quint64 w;
        std::memcpy(&w, mPuffer + i, 8);
        w ^= w << 8;
        w ^= w << 16;
        w ^= w << 32;
        w ^= 0x0101010101010101ULL * c;
        std::memcpy(&mXor[size_t(i) + 1], &w, 8);
        c = quint8(w >> 56);
        i += 8;
    }
#endif
    for (; i < index; ++i)
        mXor[size_t(i) + 1] = mXor[size_t(i)] ^ mPuffer[i];
    if (i > mXorBis)
        mXorBis = i;
}

quint8 Rahmensuche::LaufendesXor(int index)
{
    if (mXorBis < index)
        XorBis(index);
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
    if (q >= mAnzahl)
        return -1;
    // A message text at the front, as while a burst drains, ends soon: walk.
    if (q < Vorlauf + 4)
        return TerminatorWeg(q);
    if (q < mZVon || q >= mZBis)
        ZielFensterBerechnen(q);
    const int v = mZ[size_t(q - mZVon)];
    if (v >= -1)
        return v;
    // The walk leaves the window: follow it from where it leaves.
    return TerminatorWeg(-v - 2);
}

// Where the line walk from each position of [von, von + size) ends, worked
// out backwards in one pass: a position's walk is its own zero, or the walk
// of the position it jumps to. A jump past the received bytes ends at -1, a
// jump out of the window is kept as -(target) - 2. The window grows with
// each one a call needs, so a call pays for about what it looks at.
void Rahmensuche::ZielFensterBerechnen(int von)
{
    const int bis = qMin(mAnzahl, von + mZFenster);
    mZFenster = qMin(mZFenster * 2, 1 << 16);
    if (int(mZ.size()) < bis - von)
        mZ.resize(size_t(bis - von));
    qint32* z = mZ.data() - von;
    for (int i = bis - 1; i >= von; --i) {
        const int b = mPuffer[i];
        const int n = i + b + 1;
        int v;
        if (b == 0)
            v = i;
        else if (n >= mAnzahl)
            v = -1;
        else if (n < bis)
            v = z[n];
        else
            v = -n - 2;
        z[i] = v;
    }
    mZVon = von;
    mZBis = bis;
}

int Rahmensuche::TerminatorWeg(int q)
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
