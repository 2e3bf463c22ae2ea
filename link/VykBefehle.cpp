/*
 * Builds the command texts for the control program as plain strings. Taste maps a key and Ctrl
 * state to a code through a fixed table and returns an empty string when nothing matches.
 */
#include "VykBefehle.h"

#include <Qt>

QStringList VykBefehle::BetriebBeenden()
{
    return {QStringLiteral("EN"), QStringLiteral("Bj")};
}

QString VykBefehle::NothaltAlleFahrregler()
{
    return QStringLiteral("NH");
}

QString VykBefehle::InfoAnfrage(int fahrregler)
{
    return QStringLiteral("AktionBefehl>f%1,?").arg(fahrregler);
}

QString VykBefehle::Taste(int taste, bool strg)
{
    struct Zeile {
        int taste;
        bool strg;
        int code;
    };
    static const Zeile zeilen[] = {
        {Qt::Key_Home, false, 71},  {Qt::Key_PageUp, false, 73}, {Qt::Key_End, false, 79},
        {Qt::Key_PageDown, false, 81}, {Qt::Key_Left, true, 115}, {Qt::Key_Right, true, 116},
    };
    // Both the key and the Ctrl flag must match, so Key_Left without Ctrl returns an empty string.
    for (const Zeile& z : zeilen)
        if (z.taste == taste && z.strg == strg)
            return QStringLiteral("^%1").arg(z.code);
    return QString();
}
