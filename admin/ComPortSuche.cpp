/*
 * Probes a COM port by opening and closing it through the serial layer, and records the results in
 * a table owned by the caller and indexed by port number.
 */
#include "ComPortSuche.h"

#include "serial/SerialPort.h"

#include <algorithm>
#include <iterator>

bool ComPortSuche::OeffnetSich(int n)
{
    SerialPort port;
    // A zero result from Open counts as opened; the port is closed again in every case.
    const bool offen = port.Open(n) == 0;
    port.Close();
    return offen;
}

void ComPortSuche::Suchen(Tabelle& vorhanden, int n)
{
    int von;
    int bis;
    if (n == -1) {
        // A full probe first clears every entry, entry 0 too, so no earlier result survives.
        std::fill(std::begin(vorhanden), std::end(vorhanden), quint8(0));
        von = 1;
        bis = HoechsterPort;
    } else if (n >= 1 && n <= HoechsterPort) {
        von = bis = n;
    } else {
        return;
    }
    for (int k = von; k <= bis; ++k)
        vorhanden[k] = OeffnetSich(k) ? 1 : 0;
}

bool ComPortSuche::Vorhanden(const Tabelle& vorhanden, int n)
{
    return n >= 1 && n <= HoechsterPort && vorhanden[n] != 0;
}
