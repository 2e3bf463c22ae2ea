/*
 * Publish only appends topic and message to Veroeffentlicht and reports success; the tick does
 * nothing.
 */
#include "Vyk_MQTT.h"

Vyk_MQTT::Vyk_MQTT(QObject* parent)
    : QObject(parent)
{
}

bool Vyk_MQTT::Publish(const QString& topic, const QString& nachricht, bool)
{
    Veroeffentlicht.append(qMakePair(topic, nachricht));
    return true;
}

void Vyk_MQTT::timerFunctionMQTT()
{
}
