#ifndef DATEIUEBERTRAGUNG_H
#define DATEIUEBERTRAGUNG_H

#include <QString>

// Names and copies for moving layout files and track plans between the
// program's data directories and a place the user picks.
class Dateiuebertragung
{
public:
    // The file name without its directory, up to the first '.'.
    static QString Basisname(const QString& pfad);

    // A name the control program and the panel program can take: ASCII
    // letters, digits, '_' and '-' only, and `basis` + `endung` (with its
    // dot) at most `hoechstens` characters long.
    static bool EinfacherName(const QString& basis, const QString& endung, int hoechstens);

    // Both paths name one existing file (links and "..", resolved).
    static bool GleicheDatei(const QString& a, const QString& b);

    // Copies `quelle` to `ziel`. An existing target stays whole until the
    // copy is complete, so a failed copy leaves the old file in place. False
    // when the source is no readable file or the target cannot be written.
    static bool Kopieren(const QString& quelle, const QString& ziel);
};

#endif
