#include "VykEmpfangsseite.h"

#include "Vyk_Manager.h"

VykEmpfangsseite::VykEmpfangsseite(Vyk_Manager& fenster)
    : F(fenster)
{
}

void VykEmpfangsseite::timerAblauf()
{
}

void VykEmpfangsseite::MeldetexteZeilenTextEinlesen(const unsigned char*)
{
}
