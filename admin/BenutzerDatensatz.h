#ifndef BENUTZERDATENSATZ_H
#define BENUTZERDATENSATZ_H

#include <QByteArray>

class BenutzerEintrag;

// One 72-byte record of the users file, little-endian:
//   0  21  name, Latin-1, NUL-terminated
//  21   3  unused
//  24  44  password area (salted hash; older files: eleven XORed integers)
//  68   4  level, signed 32 bit
class BenutzerDatensatz
{
public:
    static constexpr int Groesse = 72;
    static constexpr int NamenFeld = 21;
    static constexpr int PasswortOffset = 24;
    static constexpr int StufeOffset = 68;

    // Fills `eintrag` from one complete record. `alteForm` tells whether the
    // password area was in the older form; its password is hashed at once.
    static bool Lesen(const QByteArray& satz, BenutzerEintrag& eintrag, bool* alteForm = nullptr);

    static QByteArray Schreiben(const BenutzerEintrag& eintrag);

    // The password bytes of an area in the older form: character i is the low
    // byte of integer i XOR i, up to the first integer 0, at most eleven.
    static QByteArray AltesPasswort(const QByteArray& bereich);
};

#endif
