/*
 * Owns the serial port and the receive buffer of the turntable link. On each tick
 * TimerSlotKSRAblauf opens the port when none exists and the link is not separated, waits a pause,
 * reads what has arrived, finds one frame with KSRRahmen::Suchen, traces and processes it, then
 * drops it. AntwortVerarbeiten turns a frame into fields and reply flags, which the state machine
 * polls. The KSRBefehl…Senden methods build a frame with Rahmen and write it only while the
 * interface is open, tracing it either way.
 */
#include "turntable/KSRVerbindung.h"

#include "turntable/KSRDrehziel.h"
#include "turntable/KSRRahmen.h"

#include "seams/Uhr.h"
#include "serial/SerialPort.h"

#include <cstring>

// Global so the state machine can test it. KSRSchnittstelleOeffnen creates it, and
// KSRSchnittstelleSchliessen or the destructor deletes it.
SerialPort* KSRPort = nullptr;

namespace {

using namespace KSRRahmen;

// Set 1 is shown in the order of the frame; these values are shown x 100.
constexpr bool Mal100Satz1[8] = {false, false, true, false, false, false, true, false};
constexpr int KorrekturIndex = 3; // VKorrEnde, shown as value - 20

// Turns a set-1 byte into its shown value. Example: 25 at index 3 shows 5, and 7 at index 2 shows
// 700.
int Zeigen1(int i, int wert)
{
    if (Mal100Satz1[i])
        return wert * 100;
    return i == KorrekturIndex ? wert - 20 : wert;
}

// The inverse of Zeigen1. Integer division drops a remainder, so 250 shown at index 2 gives 2.
int Geraet1(int i, int angezeigt)
{
    if (Mal100Satz1[i])
        return angezeigt / 100;
    return i == KorrekturIndex ? angezeigt + 20 : angezeigt;
}

} // namespace

// PufferGroesse + 1 bytes, all zero to begin with.
KSRVerbindung::KSRVerbindung()
    : Bedienfeld(&mOhneSeite), mEmpfang(new quint8[PufferGroesse + 1]())
{
}

KSRVerbindung::~KSRVerbindung()
{
    delete KSRPort;
    KSRPort = nullptr;
}

bool KSRVerbindung::KSRSchnittstelleOeffnen()
{
    // Refused while the set-up runs or while an open is already in progress. mOeffnet guards
    // against re-entry.
    if ((EinrichtungLaeuft && EinrichtungLaeuft()) || mOeffnet)
        return false;
    mOeffnet = true;
    if (!KSRPort)
        KSRPort = new SerialPort();
    // The port object is reused, so it is closed before it opens again.
    KSRPort->Close();
    const bool offen = KSRPort->Open(Bedienfeld->ComNummer()) == 0;
    if (offen) {
        KSRPort->SetParameter(19200, 8, 0, 1);
        // A read returns at once with what has come, also when nothing has:
        // the receive tick runs in the window's thread and reads again at
        // its next turn.
        KSRPort->SetTimeouts(-1, 0, 0);
        KSRPort->SetDTR(true);
        Bedienfeld->Zeigen(KSRBedienfeld::Com, QStringLiteral("COM OK"), Qt::green);
    } else {
        Bedienfeld->Zeigen(KSRBedienfeld::Com, QStringLiteral("COM NOK"), Qt::red);
    }
    mOeffnet = false;
    return offen;
}

bool KSRVerbindung::KSRSchnittstelleSchliessen()
{
    if (KSRPort) {
        KSRPort->Close();
        delete KSRPort;
    }
    KSRPort = nullptr;
    Bedienfeld->Zeigen(KSRBedienfeld::Com, QStringLiteral("COM NOK"), Qt::red);
    return true;
}

