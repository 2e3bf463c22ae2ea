#ifndef HAUPTFENSTER_H
#define HAUPTFENSTER_H

// What the pages, panels and gateways may ask of the main window above them
// while they cannot include it: the window registers itself when it is
// constructed (before its pages, whose constructors already ask), tests may
// register a stand-in. Without one a right is refused and the rest does
// nothing.
class Hauptfenster
{
public:
    virtual ~Hauptfenster() = default;

    // The rights check of the logged-in user (shows the refusal itself).
    virtual bool BedienrechtPruefen(int recht) = 0;
    // Operator actions end with the keyboard focus on the general stop.
    virtual void FokusGeneralNothalt() = 0;
    // After a login: whether the state display may simulate.
    virtual void MelderTestModusSetzen() = 0;
    // The start/stop key of the control program is usable only where it runs.
    virtual void BetriebKnopfFreigeben(bool frei) = 0;
    // The layout files on disk are the ones in use (no transfer will come).
    virtual void VykDatenGueltigSetzen() = 0;
    // Whether the control program is there: raises DTR on its port and
    // answers its DSR line (false without a port).
    virtual bool VykBereitPruefen() = 0;

    static Hauptfenster* Instanz;
};

#endif
