/*
 * Drives the mosquitto_pub program, one run per message, through the base class. Publish waits for
 * the previous run, kills it when it overruns, then starts a new run with arguments built from the
 * stored account. The slots only drain output.
 */
#include "Vyk_QProcessPublish.h"


#include <QtDebug>

Vyk_QProcessPublish::Vyk_QProcessPublish()
    : Vyk_QProcessMosquitto(QStringLiteral("mosquitto_pub"))
{
    SignaleVerbinden(this);
}

Vyk_QProcessPublish::~Vyk_QProcessPublish()
{
    close();
}

void Vyk_QProcessPublish::SetVerbindung(const QString& broker, const QString& port, const QString& benutzer,
                                        const QString& passwort, const QString& optionsVerzeichnis)
{
    VerbindungMerken(broker, port, benutzer, passwort, optionsVerzeichnis);
}

bool Vyk_QProcessPublish::Publish(const QString& topic, const QString& nachricht, int warten)
{
    // Topic and message are stored even when the message is then dropped.
    Topic = topic;
    Nachricht = nachricht;
    if (state() != QProcess::NotRunning) {
        // Bounded by WarteGrenzeMs; a run still going afterwards is killed and given one more
        // second to end.
        waitForFinished(WarteGrenzeMs);
        if (state() != QProcess::NotRunning) {
            qWarning("MQTT: Publisher haengt, Nachricht fuer %s verworfen", qPrintable(topic));
            kill();
            waitForFinished(1000);
            return false;
        }
    }
    // A failed start drops the message.
    if (!Starten(Zugang().PublishArgumente(topic, nachricht))) {
        qWarning("MQTT: mosquitto_pub nicht gefunden, Nachricht fuer %s verworfen", qPrintable(topic));
        return false;
    }
    // With warten 1 the call blocks up to 30 s until the program has started; any other value
    // returns right after the start is requested.
    if (warten == 1)
        waitForStarted(30000);
    return true;
}

// Nothing the program reports is looked at; output is read only so that it
// does not pile up.
void Vyk_QProcessPublish::slotError(QProcess::ProcessError) {}
void Vyk_QProcessPublish::slotStateChanged(QProcess::ProcessState) {}
void Vyk_QProcessPublish::slotStarted() {}
void Vyk_QProcessPublish::slotReadyReadStandardError() { readAllStandardError(); }
void Vyk_QProcessPublish::slotReadyReadStandardOutput() { readAllStandardOutput(); }
void Vyk_QProcessPublish::slotFinished(int, QProcess::ExitStatus) {}
