/*
 * Decodes the data packets and name frames of a layout-file transfer and builds the
 * acknowledgement the manager sends back. Each reader clamps its counts to the received length, so
 * a length byte larger than the frame never leads to reads beyond it. BasisnameLesen runs its
 * result through BasisnameSicher before returning it.
 */
#include "protocol/DatProtokoll.h"

#include <QChar>

DatProtokoll::Paket DatProtokoll::PaketLesen(const quint8* rahmen, int laenge)
{
    Paket p;
    // Type, length byte, number, flags and the check byte at least.
    if (!rahmen || laenge < 5)
        return p;
    const int n = rahmen[1];
    const quint8 f = rahmen[3];
    p.lesbar = true;
    // Byte 2 gives bits 0-7 and flag bit 0 gives bit 8: byte 2 = 5 with flags 0x01 gives packet
    // 261.
    p.id = rahmen[2] + 256 * (f & 0x01);
    const int teil = (f >> 4) & 0x07;
    p.teil = teil <= 4 ? teil : -1;
    p.letztes = (f & 0x80) != 0;
    p.daten = rahmen + 4;
    // n - 2 data bytes by the length byte, but never more than the frame
    // holds in front of its check byte.
    p.datenAnzahl = qMax(0, qMin(n - 2, laenge - 5));
    return p;
}

int DatProtokoll::TeilIndex(int teil)
{
    switch (teil) {
    case DatTeil1: return 0;
    case DatTeil2: return 1;
    case DatTeil3: return 2;
    case BdaTeil: return 3;
    case BtrTeil: return 4;
    default: return -1;
    }
}

bool DatProtokoll::QuittierteVersion(const Paket& p)
{
    if (!p.lesbar || p.id != 0 || p.teil != DatTeil1 || p.datenAnzahl < 7)
        return false;
    const quint8* d = p.daten;
    // The test datenAnzahl >= 7 above keeps index 6 inside the frame.
    return d[4] == '3' && d[5] == '.' && (d[6] == '9' || d[6] == '8');
}

QByteArray DatProtokoll::BasisnameLesen(const quint8* rahmen, int laenge)
{
    if (!rahmen || laenge < 3)
        return QByteArray();
    // The name bytes start at byte 2 and are clamped to end before the check byte.
    const int n = qMin<int>(rahmen[1], laenge - 3);
    if (n <= 4)
        return QByteArray();
    const char* name = reinterpret_cast<const char*>(rahmen + 2);
    // A 4-character extension such as ".DAT" ends the name.
    if (name[n - 4] != '.')
        return QByteArray();
    int anfang = 0;
    // Scans back from just before the extension to the last '\', '/' or ':'; "C:\A\PLAN.DAT" gives
    // "PLAN".
    for (int i = n - 5; i >= 0; --i) {
        if (name[i] == '\\' || name[i] == '/' || name[i] == ':') {
            anfang = i + 1;
            break;
        }
    }
    const QByteArray basis(name + anfang, n - 4 - anfang);
    return BasisnameSicher(basis) ? basis : QByteArray();
}

bool DatProtokoll::BasisnameSicher(const QByteArray& name)
{
    if (name.isEmpty() || name.size() > NameHoechstLaenge || name.contains(".."))
        return false;
    for (char c : name) {
        const QChar z = QChar::fromLatin1(c);
        // QChar::isLetter also admits Latin-1 letters such as umlauts. A single '.' passes, while
        // ".." anywhere was already refused above.
        const bool ok = (z.isLetter() || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == ' ');
        if (!ok)
            return false;
    }
    return true;
}

QByteArray DatProtokoll::QuittungBauen(int paketId, bool wiederholen, bool abbruch, bool teilFertig, int teil)
{
    const quint8 b1 = quint8(paketId & 0xFF);
    const quint8 b2 = quint8(((paketId >> 8) & 0x01) | (abbruch ? 0x04 : 0) | (wiederholen ? 0x08 : 0)
                             | ((teil & 0x07) << 4) | (teilFertig ? 0x80 : 0));
    QByteArray q(4, '\0');
    q[0] = char(QuittungsTyp);
    q[1] = char(b1);
    q[2] = char(b2);
    // The check byte is the XOR of the three bytes before it.
    q[3] = char(QuittungsTyp ^ b1 ^ b2);
    return q;
}
