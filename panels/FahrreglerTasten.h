#ifndef FAHRREGLERTASTEN_H
#define FAHRREGLERTASTEN_H

// The keys of the throttle page: which key stands for which of its buttons.
// Several keys share a button, so that the operator finds it on the main
// block, the cursor block and the number block alike.
class FahrreglerTasten
{
public:
    enum Aktion {
        Keine,
        Schneller,        // one speed step up
        Langsamer,        // one speed step down
        GeneralNothalt,   // toggles the general emergency stop
        Einzelnothalt,    // toggles the screen throttle's own stop
        Wenden,           // the train turns round
        Stufe0,           // down to the lowest speed step
        Stufe15,          // up to the highest speed step
        Automatik,
        Hf,
        Rf,
        Hs,
        Vor,
        Zurueck,
    };

    // The button of a key code (Qt::Key), Keine for any other key.
    static Aktion Zuordnung(int taste);
};

#endif
