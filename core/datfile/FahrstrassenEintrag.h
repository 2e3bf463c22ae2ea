#ifndef FAHRSTRASSENEINTRAG_H
#define FAHRSTRASSENEINTRAG_H

#include <QtGlobal>

// One route of the layout data file: its end points, blocks, turnouts and the
// routes chained to it. The counts are those of the file record; the lists
// hold at most their fixed number of entries, so never index them by a count.
class FahrstrassenEintrag
{
public:
    static constexpr int MaxWeichen = 16;
    static constexpr int MaxListe2 = 16;
    static constexpr int MaxVerknuepfte = 8;
    static constexpr int MaxBloecke = 10;

    struct WeichenEintrag {
        int Weiche = 0;        // 1..256 or 501..756
        quint8 Stellung = 0;   // 1 for an even position word
        quint8 Merker13 = 0;   // one of bits 13..15 set
        quint8 Merker15 = 0;   // bit 15 set
    };

    void Loeschen();

    int Nummer = 0; // 0: no route at this index
    int Endpunkt1 = 0;
    int Endpunkt2 = 0;
    int Werte[4] = {};
    int AnzahlWeichen = 0;
    int AnzahlListe2 = 0;
    int AnzahlVerknuepfte = 0;
    int AnzahlBloecke = 0;
    int Block1 = 0;
    int Block2 = 0;
    quint8 Merker7 = 0;
    quint8 Merker6 = 0;
    quint8 Merker5 = 0;
    int Richtung = 0;
    quint8 RF = 0; // shunting route
    int Wert2Bit = 0;
    WeichenEintrag Weichen[MaxWeichen] = {};
    int Liste2[MaxListe2] = {};
    int Verknuepfte[MaxVerknuepfte] = {};
    int Bloecke[MaxBloecke] = {};
    quint8 Besucht = 0; // visit mark of the route-marking walk
};

#endif
