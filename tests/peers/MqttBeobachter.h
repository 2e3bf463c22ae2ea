#ifndef MQTTBEOBACHTER_H
#define MQTTBEOBACHTER_H

#include <QList>
#include <QObject>
#include <QPair>
#include <QProcess>
#include <QString>

// A test client on the broker: records every message under a topic filter
// (topic and payload) through its own mosquitto_sub, and publishes through
// mosquitto_pub. It uses its own account, never the bridge's.
class MqttBeobachter : public QObject
{
    Q_OBJECT
public:
    MqttBeobachter(const QString& port, const QString& benutzer = QString(),
                   const QString& passwort = QString());
    ~MqttBeobachter() override;

    // Subscribes and makes sure the subscription stands (a probe message
    // arrives) before it returns.
    bool Abonnieren(const QString& filter = QStringLiteral("#"));
    // Waits until its subscription stands (again): a probe message arrives.
    bool Bereit();
    // One message, run to its end.
    bool Senden(const QString& topic, const QByteArray& nachricht);
    // Several messages back to back over one connection.
    bool SendenZeilen(const QString& topic, const QList<QByteArray>& nachrichten);

    // Waits (bounded, the event loop running) until `anzahl` messages under
    // `topic` have arrived.
    bool Warten(const QString& topic, int anzahl = 1, int ms = 10000);
    QList<QByteArray> Nachrichten(const QString& topic) const;
    QStringList Topics() const;
    void Leeren() { mEmpfangen.clear(); }

private:
    void Lesen();
    QStringList Konto() const;

    QString mPort, mBenutzer, mPasswort;
    QProcess mSub;
    QByteArray mPuffer;
    QList<QPair<QString, QByteArray>> mEmpfangen;
};

#endif
