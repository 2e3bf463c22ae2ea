/*
 * Builds the link's parts and ties the shared-state references to the fields of the connection
 * object, so every part reads and writes one copy. It creates all timers with their default
 * intervals and connects each timeout to the part that handles it. The owner starts and stops the
 * periodic ticks here, while the transfer timers are reached through Timer(). Most slots only
 * forward to the send side, the receive side, the file transfer or the launcher.
 */
#include "VykLink.h"

#include "KommunikationsLog.h"
#include "VykDatEmpfang.h"
#include "VykEmpfangsseite.h"
#include "VykSendeseite.h"
#include "VykStarter.h"
#include "VykVerbindung.h"
#include "serial/SerialPort.h"
#include "state/Befehl.h"
#include "state/VykDaten.h"

#include <QProcess>
#include <QTimer>

// The references bind to fields of the object held in Verbindung. This works only because
// Verbindung is declared before them, since members are initialised in declaration order. The
// parts get *this before the body runs, so their constructors must not use the link yet.
VykLink::VykLink(QObject* parent)
    : QObject(parent),
      Verbindung(new VykVerbindung()),
      Senden(new VykSendeseite(*this)),
      Empfang(new VykEmpfangsseite(*this)),
      DatEmpfang(new VykDatEmpfang(*this)),
      Starter(new VykStarter(*this)),
      VykVerbindungOK(Verbindung->VykVerbindungOK),
      VykDatenGueltig(Verbindung->VykDatenGueltig),
      AbfrageAnfordern(Verbindung->AbfrageAnfordern),
      VykPortOffen(Verbindung->VykPortOffen),
      SendenErlaubt(Verbindung->SendenErlaubt),
      SendeTakt(Verbindung->SendeTakt),
      KomTimeOut(Verbindung->KomTimeOut),
      KomZaehler(Verbindung->KomZaehler),
      VerbindungsStatus(Verbindung->VerbindungsStatus),
      ZelmProzess(new QProcess(this))
{
    struct Zeile {
        int nr;
        int intervall;
    };
    // Intervals as they stand until a transfer sets its own; the 500 ms
    // timer runs alongside the abort timer and does nothing.
    const Zeile zeilen[] = {
        {T_Quittung, 5000},
        {T_Ablauf39, 500},
        {T_Ablauf39Abbruch, 5000},
        {T_Uebertragungsfehler, 5000},
        {T_Warte0, 15000},
        {T_Warte1, 15000},
        {T_Warte1b, 15000},
        {T_Warte2, 0},
        {T_Warte3, 0},
        {T_EmpfangsDatenVerarbeiten, 6000},
        {T_EmpfangsBeendet, 2000},
        {T_KomTimeOut, 100},
        {T_Senden, 100},
        {T_Empfang, 50},
        {T_ZeitSync, 0},
    };
    // Each timer has the link as its Qt parent and is deleted with it. A 0 ms interval makes a
    // started timer fire at each turn of the event loop.
    for (const Zeile& z : zeilen) {
        auto* t = new QTimer(this);
        t->setInterval(z.intervall);
        mTimer[z.nr] = t;
    }
    // The send side starts this timer for each acknowledgement wait and stops it when the link is
    // lost.
    QuittungsTimer = mTimer[T_Quittung];
    connect(QuittungsTimer, &QTimer::timeout, this, [this] { Senden->TimerVyk_EmpfangsbufferLeer(); });
    // The lambdas capture the part pointer, and the link is the connection context, so the
    // connections end with the link.
    VykDatEmpfang* d = DatEmpfang;
    connect(mTimer[T_Ablauf39Abbruch], &QTimer::timeout, this, [d] { d->timerAblauf39Abbruch(); });
    connect(mTimer[T_Uebertragungsfehler], &QTimer::timeout, this, [d] { d->timertimerUebertragungsfehlerSlot(); });
    connect(mTimer[T_Warte0], &QTimer::timeout, this, [d] { d->timertimerUebertragungsfehlerSlotWarte0(); });
    connect(mTimer[T_Warte1], &QTimer::timeout, this, [d] { d->timertimerUebertragungsfehlerSlotWarte1(); });
    connect(mTimer[T_Warte1b], &QTimer::timeout, this, [d] { d->timertimerUebertragungsfehlerSlotWarte1b(); });
    connect(mTimer[T_Warte2], &QTimer::timeout, this, [d] { d->timertimerUebertragungsfehlerSlotWarte2(); });
    connect(mTimer[T_Warte3], &QTimer::timeout, this, [d] { d->timertimerUebertragungsfehlerSlotWarte3(); });
    connect(mTimer[T_EmpfangsDatenVerarbeiten], &QTimer::timeout, this,
            [d] { d->TimerSlotVykEmpfangsDatenVerarbeiten(); });
    connect(mTimer[T_EmpfangsBeendet], &QTimer::timeout, this, [d] { d->TimerSlotVykEmpfangsBeendet(); });
    connect(mTimer[T_KomTimeOut], &QTimer::timeout, this, &VykLink::TimerSlotVykKomTimeOUT);
    connect(mTimer[T_Senden], &QTimer::timeout, this, &VykLink::timerSlotWriteSlot);
    connect(mTimer[T_Empfang], &QTimer::timeout, this, &VykLink::timerAblauf);
    connect(mTimer[T_ZeitSync], &QTimer::timeout, this, &VykLink::timerVykZeitSlot);
}

