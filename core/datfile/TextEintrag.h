#ifndef TEXTEINTRAG_H
#define TEXTEINTRAG_H

// A text record of the layout data file and the record that completes it.
class TextEintrag
{
public:
    struct Haelfte {
        int Nummer = 0;
        int TextLaenge = 0;
        int Bytes[9] = {};
        int Worte[2] = {};
        int Byte = 0;
        char Text[256] = {};
    };

    Haelfte Erste;
    Haelfte Zweite;
};

#endif
