#ifndef STEUERRAHMEN_H
#define STEUERRAHMEN_H

#include <QByteArray>
#include <QtGlobal>

// Frames the manager builds from state rather than from command texts: the
// poll 0x81, the control command 0x84 and the switch command 0x82.
class SteuerRahmen
{
public:
    static constexpr quint8 TypAbfrage = 0x81;
    static constexpr quint8 TypSchaltbefehl = 0x82;
    static constexpr quint8 TypSteuerkommando = 0x84;
    static constexpr quint8 TypSignale = 0x8A;

    // Bits of the control program's status byte that the control command
    // carries: general stop and the control keys V, W and F.
    static constexpr quint8 BitNothalt = 0x80;
    static constexpr quint8 BitTasteV = 0x20;
    static constexpr quint8 BitTasteW = 0x08;
    static constexpr quint8 BitTasteF = 0x04;

    // 81 00 81.
    static QByteArray Abfrage();

    // The status byte to send: the reported state with the general stop
    // inverted when asked to toggle it; the other bits are always 0.
    static quint8 Steuerbyte(quint8 steuerstatus, bool nothaltUmschalten);
    // [84][02][status][00][check].
    static QByteArray Steuerkommando(quint8 steuerstatus, bool nothaltUmschalten);

    // [82][n][number lo][number hi] and, when both are non-zero, [value lo]
    // [value hi]; n is 2 or 4. Both are 16-bit as the panel sent them.
    static QByteArray Schaltbefehl(int nummer, int wert);
};

#endif
