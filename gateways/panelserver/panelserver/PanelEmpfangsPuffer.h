#ifndef PANELEMPFANGSPUFFER_H
#define PANELEMPFANGSPUFFER_H

#include <QByteArray>
#include <QtGlobal>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

// The receive buffer of one panel-server client together with the state of
// its frame search, so that every byte costs the search a bounded amount of
// work however the bytes arrive:
//  - a running XOR over the bytes answers "is this check byte right?" for a
//    candidate frame of any length in constant time;
//  - each position is looked at once; a candidate whose rest has not arrived
//    waits, ordered by where it will end, and is checked once it is complete;
//  - the bytes handled are dropped by moving a start mark, and the storage
//    is compacted only when the dead part outweighs the live one.
// Bytes enter only through Anhaengen() and leave only through VorneEntfernen()
// (or Suchen()'s drop rule), which keeps the search state true to the bytes.
class PanelEmpfangsPuffer
{
public:
    PanelEmpfangsPuffer();

    int size() const { return int(mDaten.size()) - mAnfang; }
    bool isEmpty() const { return size() == 0; }
    const char* constData() const { return mDaten.constData() + mAnfang; }
    quint8 Byte(int i) const { return quint8(mDaten.at(mAnfang + i)); }
    // A copy of the first n bytes.
    QByteArray left(int n) const;
    // The valid bytes without copying; valid until the buffer next changes.
    QByteArray Ansicht() const;

    // Takes at most the room left up to PanelRahmen::PufferGroesse; returns
    // how many bytes it took.
    int Anhaengen(const char* daten, int anzahl);
    void VorneEntfernen(int anzahl);
    void Leeren() { VorneEntfernen(size()); }

    // XOR of `anzahl` bytes from position `von`, in constant time.
    quint8 Xor(int von, int anzahl) const;

    // Looks for the first complete frame of either kind with a correct check
    // byte. Found: the bytes in front of it are dropped and it starts the
    // buffer. Not found: the bytes in front of the first position where a
    // frame may still start (its rest not yet here) are dropped, all of them
    // when there is none. `appGeprueft` hears of every complete app frame
    // whose check byte is compared (type, whether it matched), in position
    // order; it must not change the buffer.
    struct Ergebnis {
        bool gefunden = false;
        bool app = false;
    };
    Ergebnis Suchen(const std::function<void(quint8 typ, bool ok)>& appGeprueft = {});

    // Work done by Suchen() so far: positions looked at and candidates
    // checked, each of bounded cost. Grows with the bytes received, not with
    // the number of searches.
    quint64 Schritte() const { return mSchritte; }

    // Total length of a frame starting at `pos` whose header is complete, 0
    // when the byte there starts no frame (or a screen-panel type with a
    // second byte not allowed), -1 when the header is not complete yet.
    int RahmenLaenge(int pos) const;

private:
    // Positions are counted from the first byte the connection received, in
    // 32 bits: everything the search keeps lies within 300 kB of the newest
    // byte, so the differences below never wrap.
    int Relativ(quint32 absolut) const { return qint32(absolut - quint32(mEntfernt)); }
    quint32 Absolut(int relativ) const { return quint32(mEntfernt) + quint32(relativ); }
    static int Laenge(const uchar* b, int n, int pos);
    void Verdichten();

    QByteArray mDaten;
    // mPraefix[i] is the XOR of mDaten[0..i-1]; one entry more than mDaten.
    QByteArray mPraefix;
    int mAnfang = 0;
    // Bytes dropped from the front since the connection began.
    quint64 mEntfernt = 0;
    // First position not looked at yet.
    quint32 mWeiter = 0;
    // Candidates whose rest has not arrived. Those pushed with an end not
    // before the end of the last one pushed there (all of a flood of one
    // claimed length) wait in mMonoton, by start, which is then also the
    // order of their ends. The others wait on a heap of (end, start), the
    // smallest end on top, with their starts in order in mWartend for the
    // drop rule.
    std::deque<quint32> mMonoton;
    std::vector<std::pair<quint32, quint32>> mNachEnde;
    std::deque<quint32> mWartend;
    // Candidates complete but not yet checked, the smallest start on top.
    std::vector<quint32> mFertig;
    // Candidates completed by the bytes of this search (kept for its storage).
    std::vector<quint32> mLos;
    quint64 mSchritte = 0;
};

#endif
