#ifndef MQTTDOKUMENTE_H
#define MQTTDOKUMENTE_H

#include <QList>
#include <QString>
#include <QTime>
#include <QtGlobal>

class VykDaten;

// The JSON documents the MQTT bridge publishes: the status document of each
// cycle, the document of one status group and the answers to element and
// throttle requests. Documents carry no blanks (the turnout answer alone
// writes " : "), start with the member "Zeit" (the PC's time, not the model
// time) and JSON-escape every text taken from the status image.
class MqttDokumente
{
public:
    static constexpr const char* Wurzel = "Vyk_Zelm";
    static constexpr const char* Status = "/pub/Status/";
    static constexpr const char* System = "/pub/System/";
    static constexpr const char* Abonnement = "Vyk_Zelm/sub/#";

    struct Nachricht {
        QString Topic;
        QString Text;
    };

    // The LED and button numbers clients may name.
    static bool LedNummer(int n);
    static bool TasterNummer(int n);

    static QString ZeitText(const QTime& zeit);
    // A JSON string literal, quotes included.
    static QString JsonText(const QString& text);
    static QString StatusTopic(const QString& element);

    static QString StatusDokument(const VykDaten& d, const QTime& zeit);

    // One whole plane byte per value; the range is taken from the element
    // numbers, bytes at or past `bytes` are never read.
    static QString JsonStatusGruppe(const QString& name, const quint8* ebene, int erste, int letzte,
                                    int bytes, bool halbbyte, const QTime& zeit);

    // Element answers: nothing for a number the element kind does not accept.
    static QList<Nachricht> LEDInfo(const VykDaten& d, int nummer, const QString& name, const QTime& zeit);
    static QList<Nachricht> TasterInfo(const VykDaten& d, int nummer, const QString& name, const QTime& zeit);
    static QList<Nachricht> FahrstrasseInfo(const VykDaten& d, int nummer, const QString& name,
                                            const QTime& zeit);
    static QList<Nachricht> WeicheInfo(const VykDaten& d, int nummer, const QString& name, const QTime& zeit);
    // The block document, then the documents of the throttle whose train
    // holds the block (none for block numbers below 1).
    static QList<Nachricht> BlockInfo(VykDaten& d, int nummer, const QString& name, int detail,
                                      const QTime& zeit);
    // Summary and detail documents of one throttle as the selector bits ask
    // (1 summary, 2/4/8 details 1..3, 32 detail 4).
    static QList<Nachricht> FahrreglerInfo(VykDaten& d, int fahrregler, const QString& name, int block,
                                           int detail, const QTime& zeit);
};

#endif
