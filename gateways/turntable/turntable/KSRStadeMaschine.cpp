/*
 * Runs the turntable link as a state machine over the plain int KSRStade, one step per 200 ms
 * tick. TimerSlotKSRStade checks the reply deadline, parks the machine in DoNothing when the
 * interface is open but the controller has not answered Init, shows the state name, and calls
 * Handeln, which sends one request or takes one step. A turn goes from PruefeStart through
 * Freigabe, ZielSuchen, ResetRelais, StartDrehen, WarteDrehen, SetPolaritaet, SetRelais and
 * SetFstTaster to DrehenFertig and Leerlauf, and the once-a-second scan starts it again. Replies
 * reach the machine only as flags and fields on the shared KSRVerbindung, which Loeschen clears
 * before each request. Texts for the control program are appended to VykDaten::Befehle, and
 * buttons and panel commands stop the deadline and set the state directly.
 */
#include "turntable/KSRStadeMaschine.h"

#include "turntable/KSRBedienfeld.h"
#include "turntable/KSRVerbindung.h"

#include "seams/Uhr.h"
#include "state/VykDaten.h"

namespace {

// Indexed by Stade value, so the order must follow the enum. The trailing spaces belong to the
// shown text.
const char* const Namen[KSRStadeMaschine::AnzahlStade] = {
    "KSR_STADE_SETUPUSB",
    "KSR_STADE_DO_NOTHING",
    "KSR_STADE_LEERLAUF",
    "KSR_STADE_KSR_INIT",
    "KSR_STADE_WARTE_KSR_INIT",
    "KSR_STADE_KSR_CLOSE",
    "KSR_STADE_WARTE_KSR_CLOSE",
    "KSR_STADE_VERSION_LESEN",
    "KSR_STADE_WARTE_VERSION_LESEN",
    "KSR_STADE_STATUS_LESEN",
    "KSR_STADE_WARTE_STATUS_LESEN",
    "KSR_STADE_VERBINDUNG_OK",
    "KSR_STADE_INIT",
    "KSR_STADE_PRUEFE_DREHEN_LAEUFT    ",
    "KSR_STADE_PRUEFE_START    ",
    "KSR_STADE_PRUEFE_START_FAHRSTRASSE    ",
    "KSR_STADE_PRUEFE_START_DREHEN1    ",
    "KSR_STADE_PRUEFE_START_DREHEN2    ",
    "KSR_STADE_START_DREHEN    ",
    "KSR_STADE_WARTE_DREHEN    ",
    "KSR_STADE_DREHEN_FERTIG    ",
    "KSR_STADE_HALT_DREHEN    ",
    "KSR_STADE_NOTSTOP    ",
    "KSR_STADE_NOTSTOP_RESET    ",
    "KSR_STADE_START_ABFRAGE_STATUS    ",
    "KSR_STADE_WARTE_ABFRAGE_STATUS    ",
    "KSR_STADE_RESET_RELAIS    ",
    "KSR_STADE_RESET_FAHRSTRASSEN_TASTER    ",
    "KSR_STADE_SET_RELAIS    ",
    "KSR_STADE_SET_POLARITAET    ",
    "KSR_STADE_SET_FST_TASTER    ",
    "KSR_STADE_WERTE_LESEN1    ",
    "KSR_STADE_WARTE_WERTE_LESEN1    ",
    "KSR_STADE_WERTE_LESEN2    ",
    "KSR_STADE_WARTE_WERTE_LESEN2    ",
    "KSR_STADE_WERTE_SCHREIBEN1    ",
    "KSR_STADE_WARTE_WERTE_SCHREIBEN1    ",
    "KSR_STADE_WERTE_SCHREIBEN2    ",
    "KSR_STADE_WARTE_WERTE_SCHREIBEN2    ",
    "KSR_STADE_IDLE    ",
    "KSR_STADE_TIMEOUT    ",
};

// Prefix of the queued texts for outputs, the block command in PolaritaetSetzen and the
// reversing-switch reset. The acknowledgement-button texts go without it.
const QString Aktion = QStringLiteral("AktionBefehl>");

// Where the bridge's polarity is read in a throttle's record: "byte 14" of
// the state bytes (9) followed by the configuration bytes, that is
// configuration byte 5. Bit 3 says the train's direction is known, bit 2
// gives it.
constexpr int RichtungsByte = 14 - 9;

} // namespace

