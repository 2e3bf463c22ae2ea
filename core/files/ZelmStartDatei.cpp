/*
 * Builds the start file text from two base names, each falling back to a demo name when empty.
 */
#include "files/ZelmStartDatei.h"

QByteArray ZelmStartDatei::BasisName(const QByteArray& name, const QByteArray& vorgabe)
{
    QByteArray n = name.isEmpty() ? vorgabe : name;
    const int punkt = n.indexOf('.');
    // Cutting comes before the separator search, so "C:\a.b\plan.zelm" becomes "C:\a" and then
    // "a".
    if (punkt >= 0)
        n.truncate(punkt);
    const int trenner = qMax(n.lastIndexOf('\\'), n.lastIndexOf('/'));
    return n.mid(trenner + 1);
}

QByteArray ZelmStartDatei::Inhalt(const QByteArray& gleisplanDatei, const QByteArray& datDatei)
{
    return BasisName(gleisplanDatei, "zelmdemo.zelm") + ';' + BasisName(datDatei, "zelmdemo.dat") + ';';
}
