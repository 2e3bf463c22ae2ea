#ifndef VYK_QPROCESSPUBLISH_H
#define VYK_QPROCESSPUBLISH_H

#include "Vyk_QProcessMosquitto.h"
#include "mqtt/MqttWarteschlange.h"

#include <QTimer>

// One run of the Mosquitto publisher per message. The object runs one
// program at a time and never waits for it: a message handed over while a
// run is going waits in the object's own short queue and starts when the run
// has ended. A run still going after WarteGrenzeMs is ended by a timer and
// its message counts as lost.
class Vyk_QProcessPublish : public Vyk_QProcessMosquitto
{
    Q_OBJECT
public:
    // How long one run may take before it is ended.
    int WarteGrenzeMs = 5000;
    // Messages handed to this object directly that wait for its run to end.
    static constexpr int EigeneGrenze = 20;

    Vyk_QProcessPublish();
    ~Vyk_QProcessPublish() override;

    // optionsVerzeichnis: the private directory holding the clients' options
    // files with the account, handed to the program as XDG_CONFIG_HOME; empty
    // when there is no account.
    void SetVerbindung(const QString& broker, const QString& port, const QString& benutzer,
                       const QString& passwort, const QString& optionsVerzeichnis = QString());

    // Starts the run now when the object is idle, else keeps the message
    // until the current run has ended. The wait flag no longer blocks: a
    // start that hangs is ended by the run limit like any other run. False
    // when the message was dropped: no program to start, or the own queue
    // is full (Verworfen is emitted then).
    bool Publish(const QString& topic, const QString& nachricht, int warten);
    // Several one-line messages of one topic in one run, line by line on
    // the program's input (one message: as Publish). Only for an idle
    // object; false when there is no program to start.
    bool PublishLauf(const QList<MqttDokumente::Nachricht>& lauf);

    // Idle and nothing waiting: a message handed over now starts at once.
    bool Frei() const;
    int Wartend() const { return mWartend.Anzahl(); }
    // Drops what waits and ends the run still going, without a new start.
    void Beenden();

    QTimer LaufTimer;   // the run limit, single-shot

    // Topic and (first) message of the run started last, and all its
    // messages.
    QString Topic;
    QString Nachricht;
    QStringList Nachrichten;

signals:
    // A run has ended and nothing of this object's own waits: the pool may
    // hand over its next message.
    void Bereit(Vyk_QProcessPublish* publisher);
    // A run was ended by the run limit; its `anzahl` messages are lost.
    void Abgebrochen(int anzahl);
    // A message could not be queued here and is lost.
    void Verworfen();

public slots:
    void slotError(QProcess::ProcessError);
    void slotStateChanged(QProcess::ProcessState);
    void slotStarted();
    void slotReadyReadStandardError();
    void slotReadyReadStandardOutput();
    void slotFinished(int, QProcess::ExitStatus);
    // The run limit has passed: ends the run still going.
    void slotZeitUeberschritten();

private:
    bool LaufStarten(const QString& topic, const QStringList& nachrichten);
    void Naechste();

    MqttWarteschlange mWartend{EigeneGrenze};
    bool mBeendet = false;
};

#endif
