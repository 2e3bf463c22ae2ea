#ifndef VYKEMPFANGSSEITE_H
#define VYKEMPFANGSSEITE_H

#include <QtGlobal>

class VykLink;

// The receive step of the control-program link: reading, frame dispatch into the status image, message texts.
// A part of the link (VykLink), which owns it and holds the state the parts
// share.
//
// One call of timerAblauf() is a tick: send step, control lines, read, then
// whole frames one after another; once the frames have drained the buffer the
// tick starts over with a new send step and read, so a burst is worked off
// within the tick, up to EmpfangsAnzahl / 100 + 20 frames.
class VykEmpfangsseite
{
public:
    explicit VykEmpfangsseite(VykLink& link);

    void timerAblauf();

    // Appends the message text of a type 40 frame to the window's list. The
    // pointer is a whole frame as the frame search delivers it; without its
    // length the line run is walked to its zero length byte, at most as far
    // as the longest frame the search accepts.
    void MeldetexteZeilenTextEinlesen(const unsigned char* rahmen);
    void MeldetexteZeilenTextEinlesen(const unsigned char* rahmen, int laenge);

    // Losses of DSR handled so far (each writes the throttle list once).
    int DsrVerluste() const { return mDsrVerluste; }

private:
    void Takt();
    void RahmenVerarbeiten(const quint8* rahmen, int laenge);
    void StatusUebernehmen(quint8 status);
    void GeschwindigkeitenWeitergeben(const quint8* rahmen);

    VykLink& L;

    quint8 EmpfangLaeuft = 0;
    int RahmenImTakt = 0;
    int LeereLesungen = 0;
    quint8 DsrVerlustBehandelt = 0;
    int LetzteLeseAnzahl = 0;
    // The fill level after the tick's last read (-1: no read in this tick),
    // and the one last reported (-1: none yet).
    int mFuellstandNachLesen = -1;
    int mGemeldeterFuellstand = -1;
    int mDsrVerluste = 0;
};

#endif
