#include "seams/Prozesse.h"

#include <QProcess>

namespace {
Prozesse::Rekorder rekorder;
}

bool Prozesse::Starten(QProcess& prozess)
{
    if (rekorder)
        return rekorder(Aufruf{prozess.program(), prozess.arguments(), prozess.workingDirectory(), false});
    // Detached: freeing the process object, or ending the manager, must not
    // end the started program.
    return prozess.startDetached();
}

void Prozesse::RekorderSetzen(Rekorder r)
{
    rekorder = std::move(r);
}

bool Prozesse::Ausfuehren(QProcess& prozess)
{
    if (rekorder)
        return rekorder(Aufruf{prozess.program(), prozess.arguments(), prozess.workingDirectory(), true});
    prozess.start();
    if (!prozess.waitForStarted(-1))
        return false;
    prozess.waitForFinished(-1);
    return true;
}
