#include "VykStarter.h"

#include "Vyk_Manager.h"

VykStarter::VykStarter(Vyk_Manager& fenster)
    : F(fenster)
{
}

void VykStarter::SystemstartNachShow(bool)
{
}

void VykStarter::TimerSlotSystemstart()
{
}

void VykStarter::SlotF10()
{
}

void VykStarter::SlotF10Beenden()
{
}

void VykStarter::SlotBetriebStarten()
{
}

void VykStarter::LetzteFahrreglerlisteSpeichern()
{
}

void VykStarter::slotVykZeitSynchronisation()
{
}

void VykStarter::timerVykZeitSlot()
{
}
