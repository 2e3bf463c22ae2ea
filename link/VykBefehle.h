#ifndef VYKBEFEHLE_H
#define VYKBEFEHLE_H

#include <QString>
#include <QStringList>

// The command texts the operator's keys and buttons queue for the control
// program (VykDaten::Befehle). Texts only: what sends them is the send side.
class VykBefehle
{
public:
    // "Stop operation": end the run ("EN"), then leave the program ("Bj").
    static QStringList BetriebBeenden();
    // Every throttle stops ("NH").
    static QString NothaltAlleFahrregler();
    // The information request for a throttle: the control program answers
    // with a message text for it.
    static QString InfoAnfrage(int fahrregler);
    // The control program's own keys, sent as the DOS extended key codes
    // (Home "^71", Page up "^73", End "^79", Page down "^81", with Ctrl
    // Left "^115" and Right "^116"). Empty for any other key.
    static QString Taste(int taste, bool strg);
};

#endif
