/*
 * A bounded first-in, first-out store of topic and text pairs; EntnehmenLauf removes a batch of
 * same-topic one-line messages for one run of the publisher.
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

bool MqttWarteschlange::EineZeile(const QString& text)
{
    return !text.contains(QLatin1Char('\n')) && !text.contains(QChar(0));
}

QList<MqttDokumente::Nachricht> MqttWarteschlange::EntnehmenLauf(int hoechstens)
{
    // A first message spanning several lines or holding a NUL goes out alone.
    QList<MqttDokumente::Nachricht> lauf{Entnehmen()};
    if (!EineZeile(lauf.first().Text))
        return lauf;
    // The batch stops at the first message of another topic or with several lines, so messages
    // never change order.
    while (lauf.size() < hoechstens && !Leer() && mNachrichten.front().Topic == lauf.first().Topic
           && EineZeile(mNachrichten.front().Text))
        lauf.append(Entnehmen());
    return lauf;
}
