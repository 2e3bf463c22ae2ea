#include "protocol/Rahmensuche.h"

#include "protocol/VykRahmen.h"

#include <QtAlgorithms>

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#define RAHMENSUCHE_AVX2 1
#include <immintrin.h>
#endif

namespace {

// Length rule per type byte as L = faktor * n + summand (n = byte 1); a
// summand of 0 marks a byte that starts no frame. Type 40 is measured apart.
struct Laengenregel {
    quint8 faktor[256];
    quint8 summand[256];
    // The longest frame: by the rule, or a message text whose walk meets no
    // zero.
    int hoechstLaenge = VykRahmen::Meldetext0Laenge;
    // The same rule for the vector marking: summand | faktor << 4 per type,
    // as one row of 16 per high nibble that has start bytes.
    alignas(32) quint8 zeile[16][32];
    quint8 zeileHoch[16];
    int zeilen = 0;
    bool vektorTauglich = true;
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
        for (int h = 0; h < 16; ++h) {
            quint8 kode[16];
            bool belegt = false;
            for (int l = 0; l < 16; ++l) {
                const int t = h * 16 + l;
                if (summand[t] > 15 || faktor[t] > 15)
                    vektorTauglich = false;
                kode[l] = quint8(summand[t] | faktor[t] << 4);
                belegt |= kode[l] != 0;
            }
            if (!belegt)
                continue;
            std::memcpy(zeile[zeilen], kode, 16);
            std::memcpy(zeile[zeilen] + 16, kode, 16);
            zeileHoch[zeilen] = quint8(h);
            ++zeilen;
        }
        // 16-bit lanes hold the lengths and the limits they are held against.
        if (hoechstLaenge > 30000)
            vektorTauglich = false;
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

std::atomic<bool> vektorErlaubt{true};

// XOR of the first anzahl bytes, a word at a time.
quint8 XorUeber(const quint8* bytes, int anzahl)
{
    quint64 w = 0;
    int i = 0;
    for (; i + 8 <= anzahl; i += 8) {
        quint64 t;
        std::memcpy(&t, bytes + i, 8);
        w ^= t;
    }
    w ^= w >> 32;
    w ^= w >> 16;
    w ^= w >> 8;
    quint8 x = quint8(w);
    for (; i < anzahl; ++i)
        x ^= bytes[i];
    return x;
}

bool VektorVorhanden()
{
#ifdef RAHMENSUCHE_AVX2
    static const bool vorhanden = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && Regel().vektorTauglich;
    }();
    return vorhanden;
#else
    return false;
#endif
}

} // namespace

void Rahmensuche::VektorErlauben(bool erlaubt)
{
    vektorErlaubt = erlaubt;
}

bool Rahmensuche::VektorAktiv()
{
    return vektorErlaubt && VektorVorhanden();
}

