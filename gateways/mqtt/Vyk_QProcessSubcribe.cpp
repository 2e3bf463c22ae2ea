/*
 * Runs the subscriber program and turns its output into commands and requests. Subscribe starts
 * it, and each end of a run (finished, or a failed start) goes to Beendet, which schedules
 * slotNeustart after the current pause; Beenden stops it for good. Output of the subscription
 * topic is cut into documents by the line buffer, and MqttBefehlsDokument carries out each one
 * against the shared VykDaten, passing requests on to the owning Vyk_MQTT.
 */
#include "Vyk_QProcessSubcribe.h"

#include "Vyk_MQTT.h"
#include "mqtt/MqttBefehlsDokument.h"
#include "mqtt/MqttDokumente.h"

#include "seams/Uhr.h"
#include "state/VykDaten.h"

#include <QtDebug>

#include <cstdio>

Vyk_QProcessSubcribe::Vyk_QProcessSubcribe()
    : Vyk_QProcessMosquitto(QStringLiteral("mosquitto_sub"))
{
    SignaleVerbinden(this);
    NeustartTimer.setSingleShot(true);
    connect(&NeustartTimer, &QTimer::timeout, this, &Vyk_QProcessSubcribe::slotNeustart);
}

Vyk_QProcessSubcribe::~Vyk_QProcessSubcribe()
{
    Beenden();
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
    // A new subscription starts the pause sequence again from 1 s and cancels any restart still
    // pending from before.
    mPauseMs = ErstePauseMs;
    NeustartTimer.stop();
    mAktiv = Starten();
    return mAktiv;
}

bool Vyk_QProcessSubcribe::Starten()
{
    // A line left incomplete by the previous run is dropped so it is not joined to the new run's
    // output; the start time feeds the reset rule in Beendet.
    mPuffer.Leeren();
    mGestartetMs = Uhr::Millisekunden();
    if (!Vyk_QProcessMosquitto::Starten(Zugang().SubscribeArgumente(Topic))) {
        qWarning("MQTT: mosquitto_sub nicht gefunden, keine Befehle ueber MQTT");
        return false;
    }
    return true;
}

void Vyk_QProcessSubcribe::Beenden()
{
    // Cleared first, so the end that close() causes finds the object inactive and schedules no
    // restart.
    mAktiv = false;
    NeustartTimer.stop();
    close();
}

// The run has ended while it should go on: the broker was not there, or
// refused it. A run that lasted the longest pause was connected, so the
// pauses begin again at the first.
void Vyk_QProcessSubcribe::Beendet()
{
    // A restart already pending is not scheduled a second time.
    if (!mAktiv || NeustartTimer.isActive())
        return;
    if (Uhr::Millisekunden() - mGestartetMs >= LaengstePauseMs)
        mPauseMs = ErstePauseMs;
    NeustartTimer.start(mPauseMs);
    // Successive pauses are 1000, 2000, 4000, 8000 and 16000 ms, then 30000 ms each time, because
    // 32000 is capped.
    mPauseMs = qMin(mPauseMs * 2, LaengstePauseMs);
}

void Vyk_QProcessSubcribe::slotNeustart()
{
    if (mAktiv && state() == QProcess::NotRunning)
        Starten();
}

void Vyk_QProcessSubcribe::slotReadyReadStandardOutput()
{
    const QByteArray bytes = readAllStandardOutput();
    // Something arrived: the program is connected.
    if (!bytes.isEmpty())
        mPauseMs = ErstePauseMs;
    // Output under any other topic is read only to empty the pipe.
    if (bytes.isEmpty() || Topic != QLatin1String(MqttDokumente::Abonnement))
        return;
    const MqttZeilenPuffer::Ergebnis e = mPuffer.Anhaengen(bytes);
    for (int i = 0; i < e.Verworfen; ++i)
        std::fputs("Unable to parse data\n", stderr);
    Vyk_MQTT* besitzer = Besitzer;
    const auto einreihen = [besitzer](const MQTTAnfrage& a) {
        if (besitzer)
            besitzer->AnfrageEinreihen(a);
    };
    for (const QByteArray& dokument : e.Dokumente) {
        if (!MqttBefehlsDokument::Ausfuehren(dokument, *VykDatenInstanz, einreihen, stdout))
            std::fputs("Unable to parse data\n", stderr);
    }
    std::fflush(stdout);
}

// A program that could not be started reports no end of its own.
void Vyk_QProcessSubcribe::slotError(QProcess::ProcessError fehler)
{
    if (fehler == QProcess::FailedToStart && state() == QProcess::NotRunning)
        Beendet();
}
void Vyk_QProcessSubcribe::slotStateChanged(QProcess::ProcessState) {}
void Vyk_QProcessSubcribe::slotStarted() {}
void Vyk_QProcessSubcribe::slotReadyReadStandardError() { readAllStandardError(); }
void Vyk_QProcessSubcribe::slotFinished(int, QProcess::ExitStatus)
{
    Beendet();
}
