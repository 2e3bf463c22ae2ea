#include "turntable/KSRStadeMaschine.h"

#include "turntable/KSRBedienfeld.h"
#include "turntable/KSRVerbindung.h"

#include "seams/Uhr.h"
#include "state/VykDaten.h"

namespace {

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

const QString Aktion = QStringLiteral("AktionBefehl>");

// Where the bridge's polarity is read in a throttle's record: "byte 14" of
// the state bytes (9) followed by the configuration bytes, that is
// configuration byte 5. Bit 3 says the train's direction is known, bit 2
// gives it.
constexpr int RichtungsByte = 14 - 9;

} // namespace

KSRStadeMaschine::KSRStadeMaschine(KSRVerbindung& link) : Konfiguration(&mOhneEditor), mLink(link)
{
    KSRStadeInit();
}

void KSRStadeMaschine::KSRStadeInit()
{
    for (int i = 0; i < AnzahlStade; ++i)
        KSRStadeNamen[i] = QString::fromLatin1(Namen[i]);
    KSRStade = 2;
    KSRBedienzustand = 6;
}

bool KSRStadeMaschine::D() const
{
    return mLink.KSRSchnittstelleOk == 1;
}

void KSRStadeMaschine::Loeschen()
{
    mLink.KSRAntwortFlagsLoeschen();
}

void KSRStadeMaschine::TimeOutStarten(int ms)
{
    mTimeOutLaeuft = true;
    mTimeOutBis = Uhr::Millisekunden() + ms;
}

void KSRStadeMaschine::TimeOutStoppen()
{
    mTimeOutLaeuft = false;
}

void KSRStadeMaschine::TimerSlotKSRTimeOut()
{
    KSRStade = 40;
    TimeOutStoppen();
}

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
    if (!KSRPort)
        return;
    if (D() && mLink.KSRVerbunden == 0 && KSRStade != 0 && KSRStade != 3 && KSRStade != 4)
        KSRStade = 1;
    if (KSRStade != mGezeigt && KSRStade >= 0 && KSRStade < AnzahlStade) {
        mLink.Bedienfeld->Zeigen(KSRBedienfeld::Stade, KSRStadeNamen[KSRStade]);
        mGezeigt = KSRStade;
    }
    if (DateiVerwenden && DateiVerwenden() == 0)
        return;
    Handeln();
}

void KSRStadeMaschine::Handeln()
{
    KSRBedienfeld& feld = *mLink.Bedienfeld;
    switch (KSRStade) {
    case 0:
        mLink.KSRSchnittstelleOk = mLink.KSRSchnittstelleOeffnen() ? 1 : 0;
        KSRStade = 3;
        break;
    case 3:
        if (D()) {
            Loeschen();
            mLink.KSRBefehlInitSenden();
            for (int i = 1; i <= KSRKonfiguration::AnzahlAbgaenge; ++i)
                if (Konfiguration->GleisSpalteRel[i] > 0)
                    KSRAusgangSchalten(Konfiguration->GleisSpalteRel[i], false);
            TimeOutStarten(KSRAntwortZeit);
        }
        KSRStade = 4;
        break;
    case 4:
        if (!D() || mLink.KSRAntwortInit) {
            TimeOutStoppen();
            KSRPolaritaet = 0;
            feld.PolaritaetBrueckeLoeschen();
            KSRStade = 7;
        }
        break;
    case 5:
        if (D()) {
            Loeschen();
            mLink.KSRBefehlCloseSenden();
            TimeOutStarten(KSRAntwortZeit);
        }
        KSRStade = 6;
        break;
    case 6:
        if (!D() || mLink.KSRAntwortClose) {
            TimeOutStoppen();
            KSRStade = 2;
        }
        break;
    case 7:
        if (D()) {
            Loeschen();
            mLink.KSRBefehlVersionSenden();
            TimeOutStarten(KSRAntwortZeit);
        }
        KSRStade = 8;
        break;
    case 8:
        if (!D()) {
            mLink.KSRVersionText = QStringLiteral("Simulation");
            feld.Zeigen(KSRBedienfeld::Version, mLink.KSRVersionText);
            KSRStade = 2;
        } else if (mLink.KSRAntwortVersion) {
            TimeOutStoppen();
            KSRStade = 2;
        }
        break;
    case 31:
    case 35:
        if (!D()) {
            KSRStade = 2;
            break;
        }
        Loeschen();
        if (KSRStade == 31)
            mLink.KSRBefehlWerteLesen1Senden();
        else
            mLink.KSRBefehlWerteSchreiben1Senden();
        TimeOutStarten(KSRAntwortZeit);
        ++KSRStade;
        break;
    case 32:
    case 36:
        if (mLink.KSRAntwortWerte1) {
            TimeOutStoppen();
            ++KSRStade;
        }
        break;
    case 33:
    case 37:
        Loeschen();
        if (KSRStade == 33)
            mLink.KSRBefehlWerteLesen2Senden();
        else
            mLink.KSRBefehlWerteSchreiben2Senden();
        TimeOutStarten(KSRAntwortZeit);
        ++KSRStade;
        break;
    case 34:
    case 38:
        if (mLink.KSRAntwortWerte2) {
            TimeOutStoppen();
            KSRStade = 2;
        }
        break;
    case 21:
    case 22:
    case 23:
        Loeschen();
        if (D()) {
            if (KSRStade == 21)
                mLink.KSRBefehlHaltSenden();
            else if (KSRStade == 22)
                mLink.KSRBefehlNotstopSenden();
            else
                mLink.KSRBefehlNotstopResetSenden();
        }
        if (KSRStade == 23)
            KSRBedienzustand = 6;
        TimeOutStarten(KSRAntwortZeit);
        KSRStade = 2;
        break;
    case 14:
    case 27:
        Freigabe();
        break;
    case 15:
        ZielSuchen();
        break;
    case 26:
        KSRStade = 18;
        break;
    case 18:
        DrehenStarten();
        break;
    case 19:
        Drehen();
        break;
    case 29:
        PolaritaetSetzen();
        break;
    case 28:
        AusgangEin();
        break;
    case 30:
        Ankunft();
        break;
    case 20:
    case 40:
        KSRStade = 2;
        break;
    default:
        break;
    }
}

