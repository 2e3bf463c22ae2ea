#ifndef VYKDATEMPFANG_H
#define VYKDATEMPFANG_H

class Vyk_Manager;

// Taking over a layout data file that the control program transfers.
// Owned by the main window, which forwards its slots here; reaches the
// window's widgets, link state and panels through it.
class VykDatEmpfang
{
public:
    explicit VykDatEmpfang(Vyk_Manager& fenster);

    void timerAblauf39Abbruch();
    void timertimerUebertragungsfehlerSlot();
    void timertimerUebertragungsfehlerSlotWarte0();
    void timertimerUebertragungsfehlerSlotWarte1();
    void timertimerUebertragungsfehlerSlotWarte1b();
    void timertimerUebertragungsfehlerSlotWarte2();
    void timertimerUebertragungsfehlerSlotWarte3();
    void TimerSlotVykEmpfangsDatenVerarbeiten();
    void TimerSlotVykEmpfangsBeendet();
    void diagnoseDateifehler();

private:
    Vyk_Manager& F;
};

#endif
