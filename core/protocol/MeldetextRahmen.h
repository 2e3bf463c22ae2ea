#ifndef MELDETEXTRAHMEN_H
#define MELDETEXTRAHMEN_H

#include "state/Meldetext.h"

#include <QtGlobal>

// Reads a message-text frame of the control program:
//   [0x28][number, 2 bytes][line count c][lines][0][check byte]
// each line a length byte b (1..255) and b text bytes in the DOS code page.
class MeldetextRahmen
{
public:
    // The record for the `laenge` bytes of a whole frame (type byte first).
    // At most c lines are taken; the run of lines ends at the zero length
    // byte or at the frame's end, whichever comes first, so a line count
    // larger than the lines present never reads past the frame. Lines get
    // colour 15 and end in "\n".
    static Meldetext Lesen(const quint8* rahmen, int laenge);
};

#endif
