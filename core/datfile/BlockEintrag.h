#ifndef BLOCKEINTRAG_H
#define BLOCKEINTRAG_H

// One block record of the layout data file: one value per field of the file
// record in file order, words and single bytes alike.
class BlockEintrag
{
public:
    static constexpr int AnzahlFelder = 51;
    static constexpr int ErsterMelder = 21; // fields 21..28: occupancy detectors

    int Nummer() const { return Felder[0]; }
    int Punkt() const { return Felder[2]; }

    int Felder[AnzahlFelder] = {};
};

#endif
