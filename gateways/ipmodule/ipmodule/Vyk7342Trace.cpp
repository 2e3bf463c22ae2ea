/*
 * Formats a frame as one trace line after a direction prefix. An unknown direction gets a
 * question-mark prefix, and an empty frame gets only the prefix.
 */
#include "ipmodule/Vyk7342Trace.h"

QString Vyk7342Trace::Zeile(int richtung, const quint8* bytes, int laenge)
{
    QString z;
    switch (richtung) {
    case AnModul: z = QStringLiteral("<-- An  Vyk :           "); break;
    case VomModul: z = QStringLiteral("--> Von Vyk :           "); break;
    default: z = QStringLiteral("<--> ?????? :           "); break;
    }
    if (laenge <= 0)
        return z;
    const QString einzug = QStringLiteral("\n") + QString(30, QLatin1Char(' '));
    for (int i = 0; i < laenge - 1; ++i) {
        if (i == 0)
            z += QString::asprintf("K%03d ", bytes[i]);
        else if (i == 1)
            z += QString::asprintf("A%03d ", bytes[i]);
        else
            z += QString::asprintf(" %02x ", bytes[i]);
        // The break follows bytes 20, 40, 60 and so on, so the first row holds 21 bytes and each
        // later row 20, indented 30 columns.
        if (i >= 20 && i % 20 == 0)
            z += einzug;
    }
    z += QString::asprintf("P%02x", bytes[laenge - 1]);
    return z;
}
