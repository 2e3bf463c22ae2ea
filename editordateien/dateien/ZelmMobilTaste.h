#ifndef ZELMMOBILTASTE_H
#define ZELMMOBILTASTE_H

#include <QByteArray>

// One key of a phone's key table: its face texts, its command and eight
// status-logic entries that colour it from the layout state. Texts are 8-bit
// Latin-1.
class ZelmMobilTaste
{
public:
    static constexpr int AnzahlLogiken = 8;
    // Position within one status-logic entry.
    enum { SL1 = 0, Art = 1, Nummer = 2, Zustand = 3, FarbeEin = 4, FarbeAus = 5, WerteJeLogik = 6 };
    // The key's face holds two lines of at most this many bytes.
    static constexpr int TextZeileLaenge = 8;
    // What the key editor holds of the description and of the command.
    static constexpr int BeschreibungLaenge = 15;
    static constexpr int BefehlLaenge = 255;

    ZelmMobilTaste();
    ~ZelmMobilTaste();

    QByteArray Beschreibung;
    QByteArray TextZeile1;
    QByteArray TextZeile2;
    int TBTyp = 0;
    QByteArray TBSyntax;
    int StatusLogik[AnzahlLogiken][WerteJeLogik] = {};
};

#endif
