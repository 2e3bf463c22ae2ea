/*
 * Splits file content into lines through TextDatei and cuts the list at the first line longer than
 * MaxZeichen, dropping that line and every later one.
 */
#include "dateien/ZeilenLeser.h"

#include "files/TextDatei.h"

QList<QByteArray> ZeilenLeser::Zeilen(const QByteArray& inhalt)
{
    QList<QByteArray> zeilen = TextDatei::Zeilen(inhalt);
    for (int i = 0; i < zeilen.size(); ++i) {
        if (zeilen.at(i).size() > MaxZeichen) {
            zeilen.erase(zeilen.begin() + i, zeilen.end());
            break;
        }
    }
    return zeilen;
}
