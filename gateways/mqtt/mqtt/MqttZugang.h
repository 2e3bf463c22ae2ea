#ifndef MQTTZUGANG_H
#define MQTTZUGANG_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// How the Mosquitto command-line clients reach the broker: host, port and
// account. With an account the user name and password never go on a command
// line (every local user can read those); they go into the clients' own
// options files instead, and the command line leaves "-u" and "-P" off.
class MqttZugang
{
public:
    QString Broker;
    QString Port;
    QString Benutzer;
    QString Passwort;

    // True when user name or password must go into the options files.
    bool MitKonto() const;

    // Command lines of one publication and of the subscription.
    QStringList PublishArgumente(const QString& topic, const QString& nachricht) const;
    // One run for several messages of one topic, one per input line.
    QStringList PublishZeilenArgumente(const QString& topic) const;
    QStringList SubscribeArgumente(const QString& topic) const;

    // Content of the options files "mosquitto_pub" and "mosquitto_sub": one
    // option per line, the value being the rest of the line. Empty values are
    // left out (an option without value stops the client). A value holding a
    // line break cannot be written there; then Gueltig is false.
    QByteArray OptionsDateiInhalt(bool* gueltig = nullptr) const;

private:
    QStringList Verbindung() const;
};

#endif
