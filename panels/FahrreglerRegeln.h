#ifndef FAHRREGLERREGELN_H
#define FAHRREGLERREGELN_H

#include <QString>
#include <QStringList>

// The throttle page's plain rules: speed bar values, table cells and the
// name texts for the control program.
class FahrreglerRegeln
{
public:
    // Bar value of speed step v between Anfahrstufe a and Maximalfahrstufe m,
    // scaled to 255: 0 when standing, at least 15 while moving (also when
    // a == m). A value above 255 is returned as computed; the bar keeps its
    // value then.
    static int BalkenWert(int v, int a, int m);

    // The control program takes a name of 14 characters in two halves of 7:
    // "<prefix1><nr>>><set>>><chars 1..7>" and "<prefix2><nr>>><set>>><chars 8..14>".
    // The name is padded with blanks; a character outside Latin-1 becomes
    // "?". Everything else, ">" too, is sent as typed.
    static QStringList NamenTexte(const char* praefix1, const char* praefix2, int nr, int datensatz,
                                  const QString& name);

    // A reported name as an input text: trailing blanks go, the first
    // character stays.
    static QString NameFuerEingabe(const QString& name);

    // Row label and the two name columns of the throttle table.
    static QString ZeilenKopf(int nr);
    static QString LoknameSpalte(int nr, const QString& lokname);
    static QString ZugnameSpalte(int nr, const QString& zugname);
};

#endif