void KSRVerbindung::TimerSlotKSRAblauf()
{
    // Guards against re-entry. Ende clears the flag on every return path.
    if (mAblaufLaeuft)
        return;
    mAblaufLaeuft = true;
    struct Ende {
        bool& f;
        ~Ende() { f = false; }
    } ende {mAblaufLaeuft};

    // The timer paces the ticks: while the set-up runs there is nothing to do.
    if (EinrichtungLaeuft && EinrichtungLaeuft())
        return;
    if (KSRVerbindungGetrennt == 0 && !KSRPort) {
        // The controller gets a while after the opening before it is read;
        // the ticks in between return at once.
        KSRSchnittstelleOeffnen();
        mGeoeffnetUm = Uhr::Millisekunden();
        mPauseLaeuft = true;
        return;
    }
    if (!KSRPort)
        return;
    if (mPauseLaeuft) {
        const qint64 seit = Uhr::Millisekunden() - mGeoeffnetUm;
        // A clock that went back ends the pause rather than stretching it.
        if (seit >= 0 && seit < OeffnungsPauseMs)
            return;
        mPauseLaeuft = false;
    }

    quint8* puffer = mEmpfang.get();
    // Reads at most the free room, so a full buffer reads nothing.
    const int frei = PufferGroesse - KSREmpfangsAnzahl;
    if (frei > 0)
        KSREmpfangsAnzahl += KSRPort->Read(reinterpret_cast<char*>(puffer + KSREmpfangsAnzahl), frei);
    // The shortest frame is start byte, command, count and check byte: four bytes.
    if (KSREmpfangsAnzahl < 4)
        return;
    if (!KSREmpfangsRahmenSuchen()) {
        // A full buffer without a frame would never take another byte: keep
        // only what may still be the start of a frame.
        if (KSREmpfangsAnzahl >= PufferGroesse)
            Verbrauchen(KSREmpfangsAnzahl - BehaltenBeiVollemPuffer);
        return;
    }
    KSREmpfangProtokollieren();
    AntwortVerarbeiten();
    // The search has moved the frame to position 0, and its length is the count + 4. Only one
    // frame is taken per tick; any others wait for later ticks.
    Verbrauchen(puffer[2] + 4);
}

bool KSRVerbindung::KSREmpfangsRahmenSuchen()
{
    const int p = Suchen(mEmpfang.get(), KSREmpfangsAnzahl);
    if (p < 0)
        return false;
    // Bytes before the frame cannot start one and are dropped.
    if (p > 0)
        Verbrauchen(p);
    return true;
}

void KSRVerbindung::Verbrauchen(int anzahl)
{
    quint8* puffer = mEmpfang.get();
    // The requested count is clamped to what is held. The rest moves to the front, and the freed
    // tail is zeroed, so bytes past KSREmpfangsAnzahl are always 0.
    anzahl = qMin(anzahl, KSREmpfangsAnzahl);
    const int rest = KSREmpfangsAnzahl - anzahl;
    std::memmove(puffer, puffer + anzahl, size_t(rest));
    std::memset(puffer + rest, 0, size_t(anzahl));
    KSREmpfangsAnzahl = rest;
}

void KSRVerbindung::PositionZeigen(const quint8* r)
{
    static const char* const richtung[] = {"Stillstand", "im Uhrzeigersinn", "gegen Uhrzeigersinn", "Notstop"};
    KSRBewegung = r[3];
    KSRAktuellerAbgang = r[4];
    // Counts every report. Drehen compares it with its snapshot to know whether a report is fresh.
    ++KSRPositionsMeldungen;
    const QString text = KSRBewegung <= 3 ? QString::fromLatin1(richtung[KSRBewegung])
                                          : QStringLiteral("Unbekannt (%1)").arg(KSRBewegung);
    Bedienfeld->Zeigen(KSRBedienfeld::DrehRichtung, text);
    Bedienfeld->Zeigen(KSRBedienfeld::Position, QStringLiteral("Gleisabgang Nr.: %1").arg(KSRAktuellerAbgang));
}

