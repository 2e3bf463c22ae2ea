#ifndef BENUTZEREINTRAG_H
#define BENUTZEREINTRAG_H

#include "PasswortForm.h"

#include <QString>

// One user account in memory.
class BenutzerEintrag
{
public:
    static constexpr int MaxNamenLaenge = 20;
    static constexpr qint32 StufeAdministrator = 3;
    static constexpr qint32 StufeBenutzer = 0;

    // Name of the built-in administrator that keeps an installation
    // administrable; an entry of this name is never written to the users file.
    static QString EingebauterName() { return QStringLiteral("Vyk"); }

    QString Name;            // Latin-1 characters, at most 20
    PasswortForm Passwort;   // salted hash, never the password
    qint32 Anmeldestufe = StufeBenutzer;

    bool IstEingebaut() const { return Name == EingebauterName(); }
};

// The logged-in user; empty with level 0 until the first login.
extern BenutzerEintrag AktuellerBenutzer;

#endif
