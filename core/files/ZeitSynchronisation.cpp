/*
 * Builds the clock-setting command text. It keeps the synchronisation interval in a file in slot
 * 2's directory and reads it back as the number at the start of the file's last line.
 */
#include "files/ZeitSynchronisation.h"

#include "files/TextDatei.h"
#include "files/Verzeichnisse.h"

#include <QTime>

QString ZeitSynchronisation::Zeittext(const QTime& zeit)
{
    return QString::asprintf("Z%02d%02d%02d", zeit.hour(), zeit.minute(), zeit.second());
}

QByteArray ZeitSynchronisation::Inhalt(int sekunden)
{
    return QByteArray::number(sekunden);
}

int ZeitSynchronisation::Intervall(const QByteArray& inhalt)
{
    int wert = 0;
    const QList<QByteArray> zeilen = TextDatei::Zeilen(inhalt);
    if (!zeilen.isEmpty())
        wert = TextDatei::Zahl(zeilen.last());
    // Text without digits reads as 0 and a negative number becomes 60: "abc" gives 0, and "-5"
    // gives 60.
    return wert < 0 ? 60 : wert;
}

QString ZeitSynchronisation::Pfad()
{
    return Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[2]) + QLatin1Char('/')
           + QLatin1String(DateiName);
}

bool ZeitSynchronisation::Lesen(int& sekunden)
{
    QByteArray inhalt;
    if (!TextDatei::Lesen(Pfad(), inhalt))
        return false;
    sekunden = Intervall(inhalt);
    return true;
}

bool ZeitSynchronisation::Schreiben(int sekunden)
{
    return TextDatei::Schreiben(Pfad(), Inhalt(sekunden));
}
