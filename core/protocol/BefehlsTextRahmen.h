#ifndef BEFEHLSTEXTRAHMEN_H
#define BEFEHLSTEXTRAHMEN_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// What a queued command text becomes on its way to the control program.
//
// The prefix chooses, in this order (a text holding two prefixes goes by the
// earlier one):
//   "MQTTPUB>" at the start      publication: topic up to the first "=",
//                                the rest the message; no frame
//   "AktionBefehl>"              0x85, the characters from index 13
//   "Geschwindigkeit>"           0x86, [v bits 0-7][v bits 8-9]
//   "Lokname1_7>", "Lokname8_14>", "Zugname1_7>", "Zugname8_14>"
//                                0x88, number ">>" flag ">>>" name
//   anything else                0x83, the text itself
// Texts go one character per byte in Latin-1 ("?" for other characters).
//
// The control program reads texts of at most 255 bytes (one length byte), and
// the sender's working copies hold 255 bytes plus a terminating zero. A text
// beyond that is refused as a whole: sent shortened, it would be a different
// command.
class BefehlsTextRahmen
{
public:
    static constexpr quint8 TypText = 0x83;
    static constexpr quint8 TypAktion = 0x85;
    static constexpr quint8 TypGeschwindigkeit = 0x86;
    static constexpr quint8 TypName = 0x88;
    // Longest text (or topic, or message) that fits a working copy.
    static constexpr int MaxTextLaenge = 255;

    enum Art {
        Rahmen,       // `rahmen` holds the frame to send
        Mqtt,         // publish `nachricht` under `thema`
        ZuLang        // refused; `typ` is the frame type it would have had
    };

    struct Ergebnis {
        Art art = Rahmen;
        quint8 typ = TypText;
        QByteArray rahmen;
        QString thema;
        QString nachricht;
    };

    static Ergebnis Umsetzen(const QString& text);

private:
    static Ergebnis Name(const QByteArray& text);
};

#endif
