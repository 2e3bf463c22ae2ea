#ifndef FAHRREGLERLISTE_H
#define FAHRREGLERLISTE_H

#include <QByteArray>

class VykDaten;

// The list of the throttles in use when the control program's line dropped,
// which the command panel reads back to register them again: one line per
// throttle in ascending number, "number;block;direction;" and CR LF, block
// being the train's second block and direction bit 2 of state byte 2.
class Fahrreglerliste
{
public:
    static constexpr const char* DateiName = "LetzteFahrreglerliste.dat";

    // The file's content for the throttles 1..400 in use; `anzahl` gets the
    // number of lines.
    static QByteArray Inhalt(const VykDaten& daten, int& anzahl);
};

#endif
