#include "VykEmpfangsseite.h"

#include "EmpfangsRahmen.h"
#include "Konfiguration.h"
#include "KommunikationsLog.h"
#include "MeldetextRahmen.h"
#include "SerialPort.h"
#include "ServerSocket.h"
#include "SimpleServer.h"
#include "VykDatEmpfang.h"
#include "VykDaten.h"
#include "VykRahmen.h"
#include "VykSendeseite.h"
#include "VykVerbindung.h"
#include "Vyk_Manager.h"
#include "ui_Konfiguration.h"

#include <QByteArray>
#include <QThread>
#include <QTimer>

namespace {
// Above this fill level RTS holds the control program back and nothing is read.
constexpr int FuellgrenzeLesen = 999700;
// The buffer is given up after this many empty reads in a row plus one.
constexpr int LeereLesungenGrenze = 20;
} // namespace

VykEmpfangsseite::VykEmpfangsseite(Vyk_Manager& fenster)
    : F(fenster)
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
    Takt();
    EmpfangLaeuft = 0;
}

void VykEmpfangsseite::Takt()
{
    if (F.EinrichtungLaeuft) {
        QThread::msleep(10);
        return;
    }
    VykVerbindung& v = *F.Verbindung;
    for (;;) {
        if (!F.VykPortOffen || !VykPort) {
            F.VykSchnittstelleOeffnen();
            QThread::msleep(10);
            return;
        }
        VykDatenInstanz->BlockStatusNeuBerechnen();
        F.Senden->timerSlotWriteSlot();
        // The send step may have closed the port.
        if (!F.VykPortOffen || !VykPort)
            return;

        VykPort->SetDTR(true);
        if (!VykPort->GetDSR()) {
            // The control program is gone: keep its throttles once, and be
            // ready to poll and send as soon as it is back.
            if (!DsrVerlustBehandelt) {
                ++mDsrVerluste;
                F.LetzteFahrreglerlisteSpeichern();
            }
            DsrVerlustBehandelt = 1;
            F.AbfrageAnfordern = 1;
            F.SendenErlaubt = 1;
            if (F.QuittungsTimer)
                F.QuittungsTimer->stop();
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
            if (F.pKonfiguration)
                F.pKonfiguration->ui->spinBoxPufferfuellstand->setValue(v.EmpfangsAnzahl());
        }

        if (LetzteLeseAnzahl > 0) {
            LeereLesungen = 0;
            F.VykKommunikationAnzeigen(true);
            F.KomZaehlerRuecksetzen(true);
        } else if (LeereLesungen > LeereLesungenGrenze) {
            // Stale bytes of a silent line can never complete a frame.
            LeereLesungen = 0;
            F.VykEmpfangspufferLeeren();
        } else {
            ++LeereLesungen;
        }

        if (v.EmpfangsAnzahl() < 3)
            return;
        do {
            if (!v.EmpfangsRahmenSuchen())
                return;
            F.VykDatenGueltig = 1;
            ++RahmenImTakt;
            if (RahmenImTakt > v.EmpfangsAnzahl() / 100 + 20)
                return; // the frame waits for the next tick
            const int laenge = v.EmpfangsRahmenLaenge();
            // A copy: what the dispatch calls may open a modal box whose
            // event loop empties the buffer under it.
            const QByteArray rahmen(reinterpret_cast<const char*>(v.Empfangspuffer()), laenge);
            const auto* r = reinterpret_cast<const quint8*>(rahmen.constData());
            RahmenVerarbeiten(r, laenge);
            if (F.ui.checkBoxAnzeigeEnpfangen->isChecked())
                KommunikationsLog::Trace(true, r, laenge);
            if (F.DatQuittungSenden == 1) {
                F.DatQuittungSenden = 0;
                F.RahmenSenden(true);
            }
            v.EmpfangsBytesEntfernen(laenge);
        } while (v.EmpfangsAnzahl() >= 3);

        if (F.EinrichtungLaeuft) {
            QThread::msleep(10);
            return;
        }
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
        F.DatEmpfang->DatDateiNameVerarbeiten(r, laenge);
        break;
    case 36:
        F.DatEmpfang->DatPaketVerarbeiten(r, laenge);
        break;
    case 40:
        MeldetexteZeilenTextEinlesen(r, laenge);
        break;
    case 99:
        F.SendenErlaubt = 1;
        if (F.QuittungsTimer)
            F.QuittungsTimer->stop();
        F.DatEmpfang->DatUebertragungUnterbrochen();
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
    F.ui.checkBox_StrgF->setChecked(status & 0x04);
    F.ui.checkBox_StrgW->setChecked(status & 0x08);
    F.ui.checkBox_StrgV->setChecked(status & 0x20);
    F.VerbindungsStatus = 3;
    F.DatEmpfang->DatTeileStatusAnzeigen();
}

void VykEmpfangsseite::GeschwindigkeitenWeitergeben(const quint8* r)
{
    if (!F.pServer)
        return;
    const int fahrregler = r[2] + 256 * r[3];
    // By index: a client may leave the list while it is served.
    for (int i = 0; i < F.pServer->Verbindungen.size(); ++i) {
        ServerSocket* client = F.pServer->Verbindungen.at(i);
        if (!client)
            continue;
        client->GeschwindigkeitMerken(fahrregler, r[4], r[5]);
        client->FahrreglerWerteSetzen(fahrregler, r[4], r[5]);
    }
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
    F.Meldetexte.append(MeldetextRahmen::Lesen(rahmen, laenge));
}
