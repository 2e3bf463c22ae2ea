/*
 * Classifies frame type bytes for the two frame kinds and writes XOR check bytes and text into
 * byte buffers, growing them as needed.
 */
#include "panelserver/PanelRahmen.h"

bool PanelRahmen::IstAppTyp(quint8 typ)
{
    switch (typ) {
    case '@': case 'C': case 'Q': case 'R': case 'S': case 'U': case 'V': case 'W':
        return true;
    default:
        return false;
    }
}

bool PanelRahmen::IstZelmTyp(quint8 typ)
{
    return typ == 0x5D || typ == 0x5E || typ == 0x64 || typ == 0x65 || (typ >= 0x76 && typ <= 0x83)
           || (typ >= 0x86 && typ <= 0x93) || typ == 0xCA || typ == 0xCB || typ == 0xCD || typ == 0xCE
           || typ == 0xDC || typ == 0xDD || (typ >= 0xF2 && typ <= 0xFD);
}

quint8 PanelRahmen::Xor(const char* daten, int anzahl)
{
    quint8 x = 0;
    for (int i = 0; i < anzahl; ++i)
        x ^= quint8(daten[i]);
    return x;
}

void PanelRahmen::XorAblegen(QByteArray& puffer, int bis, int pos)
{
    if (pos < 0 || bis < 0)
        return;
    // The buffer grows with zero bytes so that both the covered range and the check byte's slot
    // exist; a negative position does nothing.
    if (puffer.size() <= qMax(pos, bis))
        puffer.resize(qMax(pos, bis) + 1, '\0');
    puffer[pos] = char(Xor(puffer.constData(), bis + 1));
}

void PanelRahmen::PruefsummeZelm(QByteArray& puffer, int pos)
{
    if (puffer.size() < 3)
        puffer.resize(3, '\0');
    // The length comes from bytes 1..2, low byte first, and the XOR covers bytes 0..l+9.
    const int l = quint8(puffer[1]) + 256 * quint8(puffer[2]);
    XorAblegen(puffer, l + 9, pos);
}

void PanelRahmen::PruefsummeApp(QByteArray& puffer, int pos)
{
    if (puffer.size() < 4)
        puffer.resize(4, '\0');
    // The length byte is at index 3 and the XOR covers bytes 0..L+3, so L=3 covers bytes 0..6.
    XorAblegen(puffer, quint8(puffer[3]) + 3, pos);
}

void PanelRahmen::StringInPuffer(QByteArray& puffer, int pos, const std::string& text)
{
    if (pos < 0)
        return;
    const int ende = pos + int(text.size());
    // The buffer only grows; bytes after the text keep their values and no terminator is written.
    if (puffer.size() < ende)
        puffer.resize(ende, '\0');
    for (size_t i = 0; i < text.size(); ++i)
        puffer[pos + int(i)] = text[i];
}
