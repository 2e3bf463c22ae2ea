#ifndef VYK_MQTT_H
#define VYK_MQTT_H

#include <QObject>
#include <QString>
#include <QStringList>

// The MQTT bridge. For now it records what the link hands it; the publisher
// and subscriber processes follow.
class Vyk_MQTT : public QObject
{
    Q_OBJECT
public:
    explicit Vyk_MQTT(QObject* parent = nullptr);

    // Topic and message are separate values and are never joined into one
    // command text.
    bool Publish(const QString& topic, const QString& nachricht, bool warten);

    QList<QPair<QString, QString>> Veroeffentlicht;

public slots:
    void timerFunctionMQTT();
};

#endif
