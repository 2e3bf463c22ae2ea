#ifndef PORTBACKEND_H
#define PORTBACKEND_H

#include <QtGlobal>

// What SerialPort needs of an open port. An object exists only while its port
// is open; destroying it releases the port.
class PortBackend
{
public:
    // Read time-outs as the program gives them; all bits set means "none".
    static constexpr quint32 KeinWert = 0xFFFFFFFFu;

    virtual ~PortBackend();

    // Baud rate, data bits, parity code (0 none, 1 odd, 2 even, 3 mark,
    // 4 space); always one stop bit. False when the port refuses them.
    virtual bool ParameterSetzen(int baud, int datenbits, int paritaet) = 0;
    virtual bool TimeoutsSetzen(quint32 intervall, quint32 multiplikator, quint32 konstante) = 0;
    virtual void DtrSetzen(bool an) = 0;
    virtual void RtsSetzen(bool an) = 0;
    virtual bool Cts() = 0;
    virtual bool Dsr() = 0;
    // Count of bytes actually written, 0 on failure.
    virtual int Schreiben(const char* daten, int anzahl) = 0;
    // Count of bytes read into puffer (at most anzahl), 0 when none came.
    virtual int Lesen(char* puffer, int anzahl) = 0;
};

#endif
