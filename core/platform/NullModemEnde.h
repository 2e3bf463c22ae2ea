#ifndef NULLMODEMENDE_H
#define NULLMODEMENDE_H

#include "platform/PortBackend.h"

#include <memory>

class NullModemPaar;

// One opened side of a NullModemPaar. Everything happens in this process and
// this thread, so a read cannot wait for bytes to come: it returns at once
// with what is waiting, whatever the read time-outs say.
class NullModemEnde : public PortBackend
{
public:
    NullModemEnde(std::shared_ptr<NullModemPaar> paar, int seite);
    ~NullModemEnde() override;
    NullModemEnde(const NullModemEnde&) = delete;
    NullModemEnde& operator=(const NullModemEnde&) = delete;

    bool ParameterSetzen(int baud, int datenbits, int paritaet) override;
    bool TimeoutsSetzen(quint32 intervall, quint32 multiplikator, quint32 konstante) override;
    void DtrSetzen(bool an) override;
    void RtsSetzen(bool an) override;
    bool Cts() override;
    bool Dsr() override;
    int Schreiben(const char* daten, int anzahl) override;
    int Lesen(char* puffer, int anzahl) override;

private:
    std::shared_ptr<NullModemPaar> mPaar;
    int mSeite;
};

#endif
