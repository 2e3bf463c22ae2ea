#ifndef VYK_QPROCESSSUBCRIBE_H
#define VYK_QPROCESSSUBCRIBE_H

#include "Vyk_QProcessMosquitto.h"
#include "mqtt/MqttZeilenPuffer.h"

class Vyk_MQTT;

// The long-running Mosquitto subscriber: its standard output carries the
// payloads of the received messages, each followed by a line break, which
// are read as command and request documents.
class Vyk_QProcessSubcribe : public Vyk_QProcessMosquitto
{
    Q_OBJECT
public:
    Vyk_QProcessSubcribe();
    ~Vyk_QProcessSubcribe() override;

    void SetVerbindung(Vyk_MQTT* besitzer, const QString& broker, const QString& port,
                       const QString& benutzer, const QString& passwort,
                       const QString& optionsVerzeichnis = QString());
    // Starts the program; false when there is none to start.
    bool Subscribe(const QString& topic);

    Vyk_MQTT* Besitzer = nullptr;
    QString Topic;

public slots:
    void slotError(QProcess::ProcessError);
    void slotStateChanged(QProcess::ProcessState);
    void slotStarted();
    void slotReadyReadStandardError();
    void slotReadyReadStandardOutput();
    void slotFinished(int, QProcess::ExitStatus);

private:
    MqttZeilenPuffer mPuffer;
};

#endif
