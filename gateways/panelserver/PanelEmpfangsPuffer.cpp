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
        // Nothing live: start the storage afresh (positions go on counting).
        mDaten.clear();
        mPraefix = QByteArray(1, '\0');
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
    const int n = size();
    const quint8 typ = Byte(pos);
    switch (arten().art[typ]) {
    case App:
        if (pos + PanelRahmen::AppKopfLaenge > n)
            return -1;
        return Byte(pos + 2) + PanelRahmen::AppKopfLaenge + 1;
    case Zelm:
        if (pos + 2 > n)
            return -1;
        if (!PanelRahmen::ZweitesByteErlaubt(typ, Byte(pos + 1)))
            return 0;
        if (pos + PanelRahmen::ZelmKopfLaenge > n)
            return -1;
        return Byte(pos + 2) + 256 * Byte(pos + 3) + PanelRahmen::ZelmKopfLaenge + 1;
    default:
        return 0;
    }
}

bool PanelEmpfangsPuffer::Pruefen(int pos, int laenge) const
{
    return Xor(pos, laenge - 1) == Byte(pos + laenge - 1);
}

PanelEmpfangsPuffer::Ergebnis PanelEmpfangsPuffer::Suchen(const std::function<void(quint8, bool)>& appGeprueft)
{
    Ergebnis e;
    const int n = size();
    if (n <= 0)
        return e;

    auto pruefen = [&](int p, int laenge) {
        ++mSchritte;
        const bool ok = Pruefen(p, laenge);
        const bool app = arten().art[Byte(p)] == App;
        if (app && appGeprueft)
            appGeprueft(Byte(p), ok);
        if (ok)
            e.app = app;
        return ok;
    };

    // Waiting candidates whose rest has now arrived are checked first: they
    // start in front of everything not yet looked at.
    while (!mNachEnde.empty() && Relativ(mNachEnde.front().first) <= n) {
        const quint32 start = mNachEnde.front().second;
        std::pop_heap(mNachEnde.begin(), mNachEnde.end(), EndeSpaeter());
        mNachEnde.pop_back();
        if (Relativ(start) >= 0) {
            mFertig.push_back(start);
            std::push_heap(mFertig.begin(), mFertig.end(), StartSpaeter());
        }
    }
    int treffer = -1;
    while (!mFertig.empty()) {
        const int p = Relativ(mFertig.front());
        std::pop_heap(mFertig.begin(), mFertig.end(), StartSpaeter());
        mFertig.pop_back();
        if (p < 0)
            continue;
        if (pruefen(p, RahmenLaenge(p))) {
            treffer = p;
            // Looked at again by a repeated search while it is not taken out.
            mFertig.push_back(Absolut(p));
            std::push_heap(mFertig.begin(), mFertig.end(), StartSpaeter());
            break;
        }
    }

    if (treffer < 0) {
        int p = qMax(Relativ(mWeiter), 0);
        for (; p < n; ++p) {
            ++mSchritte;
            if (arten().art[Byte(p)] == Keine)
                continue;
            const int laenge = RahmenLaenge(p);
            if (laenge == 0)
                continue;
            // Header incomplete: nothing behind it can be a complete frame.
            if (laenge < 0)
                break;
            if (p + laenge > n) {
                mNachEnde.emplace_back(Absolut(p + laenge), Absolut(p));
                std::push_heap(mNachEnde.begin(), mNachEnde.end(), EndeSpaeter());
                mWartend.push_back(Absolut(p));
                continue;
            }
            if (pruefen(p, laenge)) {
                treffer = p;
                break;
            }
        }
        // A frame found is looked at again by a repeated search.
        mWeiter = Absolut(p);
    }

    int weg = treffer;
    if (treffer < 0) {
        // Everything in front of the first frame that may still complete.
        while (!mWartend.empty()) {
            const int p = Relativ(mWartend.front());
            if (p >= 0 && p + RahmenLaenge(p) > n)
                break;
            mWartend.pop_front();
        }
        weg = Relativ(mWeiter);
        if (!mWartend.empty())
            weg = qMin(weg, Relativ(mWartend.front()));
    }
    if (weg > 0)
        VorneEntfernen(weg);
    e.gefunden = treffer >= 0;
    if (!e.gefunden)
        e.app = false;
    return e;
}
