#ifndef SERIALPORT_H
#define SERIALPORT_H

#include <QString>

#include <memory>

class NullModemPaar;
class PortBackend;

// The program's only access to a COM port: open by number, line settings,
// read time-outs, RTS/DTR out, CTS/DSR in, synchronous byte reads and writes.
// Reports nothing to the user; every caller decides what a failure means.
//
// COM n is found, in this order: a virtual port entered for n (tests); the
// environment variable VYK_COM<n> holding a device path; the entry COM<n> in
// the folder "com" of the system directory (normally a link to a device or to
// one side of a pseudo-terminal pair); /dev/ttyS<n-1> for COM1..COM40.
class SerialPort
{
public:
    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // 0 open, -1 number outside 0..255, -2 cannot be opened (missing, held by
    // another program, or no device for that number), -3 settings cannot be
    // read (the port is closed again).
    int Open(int nummer);
    void Close();
    // The stop-bits argument is not used: every port runs with one stop bit.
    bool SetParameter(int baud, int datenbits, int paritaet, int stoppbits);
    // Read time-outs in ms; -1 stands for "all bits set".
    bool SetTimeouts(int intervall, int multiplikator, int konstante);
    void SetDTR(bool an);
    void SetRTS(bool an);
    bool GetCTS();
    bool GetDSR();
    int Write(const char* daten, int anzahl);
    // Stores a zero byte after the bytes read: the buffer needs anzahl + 1.
    int Read(char* puffer, int anzahl);

    bool IstOffen() const;

    // The device path COM n stands for, empty when there is none. Virtual
    // ports are not devices and give an empty path.
    static QString Geraet(int nummer);

    // Makes COM n one side of an in-process null-modem pair until removed.
    static void VirtuellenPortEintragen(int nummer, std::shared_ptr<NullModemPaar> paar, int seite);
    static void VirtuellePortsEntfernen();

private:
    std::unique_ptr<PortBackend> mPort;
};

extern const char* const PortNamen[40];
extern SerialPort* VykPort;

#endif
