/*
 * Builds the poll, control and switch frames by handing their payload bytes to
 * VykRahmen::EinfacherRahmen, which adds type, length and check byte.
 */
#include "protocol/SteuerRahmen.h"

#include "protocol/VykRahmen.h"

QByteArray SteuerRahmen::Abfrage()
{
    return VykRahmen::EinfacherRahmen(TypAbfrage, QByteArray());
}

quint8 SteuerRahmen::Steuerbyte(quint8 steuerstatus, bool nothaltUmschalten)
{
    quint8 nothalt = steuerstatus & BitNothalt;
    // Status 0xA4 with toggling gives 0x24: the stop bit is cleared, and keys V and F are kept.
    if (nothaltUmschalten)
        nothalt ^= BitNothalt;
    return quint8(nothalt | (steuerstatus & (BitTasteV | BitTasteW | BitTasteF)));
}

QByteArray SteuerRahmen::Steuerkommando(quint8 steuerstatus, bool nothaltUmschalten)
{
    QByteArray daten;
    daten.append(char(Steuerbyte(steuerstatus, nothaltUmschalten)));
    daten.append('\0');
    return VykRahmen::EinfacherRahmen(TypSteuerkommando, daten);
}

QByteArray SteuerRahmen::Schaltbefehl(int nummer, int wert)
{
    QByteArray daten;
    daten.append(char(nummer & 0xFF));
    daten.append(char((nummer >> 8) & 0xFF));
    // A number or value of 0 leaves out the value bytes, so the length byte is then 2.
    if (nummer != 0 && wert != 0) {
        daten.append(char(wert & 0xFF));
        daten.append(char((wert >> 8) & 0xFF));
    }
    return VykRahmen::EinfacherRahmen(TypSchaltbefehl, daten);
}
