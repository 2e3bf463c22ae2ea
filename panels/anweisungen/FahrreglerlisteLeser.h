#ifndef FAHRREGLERLISTELESER_H
#define FAHRREGLERLISTELESER_H

#include <QByteArray>

// Reads back the list of throttles that were in use when the link to the
// control program broke ("LetzteFahrreglerliste.dat"): fields each ended by
// ";", three to a record (throttle, block, flag); blanks and line ends
// before a field are skipped.
class FahrreglerlisteLeser
{
public:
    struct Eintrag {
        int Fahrregler = 0;
        int Block = 0;
        int Flag = 0;
        // False when a field holds no decimal number.
        bool Zahlen = true;
    };

    explicit FahrreglerlisteLeser(const QByteArray& inhalt);

    // Whether the first two fields of the first record can be read.
    bool HatEintrag() const;
    // The next record; false when one of its fields cannot be read (the
    // list ends there).
    bool Naechster(Eintrag& e);

private:
    bool feld(int& pos, QByteArray& wert) const;
    QByteArray mInhalt;
    int mPos = 0;
};

#endif
