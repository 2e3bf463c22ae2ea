#ifndef PANELRAHMENSUCHEREFERENZ_H
#define PANELRAHMENSUCHEREFERENZ_H

#include <QByteArray>

// The panel server's frame search written the plain way, position by
// position from the start, with the check byte XOR-ed over the whole frame:
// what the fast search must agree with. Applies the same drop rule to
// `puffer`: found, the frame then starts it; not found, the bytes in front of
// the first frame that may still complete are gone.
struct PanelRahmensucheReferenz {
    bool gefunden = false;
    bool app = false;
    // Total length of the frame found.
    int laenge = 0;

    static PanelRahmensucheReferenz Suchen(QByteArray& puffer);
};

#endif
