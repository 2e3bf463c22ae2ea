/*
 * Builds the link on COM 4 against a simulated program on the pair's far side; each tick lets that
 * program act before and after one link timer pass.
 */
#include "LinkAufPaar.h"

#include "SimVykProgramm.h"
#include "platform/NullModemPaar.h"
#include "serial/SerialPort.h"

LinkAufPaar::LinkAufPaar()
    : paar(NullModemPaar::Erzeugen())
{
    u.VerzeichnisseSetzen();
    werte.VorgabenSetzen();
    werte.ComPort = 4;
    SerialPort::VirtuellenPortEintragen(4, paar, 0);
    sim = SimVykProgramm::AufPaar(paar, 1);
    link.EinstellungenSetzen(&werte);
}

LinkAufPaar::~LinkAufPaar()
{
    // The simulated program, which holds the pair, goes before the virtual ports are removed.
    sim.reset();
    SerialPort::VirtuellePortsEntfernen();
}

void LinkAufPaar::tick()
{
    sim->Bearbeiten();
    link.timerAblauf();
    sim->Bearbeiten();
}
