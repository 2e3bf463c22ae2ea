#include "VykSendeseite.h"

#include "state/Befehl.h"
#include "files/KonfigurationsWerte.h"
#include "protocol/BefehlsTextRahmen.h"
#include "seams/Dialoge.h"
#include "KommunikationsLog.h"
#include "serial/SerialPort.h"
#include "protocol/SignalGruppe.h"
#include "protocol/SteuerRahmen.h"
#include "seams/Uhr.h"
#include "state/VykDaten.h"
#include "protocol/VykRahmen.h"
#include "VykVerbindung.h"
#include "VykLink.h"

#include <QTimer>

namespace {
// An entry of a line-settings table; an index the table does not have falls
// back to the usual one instead of reading past the table.
int Tabellenwert(const int (&tabelle)[10], int index, int vorgabe)
{
    return (index >= 0 && index < 10) ? tabelle[index] : tabelle[vorgabe];
}

constexpr int NichtsGesetzt = -1; // read time-out value with all bits set

} // namespace

VykSendeseite::VykSendeseite(VykLink& link)
    : L(link)
{
}

// ---------------------------------------------------------------------------
// Port and link supervision

bool VykSendeseite::VykSchnittstelleOeffnen()
{
    // The information box below is modal and the timers keep running: the
    // receive step would otherwise open the port again from inside it.
    if (L.EinrichtungLaeuft || mOeffnenLaeuft)
        return false;
    KonfigurationsWerte* k = L.Einstellungen;
    // While the set-up tool makes the virtual pair, a port that appears is
    // not yet the finished pair: it is opened once the tool has ended.
    if (!k || k->Com0ComLaeuft)
        return false;

    L.VykPortOffen = 0;
    L.SendeTakt = 100;
    L.KomTimeOut = 2000;
    mOeffnenLaeuft = true;

    if (!VykPort)
        VykPort = new SerialPort();
    VykPort->Close();

    const int baud = Tabellenwert(k->BaudTabelle, k->BaudIndex, 5);
    const int datenbits = Tabellenwert(k->DatenBitsTabelle, k->DatenBitsIndex, 8);
    const int paritaet = Tabellenwert(k->ParityTabelle, k->ParityIndex, 0);
    const int stoppbits = Tabellenwert(k->StopBitsTabelle, k->StopBitsIndex, 1);

    const int r = VykPort->Open(k->ComPort);
    ComAnzeigeSetzen(r == 0);
    if (r != 0) {
        mOeffnenLaeuft = false;
        return false;
    }

    VykPort->SetParameter(baud, datenbits, paritaet, stoppbits);
    // A read returns at once with what has arrived, also when nothing has:
    // the receive step runs in the window's thread and reads again at its
    // next tick.
    VykPort->SetTimeouts(NichtsGesetzt, 0, 0);
    VykPort->SetDTR(true);

    L.KomZaehler = 0;

    if (k->Com0ComInstalliert) {
        Dialoge::Zeigen(L.DialogEltern, Dialoge::Information, QStringLiteral("Installation com0com fertig"),
                        QString::fromUtf8("Sie könen jetzt das Vyk-Programm starten."));
    }
    k->Com0ComInstalliert = 0;

    L.VykPortOffen = 1;
    mOeffnenLaeuft = false;
    return true;
}

void VykSendeseite::ComAnzeigeSetzen(bool offen)
{
    emit L.PortZustand(offen, L.Einstellungen ? L.Einstellungen->ComPort : 0);
}

void VykSendeseite::VykKommunikationAnzeigen(bool ok)
{
    if (ok) {
        L.VykVerbindungOK = 1;
        emit L.VerbindungGeaendert(true);
        return;
    }

    if (L.QuittungsTimer)
        L.QuittungsTimer->stop();
    L.SendenErlaubt = 1;
    L.AbfrageAnfordern = 1;
    L.VykVerbindungOK = 0;
    L.VerbindungsStatus = 0;
    emit L.VerbindungGeaendert(false);
}

void VykSendeseite::KomZaehlerRuecksetzen(bool)
{
    L.KomZaehler = 0;
}

bool VykSendeseite::VykBereitPruefen()
{
    if (!VykPort)
        return false;
    VykPort->SetDTR(true);
    return VykPort->GetDSR();
}

void VykSendeseite::TimerSlotVykKomTimeOUT()
{
    // A fixed step per tick, whatever the timer's real period was.
    L.KomZaehler += 100;
    if (L.KomZaehler >= L.KomTimeOut) {
        if (VykPort)
            VykPort->SetDTR(true);
        VykKommunikationAnzeigen(false);
        L.KomZaehler = 0;
    }
}

void VykSendeseite::TimerVyk_EmpfangsbufferLeer()
{
    // The timer keeps running: without an acknowledgement it frees the
    // sender again every period.
    L.SendenErlaubt = 1;
}

