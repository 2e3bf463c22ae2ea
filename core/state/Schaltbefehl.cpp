/*
 * Starts a switch command with number, value, kind and time stamp all 0.
 */
#include "state/Schaltbefehl.h"

Schaltbefehl::Schaltbefehl()
    : Nummer(0), Wert(0), Art(0), Zeitstempel(0)
{
}
