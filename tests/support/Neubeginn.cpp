/*
 * Remembers the file tree under a root; later clears the recorded boxes, answers and choosers,
 * then restores those files.
 */
#include "Neubeginn.h"

#include "TestUmgebung.h"

void Neubeginn::Merken(const QString& wurzel)
{
    mStand.lesen(wurzel);
}

void Neubeginn::Zuruecksetzen(TestUmgebung& u) const
{
    u.Boxen.clear();
    u.Antworten.clear();
    u.Hinweise.clear();
    Aussenhinweise::AlleSchliessen();
    u.DialogAntwort = nullptr;
    u.DialogTitel.clear();
    u.DateiAntworten.clear();
    u.DateiAnfragen.clear();
    mStand.eintragen();
}
