/*
 * Maps DOS code-page bytes to Latin-1 through a small table; any byte not listed passes through
 * unchanged.
 */
#include "protocol/MeldetextZeichenTabelle.h"

namespace {

struct Ersatz {
    quint8 dos;
    quint8 latin1;
};

constexpr Ersatz Tabelle[] = {
    {0x1A, 0x3F}, {0x1B, 0x3F}, {0x1D, 0x3F}, // control characters the panels cannot show
    {0x81, 0xFC}, {0x84, 0xE4}, {0x8E, 0xC4}, {0x94, 0xF6}, {0x99, 0xD6}, {0x9A, 0xDC},
    {0x9D, 0xD8}, {0xA0, 0xE1}, {0xA7, 0xBA}, {0xA9, 0xAE}, {0xAB, 0xBD}, {0xAC, 0xBC},
    {0xAE, 0xAB}, {0xAF, 0xBB},
    {0xB0, 0x20}, {0xB1, 0x20}, {0xB2, 0x20}, // shade blocks become blanks
    {0xB8, 0xA9}, {0xE1, 0xDF}, {0xF1, 0xB1}, {0xF3, 0xBE}, {0xF6, 0xF7},
};

} // namespace

quint8 MeldetextZeichenTabelle::Umsetzen(quint8 dos)
{
    // A linear search; each DOS byte appears at most once in the table, so the first match is the
    // only one.
    for (const Ersatz& e : Tabelle)
        if (e.dos == dos)
            return e.latin1;
    return dos;
}

std::string MeldetextZeichenTabelle::Umsetzen(const quint8* dos, int anzahl)
{
    std::string text;
    // A null pointer or a count of zero or less gives an empty string; zero bytes inside the range
    // are kept as characters.
    if (!dos || anzahl <= 0)
        return text;
    text.reserve(size_t(anzahl));
    for (int i = 0; i < anzahl; ++i)
        text.push_back(static_cast<char>(Umsetzen(dos[i])));
    return text;
}
