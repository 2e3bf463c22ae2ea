#ifndef ROUTENEINTRAG_H
#define ROUTENEINTRAG_H

#include <QByteArray>
#include <QtGlobal>

// One named train route of the layout data file with its description.
class RoutenEintrag
{
public:
    static constexpr int MaxPaare = 62;
    static constexpr int BeschreibungGroesse = 256;

    // Stores the text cut to the description field, zero-terminated.
    void BeschreibungSetzen(const QByteArray& text);

    int Nummer = 0;
    quint8 MerkerA = 0; // bit 12 of the first value word
    quint8 MerkerB = 0; // bit 13 of the first value word
    // The number, the five values, then first and second word of each pair.
    int Werte[130] = {};
    int ErsteWerte[5] = {};
    int PaarErste[130] = {};
    int PaarZweite[130] = {};
    char Beschreibung[BeschreibungGroesse] = {};
};

#endif
