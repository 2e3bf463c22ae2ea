#ifndef VYKSENDESEITE_H
#define VYKSENDESEITE_H

class Vyk_Manager;

// The send side of the control-program link: opening the port, link supervision, the send scheduler and the frame senders.
// Owned by the main window, which forwards its slots here; reaches the
// window's widgets, link state and panels through it.
class VykSendeseite
{
public:
    explicit VykSendeseite(Vyk_Manager& fenster);

    bool VykSchnittstelleOeffnen();
    void ComAnzeigeSetzen(bool offen);
    void VykKommunikationAnzeigen(bool ok);
    void KomZaehlerRuecksetzen(bool);
    bool VykBereitPruefen();
    void TimerSlotVykKomTimeOUT();
    void TimerVyk_EmpfangsbufferLeer();
    void timerSlotWriteSlot();
    void RahmenSenden(bool erzwungen);

private:
    Vyk_Manager& F;
};

#endif
