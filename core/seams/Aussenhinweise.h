#ifndef AUSSENHINWEISE_H
#define AUSSENHINWEISE_H

#include "seams/Dialoge.h"

#include <functional>

// The boxes that input from outside raises: an app or panel on the network,
// the control program on the serial line, a client of the broker. Whoever
// sends such input can send it again at any rate, so these boxes hold nothing
// up and are bounded by kind: a kind has at most one box open, and a report
// of a kind whose box is open only gives that box the newest title and text.
// The box is not modal and takes the keyboard from nobody, neither when it
// appears nor when it changes. Boxes that follow the operator's own actions
// go through Dialoge::Zeigen as before.
class Aussenhinweise
{
public:
    // The kinds; there are never more boxes open than kinds.
    enum Art {
        ZelmRemoteOhneFahrregler,    // an app drives while no throttle is selected for it
        DatUebertragungAbgebrochen,  // the control program broke off a layout-file transfer
        DatTeil1Fehlerhaft,          // a part of the layout file arrived damaged
        DatTeil2Fehlerhaft,
        DatTeil3Fehlerhaft,
        DatUebertragungsfehler,      // parts of a transfer timed out or failed their check
        DatLadefehler,               // a transferred layout file could not be read
        // Taking a transferred layout file over saves the settings and puts
        // them into use; what that finds wrong is reported here, not in the
        // boxes the configuration page shows for the operator's own saves.
        KonfigurationOhneRecht,      // the user logged in may not change the settings
        KonfigurationComFehlt,       // the configured port of the control program is missing
        KonfigurationIsaPorts,       // the ISA card is on without a free range on both ports
        KonfigurationUserPort,       // the ISA card's userport tool could not be started
        KonfigurationIoBericht,      // the ISA card's hardware report could not be started
        ArtenAnzahl
    };

    // Shows the box of `art` with the icon, title, text and parent of
    // `anfrage` (its buttons when it is new; "OK" when none are given), or
    // gives the open box the new icon, title and text.
    static void Zeigen(Art art, const Dialoge::Anfrage& anfrage);
    // The same with one OK button.
    static void Zeigen(Art art, QWidget* eltern, Dialoge::Art symbol, const QString& titel, const QString& text);

    // The boxes open now, and what the box of `art` shows (an empty request
    // when it is closed).
    static int Offen();
    static bool IstOffen(Art art);
    static Dialoge::Anfrage Inhalt(Art art);
    // Closes the box of `art` as its button does; the next report opens a new one.
    static void Schliessen(Art art);
    static void AlleSchliessen();

    // Tests: while a recorder is set no box is built; the recorder sees every
    // report, and a kind counts as open from a report until it is closed
    // here. An empty function restores the real boxes.
    using Rekorder = std::function<void(Art, const Dialoge::Anfrage&)>;
    static void RekorderSetzen(Rekorder r);
};

#endif