// ---------------------------------------------------------------------------
// Send step and frame sender

void VykSendeseite::timerSlotWriteSlot()
{
    if (!L.VykDatenGueltig)
        return;

    if (!L.VykVerbindungOK) {
        // Commands given while nobody listens are dropped, not delayed; the
        // panel requests stay and go out again once the link is back.
        if (VykDatenInstanz) {
            VykDatenInstanz->Befehle.clear();
            VykDatenInstanz->Schaltbefehle.clear();
            VykDatenInstanz->ZusatzEbenenZuruecksetzen();
        }
        return;
    }

    if (!RahmenSenden(false))
        return;

    if (L.AbfrageAnfordern) {
        AbfrageRahmenSenden();
        SenderIndex = SenderSteuerkommando;
        RahmenSenden(false);
        return;
    }

    switch (SenderIndex) {
    case SenderSteuerkommando:
        SteuerkommandoSenden(false);
        break;
    case SenderBefehlsText:
        BefehlsTextSenden();
        break;
    case SenderSchaltbefehle:
        SchaltbefehleSenden();
        break;
    default:
        ZusatzEbenenSenden();
        break;
    }
    SenderIndex = (SenderIndex + 1) % SenderAnzahl;

    RahmenSenden(false);
}

bool VykSendeseite::RahmenSenden(bool erzwungen)
{
    VykVerbindung& v = *L.Verbindung;
    const quint8* puffer = v.Sendepuffer();

    if (puffer[0] == 0 || v.SendeLaenge == 0) {
        v.SendepufferLeeren();
        return true;
    }

    if (!erzwungen && (L.SendenErlaubt == 0 || L.VerbindungsStatus < 3))
        return false;

    if (VykPort)
        VykPort->SetRTS(true);

    if (v.SendePosition < 0 || v.SendePosition >= VykVerbindung::SendeGroesse)
        v.SendePosition = 0;
    const int ende = qMin(v.SendeLaenge, VykVerbindung::SendeGroesse);

    KommunikationsLog::Schreiben("<< an Vyk ", puffer[v.SendePosition], nullptr, 0, KommunikationsLog::Anfang);
    for (int versuch = 1; versuch <= SchreibversucheProAufruf; ++versuch) {
        if (!VykPort || !VykPort->GetCTS() || v.SendePosition >= ende)
            break;
        const quint8* byte = puffer + v.SendePosition;
        const int geschrieben = VykPort->Write(reinterpret_cast<const char*>(byte), 1);
        KommunikationsLog::Schreiben(QByteArray(), 0, byte, 1, KommunikationsLog::Weiter);
        if (geschrieben == 1) {
            ++v.SendePosition;
            // Only the poll's own bytes answer the poll request: the rest of
            // a frame cut off by a lost link goes out first and must not
            // cancel the poll that the loss asked for.
            if (puffer[0] == SteuerRahmen::TypAbfrage)
                L.AbfrageAnfordern = 0;
        }
    }
    KommunikationsLog::Schreiben(QByteArray(), 0, nullptr, 0, KommunikationsLog::Ende);

    QuittungAbwarten();

    if (v.SendePosition < v.SendeLaenge)
        return false;

    if (L.TraceAn)
        KommunikationsLog::Trace(false, puffer, v.SendeLaenge);
    v.SendepufferLeeren();
    return true;
}

void VykSendeseite::AbfrageRahmenSenden()
{
    if (!CtsNachRtsPruefen() || L.SendenErlaubt == 0)
        return;
    RahmenEinstellen(SteuerRahmen::Abfrage());
    QuittungAbwarten();
}

void VykSendeseite::QuittungAbwarten()
{
    if (L.QuittungsTimer)
        L.QuittungsTimer->start(QuittungsZeit);
    L.SendenErlaubt = 0;
}

bool VykSendeseite::CtsNachRtsPruefen()
{
    if (!VykPort)
        return false;
    VykPort->SetRTS(true);
    return VykPort->GetCTS();
}

void VykSendeseite::RahmenEinstellen(const QByteArray& rahmen)
{
    VykVerbindung& v = *L.Verbindung;
    v.SendepufferLeeren();
    v.SendeRahmenSchreiben(rahmen.constData(), int(rahmen.size()));
}

// ---------------------------------------------------------------------------
// Senders

void VykSendeseite::SteuerkommandoSenden(bool)
{
    if (L.VerbindungsStatus < 3 || !L.SteuerkommandoAngefordert)
        return;
    L.SteuerkommandoAngefordert = 0;
    if (!CtsNachRtsPruefen()) {
        ++L.FehlendesCTSZaehler;
        return;
    }
    const quint8 status = VykDatenInstanz ? VykDatenInstanz->Steuerstatus : 0;
    RahmenEinstellen(SteuerRahmen::Steuerkommando(status, L.GeneralNothaltUmschalten != 0));
    L.GeneralNothaltUmschalten = 0;
}

