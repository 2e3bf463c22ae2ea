#ifndef KSRKONFIGURATION_H
#define KSRKONFIGURATION_H

#include <QtGlobal>

// The configuration of the one turntable the turntable controller drives. A
// plain record: the editor keeps it, its pages and its file in step; the
// turntable state machine and the panel server read it. Every per-exit array
// is indexed by the exit number 1..48 (index 0 is not used).
struct KSRKonfiguration
{
    static constexpr int AnzahlAbgaenge = 48;
    static constexpr int TextGroesse = 255;

    qint32 ComPort = 0;
    qint32 Block = 0;
    qint32 RichtungStartP = 0;
    qint32 RichtungStartM = 0;
    qint32 SteuertastenAnzeigen = 0;
    qint32 BuehnentastenAnzeigen = 0;
    qint32 TastennummerBuehne = 0;
    qint32 SchalterKehr = 0;
    char TextB1[TextGroesse] = {};
    char TextB2[TextGroesse] = {};
    qint32 DrehbuehneAusblendenPol = 0;
    qint32 BuehneLeerAuffahrtHaeuschen = 0;
    quint8 Gleisfreigabe[AnzahlAbgaenge + 1] = {};
    qint32 GleisSpalteBl[AnzahlAbgaenge + 1] = {};
    qint32 GleisSpalteFstr[AnzahlAbgaenge + 1] = {};
    qint32 GleisSpalteQSch[AnzahlAbgaenge + 1] = {};
    qint32 GleisSpalteBlTa[AnzahlAbgaenge + 1] = {};
    qint32 GleisSpalteRel[AnzahlAbgaenge + 1] = {};
    // Which exits' outputs the state machine has switched on. Never in the
    // file; a re-read of the file leaves them alone.
    quint8 Laufzeitflags[AnzahlAbgaenge + 1] = {};
    qint32 AbgangsGleiseAusblendenPol = 0;
    qint32 AbgangsGleiseAusblendenKreis = 0;
};

#endif