// KSRStadeInit fills KSRStadeNamen here, so a name exists for every state before the first tick
// shows one.
KSRStadeMaschine::KSRStadeMaschine(KSRVerbindung& link) : Konfiguration(&mOhneEditor), mLink(link)
{
    KSRStadeInit();
}

// Also called from Knopf to reset after a button. It returns to Leerlauf and to Bedienzustand 6,
// the only value the once-a-second start scan accepts.
void KSRStadeMaschine::KSRStadeInit()
{
    for (int i = 0; i < AnzahlStade; ++i)
        KSRStadeNamen[i] = QString::fromLatin1(Namen[i]);
    KSRStade = Leerlauf;
    KSRBedienzustand = 6;
}

// False means simulation. Request states skip sending, the Warte states accept at once, and Drehen
// steps the bridge itself.
bool KSRStadeMaschine::D() const
{
    return mLink.KSRSchnittstelleOk == 1;
}

// Clears the link's reply flags so a Warte state reacts only to a reply that came after its own
// request.
void KSRStadeMaschine::Loeschen()
{
    mLink.KSRAntwortFlagsLoeschen();
}

// A deadline that is checked on each tick, so it resolves to the 200 ms tick. Example: 1000 ms
// started at t=5000 fires on the first tick at or after t=6000.
void KSRStadeMaschine::TimeOutStarten(int ms)
{
    mTimeOutLaeuft = true;
    mTimeOutBis = Uhr::Millisekunden() + ms;
}

void KSRStadeMaschine::TimeOutStoppen()
{
    mTimeOutLaeuft = false;
}

// TimeOut is turned into Leerlauf by the next Handeln. Nothing is resent.
void KSRStadeMaschine::TimerSlotKSRTimeOut()
{
    KSRStade = TimeOut;
    TimeOutStoppen();
}

// Without a status image the text is dropped.
void KSRStadeMaschine::Einreihen(const QString& text)
{
    if (VykDatenInstanz)
        VykDatenInstanz->Befehle.append(Befehl(text, 0));
}

void KSRStadeMaschine::TimerSlotKSRStade()
{
    // The time-out runs whatever happens to the port.
    if (mTimeOutLaeuft && Uhr::Millisekunden() >= mTimeOutBis)
        TimerSlotKSRTimeOut();
    // Until the link has created the global port, only the deadline above is served. No state is
    // forced, shown or acted on.
    if (!KSRPort)
        return;
    // Nothing is sent to a controller that has not answered Init. DoNothing has no case in
    // Handeln, and this check runs on every tick, so only the connecting states escape it.
    if (D() && mLink.KSRVerbunden == 0 && KSRStade != SetupUsb && KSRStade != KsrInit
        && KSRStade != WarteKsrInit)
        KSRStade = DoNothing;
    // Shown only on change. The range check guards against any int that StadeGedrueckt may have
    // stored.
    if (KSRStade != mGezeigt && KSRStade >= 0 && KSRStade < AnzahlStade) {
        mLink.Bedienfeld->Zeigen(KSRBedienfeld::Stade, KSRStadeNamen[KSRStade]);
        mGezeigt = KSRStade;
    }
    // When the callback reports 0, the state is still shown but no step is taken.
    if (DateiVerwenden && DateiVerwenden() == 0)
        return;
    Handeln();
}

