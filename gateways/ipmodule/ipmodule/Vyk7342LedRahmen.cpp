/*
 * Fills a 131-byte frame: five fixed header bytes, the bank bytes at offsets 5..129, and in byte
 * 130 the XOR of bytes 0..129.
 */
#include "ipmodule/Vyk7342LedRahmen.h"

QByteArray Vyk7342LedRahmen::Bauen(const quint8* bank)
{
    QByteArray r(Laenge, '\0');
    r[0] = 0x01;
    r[1] = static_cast<char>(128);
    r[2] = 5;
    r[3] = 0;
    r[4] = 1;
    for (int i = 0; i < BankBytes; ++i)
        r[5 + i] = static_cast<char>(bank[i]);
    quint8 x = 0;
    for (int i = 0; i < Laenge - 1; ++i)
        x ^= static_cast<quint8>(r[i]);
    r[Laenge - 1] = static_cast<char>(x);
    return r;
}

QByteArray Vyk7342LedRahmen::Sendung(const quint8* bank)
{
    return QByteArray(1, '\x01') + Bauen(bank);
}