void KSRVerbindung::AntwortVerarbeiten()
{
    const quint8* r = mEmpfang.get();
    // The data count. Each case reads only as far as it checks.
    const int n = r[2];
    switch (r[1]) {
    case Init:
        KSRVerbunden = 1;
        // The Init reply clears the other flags before setting its own.
        KSRAntwortFlagsLoeschen();
        Bedienfeld->Zeigen(KSRBedienfeld::Verbindung, QStringLiteral("Verbindung OK"), Qt::green);
        KSRAntwortInit = 1;
        break;
    case Close:
        Bedienfeld->Zeigen(KSRBedienfeld::Verbindung, QStringLiteral("Verbindung geschlossen"), Qt::red);
        KSRVerbunden = 0;
        KSRAntwortFlagsLoeschen();
        // This deletes the port. The tick reopens it only while KSRVerbindungGetrennt is 0.
        KSRSchnittstelleSchliessen();
        KSRAntwortClose = 1;
        break;
    case Status:
        if (n >= 2)
            PositionZeigen(r);
        break;
    case RelaisStatus:
        if (n >= 3) {
            PositionZeigen(r);
            KSRRelais = r[5];
            Bedienfeld->Zeigen(KSRBedienfeld::Relais,
                               KSRRelais == 0 ? QStringLiteral("Alle KSR-Relais sind AUS")
                                              : QStringLiteral("KSR-Relais Nr. %1 ist EIN").arg(KSRRelais));
        }
        break;
    case Version:
        if (n >= 3) {
            // Without an open interface, even a version frame shows "Simulation".
            KSRVersionText = KSRSchnittstelleOk == 1
                                 ? QStringLiteral("Version %1.%2, Build(%3)").arg(r[3]).arg(r[4]).arg(r[5])
                                 : QStringLiteral("Simulation");
            Bedienfeld->Zeigen(KSRBedienfeld::Version, KSRVersionText);
            KSRAntwortVersion = 1;
        }
        break;
    case Werte1:
        if (n >= 8) {
            int gezeigt[8];
            for (int i = 0; i < 8; ++i) {
                KSRParameter1[i] = r[3 + i];
                gezeigt[i] = Zeigen1(i, KSRParameter1[i]);
            }
            Bedienfeld->Parameter1Zeigen(gezeigt);
            KSRAntwortWerte1 = 1;
        }
        break;
    case Werte2:
        if (n >= 5) {
            int gezeigt[5];
            for (int i = 0; i < 5; ++i) {
                KSRParameter2[i] = r[3 + i];
                gezeigt[i] = KSRParameter2[i] * 100;
            }
            Bedienfeld->Parameter2Zeigen(gezeigt);
            // Writing is enabled on the page only after set 2 has been read.
            Bedienfeld->WerteSchreibenFreigeben();
            KSRAntwortWerte2 = 1;
        }
        break;
    default:
        // 0x04, 0x05, 0x08: traced, nothing more.
        break;
    }
}

void KSRVerbindung::KSRAntwortFlagsLoeschen()
{
    KSRAntwortInit = KSRAntwortClose = KSRAntwortVersion = KSRAntwortWerte1 = KSRAntwortWerte2 = 0;
}

void KSRVerbindung::KSREmpfangProtokollieren()
{
    if (!Bedienfeld->ProtokollAn())
        return;
    const quint8* r = mEmpfang.get();
    Bedienfeld->Protokollieren(ProtokollZeile(false, r, r[2] + 4));
}

void KSRVerbindung::KSRSendungProtokollieren()
{
    if (!Bedienfeld->ProtokollAn())
        return;
    Bedienfeld->Protokollieren(
        ProtokollZeile(true, reinterpret_cast<const quint8*>(KSRSendePuffer.constData()), KSRSendeLaenge));
}

void KSRVerbindung::Senden(quint8 befehl, const QByteArray& daten)
{
    // The frame is kept in KSRSendePuffer for the trace. Without an open interface it is traced
    // but not written.
    KSRSendePuffer = Rahmen(befehl, daten);
    KSRSendeLaenge = int(KSRSendePuffer.size());
    // A short write is not noticed here: the missing reply times out.
    if (KSRSchnittstelleOk == 1 && KSRPort)
        KSRPort->Write(KSRSendePuffer.constData(), KSRSendeLaenge);
    KSRSendungProtokollieren();
}

void KSRVerbindung::KSRBefehlInitSenden()
{
    Senden(Init);
}

void KSRVerbindung::KSRBefehlCloseSenden()
{
    Senden(Close);
}

