/*
 * Answers from a test override when one is set, otherwise from the running system's version.
 */
#include "platform/Betriebssystem.h"

#include <QOperatingSystemVersion>

namespace {
// Negative means no override; 0 answers no, and any other value yes.
int vorgabe = -1;
}

bool Betriebssystem::WindowsXP()
{
    if (vorgabe >= 0)
        return vorgabe != 0;
    const QOperatingSystemVersion v = QOperatingSystemVersion::current();
    return v.type() == QOperatingSystemVersion::Windows && v.majorVersion() == 5 && v.minorVersion() == 1;
}

void Betriebssystem::WindowsXPVorgeben(int antwort)
{
    vorgabe = antwort;
}
