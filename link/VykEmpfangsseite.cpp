#include "VykEmpfangsseite.h"

#include "protocol/EmpfangsRahmen.h"
#include "KommunikationsLog.h"
#include "protocol/MeldetextRahmen.h"
#include "serial/SerialPort.h"
#include "VykDatEmpfang.h"
#include "state/VykDaten.h"
#include "protocol/VykRahmen.h"
#include "VykSendeseite.h"
#include "VykVerbindung.h"
#include "VykLink.h"

#include <QByteArray>
#include <QTimer>

namespace {
// Above this fill level RTS holds the control program back and nothing is read.
constexpr int FuellgrenzeLesen = 999700;
// The buffer is given up after this many empty reads in a row plus one.
constexpr int LeereLesungenGrenze = 20;
} // namespace

VykEmpfangsseite::VykEmpfangsseite(VykLink& link)
    : L(link)
{
}

void VykEmpfangsseite::timerAblauf()
{
    // A modal box opened from inside the step runs its own event loop, which
    // fires this timer again: that call must leave the running tick alone.
    if (EmpfangLaeuft)
        return;
    EmpfangLaeuft = 1;
    RahmenImTakt = 0;
    mFuellstandNachLesen = -1;
    Takt();
    // The window shows the count after the tick's last read; it repaints
    // only after the tick, so the counts of the reads before are never seen.
    // Showing costs the window more than the whole idle tick: the same count
    // is not shown again.
    if (mFuellstandNachLesen >= 0 && mFuellstandNachLesen != mGemeldeterFuellstand) {
        mGemeldeterFuellstand = mFuellstandNachLesen;
        emit L.PufferFuellstand(mGemeldeterFuellstand);
    }
    EmpfangLaeuft = 0;
}

void VykEmpfangsseite::Takt()
{
    // While the set-up runs, or the port is shut, the tick does nothing (or
    // tries to open the port) and returns: the timer paces the retries.
    if (L.EinrichtungLaeuft)
        return;
    VykVerbindung& v = *L.Verbindung;
    for (;;) {
        if (!L.VykPortOffen || !VykPort) {
            L.VykSchnittstelleOeffnen();
            return;
        }
        VykDatenInstanz->BlockStatusNeuBerechnen();
        L.Senden->timerSlotWriteSlot();
        // The send step may have closed the port.
        if (!L.VykPortOffen || !VykPort)
            return;

        VykPort->SetDTR(true);
        if (!VykPort->GetDSR()) {
            // The control program is gone: keep its throttles once, and be
            // ready to poll and send as soon as it is back.
            if (!DsrVerlustBehandelt) {
                ++mDsrVerluste;
                L.LetzteFahrreglerlisteSpeichern();
            }
            DsrVerlustBehandelt = 1;
            L.AbfrageAnfordern = 1;
            L.SendenErlaubt = 1;
            if (L.QuittungsTimer)
                L.QuittungsTimer->stop();
            return;
        }
        DsrVerlustBehandelt = 0;

        if (v.EmpfangsAnzahl() > FuellgrenzeLesen) {
            VykPort->SetRTS(false);
        } else {
            VykPort->SetRTS(true);
            const int gelesen = VykPort->Read(v.Lesestelle(), v.EmpfangsPlatz());
            LetzteLeseAnzahl = qMax(0, gelesen);
            v.Empfangen(LetzteLeseAnzahl);
            mFuellstandNachLesen = v.EmpfangsAnzahl();
        }

        if (LetzteLeseAnzahl > 0) {
            LeereLesungen = 0;
            L.VykKommunikationAnzeigen(true);
            L.KomZaehlerRuecksetzen(true);
        } else if (LeereLesungen > LeereLesungenGrenze) {
            // Stale bytes of a silent line can never complete a frame.
            LeereLesungen = 0;
            L.VykEmpfangspufferLeeren();
        } else {
            ++LeereLesungen;
        }

        if (v.EmpfangsAnzahl() < 3)
            return;
        do {
            if (!v.EmpfangsRahmenSuchen())
                return;
            L.VykDatenGueltig = 1;
            ++RahmenImTakt;
            if (RahmenImTakt > v.EmpfangsAnzahl() / 100 + 20)
                return; // the frame waits for the next tick
            const int laenge = v.EmpfangsRahmenLaenge();
            // A copy: what the dispatch calls may open a modal box whose
            // event loop empties the buffer under it.
            const QByteArray rahmen(reinterpret_cast<const char*>(v.Empfangspuffer()), laenge);
            const auto* r = reinterpret_cast<const quint8*>(rahmen.constData());
            RahmenVerarbeiten(r, laenge);
            if (L.TraceAn)
                KommunikationsLog::Trace(true, r, laenge);
            if (L.DatQuittungSenden == 1) {
                L.DatQuittungSenden = 0;
                L.RahmenSenden(true);
            }
            v.EmpfangsBytesEntfernen(laenge);
        } while (v.EmpfangsAnzahl() >= 3);

        if (L.EinrichtungLaeuft)
            return;
    }
}

