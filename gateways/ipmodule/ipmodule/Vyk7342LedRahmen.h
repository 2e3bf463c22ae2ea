#ifndef VYK7342LEDRAHMEN_H
#define VYK7342LEDRAHMEN_H

#include <QByteArray>
#include <QtGlobal>

// The frame that shows LED bank 0 on the IP module: five header bytes, the
// bank's 125 bytes as the status image holds them (LED n in bit (n-1) mod 8
// of byte (n-1) div 8) and the XOR of everything before it.
class Vyk7342LedRahmen
{
public:
    static constexpr int BankBytes = 125;
    static constexpr int Laenge = 131;

    static QByteArray Bauen(const quint8* bank);
    // What one send puts on the wire: a lone 0x01, then the frame.
    static QByteArray Sendung(const quint8* bank);
};

#endif
