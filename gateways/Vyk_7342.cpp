#include "Vyk_7342.h"

#include "state/VykDaten.h"

Vyk_7342* Vyk7342Instanz = nullptr;

Vyk_7342::Vyk_7342(QObject* parent)
    : QObject(parent)
{
    Vyk7342Instanz = this;
}

Vyk_7342::~Vyk_7342()
{
    if (Vyk7342Instanz == this)
        Vyk7342Instanz = nullptr;
}

void Vyk_7342::VerbindungSchalten(int art)
{
    if (art == 1) {
        mVerbunden = false;
        if (VykDatenInstanz)
            VykDatenInstanz->DateienBereit = 0;
    }
}
