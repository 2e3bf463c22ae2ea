#ifndef IDEINTRAG_H
#define IDEINTRAG_H

// One record of the layout data file's id table.
class IdEintrag
{
public:
    int Id = 0;
    int WertA = 0;   // bits 0..11
    int WertB = 0;   // bits 0..11
    int NibbleB = 0; // bits 12..15 of the value-B word
};

#endif
