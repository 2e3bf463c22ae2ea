#ifndef ZUSATZEBENEN_H
#define ZUSATZEBENEN_H

#include <QtGlobal>

// The panel planes: signal states reported by the control program (planes
// 0..7) and signal requests of the screen panels (8..17), two sets of nine
// byte planes of 621 entries each.
//   set A: 0 reported, 1..3 values, 8 sent, 9 pending, 10..12 requested values
//   set B: 4 reported, 5..7 values, 13 sent, 14 pending, 15..17 requested values
class ZusatzEbenen
{
public:
    static constexpr int AnzahlEbenen = 18;
    static constexpr int AnzahlEintraege = 621;

    ZusatzEbenen();

    void Loeschen();
    // After a link loss: forget what was reported, and mark pending requests
    // as not sent so they go out again once the link is back.
    void Zuruecksetzen();

    quint8 Ebene[AnzahlEbenen][AnzahlEintraege];
};

#endif
