/*
 * Builds and finds frames on the turntable's serial link. A frame is a start byte, a command, a
 * length byte, the data and a check byte. Rahmen makes outgoing frames, Suchen finds the first
 * complete answer frame in a receive buffer, and ProtokollZeile formats frames for the trace log.
 */
#include "turntable/KSRRahmen.h"

namespace KSRRahmen {

quint8 Pruefbyte(const quint8* daten, int anzahl)
{
    quint8 x = 0;
    for (int i = 0; i < anzahl; ++i)
        x ^= daten[i];
    // XOR of all bytes with the top bit cleared, so the check is always 0..127.
    return quint8(x & 0x7F);
}

QByteArray Rahmen(quint8 befehl, const QByteArray& daten)
{
    QByteArray r;
    r.reserve(int(daten.size()) + 4);
    r.append(char(Startbyte));
    r.append(char(befehl));
    // The length byte holds the low 8 bits of the data size. The check byte covers the start byte,
    // command, length and data.
    r.append(char(quint8(daten.size())));
    r.append(daten);
    r.append(char(Pruefbyte(reinterpret_cast<const quint8*>(r.constData()), int(r.size()))));
    return r;
}

// Only these commands can begin a received frame; a start byte followed by anything else is passed
// over.
bool AntwortBefehl(quint8 befehl)
{
    switch (befehl) {
    case Init:
    case Close:
    case Status:
    case Polaritaet:
    case Drehen:
    case Anhalten:
    case RelaisStatus:
    case Version:
    case Werte1:
    case Werte2:
        return true;
    default:
        return false;
    }
}

int Suchen(const quint8* puffer, int anzahl)
{
    // The last positions of the buffer are never searched; a frame there is
    // found once the bytes before it have been dropped.
    const int suchEnde = qMin(anzahl, PufferGroesse - 12);
    for (int p = 0; p < suchEnde; ++p) {
        if (puffer[p] != Startbyte || p + 1 >= anzahl || !AntwortBefehl(puffer[p + 1]))
            continue;
        // The start byte and command are present but the length byte has not arrived yet, so wait
        // for more bytes.
        if (p + 2 >= anzahl)
            return -1;
        // The frame spans start byte, command, length byte, data and check byte; a length of 3
        // ends 7 bytes after p.
        const int ende = p + puffer[p + 2] + 4;
        if (ende > anzahl)
            return -1;
        // A frame that would reach the last byte of the buffer is passed over.
        if (ende >= PufferGroesse - 1)
            continue;
        const int x = Pruefbyte(puffer + p, ende - 1 - p);
        const int pruef = puffer[ende - 1];
        // A Status frame is also accepted when its check is off by exactly 2 in either direction.
        if (x == pruef || (puffer[p + 1] == Status && (x == pruef + 2 || x == pruef - 2)))
            return p;
    }
    // -1 stands both for "no frame" and for "frame not yet complete".
    return -1;
}

QString ProtokollZeile(bool gesendet, const quint8* rahmen, int laenge)
{
    // After "H" each byte is written in decimal with a trailing space; for example, bytes 2 and 5
    // sent give ">> KSR: H2 5 ".
    QString z = gesendet ? QStringLiteral(">> KSR: H") : QStringLiteral("<< KSR: H");
    if (laenge <= 0)
        return z;
    z += QString::number(rahmen[0]) + QLatin1Char(' ');
    for (int i = 1; i < laenge; ++i)
        z += QString::number(rahmen[i]) + QLatin1Char(' ');
    return z;
}

} // namespace KSRRahmen
