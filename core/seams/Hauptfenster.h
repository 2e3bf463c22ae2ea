#ifndef HAUPTFENSTER_H
#define HAUPTFENSTER_H

#include "seams/Aussenhinweise.h"

// What the pages, panels and gateways may ask of the main window above them
// while they cannot include it: the window registers itself when it is
// constructed (before its pages, whose constructors already ask), tests may
// register a stand-in that answers only what it cares about. Without one,
// and for what a stand-in leaves out, a right is refused, a question is
// answered no and a request does nothing.
class Hauptfenster
{
public:
    virtual ~Hauptfenster() = default;

    // The rights check of the logged-in user (shows the refusal itself).
    virtual bool BedienrechtPruefen(int) { return false; }
    // The same check for what the control program's input asks for: a
    // refusal goes to the outside-input box of `art` and waits for nobody.
    virtual bool BedienrechtPruefenAussen(int, Aussenhinweise::Art) { return false; }
    // Operator actions end with the keyboard focus on the general stop.
    virtual void FokusGeneralNothalt() {}
    // After a login: whether the state display may simulate.
    virtual void MelderTestModusSetzen() {}
    // The start/stop key of the control program is usable only where it runs.
    virtual void BetriebKnopfFreigeben(bool) {}
    // The layout files on disk are the ones in use (no transfer will come).
    virtual void VykDatenGueltigSetzen() {}
    // Whether the control program is there: raises DTR on its port and
    // answers its DSR line (false without a port).
    virtual bool VykBereitPruefen() { return false; }
    // Whether the link to the control program is up.
    virtual bool VykVerbindungSteht() { return false; }

    static Hauptfenster* Instanz;
};

#endif
