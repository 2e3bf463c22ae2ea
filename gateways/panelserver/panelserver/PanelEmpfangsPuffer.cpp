#include "panelserver/PanelEmpfangsPuffer.h"

#include "panelserver/PanelRahmen.h"

#include <algorithm>

namespace {

enum Art : quint8 { Keine, App, Zelm };

struct Arten {
    quint8 art[256];
    Arten()
    {
        for (int t = 0; t < 256; ++t)
            art[t] = PanelRahmen::IstAppTyp(quint8(t)) ? App : PanelRahmen::IstZelmTyp(quint8(t)) ? Zelm : Keine;
    }
};

const Arten& arten()
{
    static const Arten a;
    return a;
}

// Order of 32-bit stream positions that lie close together.
bool spaeter(quint32 a, quint32 b)
{
    return qint32(a - b) > 0;
}

// std heaps keep the greatest on top; these put the smallest there.
struct EndeSpaeter {
    bool operator()(const std::pair<quint32, quint32>& a, const std::pair<quint32, quint32>& b) const
    {
        return spaeter(a.first, b.first);
    }
};

struct StartSpaeter {
    bool operator()(quint32 a, quint32 b) const { return spaeter(a, b); }
};

// The dead front of the storage is moved out once it is this large and at
// least as large as the live part.
constexpr int VerdichtenAb = 16384;

} // namespace

PanelEmpfangsPuffer::PanelEmpfangsPuffer()
    : mPraefix(1, '\0')
{
}

QByteArray PanelEmpfangsPuffer::left(int n) const
{
    return QByteArray(constData(), qBound(0, n, size()));
}

QByteArray PanelEmpfangsPuffer::Ansicht() const
{
    return QByteArray::fromRawData(constData(), size());
}

int PanelEmpfangsPuffer::Anhaengen(const char* daten, int anzahl)
{
    const int n = qMin(anzahl, PanelRahmen::PufferGroesse - size());
    if (n <= 0 || !daten)
        return 0;
    if (mAnfang >= VerdichtenAb && mAnfang >= size())
        Verdichten();
    const int alt = int(mDaten.size());
    mDaten.append(daten, n);
    mPraefix.resize(alt + n + 1);
    char* p = mPraefix.data() + alt;
    for (int i = 0; i < n; ++i)
        p[i + 1] = char(p[i] ^ daten[i]);
    return n;
}

void PanelEmpfangsPuffer::VorneEntfernen(int anzahl)
{
    const int n = qBound(0, anzahl, size());
    mAnfang += n;
    mEntfernt += quint64(n);
    if (size() == 0) {
        // Nothing live: the storage starts afresh (positions go on counting)
        // and keeps its room for the next bytes.
        mDaten.resize(0);
        mPraefix.resize(1);
        mPraefix[0] = '\0';
        mAnfang = 0;
    } else if (mAnfang >= VerdichtenAb && mAnfang >= size()) {
        Verdichten();
    }
}

void PanelEmpfangsPuffer::Verdichten()
{
    mDaten.remove(0, mAnfang);
    // The XOR of a range is the XOR of its two ends' entries, so the entries
    // stay good when the front goes.
    mPraefix.remove(0, mAnfang);
    mAnfang = 0;
}

quint8 PanelEmpfangsPuffer::Xor(int von, int anzahl) const
{
    const char* p = mPraefix.constData() + mAnfang;
    return quint8(p[von] ^ p[von + anzahl]);
}

int PanelEmpfangsPuffer::RahmenLaenge(int pos) const
{
    return Laenge(reinterpret_cast<const uchar*>(constData()), size(), pos);
}

int PanelEmpfangsPuffer::Laenge(const uchar* b, int n, int pos)
{
    switch (arten().art[b[pos]]) {
    case App:
        if (pos + PanelRahmen::AppKopfLaenge > n)
            return -1;
        return b[pos + 2] + PanelRahmen::AppKopfLaenge + 1;
    case Zelm:
        if (pos + 2 > n)
            return -1;
        if (!PanelRahmen::ZweitesByteErlaubt(b[pos], b[pos + 1]))
            return 0;
        if (pos + PanelRahmen::ZelmKopfLaenge > n)
            return -1;
        return b[pos + 2] + 256 * b[pos + 3] + PanelRahmen::ZelmKopfLaenge + 1;
    default:
        return 0;
    }
}

