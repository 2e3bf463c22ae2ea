#ifndef VYKDATEMPFANG_H
#define VYKDATEMPFANG_H

#include <QString>
#include <QtGlobal>

class VykLink;

// Taking over a layout data file that the control program transfers.
// A part of the link (VykLink), which owns it and holds the state the parts
// share.
class VykDatEmpfang
{
public:
    explicit VykDatEmpfang(VykLink& link);

    void timerAblauf39Abbruch();
    void timertimerUebertragungsfehlerSlot();
    void timertimerUebertragungsfehlerSlotWarte0();
    void timertimerUebertragungsfehlerSlotWarte1();
    void timertimerUebertragungsfehlerSlotWarte1b();
    void timertimerUebertragungsfehlerSlotWarte2();
    void timertimerUebertragungsfehlerSlotWarte3();
    void TimerSlotVykEmpfangsDatenVerarbeiten();
    void TimerSlotVykEmpfangsBeendet();
    void diagnoseDateifehler();

    // Called by the receive step with the whole frame (type byte first).
    void DatDateiNameVerarbeiten(const quint8* rahmen, int laenge);
    void DatPaketVerarbeiten(const quint8* rahmen, int laenge);
    // Acknowledgement frame arrived: acts only while a transfer runs.
    void DatUebertragungUnterbrochen();
    // Status frame arrived: shows the states of the transferred parts.
    void DatTeileStatusAnzeigen();

    // Puts the acknowledgement of a packet into the send buffer, replacing
    // what it held, and marks it for sending at the end of the receive pass.
    void DatPaketQuittieren(int paketId, bool wiederholen, bool abbruch, bool teilFertig, int teil);

private:
    bool EmpfangEingeschaltet() const;
    void TimerStarten(int nr, int intervall);
    void TimerStoppen(int nr);
    void WarteTimerStoppen();
    void AbbruchTimerStarten();
    void AbbruchTimerStoppen();
    void WarteSlot(int nr, int index);
    void DateienSchreiben();
    static QString Anleitung();

    VykLink& L;
};

#endif
