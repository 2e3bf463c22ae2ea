/*
 * Takes the calls that the receive side makes for each frame type: 35 goes to
 * DatDateiNameVerarbeiten, 36 to DatPaketVerarbeiten, 99 to DatUebertragungUnterbrochen and 27 to
 * DatTeileStatusAnzeigen.
 */
#include "VykDatEmpfang.h"

#include "Vyk_Manager.h"

// F is a reference member, so the window must outlive this object.
VykDatEmpfang::VykDatEmpfang(Vyk_Manager& fenster)
    : F(fenster)
{
}

void VykDatEmpfang::timerAblauf39Abbruch()
{
}

void VykDatEmpfang::timertimerUebertragungsfehlerSlot()
{
}

void VykDatEmpfang::timertimerUebertragungsfehlerSlotWarte0()
{
}

void VykDatEmpfang::timertimerUebertragungsfehlerSlotWarte1()
{
}

void VykDatEmpfang::timertimerUebertragungsfehlerSlotWarte1b()
{
}

void VykDatEmpfang::timertimerUebertragungsfehlerSlotWarte2()
{
}

void VykDatEmpfang::timertimerUebertragungsfehlerSlotWarte3()
{
}

void VykDatEmpfang::TimerSlotVykEmpfangsDatenVerarbeiten()
{
}

void VykDatEmpfang::TimerSlotVykEmpfangsBeendet()
{
}

void VykDatEmpfang::diagnoseDateifehler()
{
}

void VykDatEmpfang::DatDateiNameVerarbeiten(const quint8*, int)
{
}

void VykDatEmpfang::DatPaketVerarbeiten(const quint8*, int)
{
}

void VykDatEmpfang::DatUebertragungUnterbrochen()
{
}

void VykDatEmpfang::DatTeileStatusAnzeigen()
{
}
