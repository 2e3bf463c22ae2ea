#ifndef PANELRAHMEN_H
#define PANELRAHMEN_H

#include <QByteArray>
#include <QtGlobal>

#include <string>

// Frame forms of the panel server's two client kinds and their check bytes.
//   screen panel: [type][second byte][L, u16][L data][XOR of all before]
//   app:          [type][phone id][L, u8][L data][XOR of all before]
// Replies to screen panels carry a 10-byte header: [type][L, u16][status]
// [hour][minute][second][extra byte][2 reserved] before the payload.
class PanelRahmen
{
public:
    // Receive and transmit buffers of one connection never grow beyond this.
    static constexpr int PufferGroesse = 200000;
    static constexpr int ZelmKopfLaenge = 4;
    static constexpr int AppKopfLaenge = 3;
    static constexpr int AntwortKopfLaenge = 10;

    static bool IstAppTyp(quint8 typ);
    static bool IstZelmTyp(quint8 typ);
    // Second byte of a screen-panel frame: the type itself, 0xDC, 0xD4 or
    // 0xCB; for the plane types 0xCD and 0xCE also 0xCD.
    static bool ZweitesByteErlaubt(quint8 typ, quint8 zweites)
    {
        return zweites == typ || zweites == 0xDC || zweites == 0xD4 || zweites == 0xCB
               || (zweites == 0xCD && (typ == 0xCD || typ == 0xCE));
    }

    static quint8 Xor(const char* daten, int anzahl);

    // Check byte of a screen-panel reply in `puffer`: XOR of the bytes 0 to
    // L + 9 (L from bytes 1 and 2), stored at `pos` (callers pass L + 10).
    // The buffer grows with zeros where it is too short; nothing is read or
    // written outside it.
    static void PruefsummeZelm(QByteArray& puffer, int pos);
    // Check byte of an app frame: XOR of the bytes 0 to L + 3 (L from byte
    // 3), stored at `pos` (callers pass L + 4).
    static void PruefsummeApp(QByteArray& puffer, int pos);

    // Copies the text's characters, without a terminating NUL, into `puffer`
    // from `pos` on, growing the buffer where needed.
    static void StringInPuffer(QByteArray& puffer, int pos, const std::string& text);

private:
    static void XorAblegen(QByteArray& puffer, int bis, int pos);
};

#endif
