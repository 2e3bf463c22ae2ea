#include "seams/Prozesse.h"

#include <QProcess>

namespace {
Prozesse::Rekorder rekorder;
}

bool Prozesse::Starten(QProcess& prozess)
{
    if (rekorder)
        return rekorder(Aufruf{prozess.program(), prozess.arguments(), prozess.workingDirectory()});
    // Detached: freeing the process object, or ending the manager, must not
    // end the started program.
    return prozess.startDetached();
}

void Prozesse::RekorderSetzen(Rekorder r)
{
    rekorder = std::move(r);
}