bool KSRStadeMaschine::Beobachtet(int gleis) const
{
    return Konfiguration->GleisSpalteQSch[gleis] > 0 && Konfiguration->GleisSpalteFstr[gleis] > 0;
}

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
    KSRStade = eingereiht ? 2 : 15;
}

void KSRStadeMaschine::ZielSuchen()
{
    const KSRKonfiguration& k = *Konfiguration;
    int ziel = 0;
    for (int i = 1; i <= KSRKonfiguration::AnzahlAbgaenge && ziel == 0; ++i)
        if (Beobachtet(i) && VykDatenInstanz->FahrstrasseLesen(k.GleisSpalteFstr[i]) == 1 &&
            !VykDatenInstanz->TasterLesen(k.GleisSpalteQSch[i]))
            ziel = i;
    if (ziel == 0) {
        KSRStade = 2;
        return;
    }
    KSRZielGleis = ziel;
    bool eingereiht = false;
    for (int j = 1; j <= KSRKonfiguration::AnzahlAbgaenge; ++j) {
        if (Beobachtet(j) && VykDatenInstanz->TasterLesen(k.GleisSpalteQSch[j])) {
            Einreihen(QStringLiteral("s%1.0").arg(k.GleisSpalteQSch[j]));
            eingereiht = true;
        }
    }
    KSRStade = eingereiht ? 2 : 26;
}

void KSRStadeMaschine::DrehenStarten()
{
    KSRBedienfeld& feld = *mLink.Bedienfeld;
    if (feld.TestModus()) {
        const int gewaehlt = feld.DrehModus();
        if (gewaehlt >= 0)
            KSRLetzterDrehModus = gewaehlt;
        feld.SollpositionSetzen(mLink.KSRBefehlDrehenSenden(KSRLetzterDrehModus, feld.Sollposition()));
        TimeOutStarten(KSRAntwortZeit);
        KSRStade = 2;
        return;
    }
    const KSRKonfiguration& k = *Konfiguration;
    if (VykDatenInstanz->BlockStatusLesen(k.Block, 1) == 0)
        KSRLetzterDrehModus = k.BuehneLeerAuffahrtHaeuschen != 0 ? 6 : 5;
    else
        KSRLetzterDrehModus = VykDatenInstanz->TasterLesen(k.SchalterKehr) ? 4 : 5;
    KSRLetzterAbgang = mLink.KSRAktuellerAbgang;
    feld.SollpositionSetzen(mLink.KSRBefehlDrehenSenden(KSRLetzterDrehModus, KSRZielGleis));
    KSRLetzterAbgang = mLink.KSRAktuellerAbgang;
    mAbgangSeit = Uhr::Millisekunden();
    TimeOutStarten(KSRDrehZeit);
    KSRStade = 19;
}

void KSRStadeMaschine::Drehen()
{
    if (!D())
        mLink.KSRDrehschritt(mLink.KSRZielAbgang);
    if (mLink.KSRZielAbgang == mLink.KSRAktuellerAbgang) {
        TimeOutStoppen();
        KSRStade = 29;
        return;
    }
    // The turning time counts from the last sign of progress: the bridge
    // reached another exit, or the controller reports it turning (it rings
    // and waits its start delay before the bridge moves). A bridge that stops
    // short, or that the controller stopped, runs into the time-out; so does
    // one reported turning that stays at its exit for longer than any start.
    const qint64 jetzt = Uhr::Millisekunden();
    const bool dreht = mLink.KSRBewegung == 1 || mLink.KSRBewegung == 2;
    if (mLink.KSRAktuellerAbgang != KSRLetzterAbgang) {
        mAbgangSeit = jetzt;
        TimeOutStarten(KSRDrehZeit);
    } else if (dreht && jetzt - mAbgangSeit < KSRAnlaufZeit) {
        TimeOutStarten(KSRDrehZeit);
    }
    KSRLetzterAbgang = mLink.KSRAktuellerAbgang;
}

