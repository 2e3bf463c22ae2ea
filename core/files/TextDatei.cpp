/*
 * Reads and writes the program's text files as raw bytes. Lesen and Schreiben move whole files,
 * and Zeilen and Felder split content into lines and ';'-terminated fields. Zahl reads a leading
 * number from a field, and ZeilenVerbinden builds content back with CR LF. The functions are
 * static and share no state.
 */
#include "files/TextDatei.h"

#include <QFile>
#include <QSaveFile>

#include <cctype>
#include <climits>

bool TextDatei::Lesen(const QString& pfad, QByteArray& inhalt)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    inhalt = f.readAll();
    return true;
}

QList<QByteArray> TextDatei::Zeilen(const QByteArray& inhalt)
{
    QList<QByteArray> zeilen;
    int anfang = 0;
    const int n = inhalt.size();
    while (anfang < n) {
        int ende = inhalt.indexOf('\n', anfang);
        int naechste;
        // Without another LF, the rest is the last line, so "a\r\nb" yields "a" and then "b".
        if (ende < 0) {
            ende = n;
            naechste = n;
        } else {
            naechste = ende + 1;
        }
        int laenge = ende - anfang;
        // Only one CR right before the LF is dropped, so "a\r\r\n" gives "a\r".
        if (laenge > 0 && inhalt.at(anfang + laenge - 1) == '\r')
            --laenge;
        zeilen.append(inhalt.mid(anfang, laenge));
        anfang = naechste;
    }
    return zeilen;
}

QList<QByteArray> TextDatei::Felder(const QByteArray& zeile)
{
    QList<QByteArray> felder;
    int anfang = 0;
    for (;;) {
        const int ende = zeile.indexOf(';', anfang);
        // Text after the last ';' is not kept: "1;2;x" gives "1" and "2".
        if (ende < 0)
            break;
        felder.append(zeile.mid(anfang, ende - anfang));
        anfang = ende + 1;
    }
    return felder;
}

int TextDatei::Zahl(const char* text)
{
    if (!text)
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p && std::isspace(*p))
        ++p;
    bool negativ = false;
    if (*p == '+' || *p == '-') {
        negativ = (*p == '-');
        ++p;
    }
    long long wert = 0;
    while (*p >= '0' && *p <= '9') {
        // Once the value passes INT_MAX + 1, further digits are skipped, so long long cannot
        // overflow and the clamps below give INT_MAX or INT_MIN.
        if (wert <= static_cast<long long>(INT_MAX) + 1)
            wert = wert * 10 + (*p - '0');
        ++p;
    }
    if (negativ)
        wert = -wert;
    if (wert > INT_MAX)
        return INT_MAX;
    if (wert < INT_MIN)
        return INT_MIN;
    return static_cast<int>(wert);
}

int TextDatei::Zahl(const QByteArray& text)
{
    return Zahl(text.constData());
}

bool TextDatei::Schreiben(const QString& pfad, const QByteArray& inhalt)
{
    return Schreiben(pfad, inhalt, QFileDevice::Permissions());
}

bool TextDatei::Schreiben(const QString& pfad, const QByteArray& inhalt, QFileDevice::Permissions rechte)
{
    QSaveFile f(pfad);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Set before the content goes in, so it is never readable by others.
    if (rechte && !f.setPermissions(rechte)) {
        f.cancelWriting();
        return false;
    }
    if (f.write(inhalt) != inhalt.size()) {
        // cancelWriting discards the temporary file; only commit replaces the target.
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

QByteArray TextDatei::ZeilenVerbinden(const QList<QByteArray>& zeilen)
{
    QByteArray out;
    for (const QByteArray& z : zeilen) {
        out += z;
        out += "\r\n";
    }
    return out;
}
