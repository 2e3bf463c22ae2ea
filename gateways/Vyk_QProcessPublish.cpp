#include "Vyk_QProcessPublish.h"

#include "mqtt/MqttZugang.h"

#include "seams/Prozesse.h"

#include <QProcessEnvironment>
#include <QtDebug>

Vyk_QProcessPublish::Vyk_QProcessPublish()
{
    static const QString pfad = Prozesse::ImSuchpfad(QStringLiteral("mosquitto_pub"));
    Programm = pfad;
    connect(this, &QProcess::readyReadStandardError, this, &Vyk_QProcessPublish::slotReadyReadStandardError);
    connect(this, &QProcess::readyReadStandardOutput, this, &Vyk_QProcessPublish::slotReadyReadStandardOutput);
    connect(this, &QProcess::started, this, &Vyk_QProcessPublish::slotStarted);
    connect(this, &QProcess::finished, this, &Vyk_QProcessPublish::slotFinished);
    connect(this, &QProcess::stateChanged, this, &Vyk_QProcessPublish::slotStateChanged);
    connect(this, &QProcess::errorOccurred, this, &Vyk_QProcessPublish::slotError);
}

Vyk_QProcessPublish::~Vyk_QProcessPublish()
{
    close();
}

void Vyk_QProcessPublish::SetVerbindung(const QString& broker, const QString& port, const QString& benutzer,
                                        const QString& passwort, const QString& optionsVerzeichnis)
{
    Broker = broker;
    Port = port;
    Benutzer = benutzer;
    Passwort = passwort;
    OptionsVerzeichnis = optionsVerzeichnis;
}

bool Vyk_QProcessPublish::Publish(const QString& topic, const QString& nachricht, int warten)
{
    Topic = topic;
    Nachricht = nachricht;
    if (state() != QProcess::NotRunning) {
        waitForFinished(WarteGrenzeMs);
        if (state() != QProcess::NotRunning) {
            qWarning("MQTT: Publisher haengt, Nachricht fuer %s verworfen", qPrintable(topic));
            kill();
            waitForFinished(1000);
            return false;
        }
    }
    const MqttZugang zugang{Broker, Port, Benutzer, Passwort};
    setProgram(Programm);
    setArguments(zugang.PublishArgumente(topic, nachricht));
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    if (!OptionsVerzeichnis.isEmpty())
        umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), OptionsVerzeichnis);
    setProcessEnvironment(umgebung);
    if (!Prozesse::StartenVerbunden(*this)) {
        qWarning("MQTT: mosquitto_pub nicht gefunden, Nachricht fuer %s verworfen", qPrintable(topic));
        return false;
    }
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
