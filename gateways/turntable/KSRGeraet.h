#ifndef KSRGERAET_H
#define KSRGERAET_H

#include <QObject>

class QTimer;
class KSRStadeMaschine;
class KSRVerbindung;

// The turntable controller as a device of the running system: its serial
// link, its state machine and the ticks that drive them. Whoever owns it
// starts the ticks once everything the machine asks is in place.
class KSRGeraet : public QObject
{
    Q_OBJECT
public:
    enum TimerNr { T_Ablauf = 0, T_Stade, T_PruefeStartDrehen, T_Anzahl };

    explicit KSRGeraet(QObject* parent = nullptr);
    // Closes the turntable port.
    ~KSRGeraet() override;

    // Starts the receive tick and the state machine's tick (every 200 ms)
    // and the start check (every second); Anhalten stops them.
    void Starten();
    void Anhalten();
    QTimer* Timer(int nr) const;

    KSRVerbindung* const Link;
    KSRStadeMaschine* const Maschine;

public slots:
    void TimerSlotKSRAblauf();
    void TimerSlotKSRStade();
    void TimerKSRStadePruefeStartDrehen();
    void TimerSlotKSRTimeOut();

private:
    QTimer* mTimer[T_Anzahl] = {};
};

#endif
