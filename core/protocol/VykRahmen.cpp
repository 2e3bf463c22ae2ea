/*
 * Holds the frame rules: which type bytes open a frame, each type's length from its header, and
 * the XOR check byte appended after the payload.
 */
#include "protocol/VykRahmen.h"

namespace {

// Bytes outside the received range read as 0, so a length can be derived before the header has
// fully arrived.
inline int ByteBei(const quint8* puffer, int index, int anzahl)
{
    return index >= 0 && index < anzahl ? puffer[index] : 0;
}

} // namespace

bool VykRahmen::IstStartbyte(quint8 typ)
{
    switch (typ) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 8: case 9: case 10:
    case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18:
    case 19: case 20: case 23: case 24: case 25: case 26: case 27: case 28:
    case 29: case 32: case 35: case 36: case 37: case 40: case 99:
    case 0x81: case 0x82: case 0x83: case 0x84: case 0x85:
        return true;
    default:
        return false;
    }
}

int VykRahmen::RahmenLaenge(const quint8* puffer, int typ, int start, int anzahl)
{
    // For most types byte 1 is the payload length n; n + 3 covers type, length and check byte, and
    // types 17 and 29 carry 2n payload bytes.
    const int n = ByteBei(puffer, start + 1, anzahl);
    switch (typ) {
    case 17:
    case 29:
        return 2 * n + 3;
    case 25: case 26: case 27: case 32: case 35: case 36: case 37: case 99:
        return n + 3;
    case 28:
        return 6;
    case 40: {
        const int zeilen = ByteBei(puffer, start + 3, anzahl);
        // When the line count shows the frame cannot fit yet, anzahl + 1 reports it as longer than
        // the bytes received.
        if (start + 2 * zeilen + 4 > anzahl)
            return anzahl + 1;
        int o = 4;
        while (start + o < anzahl) {
            const int b = puffer[start + o];
            // Each line is a length byte followed by that many bytes; a 0 length ends the walk,
            // and o + 2 counts through it and one byte more.
            if (b == 0)
                return o + 2;
            o += b + 1;
        }
        return Meldetext0Laenge;
    }
    default:
        return n + 5;
    }
}

quint8 VykRahmen::Pruefbyte(const quint8* bytes, int anzahl)
{
    quint8 x = 0;
    for (int i = 0; i < anzahl; ++i)
        x ^= bytes[i];
    return x;
}

QByteArray VykRahmen::EinfacherRahmen(quint8 typ, const QByteArray& daten)
{
    if (daten.size() > 255)
        return QByteArray();
    QByteArray r;
    r.reserve(int(daten.size()) + 3);
    r.append(char(typ));
    r.append(char(quint8(daten.size())));
    r.append(daten);
    r.append(char(Pruefbyte(reinterpret_cast<const quint8*>(r.constData()), int(r.size()))));
    return r;
}