void KSRStadeMaschine::PolaritaetSetzen()
{
    KSRBedienfeld& feld = *mLink.Bedienfeld;
    if (feld.TestModus()) {
        KSRPolaritaet = mLink.KSRBefehlPolaritaetSenden(feld.PolaritaetBruecke()) ? 1 : 0;
        KSRStade = 2;
        return;
    }
    const KSRKonfiguration& k = *Konfiguration;
    KSRPolaritaet = 0;
    int zone = 0;
    bool erreicht = false;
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

    if (VykDatenInstanz->BlockStatusLesen(k.Block, 1) != 0) {
        const int fr = VykDatenInstanz->FahrreglerZuBlockSuchen(k.Block);
        if (fr > 0 && fr < VykDaten::AnzahlFahrregler) {
            const quint8 b = VykDatenInstanz->Fahrregler[fr].Meldung19[RichtungsByte];
            if ((b & 0x08) && ((b >> 2) & 1) == zone)
                Einreihen(QStringLiteral("%1f.%2,x").arg(Aktion).arg(k.Block));
        }
    }
    KSRStade = 28;
}

void KSRStadeMaschine::AusgangEin()
{
    KSRBedienfeld& feld = *mLink.Bedienfeld;
    KSRKonfiguration& k = *Konfiguration;
    const int gleis = KSRZielGleis >= 1 && KSRZielGleis <= KSRKonfiguration::AnzahlAbgaenge ? KSRZielGleis : 0;
    if (feld.TestModus()) {
        const bool an = feld.RelaisAn();
        if (KSRAusgangSchalten(feld.RelaisNummer(), an) && gleis > 0)
            k.Laufzeitflags[gleis] = an ? 1 : 0;
        KSRStade = 2;
        return;
    }
    if (gleis > 0 && KSRAusgangSchalten(k.GleisSpalteRel[gleis], true))
        k.Laufzeitflags[gleis] = 1;
    KSRStade = 30;
}

void KSRStadeMaschine::Ankunft()
{
    const KSRKonfiguration& k = *Konfiguration;
    if (KSRZielGleis >= 1 && KSRZielGleis <= KSRKonfiguration::AnzahlAbgaenge)
        Einreihen(QStringLiteral("s%1.1").arg(k.GleisSpalteQSch[KSRZielGleis]));
    if (k.SchalterKehr > 0 && VykDatenInstanz->TasterLesen(k.SchalterKehr))
        Einreihen(QStringLiteral("%1s%2.0").arg(Aktion).arg(k.SchalterKehr));
    KSRStade = 20;
}

void KSRStadeMaschine::TimerKSRStadePruefeStartDrehen()
{
    if (!(mLink.KSRVerbunden == 1 || !D()) || mLink.Bedienfeld->TestModus() || KSRBedienzustand != 6)
        return;
    switch (KSRStade) {
    // A turn under way.
    case 14: case 15: case 18: case 19: case 20: case 26: case 27: case 28: case 29: case 30:
    // Connecting, disconnecting, the version and the parameter exchanges:
    // overwriting them would lose a request or its answer.
    case 0: case 3: case 4: case 5: case 6: case 7: case 8:
    case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 38:
        return;
    default:
        KSRStade = 14;
    }
}

bool KSRStadeMaschine::KSRAusgangSchalten(int n, bool an)
{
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
    n = qBound(1, n, 200);
    Einreihen(QStringLiteral("%1|r%2.%3").arg(Aktion).arg(n).arg(an));
}

// Every operator command ends the wait for a reply or for the bridge: the
// command replaces what was waited for, and a time-out that ran out since
// the last tick must not overwrite it (a lost emergency stop).
void KSRStadeMaschine::Knopf()
{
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
    mLink.KSRSchnittstelleOk = 1;
    Knopf();
    KSRStade = 0;
    mLink.KSRVerbindungGetrennt = 0;
}

void KSRStadeMaschine::VerbindungUnterbrechenGedrueckt()
{
    Knopf();
    KSRStade = 5;
    mLink.KSRVerbindungGetrennt = 1;
}

void KSRStadeMaschine::StadeGedrueckt(int stade)
{
    Knopf();
    KSRStade = stade;
}

void KSRStadeMaschine::PanelBefehlen(int stade, int bedienzustand)
{
    TimeOutStoppen();
    KSRStade = stade;
    KSRBedienzustand = bedienzustand;
    TimerSlotKSRStade();
}

void KSRStadeMaschine::PanelNotstop()
{
    PanelBefehlen(22, 2);
}

void KSRStadeMaschine::PanelNotstopReset()
{
    PanelBefehlen(23, 3);
}

void KSRStadeMaschine::PanelHalt()
{
    PanelBefehlen(21, 4);
}

void KSRStadeMaschine::PanelWeiter()
{
    PanelBefehlen(18, 6);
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
    for (const auto& s : stichworte)
        if (text == s.text)
            return s.befehl;
    return nullptr;
}
