#ifndef MQTTEINSTELLUNGEN_H
#define MQTTEINSTELLUNGEN_H

#include <QByteArray>
#include <QString>

class AnlagenName;

// Settings of the MQTT bridge and their file "<layout>_MQTTDaten.txt":
// 25 lines, every value followed by ";". The file holds the broker password,
// so it is kept readable by its owner only.
struct MQTTEinstellungen
{
    static constexpr int AnzahlGruppen = 19;
    static constexpr int AnzahlSpalten = 4;
    static constexpr int AnzahlZeilen = 6 + AnzahlGruppen;
    // Cycle times the bridge timer is started with, seconds.
    static constexpr int UpdateZeitMin = 1;
    static constexpr int UpdateZeitMax = 100;

    MQTTEinstellungen();
    // Writes the file.
    ~MQTTEinstellungen();

    MQTTEinstellungen(const MQTTEinstellungen&) = delete;
    MQTTEinstellungen& operator=(const MQTTEinstellungen&) = delete;

    bool Aktiv = false;
    int UpdateZeit = 2;
    QString Broker;
    QString Port;
    QString Benutzer;
    QString Passwort;
    bool PublishFlags[AnzahlGruppen][AnzahlSpalten] = {};

    const AnlagenName* Namen = nullptr;

    void Lesen();
    void Speichern();

    // Every field back to its default.
    void Zuruecksetzen();
    // When the layout name changed since the last read, writes the old file
    // and reads the new layout's. True when it switched.
    bool AnlagenWechsel();

    // The cycle time the bridge is started with, seconds: a value from the
    // file outside 1..100 is taken as the nearer bound (0 would publish
    // without pause).
    int UpdateZeitSekunden() const;

    // Names of the 19 publish groups in file order ("Blockmelder" ..).
    static const char* GruppenName(int gruppe);

    QByteArray Inhalt() const;
    void InhaltAnwenden(const QByteArray& inhalt);

private:
    QString mGelesenUnter;
    bool mGelesen = false;
};

#endif
