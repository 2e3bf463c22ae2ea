#ifndef MQTTWARTESCHLANGE_H
#define MQTTWARTESCHLANGE_H

#include "mqtt/MqttDokumente.h"

#include <QList>
#include <QString>

#include <deque>

// Messages waiting for a publisher, in the order they were published. The
// queue has a bound: when it is full the oldest messages stay and the new one
// is refused, so what has waited longest goes out first and a flood costs
// only its own tail.
class MqttWarteschlange
{
public:
    static constexpr int StandardGrenze = 1000;

    explicit MqttWarteschlange(int grenze = StandardGrenze);

    // False when the queue is full: the message is not kept.
    bool Anhaengen(const QString& topic, const QString& text);
    // The oldest message; the queue must not be empty.
    MqttDokumente::Nachricht Entnehmen();
    // The oldest message and, when it is one line, the one-line messages of
    // the same topic right behind it, at most `hoechstens` in all: what one
    // run of the publisher can send line by line. The queue must not be
    // empty.
    QList<MqttDokumente::Nachricht> EntnehmenLauf(int hoechstens);
    // A message that one line of the publisher's input can carry.
    static bool EineZeile(const QString& text);

    bool Leer() const { return mNachrichten.empty(); }
    int Anzahl() const { return int(mNachrichten.size()); }
    int Grenze() const { return mGrenze; }
    void Leeren() { mNachrichten.clear(); }

private:
    int mGrenze;
    std::deque<MqttDokumente::Nachricht> mNachrichten;
};

#endif