Rahmensuche::Ergebnis Rahmensuche::Suchen(const quint8* puffer, int anzahl)
{
    Ergebnis e;
    if (!puffer || anzahl <= 0)
        return e;

    mPuffer = puffer;
    mAnzahl = anzahl;
    mLetzteNull = -2;
    // A burst drains frame by frame from the front: a frame there is checked
    // directly, without the scratch arrays.
    if (Vorne(e) != Weiter)
        return e;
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

    const int ende = qMin(anzahl, StartGrenze);
    int p = 1;
    for (; p < ende && p < Vorlauf; ++p) {
        const Schritt s = Stelle(p, e);
        if (s != Weiter)
            return e;
    }

    // Blocks while a whole block and the bytes its frames' headers need lie
    // within the received bytes. Each position is marked without branching
    // when it needs a closer look: a start byte whose frame runs past the
    // received bytes or the buffer's end, has a matching check byte, or is a
    // message text whose line walk may end at a zero byte. Noise marks few;
    // the marked ones are taken in order as above.
    const int weite = Regel().hoechstLaenge;
    const bool vektor = VektorAktiv();
    while (p + Block + 3 < ende) {
        const int bis = p + Block;
        // Running XOR values a good stretch ahead at a time: fewer calls,
        // longer runs of the vector loop.
        if (mXorBis < qMin(anzahl, bis + weite))
            XorBis(qMin(anzahl, qMax(bis + weite, mXorBis + 4096)));
        quint64 maske = vektor ? BlockMarkierenVektor(p) : BlockMarkieren(p);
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

quint64 Rahmensuche::BlockMarkieren(int p)
{
    const Laengenregel& regel = Regel();
    const quint8* puffer = mPuffer;
    const quint8* x = mXor.data();
    const int anzahl = mAnzahl;
    const int grenze = qMin(anzahl, EndGrenze - 1);
    // Only a block with a message text start needs to know about zeros.
    const int null = mLetzteNull != -2 || std::memchr(puffer + p, 40, Block) ? LetzteNull() : -1;
    quint64 maske = 0;
    for (int k = 0; k < Block; ++k) {
        const int q = p + k;
        const quint8 typ = puffer[q];
        const bool ist40 = typ == 40;
        // A message text whose walk cannot meet a zero is as long as the
        // longest one, so it is checked like any other frame.
        const int laenge = ist40 ? int(VykRahmen::Meldetext0Laenge)
                                 : regel.faktor[typ] * puffer[q + 1] + regel.summand[typ];
        const bool ueber = q + laenge > grenze;
        const bool walk = (q + 2 * puffer[q + 3] + 4 > anzahl) | (q + 4 <= null);
        const bool naeher = ueber | (ist40 & walk) | (x[ueber ? q : q + laenge] == x[q]);
        maske |= quint64((regel.summand[typ] != 0) & naeher) << k;
    }
    return maske;
}

#ifdef RAHMENSUCHE_AVX2

namespace {

// For 16 lanes, seen from position k of a block: which need a closer look
// (the frame runs past the received bytes or the buffer's end, or is a
// message text whose walk may end at a zero). The length of a lane that runs
// past is set to 0, so its check byte is read where it is safe.
__attribute__((target("avx2"))) inline __m256i ZwangMarkieren(__m256i& laenge, __m256i k, __m256i ist40,
                                                                __m256i zeilen, __m256i grenze, __m256i rest,
                                                                __m256i null)
{
    const __m256i ueber = _mm256_cmpgt_epi16(laenge, _mm256_sub_epi16(grenze, k));
    const __m256i kopf = _mm256_add_epi16(_mm256_add_epi16(zeilen, zeilen), _mm256_set1_epi16(4));
    const __m256i kurz = _mm256_cmpgt_epi16(kopf, _mm256_sub_epi16(rest, k));
    const __m256i nullVorne = _mm256_xor_si256(_mm256_cmpgt_epi16(k, null), _mm256_cmpeq_epi8(k, k));
    laenge = _mm256_andnot_si256(ueber, laenge);
    return _mm256_or_si256(ueber, _mm256_and_si256(ist40, _mm256_or_si256(kurz, nullVorne)));
}

} // namespace

__attribute__((target("avx2"))) quint64 Rahmensuche::BlockMarkierenVektor(int p)
{
    const Laengenregel& regel = Regel();
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i eins = _mm256_set1_epi8(1);
    const __m256i null8 = _mm256_setzero_si256();
    // Lengths are worked out in 16-bit lanes split off the bytes within each
    // half of the register, so the lanes run 0-7, 16-23 and 8-15, 24-31;
    // packing back restores the order.
    const __m256i indexVorn = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23);
    const __m256i indexHinten = _mm256_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31);
    const quint8* x = mXor.data();
    quint64 maske = 0;
    for (int h = 0; h < Block; h += 32) {
        const int b = p + h;
        const __m256i typ = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mPuffer + b));
        const __m256i n = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mPuffer + b + 1));
        const __m256i tief = _mm256_and_si256(typ, nibble);
        const __m256i hoch = _mm256_and_si256(_mm256_srli_epi16(typ, 4), nibble);
        __m256i kode = null8;
        for (int z = 0; z < regel.zeilen; ++z) {
            const __m256i zeile = _mm256_load_si256(reinterpret_cast<const __m256i*>(regel.zeile[z]));
            const __m256i hier = _mm256_cmpeq_epi8(hoch, _mm256_set1_epi8(char(regel.zeileHoch[z])));
            kode = _mm256_or_si256(kode, _mm256_and_si256(_mm256_shuffle_epi8(zeile, tief), hier));
        }
        const __m256i summand = _mm256_and_si256(kode, nibble);
        const __m256i faktor = _mm256_and_si256(_mm256_srli_epi16(kode, 4), nibble);
        const __m256i ist40 = _mm256_cmpeq_epi8(typ, _mm256_set1_epi8(40));
        const int null = mLetzteNull != -2 ? mLetzteNull : _mm256_movemask_epi8(ist40) ? LetzteNull() : -1;

        // faktor * n + summand for each half of the lanes in one step.
        __m256i vorn = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(n, summand), _mm256_unpacklo_epi8(faktor, eins));
        __m256i hinten = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(n, summand), _mm256_unpackhi_epi8(faktor, eins));
        const __m256i ist40Vorn = _mm256_unpacklo_epi8(ist40, ist40);
        const __m256i ist40Hinten = _mm256_unpackhi_epi8(ist40, ist40);

        // Limits as seen from position b.
        const int grenze = qMin(mAnzahl, EndGrenze - 1) - b;
        const int rest = mAnzahl - b;
        const int nullRest = null - 4 - b; // lanes up to this one have a zero ahead
        __m256i zwang;
        if (grenze - 31 >= VykRahmen::Meldetext0Laenge && (nullRest < 0 || nullRest >= 31)) {
            // Far from the end, and the message texts all alike: no frame
            // runs past, no header either (the longest frame is a message
            // text), and either no message text meets a zero (then it is as
            // long as the longest) or all may (then a step of 0 marks them).
            const __m256i laenge40 = _mm256_set1_epi16(short(nullRest < 0 ? VykRahmen::Meldetext0Laenge : 0));
            vorn = _mm256_blendv_epi8(vorn, laenge40, ist40Vorn);
            hinten = _mm256_blendv_epi8(hinten, laenge40, ist40Hinten);
            zwang = null8;
        } else {
            const __m256i laenge40 = _mm256_set1_epi16(short(VykRahmen::Meldetext0Laenge));
            vorn = _mm256_blendv_epi8(vorn, laenge40, ist40Vorn);
            hinten = _mm256_blendv_epi8(hinten, laenge40, ist40Hinten);
            const __m256i zeilen = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mPuffer + b + 3));
            // Clamped to what 16 bits hold; no length reaches that.
            const __m256i grenzeW = _mm256_set1_epi16(short(qMin(grenze, 30000)));
            const __m256i restW = _mm256_set1_epi16(short(qMin(rest, 30000)));
            const __m256i nullW = _mm256_set1_epi16(short(qBound(-1, nullRest, 30000)));
            zwang = _mm256_packs_epi16(
                ZwangMarkieren(vorn, indexVorn, ist40Vorn, _mm256_unpacklo_epi8(zeilen, null8), grenzeW, restW, nullW),
                ZwangMarkieren(hinten, indexHinten, ist40Hinten, _mm256_unpackhi_epi8(zeilen, null8), grenzeW, restW,
                               nullW));
        }
        alignas(32) quint16 schritt[32];
        _mm256_store_si256(reinterpret_cast<__m256i*>(schritt), vorn);
        _mm256_store_si256(reinterpret_cast<__m256i*>(schritt + 16), hinten);

        // The check bytes: the running XOR where each frame ends, read one
        // by one (a gather is slower on some processors) into words, which
        // the vector takes from registers. The steps are read back from
        // memory: a load each costs less than taking them out of the vector.
        const quint8* xb = x + b;
        asm volatile("" ::: "memory");
        __m128i ende[4];
        for (int v = 0; v < 4; ++v) {
            // Lane k's step, in the order the 16-bit lanes run.
            const int basis = v == 1 ? 16 : v == 2 ? 8 : 8 * v;
            __m128i w = _mm_cvtsi32_si128((xb + schritt[basis])[8 * v]);
            w = _mm_insert_epi8(w, (xb + schritt[basis + 1])[8 * v + 1], 1);
            w = _mm_insert_epi8(w, (xb + schritt[basis + 2])[8 * v + 2], 2);
            w = _mm_insert_epi8(w, (xb + schritt[basis + 3])[8 * v + 3], 3);
            w = _mm_insert_epi8(w, (xb + schritt[basis + 4])[8 * v + 4], 4);
            w = _mm_insert_epi8(w, (xb + schritt[basis + 5])[8 * v + 5], 5);
            w = _mm_insert_epi8(w, (xb + schritt[basis + 6])[8 * v + 6], 6);
            w = _mm_insert_epi8(w, (xb + schritt[basis + 7])[8 * v + 7], 7);
            ende[v] = w;
        }
        const __m256i gleich = _mm256_cmpeq_epi8(
            _mm256_set_m128i(_mm_unpacklo_epi64(ende[2], ende[3]), _mm_unpacklo_epi64(ende[0], ende[1])),
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(xb)));
        const __m256i kein = _mm256_cmpeq_epi8(kode, null8);
        const __m256i mark = _mm256_andnot_si256(kein, _mm256_or_si256(gleich, zwang));
        maske |= quint64(quint32(_mm256_movemask_epi8(mark))) << h;
    }
    return maske;
}

