/*
 * Builds one trace line in one of three forms: a labelled hex dump, a text formatted with two
 * numbers, or the text itself; the result is read as Latin-1.
 */
#include "panelserver/Protokollzeile.h"

#include <cstdio>
#include <cstring>

QString Protokollzeile::Bilden(const char* text, int n, int a, int b, const QByteArray& puffer)
{
    const char* t = text ? text : "";
    QByteArray zeile;
    if (n != 0) {
        // The label is always exactly 8 characters, cut or padded with spaces.
        zeile = QByteArray(*t ? t : "??????: ").left(8).leftJustified(8, ' ');
        // Each field takes 5 characters, so at most (9999 - 8) / 5 = 1998 bytes are dumped. A
        // negative n dumps nothing; a zero byte prints as "   0;".
        const int bytes = qMin(qMin(n, int(puffer.size())), (HoechstLaenge - 8) / 5);
        char feld[8];
        for (int i = 0; i < bytes; ++i) {
            std::snprintf(feld, sizeof feld, "%#4X;", unsigned(quint8(puffer[i])));
            zeile.append(feld);
        }
    } else if (a != 0 && b != 0) {
        char puffer2[HoechstLaenge + 1];
        // The texts are the trace's own formats with two numbers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(puffer2, sizeof puffer2, t, a, b);
#pragma GCC diagnostic pop
        zeile = puffer2;
    } else {
        // When n is 0 and a or b is 0, the text is used as it is, cut to HoechstLaenge.
        zeile = QByteArray(t).left(HoechstLaenge);
    }
    return QString::fromLatin1(zeile);
}
