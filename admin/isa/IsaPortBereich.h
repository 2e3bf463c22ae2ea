#ifndef ISAPORTBEREICH_H
#define ISAPORTBEREICH_H

#include <QtGlobal>

// One candidate I/O address range of the ISA interface card. The card has
// two port groups; each needs one range that no other device of the computer
// uses. The tables are global and live for the whole run; entries 1..5 are
// the candidates, entry 0 is unused.
struct IsaPortBereich {
    int Start = 0;     // first I/O address
    int Ende = 0;      // last I/O address, inclusive
    quint8 Frei = 0;   // 1: no address of the range is in use

    static constexpr int Anzahl = 5;
    static constexpr int AnzahlAdressen = 65536;

    // Puts the candidate ranges into both tables, none of them free.
    static void TabellenSetzen();
    // Frei of every entry of both tables from the marks of the addresses in
    // use (AnzahlAdressen entries, 1 = in use).
    static void FreiBestimmen(const quint8* belegung);
    // Every entry of both tables used.
    static void AlleBelegt();
};

extern IsaPortBereich IsaPortBereiche1[IsaPortBereich::Anzahl + 1];
extern IsaPortBereich IsaPortBereiche2[IsaPortBereich::Anzahl + 1];

// At least one range of port 1 and one of port 2 are free.
bool IsaPortsFrei();

#endif
