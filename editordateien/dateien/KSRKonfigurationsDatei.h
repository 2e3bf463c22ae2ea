#ifndef KSRKONFIGURATIONSDATEI_H
#define KSRKONFIGURATIONSDATEI_H

#include "dateien/KSRKonfiguration.h"

#include <QByteArray>
#include <QString>

// The turntable configuration file in the KSR directory: 21 lines of Latin-1
// text, every value followed by ';'. The reader does not go by lines: it
// takes the 302 values one after the other, so a file edited by hand with
// other line breaks still reads.
class KSRKonfigurationsDatei
{
public:
    // The name files had before they moved into the KSR directory.
    static const char* const AlterName;

    // KSR directory (created when missing) + "/" + name; empty while the
    // directory table has no KSR directory (nothing is read or written then).
    static QString Pfad(const QByteArray& dateiname);

    // Moves "KSR_Config.dat" from the system directory into the KSR
    // directory. A file already there is kept and the old one goes.
    static void AltenOrtUebernehmen();

    // Everything but the run-time flags to 0 or empty.
    static void Zuruecksetzen(KSRKonfiguration& k);

    // Moves an old file, resets the record and reads the named file in the
    // KSR directory into it. False when the file could not be opened (the
    // record then stays reset).
    static bool Lesen(const QByteArray& dateiname, KSRKonfiguration& k);
    // Resets the record and takes the values of a file's contents, as far as
    // they go.
    static void AusInhalt(const QByteArray& inhalt, KSRKonfiguration& k);

    // The 21 lines, CR LF each.
    static QByteArray Inhalt(const KSRKonfiguration& k);
    // Writes the file whole or not at all.
    static bool Schreiben(const QByteArray& dateiname, const KSRKonfiguration& k);
};

#endif
