/*
 * Parses the settings text as three ';'-ended fields in a row: host, netmask and port. Each field
 * is taken over as soon as it is read, and TextDatei::Zahl turns the port field into a number.
 */
#include "ipmodule/Vyk7342Einstellungen.h"

#include "files/TextDatei.h"

namespace {
bool leer(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The next field from `pos`: blanks before it skipped, up to its ';'.
bool feld(const QByteArray& inhalt, int& pos, QByteArray& wert)
{
    while (pos < inhalt.size() && leer(inhalt.at(pos)))
        ++pos;
    const int ende = inhalt.indexOf(';', pos);
    // Reading ends when no ';' is left, or when a field has nothing but blanks before its ';'.
    if (ende < 0 || ende == pos)
        return false;
    wert = inhalt.mid(pos, ende - pos);
    pos = ende + 1;
    return true;
}

QString erstesWort(const QByteArray& wert)
{
    int n = 0;
    while (n < wert.size() && !leer(wert.at(n)))
        ++n;
    return QString::fromLatin1(wert.left(n));
}
}

bool Vyk7342Einstellungen::Lesen(const QByteArray& inhalt)
{
    int pos = 0;
    QByteArray wert;
    if (!feld(inhalt, pos, wert))
        return false;
    Host = erstesWort(wert);
    if (!feld(inhalt, pos, wert))
        return false;
    Netzmaske = erstesWort(wert);
    if (!feld(inhalt, pos, wert))
        return false;
    const int port = TextDatei::Zahl(wert);
    if (port >= 1 && port <= 65535)
        Port = static_cast<quint16>(port);
    return true;
}
