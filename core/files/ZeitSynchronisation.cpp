#include "files/ZeitSynchronisation.h"

#include <QTime>

QString ZeitSynchronisation::Zeittext(const QTime& zeit)
{
    return QString::asprintf("Z%02d%02d%02d", zeit.hour(), zeit.minute(), zeit.second());
}

QByteArray ZeitSynchronisation::Inhalt(int sekunden)
{
    return QByteArray::number(sekunden);
}
