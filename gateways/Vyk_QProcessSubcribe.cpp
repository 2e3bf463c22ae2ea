/*
 * Runs the mosquitto_sub program for as long as it keeps going. Subscribe empties the line buffer
 * and starts the program with arguments from the stored account. Each output chunk goes into
 * MqttZeilenPuffer, which returns the complete documents and a count of discarded pieces. Each
 * document is executed against the status data, and the requests it yields are queued on the
 * owning Vyk_MQTT.
 */
#include "Vyk_QProcessSubcribe.h"

#include "Vyk_MQTT.h"
#include "mqtt/MqttBefehlsDokument.h"
#include "mqtt/MqttDokumente.h"

#include "state/VykDaten.h"

#include <QtDebug>

#include <cstdio>

Vyk_QProcessSubcribe::Vyk_QProcessSubcribe()
    : Vyk_QProcessMosquitto(QStringLiteral("mosquitto_sub"))
{
    SignaleVerbinden(this);
}

Vyk_QProcessSubcribe::~Vyk_QProcessSubcribe()
{
    close();
}

void Vyk_QProcessSubcribe::SetVerbindung(Vyk_MQTT* besitzer, const QString& broker, const QString& port,
                                         const QString& benutzer, const QString& passwort,
                                         const QString& optionsVerzeichnis)
{
    Besitzer = besitzer;
    VerbindungMerken(broker, port, benutzer, passwort, optionsVerzeichnis);
}

bool Vyk_QProcessSubcribe::Subscribe(const QString& topic)
{
    Topic = topic;
    // Emptied so a partial document from an earlier run does not join the new output.
    mPuffer.Leeren();
    if (!Starten(Zugang().SubscribeArgumente(topic))) {
        qWarning("MQTT: mosquitto_sub nicht gefunden, keine Befehle ueber MQTT");
        return false;
    }
    return true;
}

void Vyk_QProcessSubcribe::slotReadyReadStandardOutput()
{
    const QByteArray bytes = readAllStandardOutput();
    // Output is read in every case, but only the topic MqttDokumente::Abonnement is parsed.
    if (bytes.isEmpty() || Topic != QLatin1String(MqttDokumente::Abonnement))
        return;
    const MqttZeilenPuffer::Ergebnis e = mPuffer.Anhaengen(bytes);
    // One error line per discarded piece.
    for (int i = 0; i < e.Verworfen; ++i)
        std::fputs("Unable to parse data\n", stderr);
    Vyk_MQTT* besitzer = Besitzer;
    // Captures the owner as it is now; with no owner, requests are dropped.
    const auto einreihen = [besitzer](const MQTTAnfrage& a) {
        if (besitzer)
            besitzer->AnfrageEinreihen(a);
    };
    for (const QByteArray& dokument : e.Dokumente) {
        // The status data must exist by the time a document arrives; it is dereferenced without a
        // check.
        if (!MqttBefehlsDokument::Ausfuehren(dokument, *VykDatenInstanz, einreihen, stdout))
            std::fputs("Unable to parse data\n", stderr);
    }
    // Makes whatever the documents wrote to standard output appear at once.
    std::fflush(stdout);
}

void Vyk_QProcessSubcribe::slotError(QProcess::ProcessError) {}
void Vyk_QProcessSubcribe::slotStateChanged(QProcess::ProcessState) {}
void Vyk_QProcessSubcribe::slotStarted() {}
void Vyk_QProcessSubcribe::slotReadyReadStandardError() { readAllStandardError(); }
void Vyk_QProcessSubcribe::slotFinished(int, QProcess::ExitStatus) {}
