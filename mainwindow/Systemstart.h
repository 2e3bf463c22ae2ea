#ifndef SYSTEMSTART_H
#define SYSTEMSTART_H

class Vyk_Manager;

// The window's side of starting the system: the first-run intro and set-up
// wizard after the window is shown, the system-start ticks that start the
// control program and the local panel program, the panel-program keys and
// the time-synchronisation setting. Starting the programs is the link's.
class Systemstart
{
public:
    explicit Systemstart(Vyk_Manager& fenster);

    // After the window is shown (ausMain true) or from the configuration
    // page's set-up button (false): first-run intro and set-up wizard when
    // due, then the port and the system-start timer.
    void SystemstartNachShow(bool ausMain);
    // 100 ms ticks after the post-show start: the control program at the
    // 10th, the local panel program at the 20th, each when configured; the
    // count runs once per program run.
    void TimerSlotSystemstart();

    void SlotF10();
    void SlotF10Beenden();
    void SlotBetriebStarten();

    // Takes the interval from its spin box, keeps it in its file and
    // restarts the synchronisation with it.
    void slotVykZeitSynchronisation();

    // The first-run marker in the system directory, left by an installation:
    // the set-up wizard runs at the next start. Saved main settings make it
    // stale, and it is removed then. Whether it is (still) there.
    static bool ErststartMarkeVorhanden();

private:
    void fokusAufNothalt();

    Vyk_Manager& F;
    int mSystemstartZaehler = 0;
};

#endif
