#ifndef MQTTBEFEHLSDOKUMENT_H
#define MQTTBEFEHLSDOKUMENT_H

#include "mqtt/MQTTAnfrage.h"

#include <QByteArray>

#include <cstddef>
#include <cstdio>
#include <functional>

class VykDaten;

// A JSON document an MQTT client published under "Vyk_Zelm/sub/": either a
// command document (one member "TASTER", "LED", "AktionBefehl", "DOUBLE" or
// "TEXT" whose value is an array of one object of items), which queues
// command texts or sets MQTT values of the status image, or a request
// document ("LEDInfo" .. with two members, "BlockInfo"/"FahrreglerInfo" with
// three), which is handed on as an MQTTAnfrage. Any other shape does nothing.
class MqttBefehlsDokument
{
public:
    using Einreihen = std::function<void(const MQTTAnfrage&)>;

    // The text without line feeds, carriage returns and blanks (also inside
    // strings: texts sent over MQTT carry no blanks).
    static QByteArray Gestrippt(const QByteArray& text);
    static bool Gueltig(const QByteArray& text);
    // One JSON object whose first key names a command or request document.
    static bool Erkannt(const QByteArray& text);

    // Parses and carries out one document. `ausgabe`, when given, receives a
    // dump of the parsed tree, at most AusgabeGrenze bytes. Returns false when the text is not one JSON
    // document; then nothing changes.
    static bool Ausfuehren(const QByteArray& text, VykDaten& d, const Einreihen& einreihen,
                           std::FILE* ausgabe = nullptr);

    // An action command text has room for 255 characters, 13 of them the
    // prefix; a longer one is dropped rather than cut, since a cut command
    // could mean something else.
    static constexpr int AktionMaxLaenge = 242;
    static constexpr size_t AusgabeGrenze = 64 * 1024;
};

#endif
