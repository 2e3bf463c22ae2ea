#ifndef SERIALPORT_H
#define SERIALPORT_H

// The program's only access to a COM port: open by number, line settings,
// read time-outs, RTS/DTR out, CTS/DSR in, synchronous byte reads and writes.
// Reports nothing to the user; every caller decides what a failure means.
class SerialPort
{
public:
    SerialPort();
    ~SerialPort();

    // 0 open, -1 number outside 0..255, -2 cannot be opened, -3 settings
    // cannot be read.
    int Open(int nummer);
    void Close();
    bool SetParameter(int baud, int datenbits, int paritaet, int stoppbits);
    bool SetTimeouts(int intervall, int multiplikator, int konstante);
    void SetDTR(bool an);
    void SetRTS(bool an);
    bool GetCTS();
    bool GetDSR();
    int Write(const char* daten, int anzahl);
    // Stores a zero byte after the bytes read: the buffer needs anzahl + 1.
    int Read(char* puffer, int anzahl);

    bool IstOffen() const;
};

extern const char* const PortNamen[40];
extern SerialPort* VykPort;

#endif