// Each case either sends one frame, starts the reply deadline and moves on to its Warte state, or
// polls the link's flag for that reply. Without an interface the sequence runs through without
// frames.
void KSRStadeMaschine::Handeln()
{
    KSRBedienfeld& feld = *mLink.Bedienfeld;
    switch (KSRStade) {
    case SetupUsb:
        // The open result decides D() for everything that follows. A failed open continues in
        // simulation.
        mLink.KSRSchnittstelleOk = mLink.KSRSchnittstelleOeffnen() ? 1 : 0;
        KSRStade = KsrInit;
        break;
    case KsrInit:
        if (D()) {
            Loeschen();
            mLink.KSRBefehlInitSenden();
            // Along with Init, every exit whose relay column is above 0 has its output switched
            // off.
            for (int i = 1; i <= KSRKonfiguration::AnzahlAbgaenge; ++i)
                if (Konfiguration->GleisSpalteRel[i] > 0)
                    KSRAusgangSchalten(Konfiguration->GleisSpalteRel[i], false);
            TimeOutStarten(KSRAntwortZeit);
        }
        KSRStade = WarteKsrInit;
        break;
    case WarteKsrInit:
        // After the Init reply, or at once without an interface, the polarity counts as 0 and is
        // cleared on the page. Then the version is read.
        if (!D() || mLink.KSRAntwortInit) {
            TimeOutStoppen();
            KSRPolaritaet = 0;
            feld.PolaritaetBrueckeLoeschen();
            KSRStade = VersionLesen;
        }
        break;
    case KsrClose:
        if (D()) {
            Loeschen();
            mLink.KSRBefehlCloseSenden();
            TimeOutStarten(KSRAntwortZeit);
        }
        KSRStade = WarteKsrClose;
        break;
    case WarteKsrClose:
        if (!D() || mLink.KSRAntwortClose) {
            TimeOutStoppen();
            KSRStade = Leerlauf;
        }
        break;
    case VersionLesen:
        if (D()) {
            Loeschen();
            mLink.KSRBefehlVersionSenden();
            TimeOutStarten(KSRAntwortZeit);
        }
        KSRStade = WarteVersionLesen;
        break;
    case WarteVersionLesen:
        // Only this wait shows a text of its own in simulation. With an interface but no reply,
        // the deadline moves on to TimeOut instead.
        if (!D()) {
            mLink.KSRVersionText = QStringLiteral("Simulation");
            feld.Zeigen(KSRBedienfeld::Version, mLink.KSRVersionText);
            KSRStade = Leerlauf;
        } else if (mLink.KSRAntwortVersion) {
            TimeOutStoppen();
            KSRStade = Leerlauf;
        }
        break;
    // Read and write share the code: the state value picks the frame. The ++KSRStade relies on the
    // enum order, where each request state is followed directly by its Warte state, and each set-1
    // wait by the set-2 request.
    case WerteLesen1:
    case WerteSchreiben1:
        if (!D()) {
            KSRStade = Leerlauf;
            break;
        }
        Loeschen();
        if (KSRStade == WerteLesen1)
            mLink.KSRBefehlWerteLesen1Senden();
        else
            mLink.KSRBefehlWerteSchreiben1Senden();
        TimeOutStarten(KSRAntwortZeit);
        ++KSRStade;
        break;
    case WarteWerteLesen1:
    case WarteWerteSchreiben1:
        // A write waits on the same flag as a read, because the controller's 0x33 frame sets
        // KSRAntwortWerte1 either way.
        if (mLink.KSRAntwortWerte1) {
            TimeOutStoppen();
            ++KSRStade;
        }
        break;
    case WerteLesen2:
    case WerteSchreiben2:
        // There is no D() check here: this state is reached only after a set-1 reply or from a
        // button.
        Loeschen();
        if (KSRStade == WerteLesen2)
            mLink.KSRBefehlWerteLesen2Senden();
        else
            mLink.KSRBefehlWerteSchreiben2Senden();
        TimeOutStarten(KSRAntwortZeit);
        ++KSRStade;
        break;
    case WarteWerteLesen2:
    case WarteWerteSchreiben2:
        if (mLink.KSRAntwortWerte2) {
            TimeOutStoppen();
            KSRStade = Leerlauf;
        }
        break;
    case HaltDrehen:
    case Notstop:
    case NotstopReset:
        // These are not waited on. The frame goes out (only with an interface), the deadline
        // starts, and the state is Leerlauf at once.
        Loeschen();
        if (D()) {
            if (KSRStade == HaltDrehen)
                mLink.KSRBefehlHaltSenden();
            else if (KSRStade == Notstop)
                mLink.KSRBefehlNotstopSenden();
            else
                mLink.KSRBefehlNotstopResetSenden();
        }
        // A reset of the emergency stop gives the start scan back its required Bedienzustand 6.
        if (KSRStade == NotstopReset)
            KSRBedienzustand = 6;
        TimeOutStarten(KSRAntwortZeit);
        KSRStade = Leerlauf;
        break;
    case PruefeStart:
    // A button for the route-button reset runs the same release check as the scan's start.
    case ResetFahrstrassenTaster:
        Freigabe();
        break;
    case PruefeStartFahrstrasse:
        ZielSuchen();
        break;
    case ResetRelais:
        // No relay is touched here; the step leads straight to the turning command.
        KSRStade = StartDrehen;
        break;
    case StartDrehen:
        DrehenStarten();
        break;
    case WarteDrehen:
        Drehen();
        break;
    case SetPolaritaet:
        PolaritaetSetzen();
        break;
    case SetRelais:
        AusgangEin();
        break;
    case SetFstTaster:
        Ankunft();
        break;
    case DrehenFertig:
    // Both end in Leerlauf, from where the scan may begin the next check.
    case TimeOut:
        KSRStade = Leerlauf;
        break;
    // DoNothing, Leerlauf, Idle and the states without a case stay until the scan or a button
    // changes them.
    default:
        break;
    }
}

