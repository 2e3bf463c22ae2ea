#include "files/ZeitSynchronisation.h"

#include "files/TextDatei.h"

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
    return wert < 0 ? 60 : wert;
}
