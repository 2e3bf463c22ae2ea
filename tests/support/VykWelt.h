#ifndef VYKWELT_H
#define VYKWELT_H

#include "TestUmgebung.h"

#include <memory>

class NullModemPaar;
class Vyk_Manager;

// A main window linked to an in-process null-modem pair: the window's
// control-program port (COM4) is side 0, the test or a simulated control
// program plays side 1. Every other COM port points at a missing device.
//
// Build the far end on side 1 before bauen() when it must hold its lines
// while the window opens the port. With timerAnhalten the window's timers
// are stopped after construction so the test drives the slots itself.
class VykWelt
{
public:
    VykWelt();
    ~VykWelt();

    Vyk_Manager* bauen(bool timerAnhalten = true);

    TestUmgebung u;
    std::shared_ptr<NullModemPaar> paar;
    std::unique_ptr<Vyk_Manager> fenster;
};

#endif
