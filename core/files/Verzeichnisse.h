#ifndef VERZEICHNISSE_H
#define VERZEICHNISSE_H

#include <QString>

// The program's one list of working directories, relative to the process's
// working directory. Every own file is addressed as slot + "/" + name, after
// the slot has passed VerzeichnisAnlegen so the directory exists.
class Verzeichnisse
{
public:
    static constexpr int AnzahlSlots = 14;

    Verzeichnisse();
    ~Verzeichnisse();

    // Assigns the slot paths and creates ten of the directories.
    void Setzen();

    // Creates the last level of the given directory when it is missing and
    // returns the path unchanged. Never creates parents: a missing parent
    // makes the creation fail silently, the following file access reports.
    static QString VerzeichnisAnlegen(const QString& pfad);

    QString Verzeichnis[AnzahlSlots];
};

extern Verzeichnisse VerzeichnisTabelle;

#endif
