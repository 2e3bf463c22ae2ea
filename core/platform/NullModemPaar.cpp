/*
 * Keeps both sides' state in one array that ports and test-facing calls share. Index maps any
 * seite other than 0 to side 1.
 */
#include "platform/NullModemPaar.h"

#include "platform/NullModemEnde.h"

std::shared_ptr<NullModemPaar> NullModemPaar::Erzeugen()
{
    // Only a shared_ptr owns a pair, because Oeffnen hands shared_from_this to each end.
    return std::shared_ptr<NullModemPaar>(new NullModemPaar());
}

std::unique_ptr<PortBackend> NullModemPaar::Oeffnen(int seite)
{
    Seite& s = mSeiten[Index(seite)];
    // The end's destructor clears offen, so the side can be opened again after its port is gone.
    if (s.offen)
        return nullptr;
    s.offen = true;
    return std::unique_ptr<PortBackend>(new NullModemEnde(shared_from_this(), Index(seite)));
}

bool NullModemPaar::IstOffen(int seite) const { return mSeiten[Index(seite)].offen; }

void NullModemPaar::Senden(int seite, const QByteArray& daten)
{
    // Bytes land in the opposite side's input: bytes sent at side 0 are read at side 1.
    mSeiten[1 - Index(seite)].eingang.append(daten);
}

QByteArray NullModemPaar::Abholen(int seite)
{
    QByteArray daten;
    // The swap returns all waiting bytes and leaves the input empty in one step.
    daten.swap(mSeiten[Index(seite)].eingang);
    return daten;
}

int NullModemPaar::Wartend(int seite) const { return int(mSeiten[Index(seite)].eingang.size()); }
void NullModemPaar::RtsSetzen(int seite, bool an) { mSeiten[Index(seite)].rts = an; }
void NullModemPaar::DtrSetzen(int seite, bool an) { mSeiten[Index(seite)].dtr = an; }
bool NullModemPaar::Rts(int seite) const { return mSeiten[Index(seite)].rts; }
bool NullModemPaar::Dtr(int seite) const { return mSeiten[Index(seite)].dtr; }
int NullModemPaar::Baud(int seite) const { return mSeiten[Index(seite)].baud; }
int NullModemPaar::Datenbits(int seite) const { return mSeiten[Index(seite)].datenbits; }
int NullModemPaar::Paritaet(int seite) const { return mSeiten[Index(seite)].paritaet; }
QList<quint32> NullModemPaar::LeseTimeouts(int seite) const { return mSeiten[Index(seite)].timeouts; }