// An exit takes part only when both its acknowledgement-button column and its route column are set
// above 0.
bool KSRStadeMaschine::Beobachtet(int gleis) const
{
    return Konfiguration->GleisSpalteQSch[gleis] > 0 && Konfiguration->GleisSpalteFstr[gleis] > 0;
}

// For each watched exit whose route reads 0, an output this machine switched on (Laufzeitflags 1)
// is switched off, and a pressed acknowledgement button is reset. Example: button 117 pressed on a
// dissolved route queues "s117.0". Anything queued ends this round in Leerlauf, and the next scan
// starts over.
void KSRStadeMaschine::Freigabe()
{
    KSRKonfiguration& k = *Konfiguration;
    bool eingereiht = false;
    for (int i = 1; i <= KSRKonfiguration::AnzahlAbgaenge; ++i) {
        if (!Beobachtet(i) || VykDatenInstanz->FahrstrasseLesen(k.GleisSpalteFstr[i]) != 0)
            continue;
        if (k.Laufzeitflags[i] == 1) {
            KSRAusgangSchalten(k.GleisSpalteRel[i], false);
            k.Laufzeitflags[i] = 0;
        }
        if (VykDatenInstanz->TasterLesen(k.GleisSpalteQSch[i])) {
            Einreihen(QStringLiteral("s%1.0").arg(k.GleisSpalteQSch[i]));
            eingereiht = true;
        }
    }
    KSRStade = eingereiht ? Leerlauf : PruefeStartFahrstrasse;
}

void KSRStadeMaschine::ZielSuchen()
{
    const KSRKonfiguration& k = *Konfiguration;
    int ziel = 0;
    // The ziel == 0 condition stops the loop at the lowest-numbered watched exit whose route reads
    // 1 and whose button is not yet pressed.
    for (int i = 1; i <= KSRKonfiguration::AnzahlAbgaenge && ziel == 0; ++i)
        if (Beobachtet(i) && VykDatenInstanz->FahrstrasseLesen(k.GleisSpalteFstr[i]) == 1 &&
            !VykDatenInstanz->TasterLesen(k.GleisSpalteQSch[i]))
            ziel = i;
    if (ziel == 0) {
        KSRStade = Leerlauf;
        return;
    }
    KSRZielGleis = ziel;
    bool eingereiht = false;
    // Any pressed button of a watched exit is reset before turning. If one was, the turn waits for
    // a later scan.
    for (int j = 1; j <= KSRKonfiguration::AnzahlAbgaenge; ++j) {
        if (Beobachtet(j) && VykDatenInstanz->TasterLesen(k.GleisSpalteQSch[j])) {
            Einreihen(QStringLiteral("s%1.0").arg(k.GleisSpalteQSch[j]));
            eingereiht = true;
        }
    }
    KSRStade = eingereiht ? Leerlauf : ResetRelais;
}

