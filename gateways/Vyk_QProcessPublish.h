#ifndef VYK_QPROCESSPUBLISH_H
#define VYK_QPROCESSPUBLISH_H

#include "Vyk_QProcessMosquitto.h"

// One run of the Mosquitto publisher per message. The object runs one
// program at a time; Publish waits (bounded) for the previous run to end.
class Vyk_QProcessPublish : public Vyk_QProcessMosquitto
{
    Q_OBJECT
public:
    // How long Publish waits for the previous run before it gives up on it.
    int WarteGrenzeMs = 5000;

    Vyk_QProcessPublish();
    ~Vyk_QProcessPublish() override;

    // optionsVerzeichnis: the private directory holding the clients' options
    // files with the account, handed to the program as XDG_CONFIG_HOME; empty
    // when there is no account.
    void SetVerbindung(const QString& broker, const QString& port, const QString& benutzer,
                       const QString& passwort, const QString& optionsVerzeichnis = QString());

    // warten == 1 waits up to 30 s for the program to have started. False
    // when the message was dropped: no program to start, or the previous run
    // did not end in time (it is killed).
    bool Publish(const QString& topic, const QString& nachricht, int warten);

    QString Topic;
    QString Nachricht;

public slots:
    void slotError(QProcess::ProcessError);
    void slotStateChanged(QProcess::ProcessState);
    void slotStarted();
    void slotReadyReadStandardError();
    void slotReadyReadStandardOutput();
    void slotFinished(int, QProcess::ExitStatus);
};

#endif
