#ifndef SIMKSRSTEUERUNG_H
#define SIMKSRSTEUERUNG_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

#include <memory>

class NullModemPaar;
class PortBackend;

// The turntable controller's side of its serial link, for tests: answers
// open, close, the version and the two parameter sets (read and write),
// acknowledges polarity and relay commands, turns the bridge one exit per
// step after a turning command and reports each step, halts and stops on
// command. It can wait a start delay before the bridge moves, go silent, and
// its bridge can stall.
class SimKSRSteuerung : public QObject
{
    Q_OBJECT
public:
    explicit SimKSRSteuerung(std::unique_ptr<PortBackend> port, QObject* parent = nullptr);
    ~SimKSRSteuerung() override;

    static std::unique_ptr<SimKSRSteuerung> AufPaar(const std::shared_ptr<NullModemPaar>& paar, int seite = 1);
    static std::unique_ptr<SimKSRSteuerung> AufGeraet(const QString& pfad, int& ergebnis);

    // Timers for reading and for the bridge's steps; tests may instead call
    // the two operations.
    void Starten(int lesetakt = 20, int schrittTakt = 50);

    // Reads what arrived and answers every whole frame.
    void Bearbeiten();
    // Moves a turning bridge one exit on and reports where it stands.
    void Schritt();

    void Senden(const QByteArray& bytes);
    // Silent: answers nothing and reports nothing.
    bool Still = false;
    // Stalled: the bridge does not move; the controller's own sensor
    // supervision stops it and reports an emergency stop.
    bool Blockiert = false;
    // Milliseconds on the program clock (Uhr) between a turning command and
    // the bridge's first step, begun anew on every turning command; the
    // controller reports the turning at once.
    int Startverzoegerung = 0;
    // Milliseconds on the program clock from one step of the bridge to the
    // next, kept on average however the steps are called; 0: one step at
    // every call.
    int Schrittzeit = 0;
    // Milliseconds the step onto the target exit takes longer than the
    // others: a bridge slowing down.
    int Zielverzoegerung = 0;

    // Frames received, in order.
    QList<QByteArray> Empfangen;

    quint8 Versionsbytes[3] = {2, 7, 31};
    quint8 Satz1[8] = {40, 90, 3, 22, 2, 60, 8, 16};
    quint8 Satz2[5] = {1, 2, 3, 4, 5};
    int Abgang = 1;
    int Ziel = 1;
    int Richtung = 0; // 0 still, 1 clockwise, 2 counter-clockwise
    int Bewegung = 0;
    int PolaritaetGesetzt = 0;
    int RelaisEin = 0;

private:
    void Antworten(const QByteArray& rahmen);
    void Melden(quint8 befehl);

    std::unique_ptr<PortBackend> mPort;
    QByteArray mEingang;
    qint64 mLosAb = 0;
    bool mZielschrittVerzoegert = false;
    QTimer mLesen;
    QTimer mSchritt;
};

#endif
