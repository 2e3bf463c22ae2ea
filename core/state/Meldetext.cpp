/*
 * Starts a message text with number 0, not shown and not sent, and with no lines.
 */
#include "state/Meldetext.h"

Meldetext::Meldetext()
    : Nummer(0), Angezeigt(0), Gesendet(0)
{
}
