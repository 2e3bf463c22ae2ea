#ifndef ZELMANFRAGE_H
#define ZELMANFRAGE_H

#include <QByteArray>
#include <QList>
#include <QtGlobal>

class VykDaten;
class ZelmAnbindung;
class ZusatzEbenen;

// What a screen-panel request carries besides its reply types:
//   type 0xCD/0xCE  4-byte plane changes
//   second 0xCB     10-byte entries (switch commands, route searches)
//   second 0xD4     a text command
// and which replies it asks for.
class ZelmAnfrage
{
public:
    // Longest text command the control program's queue takes.
    static constexpr int TextHoechstLaenge = 255;

    // Entries: [number lo][number hi 2 bits, value << 2, set << 7][mask A][mask B].
    static void EbenenAendern(const uchar* daten, int laenge, ZusatzEbenen& ebenen);

    // Entries: [a, u16][b, u16][kind, u16][4 unused]; kind 0 a switch command
    // stamped with `zeit`, kind 1 a route search between a and b.
    static void EintraegeVerarbeiten(const uchar* daten, int laenge, qint64 zeit, VykDaten& d);

    // A text command: a keyword goes to the window or to the turntable's
    // state machine, any other text into the command queue. Returns true for
    // a speed request ("Geschwindigkeit>n"), whose throttle number is stored
    // in `fahrregler`.
    static bool TextVerarbeiten(const uchar* daten, int laenge, const ZelmAnbindung* a, VykDaten& d,
                                int& fahrregler);

    // Reply types of a request of type `typ`, in the order they are written.
    // A full refresh lists first the layout files this client lacks.
    static QList<int> AntwortListe(quint8 typ, const quint8* dateiGesendet, bool geschwindigkeitAntwort);
};

#endif
