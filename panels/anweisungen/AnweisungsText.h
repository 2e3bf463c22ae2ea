#ifndef ANWEISUNGSTEXT_H
#define ANWEISUNGSTEXT_H

#include <QString>

// The command texts of the command panel, in the control program's keyboard
// syntax: the numbers formatted into a 10-byte buffer, then the suffix.
class AnweisungsText
{
public:
    enum Art {
        FahrstrasseSchalten,
        FahrstrasseZuruecknehmen,
        FahrstrasseBlockBlockSchalten,
        UmfahrstrasseBlockBlockSchalten,
        FahrstrasseBlockBlockShSignaleSchalten,
        UmfahrstrasseBlockBlockShSignaleSchalten,
        FahrstrasseBlockBlockZuruecknehmen,
        FahrauftragAnFahrregler,
        FahrauftragAnFahrreglerImBlock,
        AktionAusloesen,
        WeicheGerade,
        WeicheAbgebogen,
        LEDein,
        LEDaus,
        BlockBesetztMelden,
        BlockFreiMelden,
        BelegtmelderBesetztMelden,
        BelegtmelderFreiMelden
    };

    // The text for the numbers a (and b); empty when a number lies below its
    // accepted range (only a driving order may be 0). `linksRechts` chooses
    // the turnout letters l/r instead of g/a (layout data header value 33).
    static QString Bauen(Art art, int a, int b = 0, bool linksRechts = false);

    // Re-registration of a lost throttle as an action command.
    static QString WiederAnmelden(int fahrregler, int block, int flag);
};

#endif
