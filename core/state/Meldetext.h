#ifndef MELDETEXT_H
#define MELDETEXT_H

#include "state/MeldetextZeile.h"

#include <QtGlobal>

#include <vector>

// A message text of the control program for one throttle, kept until the
// throttle panel has shown it and the panel server has sent it.
class Meldetext
{
public:
    Meldetext();

    quint32 Nummer;
    quint8 Angezeigt;
    std::vector<MeldetextZeile> Zeilen;
    quint8 Gesendet;
};

#endif
