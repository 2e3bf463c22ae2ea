/*
 * Pure helpers with no state. Each turns throttle numbers, speed steps or names into display
 * values or command texts, and none of them touches a widget.
 */
#include "FahrreglerRegeln.h"

int FahrreglerRegeln::BalkenWert(int v, int a, int m)
{
    if (v == 0)
        return 0;
    if (m == a)
        return 15;
    // The m == a guard above keeps this division away from zero. Example: v=10, a=5, m=15 gives
    // (5*2.55)*100/10 = 127.5, truncated to 127. With v == a the result is 0, which is then raised
    // to 15.
    const int q = static_cast<int>(((v - a) * 2.55) * 100 / (m - a));
    return q <= 14 ? 15 : q;
}

QStringList FahrreglerRegeln::NamenTexte(const char* praefix1, const char* praefix2, int nr, int datensatz,
                                         const QString& name)
{
    // The link takes everything after the first ">>>" as the name, so the
    // name goes as typed, ">" included; only a character the Latin-1 frame
    // cannot carry becomes "?".
    QString text;
    for (const QChar c : name)
        text += c.unicode() > 0xFF ? QLatin1Char('?') : c;
    // The sixteen blanks make both halves exactly 7 characters, even for an empty name. Anything
    // after character 14 is dropped. Example: nr 3, set 1, "Lok" gives "3>>1>>>Lok    " and
    // "3>>1>>>" followed by seven blanks.
    text += QString(16, QLatin1Char(' '));
    const QString kopf = QStringLiteral("%1>>%2>>>").arg(nr).arg(datensatz);
    return {QLatin1String(praefix1) + kopf + text.mid(0, 7), QLatin1String(praefix2) + kopf + text.mid(7, 7)};
}

QString FahrreglerRegeln::NameFuerEingabe(const QString& name)
{
    int ende = name.size();
    // ende > 1 keeps a single blank name as " ". "Lok   " becomes "Lok", and an empty name stays
    // empty.
    while (ende > 1 && name.at(ende - 1) == QLatin1Char(' '))
        --ende;
    return name.left(ende);
}

QString FahrreglerRegeln::ZeilenKopf(int nr)
{
    return QString::asprintf("%3d", nr);
}

QString FahrreglerRegeln::LoknameSpalte(int nr, const QString& lokname)
{
    // An empty name still shows its number, as in "- 12 ---…". An empty train name shows dashes
    // only.
    if (lokname.isEmpty())
        return QStringLiteral("- %1 ------------------------").arg(nr);
    return QString::asprintf("%3d - ", nr) + lokname;
}

QString FahrreglerRegeln::ZugnameSpalte(int nr, const QString& zugname)
{
    if (zugname.isEmpty())
        return QString(29, QLatin1Char('-'));
    return QString::asprintf("%3d - ", nr) + zugname;
}
