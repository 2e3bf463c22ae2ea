/*
 * Converts signal entries to and from their 4-byte packing, cutting each value to the width of its
 * field.
 */
#include "protocol/SignalGruppe.h"

void SignalGruppe::Packen(const Eintrag& e, quint8* g)
{
    const int b = e.Zweiter & 0xFF;
    const int c = e.Dritter & 0xFF;
    g[0] = quint8(e.Nummer & 0xFF);
    g[1] = quint8(((e.Nummer >> 8) & 0x03) | ((e.Erster & 0x0F) << 2) | (e.SatzB ? 0x80 : 0x00));
    g[2] = quint8((b & 0x0F) | (((b >> 5) & 0x07) << 4) | ((c & 0x01) << 7));
    g[3] = quint8(((c >> 1) & 0x7F) | (((b >> 4) & 0x01) << 7));
}

SignalGruppe::Eintrag SignalGruppe::Entpacken(const quint8* g)
{
    Eintrag e;
    e.Nummer = g[0] + 256 * (g[1] & 0x03);
    e.SatzB = (g[1] & 0x80) != 0;
    e.Erster = (g[1] >> 2) & 0x0F;
    // Bit 4 comes from byte 3: for 53, byte 2 holds 5 in bits 0-3 and 1 in bits 4-6, and byte 3
    // bit 7 is 1, giving 5 + 16 + 32.
    e.Zweiter = (g[2] & 0x0F) + 16 * ((g[3] >> 7) & 0x01) + 32 * ((g[2] >> 4) & 0x07);
    e.Dritter = 2 * (g[3] & 0x7F) + ((g[2] >> 7) & 0x01);
    return e;
}
