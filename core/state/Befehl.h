#ifndef BEFEHL_H
#define BEFEHL_H

#include <QList>
#include <QString>
#include <QtGlobal>

// One queued command text for the control program. Producers pass 0 as the
// number; the sender drops front entries numbered above 1000.
class Befehl
{
public:
    Befehl(QString text = QString(), qint64 nummer = 0);

    QString Text;
    qint64 Nummer;
};

// The outgoing command queue: producers append, the command-text sender takes
// from the front.
using Befehle = QList<Befehl>;

#endif