// Verbindung goes last, so the shared-state references stay valid while the other parts are
// deleted.
VykLink::~VykLink()
{
    // The control program's port closes with the link that owns it.
    delete VykPort;
    VykPort = nullptr;
    delete Starter;
    delete DatEmpfang;
    delete Empfang;
    delete Senden;
    delete Verbindung;
}

// Any number outside 0 to T_Anzahl - 1 gives null; for example, Timer(T_Anzahl) returns nullptr.
QTimer* VykLink::Timer(int nr) const
{
    return (nr >= 0 && nr < T_Anzahl) ? mTimer[nr] : nullptr;
}

void VykLink::TakteStarten()
{
    mTimer[T_KomTimeOut]->start();
    // The send tick is restarted with SendeTakt, which opening the port sets to 100 ms. The other
    // two ticks keep the intervals set in the constructor.
    mTimer[T_Senden]->start(SendeTakt);
    mTimer[T_Empfang]->start();
}

void VykLink::Anhalten()
{
    for (const int nr : {T_KomTimeOut, T_Senden, T_Empfang, T_ZeitSync})
        mTimer[nr]->stop();
}

void VykLink::ZeitSynchronisationStarten(int sekunden)
{
    // Stopping first lets a new period replace the old one. For example, 60 syncs at once, then
    // every 60000 ms; 0 or a negative value only stops the sync.
    QTimer* t = mTimer[T_ZeitSync];
    t->stop();
    if (sekunden > 0) {
        timerVykZeitSlot();
        t->start(sekunden * 1000);
    }
}

void VykLink::GeneralNothaltAnfordern()
{
    // The send step clears both flags once it has built the control frame.
    SteuerkommandoAngefordert = 1;
    GeneralNothaltUmschalten = 1;
}

void VykLink::SteuerbitUmschalten(quint8 bit)
{
    // XOR toggles the bit: a Steuerstatus of 0x05 with bit 0x04 becomes 0x01. Without a status
    // image, only the request is set.
    if (VykDatenInstanz)
        VykDatenInstanz->Steuerstatus ^= bit;
    SteuerkommandoAnfordern();
}

void VykLink::SteuerbitSetzen(quint8 bit, bool an)
{
    if (VykDatenInstanz) {
        // The cast is needed because ~ promotes to int; for bit 0x04 the mask is 0xFB.
        if (an)
            VykDatenInstanz->Steuerstatus |= bit;
        else
            VykDatenInstanz->Steuerstatus &= static_cast<quint8>(~bit);
    }
    SteuerkommandoAnfordern();
}

void VykLink::BefehlEinreihen(const QString& text)
{
    // The number 0 keeps the entry, since the text sender drops entries numbered above 1000.
    if (VykDatenInstanz)
        VykDatenInstanz->Befehle.append(Befehl(text, 0));
}

bool VykLink::VykProgrammLaeuft() const
{
    // Any nonzero value counts as running.
    return VykVerbindungOK != 0;
}

bool VykLink::VykSchnittstelleOeffnen()
{
    return Senden->VykSchnittstelleOeffnen();
}

void VykLink::ComAnzeigeSetzen(bool offen)
{
    Senden->ComAnzeigeSetzen(offen);
}

void VykLink::VykKommunikationAnzeigen(bool ok)
{
    Senden->VykKommunikationAnzeigen(ok);
}

void VykLink::KomZaehlerRuecksetzen(bool b)
{
    Senden->KomZaehlerRuecksetzen(b);
}

bool VykLink::VykBereitPruefen()
{
    return Senden->VykBereitPruefen();
}

void VykLink::VykEmpfangspufferLeeren()
{
    Verbindung->VykEmpfangspufferLeeren();
}

void VykLink::TimerSlotVykKomTimeOUT()
{
    Senden->TimerSlotVykKomTimeOUT();
}

void VykLink::timerSlotWriteSlot()
{
    Senden->timerSlotWriteSlot();
}

void VykLink::timerAblauf()
{
    Empfang->timerAblauf();
}

void VykLink::timerVykZeitSlot()
{
    Starter->timerVykZeitSlot();
}

void VykLink::RahmenSenden(bool erzwungen)
{
    Senden->RahmenSenden(erzwungen);
}

void VykLink::VykProgrammStarten()
{
    Starter->VykProgrammStarten();
}

void VykLink::ZelmLokalStarten()
{
    Starter->ZelmLokalStarten();
}

int VykLink::LetzteFahrreglerlisteSpeichern()
{
    return Starter->LetzteFahrreglerlisteSpeichern();
}

void VykLink::diagnoseDateifehler()
{
    DatEmpfang->diagnoseDateifehler();
}
