/*
 * Send-side handlers that hold only the main window reference. As written, opening the port and
 * the ready check both report false, and every other handler returns without doing anything.
 */
#include "VykSendeseite.h"

#include "Vyk_Manager.h"

VykSendeseite::VykSendeseite(Vyk_Manager& fenster)
    : F(fenster)
{
}

bool VykSendeseite::VykSchnittstelleOeffnen()
{
    return false;
}

void VykSendeseite::ComAnzeigeSetzen(bool)
{
}

void VykSendeseite::VykKommunikationAnzeigen(bool)
{
}

void VykSendeseite::KomZaehlerRuecksetzen(bool)
{
}

bool VykSendeseite::VykBereitPruefen()
{
    return false;
}

void VykSendeseite::TimerSlotVykKomTimeOUT()
{
}

void VykSendeseite::TimerVyk_EmpfangsbufferLeer()
{
}

void VykSendeseite::timerSlotWriteSlot()
{
}

void VykSendeseite::RahmenSenden(bool)
{
}
