#ifndef MQTTANFRAGE_H
#define MQTTANFRAGE_H

#include <QString>

// One queued request of an MQTT client for the document of one element.
class MQTTAnfrage
{
public:
    enum ArtNr {
        BlockInfo = 0, FahrreglerInfo, LEDInfo, TasterInfo, WeicheAnalogInfo,
        WeicheDigitalInfo, FahrstrasseInfo
    };

    int Art = 0;
    QString Name;         // the request document's first key
    int Nummer = 0;       // element number as the document gave it
    int Wiederholen = 0;  // 1: served on every cycle tick
    int Detail = 0;       // block and throttle requests: which throttle documents
};

#endif
