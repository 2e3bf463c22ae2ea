#ifndef FUZZHILFE_H
#define FUZZHILFE_H

// What the fuzz targets share: the input as bytes, the check that stops the
// run on a wrong result, and a way to cut one input into several parts.
#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

namespace FuzzHilfe {

// A wrong result is a finding like a crash: stop where it is seen.
inline void Pruefen(bool gut)
{
    if (!gut)
        __builtin_trap();
}

// An exact-size copy of the input, so reading one byte past it is caught.
inline QByteArray Bytes(const uint8_t* daten, size_t groesse)
{
    return QByteArray(reinterpret_cast<const char*>(daten), static_cast<int>(groesse));
}

// The input cut at every byte `trenner`, for readers that take several
// texts (a name and a default, a file and the reads it arrives in).
inline QList<QByteArray> Teile(const QByteArray& eingabe, char trenner)
{
    return eingabe.split(trenner);
}

} // namespace FuzzHilfe

#endif