void KSRStadeMaschine::DrehenStarten()
{
    KSRBedienfeld& feld = *mLink.Bedienfeld;
    // In test mode the page gives the mode and the target. A negative mode from the page keeps the
    // previous one, and nothing is waited for.
    if (feld.TestModus()) {
        const int gewaehlt = feld.DrehModus();
        if (gewaehlt >= 0)
            KSRLetzterDrehModus = gewaehlt;
        feld.SollpositionSetzen(mLink.KSRBefehlDrehenSenden(KSRLetzterDrehModus, feld.Sollposition()));
        TimeOutStarten(KSRAntwortZeit);
        KSRStade = Leerlauf;
        return;
    }
    const KSRKonfiguration& k = *Konfiguration;
    // The mode depends on the block: empty gives 6 or 5 by BuehneLeerAuffahrtHaeuschen, occupied
    // gives 4 or 5 by the reversing switch.
    if (VykDatenInstanz->BlockStatusLesen(k.Block, 1) == 0)
        KSRLetzterDrehModus = k.BuehneLeerAuffahrtHaeuschen != 0 ? 6 : 5;
    else
        KSRLetzterDrehModus = VykDatenInstanz->TasterLesen(k.SchalterKehr) ? 4 : 5;
    KSRLetzterAbgang = mLink.KSRAktuellerAbgang;
    feld.SollpositionSetzen(mLink.KSRBefehlDrehenSenden(KSRLetzterDrehModus, KSRZielGleis));
    // Taken again after sending, because KSRBefehlDrehenSenden clamps KSRAktuellerAbgang before
    // using it.
    KSRLetzterAbgang = mLink.KSRAktuellerAbgang;
    // Every command, a repeat too, gets the whole start allowance: the
    // controller rings and waits its start delay anew on each one.
    mDrehenSeit = Uhr::Millisekunden();
    // A snapshot of the report count, so Drehen can tell a fresh report from an old one.
    mMeldungenBeimBefehl = mLink.KSRPositionsMeldungen;
    mUnterwegs = false;
    // KSRDrehZeit is the allowance without progress, and Drehen renews it.
    TimeOutStarten(KSRDrehZeit);
    KSRStade = WarteDrehen;
}

void KSRStadeMaschine::Drehen()
{
    // In simulation each tick moves the bridge one exit toward the target.
    if (!D())
        mLink.KSRDrehschritt(mLink.KSRZielAbgang);
    if (mLink.KSRZielAbgang == mLink.KSRAktuellerAbgang) {
        TimeOutStoppen();
        KSRStade = SetPolaritaet;
        return;
    }
    // The turning time counts from the last sign of progress: the bridge
    // reached another exit. Before the bridge first leaves the exit where
    // the command found it the controller rings and waits its start delay;
    // while it reports the turning then, and no longer than any start takes
    // from that command, that counts as well. Only a report that came after
    // the latest command answers it: a controller that falls silent keeps
    // the motion it reported before, and that must hold neither the turn
    // nor its repeat open.
    const qint64 jetzt = Uhr::Millisekunden();
    // Movement codes 1 and 2 are the two turning directions that PositionZeigen shows.
    const bool dreht = mLink.KSRBewegung == 1 || mLink.KSRBewegung == 2;
    const bool beantwortet = mLink.KSRPositionsMeldungen != mMeldungenBeimBefehl;
    // Example: the command found the bridge at exit 10 and a report now says 11. The bridge counts
    // as under way, and it gets a fresh 2000 ms.
    if (mLink.KSRAktuellerAbgang != KSRLetzterAbgang) {
        mUnterwegs = true;
        TimeOutStarten(KSRDrehZeit);
    } else if (!mUnterwegs && beantwortet && dreht && jetzt - mDrehenSeit < KSRAnlaufZeit) {
        TimeOutStarten(KSRDrehZeit);
    }
    KSRLetzterAbgang = mLink.KSRAktuellerAbgang;
}

void KSRStadeMaschine::PolaritaetSetzen()
{
    KSRBedienfeld& feld = *mLink.Bedienfeld;
    if (feld.TestModus()) {
        KSRPolaritaet = mLink.KSRBefehlPolaritaetSenden(feld.PolaritaetBruecke()) ? 1 : 0;
        KSRStade = Leerlauf;
        return;
    }
    const KSRKonfiguration& k = *Konfiguration;
    KSRPolaritaet = 0;
    int zone = 0;
    bool erreicht = false;
    // The walk starts at RichtungStartP and goes forward, wrapping from 48 to 1. Zone 0 runs from
    // RichtungStartP and zone 1 from RichtungStartM, up to the target. Example: StartP 1, StartM
    // 25, target 30 gives zone 1. If the target is not met within AnzahlAbgaenge steps, the
    // polarity stays 0.
    int e = k.RichtungStartP;
    for (int schritt = 0; schritt < KSRKonfiguration::AnzahlAbgaenge; ++schritt) {
        if (e == k.RichtungStartM)
            zone = 1;
        else if (e == k.RichtungStartP)
            zone = 0;
        if (e == KSRZielGleis) {
            erreicht = true;
            break;
        }
        e = e >= 48 ? 1 : e + 1;
    }
    if (erreicht)
        KSRPolaritaet = quint8(mLink.KSRAktuellerAbgang == KSRZielGleis ? 1 - zone : zone);
    mLink.KSRBefehlPolaritaetSenden(KSRPolaritaet != 0);

    // For an occupied block, the throttle on it is looked up. If its direction bit 3 is set and
    // bit 2 equals the zone, the block command is queued. A throttle index of 0 or out of range is
    // skipped.
    if (VykDatenInstanz->BlockStatusLesen(k.Block, 1) != 0) {
        const int fr = VykDatenInstanz->FahrreglerZuBlockSuchen(k.Block);
        if (fr > 0 && fr < VykDaten::AnzahlFahrregler) {
            const quint8 b = VykDatenInstanz->Fahrregler[fr].Meldung19[RichtungsByte];
            if ((b & 0x08) && ((b >> 2) & 1) == zone)
                Einreihen(QStringLiteral("%1f.%2,x").arg(Aktion).arg(k.Block));
        }
    }
    KSRStade = SetRelais;
}

