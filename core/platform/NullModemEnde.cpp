/*
 * Each port call reads or changes this side's entry in the shared pair, which the shared_ptr keeps
 * alive as long as any end holds it. Line calls go to the pair, where this side's RTS and DTR
 * become the other side's CTS and DSR.
 */
#include "platform/NullModemEnde.h"

#include "platform/NullModemPaar.h"

#include <cstring>

NullModemEnde::NullModemEnde(std::shared_ptr<NullModemPaar> paar, int seite)
    : mPaar(std::move(paar))
    , mSeite(seite)
{
}

NullModemEnde::~NullModemEnde()
{
    // Closing a port drops its outputs, as a real driver does.
    NullModemPaar::Seite& s = mPaar->mSeiten[mSeite];
    s.offen = false;
    s.rts = false;
    s.dtr = false;
}

bool NullModemEnde::ParameterSetzen(int baud, int datenbits, int paritaet)
{
    // Only 5 to 8 data bits and parity codes 0 to 4 pass; any positive baud rate is accepted.
    if (baud <= 0 || datenbits < 5 || datenbits > 8 || paritaet < 0 || paritaet > 4)
        return false;
    NullModemPaar::Seite& s = mPaar->mSeiten[mSeite];
    s.baud = baud;
    s.datenbits = datenbits;
    s.paritaet = paritaet;
    return true;
}

bool NullModemEnde::TimeoutsSetzen(quint32 intervall, quint32 multiplikator, quint32 konstante)
{
    mPaar->mSeiten[mSeite].timeouts = {intervall, multiplikator, konstante};
    return true;
}
void NullModemEnde::DtrSetzen(bool an) { mPaar->DtrSetzen(mSeite, an); }
void NullModemEnde::RtsSetzen(bool an) { mPaar->RtsSetzen(mSeite, an); }
bool NullModemEnde::Cts() { return mPaar->Cts(mSeite); }
bool NullModemEnde::Dsr() { return mPaar->Dsr(mSeite); }

int NullModemEnde::Schreiben(const char* daten, int anzahl)
{
    if (anzahl <= 0)
        return 0;
    // A write always succeeds in full, because the bytes are appended to the other side's input.
    mPaar->Senden(mSeite, QByteArray(daten, anzahl));
    return anzahl;
}

int NullModemEnde::Lesen(char* puffer, int anzahl)
{
    QByteArray& eingang = mPaar->mSeiten[mSeite].eingang;
    const int n = qMin(anzahl, int(eingang.size()));
    if (n <= 0)
        return 0;
    std::memcpy(puffer, eingang.constData(), size_t(n));
    eingang.remove(0, n);
    return n;
}
