#ifndef SIGNALGRUPPE_H
#define SIGNALGRUPPE_H

#include <QtGlobal>

// One 4-byte entry of the panel-plane frames: the signal requests the manager
// sends (type 0x8A) and the signal states the control program reports
// (type 37) use the same packing.
//
//   byte 0  entry number bits 0-7
//   byte 1  bits 0-1 entry number bits 8-9, bits 2-5 first value,
//           bit 6 unused (0), bit 7 set B
//   byte 2  bits 0-3 second value bits 0-3, bits 4-6 second value bits 5-7,
//           bit 7 third value bit 0
//   byte 3  bits 0-6 third value bits 1-7, bit 7 second value bit 4
class SignalGruppe
{
public:
    static constexpr int Laenge = 4;

    struct Eintrag {
        int Nummer = 0;  // 0..1023
        int Erster = 0;  // 0..15
        int Zweiter = 0; // 0..255
        int Dritter = 0; // 0..255
        bool SatzB = false;

        bool operator==(const Eintrag& o) const
        {
            return Nummer == o.Nummer && Erster == o.Erster && Zweiter == o.Zweiter && Dritter == o.Dritter
                   && SatzB == o.SatzB;
        }
    };

    // Bits of a value beyond its field are not sent.
    static void Packen(const Eintrag& eintrag, quint8* gruppe);
    static Eintrag Entpacken(const quint8* gruppe);
};

#endif
