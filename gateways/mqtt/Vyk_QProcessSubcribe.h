#ifndef VYK_QPROCESSSUBCRIBE_H
#define VYK_QPROCESSSUBCRIBE_H

#include "Vyk_QProcessMosquitto.h"
#include "mqtt/MqttZeilenPuffer.h"

#include <QTimer>

class Vyk_MQTT;

// The long-running Mosquitto subscriber: its standard output carries the
// payloads of the received messages, each followed by a line break, which
// are read as command and request documents. The program gives up when it
// cannot reach the broker at its start; from Subscribe until Beenden it is
// started again after a pause that doubles from 1 s up to 30 s and begins at
// 1 s again once a run has lasted the longest pause.
class Vyk_QProcessSubcribe : public Vyk_QProcessMosquitto
{
    Q_OBJECT
public:
    static constexpr int ErstePauseMs = 1000;
    static constexpr int LaengstePauseMs = 30000;

    Vyk_QProcessSubcribe();
    ~Vyk_QProcessSubcribe() override;

    void SetVerbindung(Vyk_MQTT* besitzer, const QString& broker, const QString& port,
                       const QString& benutzer, const QString& passwort,
                       const QString& optionsVerzeichnis = QString());
    // Starts the program and keeps it running; false when there is none to
    // start.
    bool Subscribe(const QString& topic);
    // Ends the program for good (no restart).
    void Beenden();

    Vyk_MQTT* Besitzer = nullptr;
    QString Topic;

    QTimer NeustartTimer;   // single-shot, the pause before the next start
    int NaechstePauseMs() const { return mPauseMs; }

public slots:
    void slotError(QProcess::ProcessError);
    void slotStateChanged(QProcess::ProcessState);
    void slotStarted();
    void slotReadyReadStandardError();
    void slotReadyReadStandardOutput();
    void slotFinished(int, QProcess::ExitStatus);
    // The pause has passed: starts the program again.
    void slotNeustart();

private:
    bool Starten();
    void Beendet();

    MqttZeilenPuffer mPuffer;
    bool mAktiv = false;
    int mPauseMs = ErstePauseMs;
    qint64 mGestartetMs = 0;
};

#endif
