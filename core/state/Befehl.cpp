/*
 * Builds a queued command from its text and number, moving the text in.
 */
#include "state/Befehl.h"

#include <utility>

Befehl::Befehl(QString text, qint64 nummer)
    : Text(std::move(text)), Nummer(nummer)
{
}
