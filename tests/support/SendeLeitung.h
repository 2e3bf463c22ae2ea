#ifndef SENDELEITUNG_H
#define SENDELEITUNG_H

#include "state/Befehl.h"
#include "Konfiguration.h"
#include "files/KonfigurationsWerte.h"
#include "LinkZustand.h"
#include "platform/NullModemPaar.h"
#include "serial/SerialPort.h"
#include "protocol/SignalGruppe.h"
#include "TestUmgebung.h"
#include "seams/Uhr.h"
#include "state/VykDaten.h"
#include "VykSendeseite.h"
#include "VykVerbindung.h"
#include "Vyk_Manager.h"

#include <QTimer>

#include <memory>

// The main window on one side of a virtual null-modem pair (COM4, the
// configured port); the test plays the control program on the far side.
// The window's timers are stopped: the test runs the slots itself.
struct Leitung {
    TestUmgebung u;
    std::shared_ptr<NullModemPaar> paar = NullModemPaar::Erzeugen();
    std::unique_ptr<Vyk_Manager> f;

    explicit Leitung(bool mitPaar = true)
    {
        u.VerzeichnisseSetzen();
        for (int n = 1; n <= 40; ++n)
            qputenv(QByteArray("VYK_COM") + QByteArray::number(n), u.Wurzel().toLatin1() + "/fehlt");
        TestUmgebung::DateiSchreiben("../Vyk_System/Manager_Konfiguration.dat", KonfigurationsWerte().KonfigurationZeile());
        if (mitPaar)
            SerialPort::VirtuellenPortEintragen(4, paar, 0);
        f = std::make_unique<Vyk_Manager>(0, nullptr, nullptr, 0);
        timerAnhalten();
        mBild = std::make_unique<VykDaten>(*VykDatenInstanz);
        mNeu.lesen(*f);
        mRts0 = paar->Rts(0);
        mDtr0 = paar->Dtr(0);
        mSpurAn = f->ui.checkBoxAnzeigeEnpfangen->isChecked();
    }
    ~Leitung()
    {
        f.reset();
        delete VykPort;
        VykPort = nullptr;
        SerialPort::VirtuellePortsEntfernen();
        Uhr::TestzeitAus();
        for (int n = 1; n <= 40; ++n)
            qunsetenv(QByteArray("VYK_COM") + QByteArray::number(n));
    }

    // Building the window is the slow part of a case. Cases that look only
    // at the link's send side share one Leitung and call this before each:
    // the status image as the window left it after construction, the link's
    // flags, send state and buffers and the port's lines as a new window has
    // them, the far end's lines down, both directions of the pair emptied,
    // the communication trace off and empty.
    void zuruecksetzen()
    {
        timerAnhalten();
        f->QuittungsTimer->stop();
        Uhr::TestzeitAus();
        *VykDatenInstanz = *mBild;
        mNeu.eintragen(*f);
        f->Verbindung->SendepufferLeeren();
        f->Verbindung->VykEmpfangspufferLeeren();
        if (VykPort) {
            VykPort->SetRTS(mRts0);
            VykPort->SetDTR(mDtr0);
        }
        paar->RtsSetzen(1, false);
        paar->DtrSetzen(1, false);
        paar->Abholen(0);
        paar->Abholen(1);
        f->ui.checkBoxAnzeigeEnpfangen->setChecked(mSpurAn);
        f->ui.textEdit_Kommunikation_Vyk->clear();
    }

    VykSendeseite& s() { return *f->Senden; }
    VykDaten& d() { return *VykDatenInstanz; }

    // The control program has been heard from, has sent its status, listens
    // (CTS) and has acknowledged; the poll is done.
    void bereit()
    {
        f->Link.VykDatenGueltig = 1;
        s().VykKommunikationAnzeigen(true);
        f->Link.VerbindungsStatus = 3;
        f->Link.AbfrageAnfordern = 0;
        f->Link.SendenErlaubt = 1;
        paar->RtsSetzen(1, true);
        paar->DtrSetzen(1, true);
        paar->Abholen(1);
    }

    // Acknowledges what went out last and runs one send step with the given
    // sender's turn; returns what reached the far end.
    QByteArray schritt(int sender)
    {
        f->Link.SendenErlaubt = 1;
        s().SenderIndex = sender;
        s().timerSlotWriteSlot();
        return paar->Abholen(1);
    }

    QByteArray schritt()
    {
        s().timerSlotWriteSlot();
        return paar->Abholen(1);
    }

private:
    void timerAnhalten()
    {
        for (int n = 1; n < Vyk_Manager::T_Anzahl; ++n)
            if (QTimer* t = f->Timer(n))
                t->stop();
    }

    std::unique_ptr<VykDaten> mBild;
    LinkZustand mNeu;
    bool mRts0 = false, mDtr0 = false, mSpurAn = false;
};

inline QByteArray Hex(const QByteArray& b) { return b.toHex(' '); }

inline Schaltbefehl Eintrag(int nummer, int wert, qint64 zeit)
{
    Schaltbefehl s;
    s.Nummer = nummer;
    s.Wert = wert;
    s.Zeitstempel = zeit;
    return s;
}

inline void Anstehend(VykDaten& d, int eintrag, bool satzB, int a, int b, int c)
{
    auto& e = d.ZusatzEbenen.Ebene;
    e[satzB ? 14 : 9][eintrag] = 1;
    e[satzB ? 15 : 10][eintrag] = quint8(a);
    e[satzB ? 16 : 11][eintrag] = quint8(b);
    e[satzB ? 17 : 12][eintrag] = quint8(c);
}

// The entries of a 0x8A frame, unpacked as the control program reads them.
inline QList<SignalGruppe::Eintrag> Gruppen(const QByteArray& rahmen)
{
    QList<SignalGruppe::Eintrag> l;
    if (rahmen.size() < 3 || quint8(rahmen[0]) != 0x8A)
        return l;
    const int n = quint8(rahmen[1]);
    for (int i = 0; i + 4 <= n; i += 4)
        l << SignalGruppe::Entpacken(reinterpret_cast<const quint8*>(rahmen.constData()) + 2 + i);
    return l;
}

inline QList<int> Nummern(const QList<SignalGruppe::Eintrag>& l)
{
    QList<int> n;
    for (const auto& e : l)
        n << (e.SatzB ? 1000 + e.Nummer : e.Nummer);
    return n;
}

#endif
