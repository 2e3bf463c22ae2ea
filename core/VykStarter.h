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

    void SystemstartNachShow(bool erstesMal);
    void TimerSlotSystemstart();
    void SlotF10();
    void SlotF10Beenden();
    void SlotBetriebStarten();
    void LetzteFahrreglerlisteSpeichern();
    void slotVykZeitSynchronisation();
    void timerVykZeitSlot();

private:
    Vyk_Manager& F;
};

#endif
