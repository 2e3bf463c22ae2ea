#ifndef VYK_QPROCESSMOSQUITTO_H
#define VYK_QPROCESSMOSQUITTO_H

#include "mqtt/MqttZugang.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// What the publisher and the subscriber share: the client program, found
// once on PATH, the broker settings and the start with an argument list
// (never a shell), the private options directory handed over as
// XDG_CONFIG_HOME when there is an account.
class Vyk_QProcessMosquitto : public QProcess
{
    Q_OBJECT
public:
    QString Programm;
    QString Broker;
    QString Port;
    QString Benutzer;
    QString Passwort;
    QString OptionsVerzeichnis;

protected:
    // The program by name; its path is looked up on the first construction.
    explicit Vyk_QProcessMosquitto(const QString& name);

    void VerbindungMerken(const QString& broker, const QString& port, const QString& benutzer,
                          const QString& passwort, const QString& optionsVerzeichnis);
    MqttZugang Zugang() const;
    // False when there is no program to start.
    bool Starten(const QStringList& argumente);

    // The six signals of the process to the slots of the same meaning.
    template <typename Klasse>
    void SignaleVerbinden(Klasse* k)
    {
        connect(this, &QProcess::readyReadStandardError, k, &Klasse::slotReadyReadStandardError);
        connect(this, &QProcess::readyReadStandardOutput, k, &Klasse::slotReadyReadStandardOutput);
        connect(this, &QProcess::started, k, &Klasse::slotStarted);
        connect(this, &QProcess::finished, k, &Klasse::slotFinished);
        connect(this, &QProcess::stateChanged, k, &Klasse::slotStateChanged);
        connect(this, &QProcess::errorOccurred, k, &Klasse::slotError);
    }
};

#endif