PanelEmpfangsPuffer::Ergebnis PanelEmpfangsPuffer::Suchen(const std::function<void(quint8, bool)>& appGeprueft)
{
    Ergebnis e;
    const int n = size();
    if (n <= 0)
        return e;
    const auto* b = reinterpret_cast<const uchar*>(constData());
    const char* x = mPraefix.constData() + mAnfang;
    const quint8* art = arten().art;

    // Checks the complete candidate at p of the given length.
    auto pruefen = [&](int p, int laenge) {
        ++mSchritte;
        const bool ok = quint8(x[p] ^ x[p + laenge - 1]) == b[p + laenge - 1];
        const bool app = art[b[p]] == App;
        if (app && appGeprueft)
            appGeprueft(b[p], ok);
        if (ok)
            e.app = app;
        return ok;
    };

    // Waiting candidates whose rest has now arrived are checked first: they
    // start in front of everything not yet looked at. Those in mMonoton come
    // out in the order of their starts; with any from the heap the order is
    // made by a heap of starts.
    mLos.clear();
    while (!mMonoton.empty()) {
        const int p = Relativ(mMonoton.front());
        if (p >= 0 && p + Laenge(b, n, p) > n)
            break;
        if (p >= 0)
            mLos.push_back(mMonoton.front());
        mMonoton.pop_front();
    }
    bool geordnet = mFertig.empty();
    while (!mNachEnde.empty() && Relativ(mNachEnde.front().first) <= n) {
        const quint32 start = mNachEnde.front().second;
        std::pop_heap(mNachEnde.begin(), mNachEnde.end(), EndeSpaeter());
        mNachEnde.pop_back();
        if (Relativ(start) >= 0) {
            mLos.push_back(start);
            geordnet = false;
        }
    }
    int treffer = -1;
    if (geordnet) {
        for (size_t i = 0; i < mLos.size(); ++i) {
            const int p = Relativ(mLos[i]);
            if (pruefen(p, Laenge(b, n, p))) {
                treffer = p;
                // The hit and those behind it are looked at again by the
                // next search.
                mFertig.assign(mLos.begin() + qsizetype(i), mLos.end());
                std::make_heap(mFertig.begin(), mFertig.end(), StartSpaeter());
                break;
            }
        }
    } else {
        for (quint32 start : mLos) {
            mFertig.push_back(start);
            std::push_heap(mFertig.begin(), mFertig.end(), StartSpaeter());
        }
    }
    while (treffer < 0 && !mFertig.empty()) {
        const int p = Relativ(mFertig.front());
        std::pop_heap(mFertig.begin(), mFertig.end(), StartSpaeter());
        mFertig.pop_back();
        if (p < 0)
            continue;
        if (pruefen(p, Laenge(b, n, p))) {
            treffer = p;
            // Looked at again by a repeated search while it is not taken out.
            mFertig.push_back(Absolut(p));
            std::push_heap(mFertig.begin(), mFertig.end(), StartSpaeter());
        }
    }

    if (treffer < 0) {
        const int anfang = qMax(Relativ(mWeiter), 0);
        // End of the last candidate in mMonoton, while it holds live ones.
        int monotonEnde = -1;
        if (!mMonoton.empty()) {
            const int q = Relativ(mMonoton.back());
            if (q >= 0)
                monotonEnde = q + Laenge(b, n, q);
            else
                mMonoton.clear(); // all of them dropped with the bytes
        }
        int p = anfang;
        for (; p < n; ++p) {
            const quint8 a = art[b[p]];
            if (a == Keine)
                continue;
            int laenge;
            // A header not complete yet: nothing behind it can be a complete
            // frame either.
            if (a == App) {
                if (p + PanelRahmen::AppKopfLaenge > n)
                    break;
                laenge = b[p + 2] + PanelRahmen::AppKopfLaenge + 1;
            } else {
                if (p + 2 > n)
                    break;
                if (!PanelRahmen::ZweitesByteErlaubt(b[p], b[p + 1]))
                    continue;
                if (p + PanelRahmen::ZelmKopfLaenge > n)
                    break;
                laenge = b[p + 2] + 256 * b[p + 3] + PanelRahmen::ZelmKopfLaenge + 1;
            }
            if (p + laenge > n) {
                // Ends that keep rising (a flood of one claimed length) queue
                // up in order; others go on the heap.
                if (p + laenge >= monotonEnde) {
                    mMonoton.push_back(Absolut(p));
                    monotonEnde = p + laenge;
                } else {
                    mNachEnde.emplace_back(Absolut(p + laenge), Absolut(p));
                    std::push_heap(mNachEnde.begin(), mNachEnde.end(), EndeSpaeter());
                    mWartend.push_back(Absolut(p));
                }
                continue;
            }
            if (pruefen(p, laenge)) {
                treffer = p;
                break;
            }
        }
        mSchritte += quint64(p - anfang) + 1;
        // A frame found is looked at again by a repeated search.
        mWeiter = Absolut(p);
    }

    int weg = treffer;
    if (treffer < 0) {
        // Everything in front of the first frame that may still complete.
        while (!mWartend.empty()) {
            const int p = Relativ(mWartend.front());
            if (p >= 0 && p + Laenge(b, n, p) > n)
                break;
            mWartend.pop_front();
        }
        weg = Relativ(mWeiter);
        if (!mWartend.empty())
            weg = qMin(weg, Relativ(mWartend.front()));
        // The front of mMonoton is its first live one still waiting.
        if (!mMonoton.empty())
            weg = qMin(weg, Relativ(mMonoton.front()));
    }
    if (weg > 0)
        VorneEntfernen(weg);
    e.gefunden = treffer >= 0;
    if (!e.gefunden)
        e.app = false;
    return e;
}
