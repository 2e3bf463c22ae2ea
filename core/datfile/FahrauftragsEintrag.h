#ifndef FAHRAUFTRAGSEINTRAG_H
#define FAHRAUFTRAGSEINTRAG_H

#include <QByteArray>
#include <QtGlobal>

// One driving order of the layout data file: its short name, description and
// steps.
class FahrauftragsEintrag
{
public:
    static constexpr int MaxSchritte = 125;
    static constexpr int TextGroesse = 255;

    // Stores the text cut to the description field, zero-terminated.
    void BeschreibungSetzen(const QByteArray& text);

    int Nummer = 0;
    char Kurzname[TextGroesse] = {};
    char Beschreibung[TextGroesse] = {};
    int Wert = 0;       // bits 0..11 of the word at record offset 9
    quint8 Merker = 0;  // bit 12 of that word
    int Wort = 0;       // the word at record offset 11
    int ErsterSchrittwert = 0;
    // Per step: low and raw high byte of the first word, low and high byte of
    // the second word, the first word's 11-bit value and the second word.
    int Schritt1Lo[MaxSchritte] = {};
    int Schritt1Hi[MaxSchritte] = {};
    int Schritt2Lo[MaxSchritte] = {};
    int Schritt2Hi[MaxSchritte] = {};
    int SchrittWert[MaxSchritte] = {};
    int SchrittWort2[MaxSchritte] = {};
};

#endif
