// The time-synchronisation file as a user may have edited it. The interval
// read, held in 0..3600 s as the main window's field holds it, is written and
// read again: the same interval comes back.
#include "FuzzHilfe.h"

#include "files/ZeitSynchronisation.h"

using FuzzHilfe::Pruefen;

namespace {
// The range of the main window's interval field.
constexpr int HoechstesIntervall = 3600;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    const int gelesen = ZeitSynchronisation::Intervall(FuzzHilfe::Bytes(daten, groesse));
    Pruefen(gelesen >= 0);
    const int sekunden = qBound(0, gelesen, HoechstesIntervall);
    Pruefen(ZeitSynchronisation::Intervall(ZeitSynchronisation::Inhalt(sekunden)) == sekunden);
    return 0;
}
