#ifndef KSRSTADEMASCHINE_H
#define KSRSTADEMASCHINE_H

#include "dateien/KSRKonfiguration.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

class KSRVerbindung;

// Decides what the turntable link sends and when. In operating mode it
// watches the routes to the 48 turntable tracks: a switched route turns the
// bridge to its track, sets the bridge polarity, switches the track's output
// and reports the arrival with the track's acknowledgement button; a
// dissolved route switches the output off and resets the button. In test
// mode it runs the single steps the turntable page selects. It also connects,
// disconnects, reads the version and reads and writes the parameter sets.
//
// Fed with the link's replies, the status image and the program clock (Uhr);
// its products are controller frames (through the link) and command texts
// for the control program (appended to VykDaten::Befehle).
class KSRStadeMaschine
{
public:
    // The states of the link, in the order of their shown names
    // (KSRStadeNamen, "KSR_STADE_SETUPUSB" .. "KSR_STADE_TIMEOUT"). Stored
    // as a plain int in KSRStade: the parameter sets and the single steps
    // walk on to the next state by counting.
    enum Stade {
        SetupUsb = 0, DoNothing, Leerlauf, KsrInit, WarteKsrInit, KsrClose, WarteKsrClose, VersionLesen,
        WarteVersionLesen, StatusLesen, WarteStatusLesen, VerbindungOk, Init, PruefeDrehenLaeuft,
        PruefeStart, PruefeStartFahrstrasse, PruefeStartDrehen1, PruefeStartDrehen2, StartDrehen,
        WarteDrehen, DrehenFertig, HaltDrehen, Notstop, NotstopReset, StartAbfrageStatus, WarteAbfrageStatus,
        ResetRelais, ResetFahrstrassenTaster, SetRelais, SetPolaritaet, SetFstTaster, WerteLesen1,
        WarteWerteLesen1, WerteLesen2, WarteWerteLesen2, WerteSchreiben1, WarteWerteSchreiben1,
        WerteSchreiben2, WarteWerteSchreiben2, Idle, TimeOut,
        AnzahlStadeWerte
    };
    static constexpr int AnzahlStade = 41;
    static_assert(AnzahlStadeWerte == AnzahlStade, "one shown name per state");

    explicit KSRStadeMaschine(KSRVerbindung& link);

    // One tick (every 200 ms).
    void TimerSlotKSRStade();
    // Once a second: back to the start scan when idle in operating mode.
    void TimerKSRStadePruefeStartDrehen();
    // The reply or turning time has run out.
    void TimerSlotKSRTimeOut();

    void KSRStadeInit();
    bool KSRAusgangSchalten(int n, bool an);
    void AusgangsBefehlSenden(int n, int an);

    // Buttons of the turntable page.
    void StadeInitGedrueckt();
    void VerbindungAufbauenGedrueckt();
    void VerbindungUnterbrechenGedrueckt();
    // Parameter read (WerteLesen1), write (WerteSchreiben1), start
    // (StartDrehen), halt, emergency stop and its reset, polarity, output.
    void StadeGedrueckt(int stade);

    // Text commands of the screen panels; each acts at once.
    void PanelNotstop();
    void PanelNotstopReset();
    void PanelHalt();
    void PanelWeiter();

    // The screen panels' turntable keywords ("KSR_HALT" and the others): the
    // command a text gives, null for any other text.
    using Bedienbefehl = void (KSRStadeMaschine::*)();
    static Bedienbefehl PanelBefehl(const QByteArray& text);

    // The turntable's state for the screen panels, one byte each: movement,
    // current exit, polarity, target exit, direction, target track and
    // operating status (the low byte of each field).
    QByteArray PanelStatus() const;

    // Whether a reply or turning time is running, and when it runs out.
    bool TimeOutLaeuft() const { return mTimeOutLaeuft; }

    int KSRStade = 0;
    QString KSRStadeNamen[AnzahlStade];
    int KSRBedienzustand = 6;
    int KSRZielGleis = 1;
    int KSRLetzterAbgang = 0;
    quint8 KSRPolaritaet = 0;
    int KSRAntwortZeit = 1000;
    int KSRDrehZeit = 2000;
    // How long after a turning command, the first or a repeat, a bridge may
    // stand at the exit where the command found it while the controller
    // reports it turning: its bell and its start delay, 25.5 s each at most,
    // begun anew on every command.
    int KSRAnlaufZeit = 51000;
    int KSRLetzterDrehModus = 0;

    // The turntable configuration (the editor's record); an empty record of
    // its own until the window sets the editor's.
    KSRKonfiguration* Konfiguration;
    // Whether the main settings use the turntable file; the machine acts
    // only while this is non-zero. Unset: in use.
    std::function<int()> DateiVerwenden;

private:
    bool D() const;
    void Loeschen();
    void TimeOutStarten(int ms);
    void TimeOutStoppen();
    void Einreihen(const QString& text);
    bool Beobachtet(int gleis) const;
    void Handeln();
    void Freigabe();
    void ZielSuchen();
    void DrehenStarten();
    void Drehen();
    void PolaritaetSetzen();
    void AusgangEin();
    void Ankunft();
    // KSRStadeInit for a button of the page: an emergency stop of a screen
    // panel stays in force.
    void Knopf();
    // A screen panel's command: its state at once, acted on in this call.
    void PanelBefehlen(int stade, int bedienzustand);

    KSRVerbindung& mLink;
    KSRKonfiguration mOhneEditor;
    int mGezeigt = -1;
    bool mTimeOutLaeuft = false;
    qint64 mTimeOutBis = 0;
    // The latest turning command: when it went out, how many position
    // reports the link had taken then, and whether the bridge has left the
    // exit at which it found the bridge.
    qint64 mDrehenSeit = 0;
    quint32 mMeldungenBeimBefehl = 0;
    bool mUnterwegs = false;
};

#endif
