#ifndef VYKSENDESEITE_H
#define VYKSENDESEITE_H

#include <QByteArray>

class VykLink;

// The send side of the control-program link: opening the port, link supervision, the send scheduler and the frame senders.
// A part of the link (VykLink), which owns it and holds the state the parts
// share.
class VykSendeseite
{
public:
    // Senders in the order the send step serves them.
    enum Sender { SenderSteuerkommando = 0, SenderBefehlsText, SenderSchaltbefehle, SenderZusatzEbenen, SenderAnzahl };

    static constexpr int QuittungsZeit = 5000;          // ms to wait for an acknowledgement
    static constexpr int SchreibversucheProAufruf = 101; // bytes tried per frame-sender call
    static constexpr int SchaltbefehlAlter = 3;          // seconds a switch command may wait

    explicit VykSendeseite(VykLink& link);

    // Port and link supervision.
    bool VykSchnittstelleOeffnen();
    void ComAnzeigeSetzen(bool offen);
    void VykKommunikationAnzeigen(bool ok);
    void KomZaehlerRuecksetzen(bool);
    bool VykBereitPruefen();
    void TimerSlotVykKomTimeOUT();
    void TimerVyk_EmpfangsbufferLeer();

    // Send step and frame sender. RahmenSenden: true when no frame is pending
    // (buffer free or just completed).
    void timerSlotWriteSlot();
    bool RahmenSenden(bool erzwungen);
    void AbfrageRahmenSenden();

    // The four senders; each builds at most one frame into the send buffer.
    void SteuerkommandoSenden(bool);
    void BefehlsTextSenden();
    void SchaltbefehleSenden();
    void ZusatzEbenenSenden();

    // Whose turn it is in the send step; a poll hands the next turn to the
    // control command.
    int SenderIndex = SenderSteuerkommando;
    // Where the panel-plane scans of set A and set B resume.
    int ZusatzEbenenIndexA = 0;
    int ZusatzEbenenIndexB = 0;

private:
    void RahmenEinstellen(const QByteArray& rahmen);
    bool CtsNachRtsPruefen();
    void QuittungAbwarten();
    // Scans one set of panel planes from `index`; false when the frame was
    // full before the scan reached the end.
    bool ZusatzEbenenSatz(int& index, bool satzB, QByteArray& gruppen, int& anzahl);

    VykLink& L;
    bool mOeffnenLaeuft = false;
};

#endif
