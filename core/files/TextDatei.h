#ifndef TEXTDATEI_H
#define TEXTDATEI_H

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QString>

// The program's own files are 8-bit Latin-1 text. Lines are written with CR LF;
// readers accept LF alone too. Numbers at the start of a field are read the way
// C's %d / strtol does: leading blanks, optional sign, digits; no digits is 0.
class TextDatei
{
public:
    // Whole file into `inhalt`; false when it cannot be opened.
    static bool Lesen(const QString& pfad, QByteArray& inhalt);

    // Lines without their CR LF or LF ending. A last line without an ending is
    // kept; an empty file has no lines.
    static QList<QByteArray> Zeilen(const QByteArray& inhalt);

    // Fields of a line that each end at ';'. Text after the last ';' is not a
    // field (it has no terminator).
    static QList<QByteArray> Felder(const QByteArray& zeile);

    // Leading decimal number in the C manner (atoi/strtol, clamped to int).
    static int Zahl(const QByteArray& text);
    static int Zahl(const char* text);

    // Writes bytes through QSaveFile: the old file stays whole until the new
    // one is complete.
    static bool Schreiben(const QString& pfad, const QByteArray& inhalt);
    // The same, giving the new file these permissions (also when it replaces
    // a file that had others).
    static bool Schreiben(const QString& pfad, const QByteArray& inhalt, QFileDevice::Permissions rechte);

    // Joins lines with CR LF after each one.
    static QByteArray ZeilenVerbinden(const QList<QByteArray>& zeilen);

    static QByteArray Latin1(const QString& text) { return text.toLatin1(); }
};

#endif
