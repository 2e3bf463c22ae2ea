/*
 * Splits the throttle list into fields ended by ';' with feld, and Naechster groups them by three,
 * keeping its read position in mPos between calls.
 */
#include "anweisungen/FahrreglerlisteLeser.h"

#include <cctype>

FahrreglerlisteLeser::FahrreglerlisteLeser(const QByteArray& inhalt)
    : mInhalt(inhalt)
{
}

bool FahrreglerlisteLeser::feld(int& pos, QByteArray& wert) const
{
    while (pos < mInhalt.size() && std::isspace(static_cast<unsigned char>(mInhalt.at(pos))))
        ++pos;
    const int ende = mInhalt.indexOf(';', pos);
    // Fails at the end of the content, when no ';' follows, or on an empty field, so "3;;0;" stops
    // the list at its second field.
    if (pos >= mInhalt.size() || ende < 0 || ende == pos)
        return false;
    wert = mInhalt.mid(pos, ende - pos);
    pos = ende + 1;
    return true;
}

bool FahrreglerlisteLeser::HatEintrag() const
{
    // Always starts at the beginning, whatever Naechster has already read.
    int pos = 0;
    QByteArray wert;
    return feld(pos, wert) && feld(pos, wert);
}

bool FahrreglerlisteLeser::Naechster(Eintrag& e)
{
    QByteArray w[3];
    int pos = mPos;
    for (QByteArray& f : w)
        if (!feld(pos, f))
            return false;
    // mPos moves only after all three fields are read, so a failed call leaves it where it was;
    // fields that hold no number still count as read and only clear Zahlen.
    mPos = pos;
    bool ok[3];
    e.Fahrregler = w[0].trimmed().toInt(&ok[0], 10);
    e.Block = w[1].trimmed().toInt(&ok[1], 10);
    e.Flag = w[2].trimmed().toInt(&ok[2], 10);
    e.Zahlen = ok[0] && ok[1] && ok[2];
    return true;
}
