/*
 * A first-in first-out queue of topic/text messages, capped at the limit given to the constructor.
 * Anhaengen refuses once the cap is reached, and Entnehmen takes the oldest message, so it needs a
 * non-empty queue.
 */
#include "mqtt/MqttWarteschlange.h"

MqttWarteschlange::MqttWarteschlange(int grenze)
    : mGrenze(grenze)
{
}

bool MqttWarteschlange::Anhaengen(const QString& topic, const QString& text)
{
    if (Anzahl() >= mGrenze)
        return false;
    mNachrichten.push_back(MqttDokumente::Nachricht{topic, text});
    return true;
}

MqttDokumente::Nachricht MqttWarteschlange::Entnehmen()
{
    MqttDokumente::Nachricht n = std::move(mNachrichten.front());
    mNachrichten.pop_front();
    return n;
}
