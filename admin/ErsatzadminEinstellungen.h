#ifndef ERSATZADMINEINSTELLUNGEN_H
#define ERSATZADMINEINSTELLUNGEN_H

#include "PasswortForm.h"

#include <QString>

// The passwords of the built-in administrator, one for a users file without
// administrator and one for the moment the last administrator is deleted.
// They are kept only as salted hashes in "Manager_Ersatzadmin.dat" in the
// System directory, one line "name;hash area in hex;" each. A missing file is
// written with the hashes of the installation defaults.
class ErsatzadminEinstellungen
{
public:
    static QString Dateiname() { return QStringLiteral("Manager_Ersatzadmin.dat"); }
    static QString Pfad();

    static PasswortForm ErsatzadminPasswort();
    static PasswortForm ErsatzadminPasswortNachLoeschen();

private:
    static PasswortForm Lesen(const QByteArray& schluessel);
};

#endif
