/*
 * Maps a Qt key code to a throttle page action with one switch. Letters match regardless of case,
 * because Qt reports one key code for both.
 */
#include "FahrreglerTasten.h"

#include <Qt>

FahrreglerTasten::Aktion FahrreglerTasten::Zuordnung(int taste)
{
    switch (taste) {
    case Qt::Key_Plus:
    case Qt::Key_Right: return Schneller;
    case Qt::Key_Minus:
    case Qt::Key_Left: return Langsamer;
    case Qt::Key_Asterisk: return GeneralNothalt;
    case Qt::Key_Comma:
    case Qt::Key_Period:
    case Qt::Key_Semicolon:
    case Qt::Key_N:
    case Qt::Key_Delete: return Einzelnothalt;
    case Qt::Key_Slash:
    case Qt::Key_X: return Wenden;
    case Qt::Key_0: return Stufe0;
    case Qt::Key_9: return Stufe15;
    case Qt::Key_Q: return Automatik;
    case Qt::Key_F: return Hf;
    case Qt::Key_A: return Rf;
    case Qt::Key_S: return Hs;
    case Qt::Key_V: return Vor;
    case Qt::Key_R: return Zurueck;
    // Any key without a case gives Keine, digits 1 to 8 included.
    default: return Keine;
    }
}