namespace {

// Prefix XOR of 32 bytes by themselves: four shifts within each half, then
// the lower half's total into the upper.
__attribute__((target("avx2"))) inline __m256i PraefixXor(__m256i v)
{
    v = _mm256_xor_si256(v, _mm256_slli_si256(v, 1));
    v = _mm256_xor_si256(v, _mm256_slli_si256(v, 2));
    v = _mm256_xor_si256(v, _mm256_slli_si256(v, 4));
    v = _mm256_xor_si256(v, _mm256_slli_si256(v, 8));
    const __m256i summe = _mm256_shuffle_epi8(v, _mm256_set1_epi8(15));
    return _mm256_xor_si256(v, _mm256_permute2x128_si256(summe, summe, 0x08));
}

// The last byte of v in every byte.
__attribute__((target("avx2"))) inline __m256i LetztesByte(__m256i v)
{
    return _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, _mm256_set1_epi8(15)), 0xFF);
}

} // namespace

__attribute__((target("avx2"))) void Rahmensuche::XorBisVektor(int index)
{
    // 64 bytes at a time in two independent halves; only the carry runs
    // from one to the next, by one XOR each.
    int i = mXorBis;
    __m256i c = _mm256_set1_epi8(char(mXor[size_t(i)]));
    while (i + 64 <= index) {
        const __m256i a = PraefixXor(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(mPuffer + i)));
        const __m256i b = PraefixXor(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(mPuffer + i + 32)));
        const __m256i cb = _mm256_xor_si256(c, LetztesByte(a));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(&mXor[size_t(i) + 1]), _mm256_xor_si256(a, c));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(&mXor[size_t(i) + 33]), _mm256_xor_si256(b, cb));
        c = _mm256_xor_si256(cb, LetztesByte(b));
        i += 64;
    }
    mXorBis = i;
}