void KSRStadeMaschine::AusgangEin()
{
    KSRBedienfeld& feld = *mLink.Bedienfeld;
    KSRKonfiguration& k = *Konfiguration;
    // A target outside 1..AnzahlAbgaenge gives 0: no output is switched and no flag is set.
    const int gleis = KSRZielGleis >= 1 && KSRZielGleis <= KSRKonfiguration::AnzahlAbgaenge ? KSRZielGleis : 0;
    if (feld.TestModus()) {
        const bool an = feld.RelaisAn();
        // In test mode the flag follows the page's on/off setting, but only if KSRAusgangSchalten
        // accepted the output number.
        if (KSRAusgangSchalten(feld.RelaisNummer(), an) && gleis > 0)
            k.Laufzeitflags[gleis] = an ? 1 : 0;
        KSRStade = Leerlauf;
        return;
    }
    if (gleis > 0 && KSRAusgangSchalten(k.GleisSpalteRel[gleis], true))
        k.Laufzeitflags[gleis] = 1;
    KSRStade = SetFstTaster;
}

void KSRStadeMaschine::Ankunft()
{
    const KSRKonfiguration& k = *Konfiguration;
    // Arrival presses the target's acknowledgement button ("s<n>.1"). A set reversing switch is
    // reset.
    if (KSRZielGleis >= 1 && KSRZielGleis <= KSRKonfiguration::AnzahlAbgaenge)
        Einreihen(QStringLiteral("s%1.1").arg(k.GleisSpalteQSch[KSRZielGleis]));
    if (k.SchalterKehr > 0 && VykDatenInstanz->TasterLesen(k.SchalterKehr))
        Einreihen(QStringLiteral("%1s%2.0").arg(Aktion).arg(k.SchalterKehr));
    KSRStade = DrehenFertig;
}

void KSRStadeMaschine::TimerKSRStadePruefeStartDrehen()
{
    // The scan runs only when connected or simulated, outside test mode, and with Bedienzustand 6.
    // A panel halt (4) or emergency stop (2) holds it until Weiter, a reset or a button restores
    // 6.
    if (!(mLink.KSRVerbunden == 1 || !D()) || mLink.Bedienfeld->TestModus() || KSRBedienzustand != 6)
        return;
    switch (KSRStade) {
    // A turn under way.
    case PruefeStart: case PruefeStartFahrstrasse: case StartDrehen: case WarteDrehen: case DrehenFertig:
    case ResetRelais: case ResetFahrstrassenTaster: case SetRelais: case SetPolaritaet: case SetFstTaster:
    // Connecting, disconnecting, the version and the parameter exchanges:
    // overwriting them would lose a request or its answer.
    case SetupUsb: case KsrInit: case WarteKsrInit: case KsrClose: case WarteKsrClose:
    case VersionLesen: case WarteVersionLesen:
    case WerteLesen1: case WarteWerteLesen1: case WerteLesen2: case WarteWerteLesen2:
    case WerteSchreiben1: case WarteWerteSchreiben1: case WerteSchreiben2: case WarteWerteSchreiben2:
        return;
    // Any other state, idle ones included, is replaced by PruefeStart.
    default:
        KSRStade = PruefeStart;
    }
}

