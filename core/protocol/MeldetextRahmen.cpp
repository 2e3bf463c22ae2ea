/*
 * Splits a message-text frame into its lines, converts each one through MeldetextZeichenTabelle
 * and stores it with colour 15.
 */
#include "protocol/MeldetextRahmen.h"

#include "protocol/MeldetextZeichenTabelle.h"

Meldetext MeldetextRahmen::Lesen(const quint8* rahmen, int laenge)
{
    Meldetext m;
    if (!rahmen || laenge < 4)
        return m;
    // The number is read from bytes 1-2, low byte first.
    m.Nummer = rahmen[1] + 256u * rahmen[2];
    const int zeilen = rahmen[3];
    // The last byte is the check byte and never part of a line.
    const int ende = laenge - 1;
    int o = 4;
    for (int i = 0; i < zeilen && o < ende; ++i) {
        const int b = rahmen[o];
        // The walk ends at a zero length, or at a line whose bytes would reach the check byte.
        if (b == 0 || o + b >= ende)
            break;
        std::string text = MeldetextZeichenTabelle::Umsetzen(rahmen + o + 1, b);
        text.push_back('\n');
        m.Zeilen.emplace_back(15, std::move(text));
        o += b + 1;
    }
    return m;
}
