#ifndef VYKRAHMEN_H
#define VYKRAHMEN_H

#include <QByteArray>
#include <QtGlobal>

// Frames between the manager and the layout control program:
//   [type][length byte][data][check byte = XOR of every byte before it]
// 16-bit numbers little-endian. What the length byte counts depends on the
// type; type 28 has a fixed length, type 40 is measured by its lines, and
// the data-packet acknowledgement 0x8B has no length byte at all.
class VykRahmen
{
public:
    // A type 40 frame with no terminating zero line in the received bytes is
    // taken to be this long.
    static constexpr int Meldetext0Laenge = 3244;

    // True for the type bytes a received frame may start with.
    static bool IstStartbyte(quint8 typ);

    // Length of a frame of the given type starting at `start` of the `anzahl`
    // received bytes, check byte included. Bytes at or behind `anzahl` read
    // as 0. For type 40 a result of anzahl + 1 means "not complete yet".
    static int RahmenLaenge(const quint8* puffer, int typ, int start, int anzahl);

    // XOR of the bytes.
    static quint8 Pruefbyte(const quint8* bytes, int anzahl);

    // [typ][n][n data bytes][check]: the layout of every frame the manager
    // sends except 0x8B. Data longer than 255 bytes is not a frame (empty).
    static QByteArray EinfacherRahmen(quint8 typ, const QByteArray& daten);
};

#endif
