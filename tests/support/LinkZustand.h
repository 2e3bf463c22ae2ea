#ifndef LINKZUSTAND_H
#define LINKZUSTAND_H

#include <QByteArray>
#include <QString>

class Vyk_Manager;

// The control-program link's flags, send turns and layout-file transfer
// bookkeeping as a window had them when read. Tests that share one window
// across cases read it right after building the window and write it back
// before each case.
struct LinkZustand {
    quint8 ok = 0, gueltig = 0, abfrage = 0, erlaubt = 0, steuern = 0, nothalt = 0, einrichtung = 0;
    int takt = 0, timeout = 0, zaehler = 0, status = 0, cts = 0, sender = 0, indexA = 0, indexB = 0;

    QByteArray datDaten;
    int datAbbruch = 0, datWarte = 0, datPaketID = 0, datLetztePaketID = 0, datPaketTeil = 0;
    QString datPfad, datPfadNeu, datPfadAlt, datTeil1, datTeil2, datTeil3;
    quint8 datQuittiert = 0, datQuittungSenden = 0, datLaeuft = 0;

    void lesen(const Vyk_Manager& w);
    void eintragen(Vyk_Manager& w) const;
};

#endif
