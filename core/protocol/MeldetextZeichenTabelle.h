#ifndef MELDETEXTZEICHENTABELLE_H
#define MELDETEXTZEICHENTABELLE_H

#include <QtGlobal>

#include <string>

// The control program writes its message texts in its DOS code page; the
// manager keeps and passes on Latin-1. Only the characters the control program
// actually uses are mapped, every other byte passes unchanged.
class MeldetextZeichenTabelle
{
public:
    static quint8 Umsetzen(quint8 dos);
    // `anzahl` bytes converted, each byte one character (zero bytes included).
    static std::string Umsetzen(const quint8* dos, int anzahl);
};

#endif