void VykEmpfangsseite::RahmenVerarbeiten(const quint8* r, int laenge)
{
    const int typ = r[0];
    const QByteArray text = EmpfangsRahmen::LogText(typ);
    if (text.isEmpty() || !EmpfangsRahmen::Angenommen(r, laenge))
        return;
    const bool nachher = EmpfangsRahmen::LogNachWirkung(typ);
    if (!nachher)
        KommunikationsLog::Schreiben(text, typ, r, EmpfangsRahmen::LogAnzahl(r, laenge),
                                     KommunikationsLog::GanzerEintrag);

    EmpfangsRahmen::Anwenden(r, laenge, *VykDatenInstanz);
    switch (typ) {
    case 27:
        StatusUebernehmen(r[2]);
        break;
    case 32:
        GeschwindigkeitenWeitergeben(r);
        break;
    case 35:
        L.DatEmpfang->DatDateiNameVerarbeiten(r, laenge);
        break;
    case 36:
        L.DatEmpfang->DatPaketVerarbeiten(r, laenge);
        break;
    case 40:
        MeldetexteZeilenTextEinlesen(r, laenge);
        break;
    case 99:
        L.SendenErlaubt = 1;
        if (L.QuittungsTimer)
            L.QuittungsTimer->stop();
        L.DatEmpfang->DatUebertragungUnterbrochen();
        break;
    default:
        break;
    }

    if (nachher)
        KommunikationsLog::Schreiben(text, typ, r, EmpfangsRahmen::LogAnzahl(r, laenge),
                                     KommunikationsLog::GanzerEintrag);
}

void VykEmpfangsseite::StatusUebernehmen(quint8 status)
{
    // A box that changes runs its handler, which sends the control command
    // again with the reported bits.
    emit L.StatusGemeldet(status);
    L.VerbindungsStatus = 3;
    L.DatEmpfang->DatTeileStatusAnzeigen();
}

void VykEmpfangsseite::GeschwindigkeitenWeitergeben(const quint8* r)
{
    emit L.GeschwindigkeitGemeldet(r[2] + 256 * r[3], r[4], r[5]);
}

void VykEmpfangsseite::MeldetexteZeilenTextEinlesen(const unsigned char* rahmen)
{
    if (!rahmen)
        return;
    // The zero length byte ends the lines; the check byte follows it.
    int o = 4;
    while (o < VykRahmen::Meldetext0Laenge - 2 && rahmen[o] != 0)
        o += rahmen[o] + 1;
    MeldetexteZeilenTextEinlesen(rahmen, qMin(o + 2, VykRahmen::Meldetext0Laenge));
}

void VykEmpfangsseite::MeldetexteZeilenTextEinlesen(const unsigned char* rahmen, int laenge)
{
    emit L.MeldetextEmpfangen(MeldetextRahmen::Lesen(rahmen, laenge));
}
