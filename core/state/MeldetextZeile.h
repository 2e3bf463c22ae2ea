#ifndef MELDETEXTZEILE_H
#define MELDETEXTZEILE_H

#include <string>

// One line of a message text from the control program.
class MeldetextZeile
{
public:
    MeldetextZeile(int farbe = 15, std::string text = std::string());

    int Farbe;
    std::string Text; // Latin-1 bytes followed by "\n"
};

#endif
