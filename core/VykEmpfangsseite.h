#ifndef VYKEMPFANGSSEITE_H
#define VYKEMPFANGSSEITE_H

class Vyk_Manager;

// The receive step of the control-program link: reading, frame dispatch into the status image, message texts.
// Owned by the main window, which forwards its slots here; reaches the
// window's widgets, link state and panels through it.
class VykEmpfangsseite
{
public:
    explicit VykEmpfangsseite(Vyk_Manager& fenster);

    void timerAblauf();
    void MeldetexteZeilenTextEinlesen(const unsigned char* rahmen);

private:
    Vyk_Manager& F;
};

#endif