#else

quint64 Rahmensuche::BlockMarkierenVektor(int p)
{
    return BlockMarkieren(p);
}

void Rahmensuche::XorBisVektor(int)
{
}

#endif

int Rahmensuche::LetzteNull()
{
    if (mLetzteNull == -2) {
#ifdef __GLIBC__
        const void* n = memrchr(mPuffer, 0, size_t(mAnzahl));
        mLetzteNull = n ? int(static_cast<const quint8*>(n) - mPuffer) : -1;
#else
        mLetzteNull = mAnzahl - 1;
        while (mLetzteNull >= 0 && mPuffer[mLetzteNull] != 0)
            --mLetzteNull;
#endif
    }
    return mLetzteNull;
}

Rahmensuche::Schritt Rahmensuche::Vorne(Ergebnis& e)
{
    const Laengenregel& regel = Regel();
    const quint8 typ = mPuffer[0];
    if (regel.summand[typ] == 0)
        return Weiter;
    int laenge;
    if (typ == 40) {
        const int zeilen = mAnzahl > 3 ? mPuffer[3] : 0;
        if (2 * zeilen + 4 > mAnzahl)
            return Halt;
        laenge = VykRahmen::Meldetext0Laenge;
        int o = 4;
        for (int schritte = 0; o < mAnzahl; ++schritte) {
            const int b = mPuffer[o];
            if (b == 0) {
                laenge = o + 2;
                break;
            }
            if (schritte >= 64 && o > LetzteNull())
                break; // no zero ahead: runs past the end
            o += b + 1;
        }
    } else {
        laenge = regel.faktor[typ] * (mAnzahl > 1 ? mPuffer[1] : 0) + regel.summand[typ];
    }
    if (laenge > mAnzahl)
        return Halt;
    if (laenge >= EndGrenze || XorUeber(mPuffer, laenge - 1) != mPuffer[laenge - 1])
        return Weiter;
    e.gefunden = true;
    e.position = 0;
    e.laenge = laenge;
    return Gefunden;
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
    if (index - mXorBis >= 128 && VektorAktiv())
        XorBisVektor(index);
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
        // Only one XOR on the carry's path from word to word.
        const quint8 summe = quint8(w >> 56);
        w ^= 0x0101010101010101ULL * c;
        std::memcpy(&mXor[size_t(i) + 1], &w, 8);
        c ^= summe;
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
    // A walk that starts after the last zero runs past the end; finding
    // that zero from the back costs less than walking.
    if (q > LetzteNull())
        return -1;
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
    // Room for the longest jump out of the window, filled with where such a
    // jump leads, so the pass itself needs no bounds checks.
    const size_t groesse = size_t(bis - von) + 257;
    if (mZ.size() < groesse)
        mZ.resize(groesse);
    qint32* z = mZ.data() - von;
    for (int n = bis; n < bis + 257; ++n)
        z[n] = n >= mAnzahl ? -1 : -n - 2;
    const quint8* puffer = mPuffer;
    const auto schritt = [&](qptrdiff i) {
        const qptrdiff b = puffer[i];
        const qint32 weiter = z[i + b + 1];
        z[i] = b == 0 ? qint32(i) : weiter;
    };
    qptrdiff i = bis - 1;
    for (; i - 3 >= von; i -= 4) {
        schritt(i);
        schritt(i - 1);
        schritt(i - 2);
        schritt(i - 3);
    }
    for (; i >= von; --i)
        schritt(i);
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
    for (int schritte = 0;; ++schritte) {
        // A long walk looks for the last zero once: past it, the walk can
        // only run past the end.
        if (q >= mAnzahl || (schritte >= 64 && q > LetzteNull())) {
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
