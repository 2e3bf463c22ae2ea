#ifndef SCHALTBEFEHL_H
#define SCHALTBEFEHL_H

#include <QList>
#include <QtGlobal>

// A switch command from a screen panel, waiting for the switch-command sender.
class Schaltbefehl
{
public:
    Schaltbefehl();

    int Nummer;
    int Wert;
    int Art;
    qint64 Zeitstempel; // calendar seconds when the panel packet was read
};

using Schaltbefehle = QList<Schaltbefehl>;

#endif
