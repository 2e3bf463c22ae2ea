#ifndef NETZBEFEHLE_H
#define NETZBEFEHLE_H

#include <QString>
#include <QtGlobal>

class VykDaten;

// Command texts that arrive over the network (panels, apps, MQTT) go into
// VykDaten::Befehle through here. The control program takes one text per send step, so a
// client that sends faster than that would grow the queue without end:
// beyond Grenze queued texts a network text is dropped, counted, and the
// count written to the communication log. The manager's own producers (keys,
// panels, input line, turntable, time synchronisation) append directly and
// are never refused, so the room above Grenze is theirs.
class NetzBefehle
{
public:
    static constexpr int Grenze = 1000;
    // A log entry at the first drop and then at every this many.
    static constexpr int LogAlle = 100;

    // Appends the text with the number 0; false when it was dropped.
    static bool Einreihen(VykDaten& d, const QString& text);

    // Texts dropped in this run.
    static qint64 Verworfen();
    static void Zuruecksetzen();

private:
    static qint64 sVerworfen;
};

#endif
