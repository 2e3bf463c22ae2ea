// The track plan and layout data file names as the main settings file gives
// them (a NUL byte in the input separates the two), on their way into the
// local panel program's start file. The base names must be what the rule
// written out gives, and the file must read back as exactly those two
// fields.
#include "FuzzHilfe.h"

#include "files/TextDatei.h"
#include "files/ZelmStartDatei.h"

using FuzzHilfe::Pruefen;

namespace {

QByteArray Referenz(const QByteArray& name, const QByteArray& vorgabe)
{
    QByteArray n = name.isEmpty() ? vorgabe : name;
    n = n.split('.').first();
    QByteArray basis;
    for (const char c : n) {
        if (c == '\\' || c == '/')
            basis.clear();
        else
            basis += c;
    }
    return basis;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    const QList<QByteArray> teile = FuzzHilfe::Teile(FuzzHilfe::Bytes(daten, groesse), '\0');
    const QByteArray gleisplan = teile.value(0);
    const QByteArray dat = teile.value(1);
    const QByteArray g = ZelmStartDatei::BasisName(gleisplan, "zelmdemo.zelm");
    const QByteArray d = ZelmStartDatei::BasisName(dat, "zelmdemo.dat");
    Pruefen(g == Referenz(gleisplan, "zelmdemo.zelm") && d == Referenz(dat, "zelmdemo.dat"));

    const QByteArray inhalt = ZelmStartDatei::Inhalt(gleisplan, dat);
    Pruefen(inhalt == g + ';' + d + ';');
    // Names from the settings file never hold ';': the fields read back.
    if (!gleisplan.contains(';') && !dat.contains(';'))
        Pruefen(TextDatei::Felder(inhalt) == (QList<QByteArray>{g, d}));
    return 0;
}
