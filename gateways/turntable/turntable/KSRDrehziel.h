#ifndef KSRDREHZIEL_H
#define KSRDREHZIEL_H

// Direction and target exit of a turning command. Exits are 1..48 round the
// pit, the exit reported and targeted is the one at the cabin end of the
// bridge; "t + 24" brings the other end to exit t. Direction 1 is clockwise
// (rising numbers, 48 followed by 1), 2 counter-clockwise.
//
// Modes: 0/1 half a turn clockwise/counter-clockwise; 2/3 to t clockwise /
// counter-clockwise; 4 the far bridge end to t (12..24 steps); 5 the nearer
// end to t (at most 12 steps); 6/7 the cabin end to t the shorter/longer way;
// 8/9 the other end to t the shorter/longer way.
class KSRDrehziel
{
public:
    int Richtung = 1;
    int Ziel = 1;

    // t: the exit asked for (above 48 counts as 1, below 1 as 48);
    // aktuell: where the cabin end stands, already within 1..48;
    // bisher: the last target, kept for an unknown mode.
    static KSRDrehziel Berechnen(int modus, int t, int aktuell, int bisher);

    static int Begrenzt(int abgang);
};

#endif