bool KSRStadeMaschine::KSRAusgangSchalten(int n, bool an)
{
    // Outputs 1..200 belong to the control program and are queued as text. 1001..1063 are
    // controller relays 1..63 sent as a frame, so 1005 becomes relay 5. Any other number, 0
    // included, gives false.
    if (n >= 1 && n <= 200) {
        AusgangsBefehlSenden(n, an ? 1 : 0);
        return true;
    }
    if (n >= 1001 && n <= 1063) {
        mLink.KSRBefehlRelaisSenden(an, n - 1000);
        return true;
    }
    return false;
}

void KSRStadeMaschine::AusgangsBefehlSenden(int n, int an)
{
    // Example: output 7 on queues "AktionBefehl>|r7.1".
    n = qBound(1, n, 200);
    Einreihen(QStringLiteral("%1|r%2.%3").arg(Aktion).arg(n).arg(an));
}

// Every operator command ends the wait for a reply or for the bridge: the
// command replaces what was waited for, and a time-out that ran out since
// the last tick must not overwrite it (a lost emergency stop).
void KSRStadeMaschine::Knopf()
{
    // Read before KSRStadeInit resets it to 6.
    const int vorher = KSRBedienzustand;
    Loeschen();
    TimeOutStoppen();
    KSRStadeInit();
    if (vorher == 2)
        KSRBedienzustand = 2;
}

void KSRStadeMaschine::StadeInitGedrueckt()
{
    Knopf();
}

void KSRStadeMaschine::VerbindungAufbauenGedrueckt()
{
    // Set to 1 so D() holds until SetupUsb stores the real open result. Getrennt 0 lets the link's
    // tick create the port again.
    mLink.KSRSchnittstelleOk = 1;
    Knopf();
    KSRStade = SetupUsb;
    mLink.KSRVerbindungGetrennt = 0;
}

void KSRStadeMaschine::VerbindungUnterbrechenGedrueckt()
{
    Knopf();
    KSRStade = KsrClose;
    // Getrennt 1 keeps the link's tick from reopening the port after the Close reply has closed
    // it.
    mLink.KSRVerbindungGetrennt = 1;
}

void KSRStadeMaschine::StadeGedrueckt(int stade)
{
    Knopf();
    // The value is stored as given; the tick checks its range before showing it.
    KSRStade = stade;
}

void KSRStadeMaschine::PanelBefehlen(int stade, int bedienzustand)
{
    // The deadline is stopped first, so one that ran out cannot replace this state in the tick
    // that follows at once.
    TimeOutStoppen();
    KSRStade = stade;
    KSRBedienzustand = bedienzustand;
    TimerSlotKSRStade();
}

void KSRStadeMaschine::PanelNotstop()
{
    PanelBefehlen(Notstop, 2);
}

void KSRStadeMaschine::PanelNotstopReset()
{
    PanelBefehlen(NotstopReset, 3);
}

void KSRStadeMaschine::PanelHalt()
{
    PanelBefehlen(HaltDrehen, 4);
}

void KSRStadeMaschine::PanelWeiter()
{
    // Restores 6 and turns again to the current KSRZielGleis.
    PanelBefehlen(StartDrehen, 6);
}

QByteArray KSRStadeMaschine::PanelStatus() const
{
    // Only the low byte of each field is kept. Example: movement 1 at exit 12 starts the status
    // with bytes 0x01 0x0C.
    const int felder[] = {mLink.KSRBewegung,  mLink.KSRAktuellerAbgang, KSRPolaritaet,    mLink.KSRZielAbgang,
                          mLink.KSRDrehrichtung, KSRZielGleis,           KSRBedienzustand};
    QByteArray status;
    for (const int f : felder)
        status.append(char(f & 0xFF));
    return status;
}

KSRStadeMaschine::Bedienbefehl KSRStadeMaschine::PanelBefehl(const QByteArray& text)
{
    static const struct {
        const char* text;
        Bedienbefehl befehl;
    } stichworte[] = {
        {"KSR_NOTSTOP", &KSRStadeMaschine::PanelNotstop},
        {"KSR_NOTSTOP_RESET", &KSRStadeMaschine::PanelNotstopReset},
        {"KSR_HALT", &KSRStadeMaschine::PanelHalt},
        {"KSR_WEITER", &KSRStadeMaschine::PanelWeiter},
    };
    // The match is exact and case-sensitive. The result is a member pointer, to be called on a
    // machine.
    for (const auto& s : stichworte)
        if (text == s.text)
            return s.befehl;
    return nullptr;
}