void VykSendeseite::BefehlsTextSenden()
{
    if (!VykDatenInstanz)
        return;
    Befehle& befehle = VykDatenInstanz->Befehle;
    while (!befehle.isEmpty() && befehle.first().Nummer > 1000)
        befehle.removeFirst();
    if (befehle.isEmpty())
        return;
    if (!CtsNachRtsPruefen())
        return;

    L.Verbindung->SendepufferLeeren();
    const QString text = befehle.first().Text;
    const BefehlsTextRahmen::Ergebnis e = BefehlsTextRahmen::Umsetzen(text);
    switch (e.art) {
    case BefehlsTextRahmen::Mqtt:
        emit L.MqttVeroeffentlichen(e.thema, e.nachricht);
        break;
    case BefehlsTextRahmen::ZuLang: {
        const QByteArray bytes = text.toLatin1();
        KommunikationsLog::Schreiben("!! Befehlstext zu lang, wird verworfen >> ", e.typ,
                                     reinterpret_cast<const quint8*>(bytes.constData()), int(bytes.size()),
                                     KommunikationsLog::GanzerEintrag);
        break;
    }
    case BefehlsTextRahmen::Rahmen:
        RahmenEinstellen(e.rahmen);
        break;
    }
    befehle.removeFirst();
}

void VykSendeseite::SchaltbefehleSenden()
{
    if (!VykDatenInstanz)
        return;
    Schaltbefehle& liste = VykDatenInstanz->Schaltbefehle;
    if (liste.isEmpty())
        return;

    const qint64 jetzt = Uhr::Sekunden();
    while (!liste.isEmpty() && jetzt - liste.first().Zeitstempel > SchaltbefehlAlter)
        liste.removeFirst();
    if (liste.isEmpty())
        return;

    const Schaltbefehl e = liste.takeFirst();
    if (e.Nummer >= 513 && e.Nummer <= 999 && e.Wert == 0) {
        // A panel button: the control program takes it as a command text that
        // sets the button to the opposite of its reported state.
        const char* muster = VykDatenInstanz->TasterLesen(e.Nummer) ? "s%d.0" : "s%d.1";
        VykDatenInstanz->Befehle.append(Befehl(QString::asprintf(muster, e.Nummer)));
        return;
    }
    RahmenEinstellen(SteuerRahmen::Schaltbefehl(e.Nummer, e.Wert));
}

bool VykSendeseite::ZusatzEbenenSatz(int& index, bool satzB, QByteArray& gruppen, int& anzahl)
{
    quint8 (&ebene)[ZusatzEbenen::AnzahlEbenen][ZusatzEbenen::AnzahlEintraege] = VykDatenInstanz->ZusatzEbenen.Ebene;
    const int gemeldet = satzB ? 4 : 0;
    const int gesendet = satzB ? 13 : 8;
    const int anstehend = satzB ? 14 : 9;
    const int werte = satzB ? 15 : 10;

    if (index < 0)
        index = 0;
    for (; index < ZusatzEbenen::AnzahlEintraege; ++index) {
        const int i = index;
        if (!ebene[anstehend][i])
            continue;
        // Not confirmed by the control program: send it again.
        if (!ebene[gemeldet][i])
            ebene[gesendet][i] = 0;
        if (ebene[gesendet][i] == 1)
            continue;
        if (anzahl == 3)
            return false;
        ++anzahl;
        ebene[gesendet][i] = 1;
        SignalGruppe::Eintrag eintrag;
        eintrag.Nummer = i;
        eintrag.Erster = ebene[werte][i];
        eintrag.Zweiter = ebene[werte + 1][i];
        eintrag.Dritter = ebene[werte + 2][i];
        eintrag.SatzB = satzB;
        quint8 gruppe[SignalGruppe::Laenge];
        SignalGruppe::Packen(eintrag, gruppe);
        gruppen.append(reinterpret_cast<const char*>(gruppe), SignalGruppe::Laenge);
    }
    return true;
}

void VykSendeseite::ZusatzEbenenSenden()
{
    if (!VykDatenInstanz || !CtsNachRtsPruefen())
        return;

    QByteArray gruppen;
    int anzahl = 0;
    ZusatzEbenenSatz(ZusatzEbenenIndexA, false, gruppen, anzahl);
    ZusatzEbenenSatz(ZusatzEbenenIndexB, true, gruppen, anzahl);

    if (anzahl > 0)
        RahmenEinstellen(VykRahmen::EinfacherRahmen(SteuerRahmen::TypSignale, gruppen));

    if (ZusatzEbenenIndexA >= ZusatzEbenen::AnzahlEintraege && ZusatzEbenenIndexB >= ZusatzEbenen::AnzahlEintraege) {
        ZusatzEbenenIndexA = 0;
        ZusatzEbenenIndexB = 0;
    }
}
