#ifndef GERAETEPORT_H
#define GERAETEPORT_H

#include "platform/PortBackend.h"

#include <QString>

#include <memory>

// A serial device reached through termios and the modem-line ioctls. The line
// runs raw (no echo, no character translation, no software or hardware flow
// control): RTS and CTS are driven by the program itself. The device is held
// exclusively, so a port that another program holds counts as not openable.
class GeraetePort : public PortBackend
{
public:
    // 0 and the open port; -2 when the device cannot be opened or is held by
    // someone else; -3 when it opened but its line settings cannot be read or
    // set (it is closed again).
    static std::unique_ptr<GeraetePort> Oeffnen(const QString& pfad, int& ergebnis);

    ~GeraetePort() override;
    GeraetePort(const GeraetePort&) = delete;
    GeraetePort& operator=(const GeraetePort&) = delete;

    bool ParameterSetzen(int baud, int datenbits, int paritaet) override;
    bool TimeoutsSetzen(quint32 intervall, quint32 multiplikator, quint32 konstante) override;
    void DtrSetzen(bool an) override;
    void RtsSetzen(bool an) override;
    bool Cts() override;
    bool Dsr() override;
    int Schreiben(const char* daten, int anzahl) override;
    int Lesen(char* puffer, int anzahl) override;

    // False for devices without modem lines (a pseudo terminal): they report
    // CTS and DSR present and ignore RTS and DTR.
    bool HatModemLeitungen() const { return mModemLeitungen; }

private:
    explicit GeraetePort(int fd);
    bool LeitungGesetzt(int bit);
    void LeitungSetzen(int bit, bool an);
    // Waits up to ms milliseconds (negative: without limit) for input.
    bool AufDatenWarten(qint64 ms);

    int mFd = -1;
    bool mModemLeitungen = true;
    // Until the program sets its own, a read returns at once.
    quint32 mIntervall = KeinWert;
    quint32 mMultiplikator = 0;
    quint32 mKonstante = 0;
};

#endif
