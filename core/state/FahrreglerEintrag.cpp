/*
 * Keeps one throttle's last reported bytes and decodes values from them. State bytes go into
 * Meldung17 and configuration bytes into Meldung19, each shifted one place so that index n holds
 * byte n. Clearing the state also clears the in-use flag, and a later configuration with the
 * release bit clears it again. Names arrive as 14 DOS code page bytes and are kept as strings.
 */
#include "state/FahrreglerEintrag.h"

#include <cstring>

FahrreglerEintrag::FahrreglerEintrag()
{
    MeldungenLoeschen();
}

FahrreglerEintrag::~FahrreglerEintrag() = default;

void FahrreglerEintrag::Meldung17Loeschen()
{
    InBenutzung = 0;
    std::memset(Meldung17, 0, sizeof Meldung17);
}

void FahrreglerEintrag::Meldung19Loeschen()
{
    std::memset(Meldung19, 0, sizeof Meldung19);
}

void FahrreglerEintrag::MeldungenLoeschen()
{
    Meldung17Loeschen();
    Meldung19Loeschen();
}

void FahrreglerEintrag::ZustandSetzen(const quint8* s)
{
    // Bytes 5..8 hold the two blocks; all zero means the throttle stands on no block.
    if (s[4] == 0 && s[5] == 0 && s[6] == 0 && s[7] == 0) {
        MeldungenLoeschen();
        return;
    }
    for (int i = 0; i < 8; ++i)
        Meldung17[i + 1] = s[i];
    InBenutzung = 1;
}

void FahrreglerEintrag::KonfigSetzen(const quint8* k)
{
    for (int i = 0; i < 23; ++i)
        Meldung19[i + 1] = k[i];
    if (Meldung19[17] & 0x20)
        InBenutzung = 0;
}

quint8 FahrreglerEintrag::DosZuLatin1(quint8 c)
{
    switch (c) {
    case 0x81: return 0xFC;
    case 0x9A: return 0xDC;
    case 0x84: return 0xE4;
    case 0x8E: return 0xC4;
    case 0x94: return 0xF6;
    case 0x99: return 0xD6;
    default: return c;
    }
}

QString FahrreglerEintrag::NameAusDos(const quint8* c)
{
    char puffer[14];
    bool leer = true;
    // All 14 bytes are mapped; a name of only spaces or zero bytes gives an empty string instead.
    for (int i = 0; i < 14; ++i) {
        puffer[i] = static_cast<char>(DosZuLatin1(c[i]));
        if (c[i] != 0x20 && c[i] != 0)
            leer = false;
    }
    if (leer)
        return QString();
    return QString::fromLatin1(puffer, 14);
}

void FahrreglerEintrag::LoknameSetzen(const quint8* c)
{
    mLokname = NameAusDos(c);
}

void FahrreglerEintrag::ZugnameSetzen(const quint8* c)
{
    mZugname = NameAusDos(c);
}

int FahrreglerEintrag::Fahrauftrag() const
{
    // Ten bits from bytes 22 and 23: bytes 0x05 and 0x01 give 5 + 256 = 261. A result of 0 or
    // above 998 gives 0.
    const int n = Meldung19[22] + 256 * (Meldung19[23] & 3);
    return (n >= 1 && n <= 998) ? n : 0;
}

int FahrreglerEintrag::Wort16() const
{
    // Bit 0x04 of state byte 2 picks the word in configuration bytes 14/15 over the one in 12/13.
    if (Meldung17[2] & 0x04)
        return Meldung19[14] + 256 * Meldung19[15];
    return Meldung19[12] + 256 * Meldung19[13];
}

int FahrreglerEintrag::AuswahlByte() const
{
    // The first of the bits 0x08, 0x10 and 0x20 set in configuration byte 16 picks byte 7, 8 or 9;
    // with none of them set, byte 11 is used.
    if (Meldung19[16] & 0x08)
        return Meldung19[7];
    if (Meldung19[16] & 0x10)
        return Meldung19[8];
    if (Meldung19[16] & 0x20)
        return Meldung19[9];
    return Meldung19[11];
}
