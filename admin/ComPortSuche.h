#pragma once

#include <QtGlobal>

// Probing COM ports 1..32 by opening them through the serial port layer and
// closing them again. Shared by the configuration page and the set-up
// wizard, which keep their own table of what was found.
class ComPortSuche
{
public:
    static constexpr int HoechsterPort = 32;
    // One entry per port number; entry 0 is unused.
    using Tabelle = quint8[HoechsterPort + 1];

    // Whether COM n can be opened by this program right now.
    static bool OeffnetSich(int n);
    // Probes afresh and records 1 (opens) or 0 in `vorhanden`: n = -1 every
    // port 1..32, n in 1..32 that one; other numbers change nothing.
    static void Suchen(Tabelle& vorhanden, int n);
    // What the last probe recorded for n; false for numbers outside 1..32.
    static bool Vorhanden(const Tabelle& vorhanden, int n);
};
