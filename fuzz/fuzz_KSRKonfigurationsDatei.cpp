// The turntable configuration file as a user may have edited it. The record
// read is written and read again: the file written the second time is the
// one written the first.
#include "FuzzHilfe.h"

#include "dateien/KSRKonfigurationsDatei.h"

#include <cstring>

using FuzzHilfe::Pruefen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    KSRKonfiguration k;
    // The run-time flags are never the file's: a reading keeps them.
    std::memset(k.Laufzeitflags, 0x5A, sizeof k.Laufzeitflags);
    KSRKonfigurationsDatei::AusInhalt(FuzzHilfe::Bytes(daten, groesse), k);
    for (const quint8 f : k.Laufzeitflags)
        Pruefen(f == 0x5A);
    Pruefen(std::memchr(k.TextB1, '\0', sizeof k.TextB1) && std::memchr(k.TextB2, '\0', sizeof k.TextB2));

    const QByteArray inhalt = KSRKonfigurationsDatei::Inhalt(k);
    KSRKonfiguration wieder;
    KSRKonfigurationsDatei::AusInhalt(inhalt, wieder);
    Pruefen(KSRKonfigurationsDatei::Inhalt(wieder) == inhalt);
    return 0;
}
