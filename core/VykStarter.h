#ifndef VYKSTARTER_H
#define VYKSTARTER_H

class Vyk_Manager;

// Starting the control program and the local panel program, the system-start sequence and the time synchronisation.
// Owned by the main window, which forwards its slots here; reaches the
// window's widgets, link state and panels through it.
class VykStarter
{
public:
    explicit VykStarter(Vyk_Manager& fenster);

    // After the window is shown (ausMain true) or from the configuration
    // page's set-up button (false): first-run intro and set-up wizard when
    // due, then the port and the system-start timer.
    void SystemstartNachShow(bool ausMain);
    // 100 ms ticks after the post-show start: the control program at the
    // 10th, the local panel program at the 20th, each when configured; the
    // count runs once per program run.
    void TimerSlotSystemstart();

    // Writes the batch files (and, with a new run batch file, the COM port
    // byte of the layout data file) and starts the control program.
    void VykProgrammStarten();
    bool ZelmStartDateiSchreiben();
    void ZelmLokalStarten();
    // Returns the number of throttles written; 0 leaves the file as it was.
    int LetzteFahrreglerlisteSpeichern();

    void SlotF10();
    void SlotF10Beenden();
    void SlotBetriebStarten();

    void slotVykZeitSynchronisation();
    void timerVykZeitSlot();

private:
    bool vykProgrammLaeuft() const;
    void fokusAufNothalt();

    Vyk_Manager& F;
    int mSystemstartZaehler = 0;
    // Time of day of the last time text queued; none yet at start.
    int mLetzteUhrzeit[3] = {-1, -1, -1};
};

#endif
