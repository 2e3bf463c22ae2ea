#ifndef KSRRAHMEN_H
#define KSRRAHMEN_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Frames of the turntable controller, both directions:
//   [0xC1][command][n][n data bytes][check]
// The check byte is the XOR of every byte before it, start byte included,
// AND 0x7F. Plain functions over bytes; the link moves them.
namespace KSRRahmen {

constexpr quint8 Startbyte = 0xC1;

enum Kommando : quint8 {
    Init = 0x01,
    Close = 0x02,
    Status = 0x03,
    Polaritaet = 0x04,
    Drehen = 0x05,
    Relais = 0x06,
    NotstopReset = 0x07,
    Anhalten = 0x08,
    RelaisStatus = 0x0A,
    Version = 0x14,
    Werte1 = 0x33,
    Werte2 = 0x34,
};

// Data byte of command 0x08.
constexpr quint8 AnhaltenNotstop = 1;
constexpr quint8 AnhaltenHalt = 2;

// The receive buffer's size. The search leaves the buffer's last bytes alone,
// so a full buffer without a frame is trimmed to its last
// BehaltenBeiVollemPuffer bytes: a frame not yet complete has at most 258 of
// its 259 bytes there.
constexpr int PufferGroesse = 1000000;
constexpr int BehaltenBeiVollemPuffer = 258;

quint8 Pruefbyte(const quint8* daten, int anzahl);

// A whole frame with its check byte.
QByteArray Rahmen(quint8 befehl, const QByteArray& daten = QByteArray());

// The commands the frame search accepts from the controller.
bool AntwortBefehl(quint8 befehl);

// Position of the first accepted frame among the `anzahl` bytes, -1 when
// there is none yet. A candidate whose end lies beyond the valid bytes ends
// the search: it may still be completed. A position report (0x03) is also
// accepted with a check byte 2 above or below the right one.
int Suchen(const quint8* puffer, int anzahl);

// Trace line of a frame: "<< KSR: H193 1 0 64 " (received) or with ">>"
// (sent).
QString ProtokollZeile(bool gesendet, const quint8* rahmen, int laenge);

} // namespace KSRRahmen

#endif
