/*
 * Reads the two built-in administrator password hashes from a semicolon-separated settings file,
 * and writes that file from the hashed defaults when it does not exist. Both public getters go
 * through Lesen, which takes the first line whose first field equals the key. Lesen falls back to
 * the hashed default when the file cannot be read, the key has no line, or its hex field is not a
 * valid hash area.
 */
#include "ErsatzadminEinstellungen.h"

#include "files/TextDatei.h"
#include "files/Verzeichnisse.h"

#include <QFile>

namespace {
const char SchluesselErsatzadmin[] = "ErsatzadminPasswort";
const char SchluesselNachLoeschen[] = "ErsatzadminPasswortNachLoeschen";

// Installation defaults; they exist only to be hashed into the settings file.
QByteArray Standard(const QByteArray& schluessel)
{
    if (schluessel == SchluesselNachLoeschen)
        return QByteArrayLiteral("felsund");
    return QByteArrayLiteral("tox");
}

QByteArray Zeile(const char* schluessel, const PasswortForm& form)
{
    // Example: key K with area bytes 0x01 0xAB gives "K;01ab;".
    return QByteArray(schluessel) + ';' + form.Bereich().toHex() + ';';
}
}

QString ErsatzadminEinstellungen::Pfad()
{
    // Slot 2 of the directory table is made when missing before the file name is added.
    return Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[2]) + QLatin1Char('/')
           + Dateiname();
}

PasswortForm ErsatzadminEinstellungen::ErsatzadminPasswort()
{
    return Lesen(SchluesselErsatzadmin);
}

PasswortForm ErsatzadminEinstellungen::ErsatzadminPasswortNachLoeschen()
{
    return Lesen(SchluesselNachLoeschen);
}

PasswortForm ErsatzadminEinstellungen::Lesen(const QByteArray& schluessel)
{
    const QString pfad = Pfad();
    QByteArray inhalt;
    // Both hashes are made here because a missing file is written with both lines at once; a file
    // that exists but cannot be read is left untouched, and only the hash is returned.
    if (!QFile::exists(pfad) || !TextDatei::Lesen(pfad, inhalt)) {
        const PasswortForm eins = PasswortForm::AusPasswort(Standard(SchluesselErsatzadmin));
        const PasswortForm zwei = PasswortForm::AusPasswort(Standard(SchluesselNachLoeschen));
        if (!QFile::exists(pfad))
            TextDatei::Schreiben(pfad, TextDatei::ZeilenVerbinden({Zeile(SchluesselErsatzadmin, eins),
                                                                   Zeile(SchluesselNachLoeschen, zwei)}));
        return schluessel == SchluesselNachLoeschen ? zwei : eins;
    }

    for (const QByteArray& z : TextDatei::Zeilen(inhalt)) {
        const QList<QByteArray> felder = TextDatei::Felder(z);
        // Lines with fewer than two fields or another key are skipped; the key is compared after
        // trimming.
        if (felder.size() < 2 || felder.at(0).trimmed() != schluessel)
            continue;
        PasswortForm form;
        if (PasswortForm::AusBereich(QByteArray::fromHex(felder.at(1).trimmed()), form))
            return form;
        // Only the first line with the key counts: a damaged one ends the search instead of trying
        // later lines.
        break;
    }
    // A damaged or missing line falls back to the default rather than leaving
    // the installation without a built-in administrator.
    return PasswortForm::AusPasswort(Standard(schluessel));
}
