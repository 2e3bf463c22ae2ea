// The layout data file's name as the main settings file gives it, on its way
// into the control program's start batch files. Only a plain 8.3 name may
// pass (checked against the rule written out character by character); a
// name that passes gives each batch file exactly its lines.
#include "FuzzHilfe.h"

#include "files/VykStartBatch.h"

using FuzzHilfe::Pruefen;

namespace {

bool Zeichen(char c)
{
    return QByteArrayLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-").contains(c);
}

bool Referenz(const QByteArray& name)
{
    const QList<QByteArray> teile = name.split('.');
    if (teile.size() != 2 || teile[0].isEmpty() || teile[0].size() > 8 || teile[1].isEmpty() || teile[1].size() > 3)
        return false;
    for (const QByteArray& teil : teile)
        for (const char c : teil)
            if (!Zeichen(c))
                return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    const QByteArray name = FuzzHilfe::Bytes(daten, groesse);
    const bool gueltig = VykStartBatch::DatDateiNameGueltig(name);
    Pruefen(gueltig == Referenz(name));
    if (!gueltig)
        return 0;
    const QByteArray start = VykStartBatch::StartInhalt(name);
    const QByteArray run = VykStartBatch::RunInhalt(name);
    Pruefen(start.count('\n') == 1 && start.endsWith(")\r\n"));
    Pruefen(run.count('\n') == 2 && run.endsWith(",,CS\r\nexit\r\n"));
    return 0;
}
