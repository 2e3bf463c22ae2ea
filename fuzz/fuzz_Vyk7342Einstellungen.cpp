// The IP module's settings file as a user may have edited it. Host and
// netmask hold no blank and no ';', the port is a TCP port; written in the
// file's own form, the settings read read back as they are.
#include "FuzzHilfe.h"

#include "ipmodule/Vyk7342Einstellungen.h"

using FuzzHilfe::Pruefen;

namespace {

bool Wort(const QString& s)
{
    for (const QChar c : s)
        if (c == QLatin1Char(';') || c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
            || c == QLatin1Char('\n') || c == QLatin1Char('\v') || c == QLatin1Char('\f'))
            return false;
    return !s.isEmpty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    Vyk7342Einstellungen e;
    const bool alle = e.Lesen(FuzzHilfe::Bytes(daten, groesse));
    Pruefen(Wort(e.Host) && Wort(e.Netzmaske) && e.Port >= 1);
    if (!alle)
        return 0;
    const QByteArray datei = e.Host.toLatin1() + ";\r\n" + e.Netzmaske.toLatin1() + ";\r\n"
                             + QByteArray::number(e.Port) + ";\r\n";
    Vyk7342Einstellungen wieder;
    Pruefen(wieder.Lesen(datei));
    Pruefen(wieder.Host == e.Host && wieder.Netzmaske == e.Netzmaske && wieder.Port == e.Port);
    return 0;
}
