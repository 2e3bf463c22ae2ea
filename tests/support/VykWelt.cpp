/*
 * Builds a main window wired to a null-modem pair: the constructor readies the environment and
 * enters side 0 of a fresh pair as virtual COM 4, and the destructor undoes this.
 */
#include "VykWelt.h"

#include "platform/NullModemPaar.h"
#include "serial/SerialPort.h"
#include "Vyk_Manager.h"

#include <QTimer>

VykWelt::VykWelt()
{
    u.ProgrammAufCom4();
    paar = NullModemPaar::Erzeugen();
    SerialPort::VirtuellenPortEintragen(4, paar, 0);
}

VykWelt::~VykWelt()
{
    fenster.reset();
    delete VykPort;
    VykPort = nullptr;
    SerialPort::VirtuellePortsEntfernen();
    for (int n = 1; n <= 40; ++n)
        qunsetenv(QByteArray("VYK_COM") + QByteArray::number(n));
}

Vyk_Manager* VykWelt::bauen(bool timerAnhalten)
{
    fenster = std::make_unique<Vyk_Manager>(0, nullptr, nullptr, 0);
    // Starts at index 1 and skips any index whose Timer() is null.
    if (timerAnhalten)
        for (int n = 1; n < Vyk_Manager::T_Anzahl; ++n)
            if (QTimer* t = fenster->Timer(n))
                t->stop();
    return fenster.get();
}
