#ifndef EMPFANGSRAHMEN_H
#define EMPFANGSRAHMEN_H

#include <QByteArray>
#include <QtGlobal>

class VykDaten;

// What a checked frame from the control program means for the status image,
// type by type. Works on the whole frame (type byte first, `laenge` bytes as
// the frame search measured it); knows nothing of ports or windows.
class EmpfangsRahmen
{
public:
    // The communication-log text of a type; empty for types that have no
    // handler (they are framed, traced and removed, but not logged).
    static QByteArray LogText(int typ);

    // False when the frame fails its type's bounds test, or carries less
    // payload than the fixed layout its type reads: such a frame has no
    // effect and no log entry.
    static bool Angenommen(const quint8* rahmen, int laenge);

    // How many frame bytes its log entry lists.
    static int LogAnzahl(const quint8* rahmen, int laenge);

    // True when the log entry is written after the effect (buttons) rather
    // than before it.
    static bool LogNachWirkung(int typ) { return typ == 28; }

    // Writes an accepted frame's contents into the status image. Types whose
    // effect lies outside the status image (window, panel clients, message
    // texts, file transfer, acknowledgement) change nothing here; of the
    // status frame only the control status is stored.
    static void Anwenden(const quint8* rahmen, int laenge, VykDaten& daten);

private:
    static void Bloecke(const quint8* r, int n, VykDaten& d, int typ);
    static void Taster(const quint8* r, VykDaten& d);
    static void Signale(const quint8* r, int n, VykDaten& d);
};

#endif
