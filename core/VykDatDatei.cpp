/*
 * Construction runs Loeschen, the same reset that VykDaten::Zuruecksetzen calls.
 */
#include "VykDatDatei.h"

VykDatDatei::VykDatDatei()
{
    Loeschen();
}

void VykDatDatei::Loeschen()
{
}

void VykDatDatei::DatDateiLaden(const QByteArray&, const QString&)
{
}

void VykDatDatei::FahrstrasseMarkieren(VykDaten*, int)
{
}
