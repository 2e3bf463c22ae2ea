#ifndef KSRVERBINDUNG_H
#define KSRVERBINDUNG_H

#include "turntable/KSRBedienfeld.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class SerialPort;

// The serial link to the turntable controller (19200 baud, 8N1): opens and
// closes its port, writes the command frames, collects the replies and keeps
// what they report. Without a port that opens it simulates: every frame is
// built and traced but not written. What is sent when is decided by the
// state machine (KSRStadeMaschine).
class KSRVerbindung
{
public:
    KSRVerbindung();
    ~KSRVerbindung();
    KSRVerbindung(const KSRVerbindung&) = delete;
    KSRVerbindung& operator=(const KSRVerbindung&) = delete;

    // Port.
    bool KSRSchnittstelleOeffnen();
    bool KSRSchnittstelleSchliessen();

    // The receive tick (every 200 ms): reopens the port when due, reads,
    // handles one frame.
    void TimerSlotKSRAblauf();
    // Moves the first valid frame to the start of the buffer.
    bool KSREmpfangsRahmenSuchen();
    void KSRAntwortFlagsLoeschen();
    void KSREmpfangProtokollieren();
    void KSRSendungProtokollieren();

    // Senders.
    void KSRBefehlInitSenden();
    void KSRBefehlCloseSenden();
    void KSRBefehlVersionSenden();
    void KSRBefehlWerteLesen1Senden();
    void KSRBefehlWerteSchreiben1Senden();
    void KSRBefehlWerteLesen2Senden();
    void KSRBefehlWerteSchreiben2Senden();
    bool KSRBefehlPolaritaetSenden(bool p);
    int KSRBefehlDrehenSenden(int modus, int abgang);
    void KSRBefehlRelaisSenden(bool an, int relais);
    void KSRBefehlNotstopResetSenden();
    void KSRBefehlHaltSenden();
    void KSRBefehlNotstopSenden();

    // One simulated step of the bridge towards the target (only without a
    // device).
    void KSRDrehschritt(int ziel);

    // Bytes behind the valid ones; the buffer has room for one more byte
    // than its size, for the zero a read stores behind what it read.
    quint8* Empfangspuffer() { return mEmpfang.get(); }

    int KSRSchnittstelleOk = 1;
    quint8 KSRVerbindungGetrennt = 0;
    quint8 KSRVerbunden = 0;
    int KSRBewegung = 0;
    int KSRAktuellerAbgang = 1;
    // Position reports (0x03, 0x0A) taken so far, counting on past the top:
    // tells a report that came after a command from the one before it.
    quint32 KSRPositionsMeldungen = 0;
    int KSRRelais = 0;
    QString KSRVersionText;
    int KSRParameter1[8] = {};
    int KSRParameter2[5] = {};
    int KSRZielAbgang = 1;
    int KSRDrehrichtung = 1;
    quint8 KSRAntwortInit = 0;
    quint8 KSRAntwortClose = 0;
    quint8 KSRAntwortVersion = 0;
    quint8 KSRAntwortWerte1 = 0;
    quint8 KSRAntwortWerte2 = 0;

    int KSREmpfangsAnzahl = 0;
    QByteArray KSRSendePuffer;
    int KSRSendeLaenge = 0;

    // The operator's page; the link's own headless one until the page sets
    // itself here.
    KSRBedienfeld* Bedienfeld;
    // The window's first-run set-up: no port is opened meanwhile.
    std::function<bool()> EinrichtungLaeuft;

    // After an opening the port is not read for this long.
    static constexpr int OeffnungsPauseMs = 500;

private:
    void Senden(quint8 befehl, const QByteArray& daten = QByteArray());
    void AntwortVerarbeiten();
    void Verbrauchen(int anzahl);
    void PositionZeigen(const quint8* r);

    std::unique_ptr<quint8[]> mEmpfang;
    KSRBedienfeld mOhneSeite;
    bool mOeffnet = false;
    bool mAblaufLaeuft = false;
    qint64 mGeoeffnetUm = 0;
    bool mPauseLaeuft = false;
};

// The controller's port object; null until the first opening, null again
// after each closing.
extern SerialPort* KSRPort;

#endif