void KSRVerbindung::KSRBefehlVersionSenden()
{
    // Cleared before sending, so an earlier reply does not count. Init and Close rely on the state
    // machine's Loeschen instead.
    KSRAntwortVersion = 0;
    Senden(Version);
}

void KSRVerbindung::KSRBefehlWerteLesen1Senden()
{
    KSRAntwortWerte1 = 0;
    Senden(Werte1);
}

void KSRVerbindung::KSRBefehlWerteLesen2Senden()
{
    KSRAntwortWerte2 = 0;
    Senden(Werte2);
}

void KSRVerbindung::KSRBefehlWerteSchreiben1Senden()
{
    // In test mode the page gives 13 shown values: eight for set 1, converted by Geraet1, and five
    // for set 2, divided by 100. Set 2 is stored here for KSRBefehlWerteSchreiben2Senden.
    // Otherwise the last values read are sent.
    if (Bedienfeld->TestModus()) {
        int gezeigt[13];
        Bedienfeld->ParameterLesen(gezeigt);
        for (int i = 0; i < 8; ++i)
            KSRParameter1[i] = Geraet1(i, gezeigt[i]);
        for (int i = 0; i < 5; ++i)
            KSRParameter2[i] = gezeigt[8 + i] / 100;
    }
    QByteArray daten;
    for (int w : KSRParameter1)
        daten.append(char(quint8(w)));
    Senden(Werte1, daten);
}

void KSRVerbindung::KSRBefehlWerteSchreiben2Senden()
{
    QByteArray daten;
    for (int w : KSRParameter2)
        daten.append(char(quint8(w)));
    Senden(Werte2, daten);
}

bool KSRVerbindung::KSRBefehlPolaritaetSenden(bool p)
{
    Senden(Polaritaet, QByteArray(1, char(p ? 1 : 0)));
    // Returns p so the caller can store it as the polarity.
    return p;
}

int KSRVerbindung::KSRBefehlDrehenSenden(int modus, int abgang)
{
    // The current exit is clamped first. KSRDrehziel then gives direction and target from the
    // mode, the requested exit, the current exit and the previous target. The data is direction,
    // target and 0, and the returned target is shown on the page.
    KSRAktuellerAbgang = KSRDrehziel::Begrenzt(KSRAktuellerAbgang);
    const KSRDrehziel d = KSRDrehziel::Berechnen(modus, abgang, KSRAktuellerAbgang, KSRZielAbgang);
    KSRDrehrichtung = d.Richtung;
    KSRZielAbgang = d.Ziel;
    QByteArray daten;
    daten.append(char(KSRDrehrichtung)).append(char(KSRZielAbgang)).append('\0');
    Senden(Drehen, daten);
    return KSRZielAbgang;
}

void KSRVerbindung::KSRBefehlRelaisSenden(bool an, int relais)
{
    QByteArray daten;
    // Data is on/off followed by the relay number.
    daten.append(char(an ? 1 : 0)).append(char(quint8(relais)));
    Senden(Relais, daten);
}

void KSRVerbindung::KSRBefehlNotstopResetSenden()
{
    Senden(NotstopReset);
}

void KSRVerbindung::KSRBefehlHaltSenden()
{
    // Halt and emergency stop share command 0x08, and only its data byte tells them apart.
    Senden(Anhalten, QByteArray(1, char(AnhaltenHalt)));
}

void KSRVerbindung::KSRBefehlNotstopSenden()
{
    Senden(Anhalten, QByteArray(1, char(AnhaltenNotstop)));
}

void KSRVerbindung::KSRDrehschritt(int ziel)
{
    // Simulation only: one exit per call in KSRDrehrichtung's direction, wrapping between 48 and
    // 1. Example: 48 with direction 1 gives 1. Any other direction does not move the bridge.
    if (KSRSchnittstelleOk == 1 || KSRAktuellerAbgang == ziel)
        return;
    if (KSRDrehrichtung == 1)
        KSRAktuellerAbgang = KSRAktuellerAbgang >= 48 ? 1 : KSRAktuellerAbgang + 1;
    else if (KSRDrehrichtung == 2)
        KSRAktuellerAbgang = KSRAktuellerAbgang <= 1 ? 48 : KSRAktuellerAbgang - 1;
}
