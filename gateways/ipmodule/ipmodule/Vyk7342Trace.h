#ifndef VYK7342TRACE_H
#define VYK7342TRACE_H

#include <QString>
#include <QtGlobal>

// One trace line of a frame to or from the IP module: the direction, the
// type byte as "K", the length byte as "A", the rest in hex, twenty bytes to
// a row, the check byte as "P".
class Vyk7342Trace
{
public:
    enum Richtung { AnModul = 1, VomModul = 2 };

    static QString Zeile(int richtung, const quint8* bytes, int laenge);
};

#endif
