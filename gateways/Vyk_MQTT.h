#ifndef VYK_MQTT_H
#define VYK_MQTT_H

#include "Vyk_QProcessPublish.h"
#include "Vyk_QProcessSubcribe.h"
#include "mqtt/MQTTAnfrage.h"
#include "mqtt/MQTTStatusGruppe.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTemporaryDir;
class QTimer;

// The MQTT bridge. It reaches the broker only through the Mosquitto
// command-line clients: one subscriber on "Vyk_Zelm/sub/#" whose output
// carries command and request documents, and a pool of publishers. Once
// started it publishes, on every cycle tick and only while the window allows
// it (link up, data valid, no transfer), the status document, the answers to
// up to 10 queued requests and up to 11 status groups in turn.
class Vyk_MQTT : public QObject
{
    Q_OBJECT
public:
    static constexpr int AnzahlPublisher = 20;
    static constexpr int AnfragenJeTakt = 10;
    static constexpr int GruppenJeTakt = 11;

    using PublishFlagTabelle = bool[MQTTStatusGruppe::Zeilen][MQTTStatusGruppe::GruppenJeZeile];

    explicit Vyk_MQTT(QObject* parent = nullptr);
    ~Vyk_MQTT() override;

    // The editor's start: broker settings (already filled with defaults), the
    // cycle interval in seconds and the publish flags of the settings. Returns
    // false when the account could not be written to the clients' options
    // files; the bridge then stays stopped.
    bool VerbindungStarten(const QString& broker, const QString& port, const QString& benutzer,
                           const QString& passwort, int updateZeit, const PublishFlagTabelle& flags);
    void VerbindungStoppen();

    // One message through the pool: the first idle publisher of 0..18, else
    // publisher 19 after its previous run. False when the message was dropped.
    bool Publish(const QString& topic, const QString& nachricht, int warten);

    void AnfrageEinreihen(MQTTAnfrage anfrage);

    void PublishLEDInfo(int nummer, const QString& name);
    void PublishTasterInfo(int nummer, const QString& name);
    void PublishFahrstrasseInfo(int nummer, const QString& name);
    void PublishWeicheInfo(int nummer, const QString& name);
    void PublishBlockInfo(int nummer, const QString& name, int detail);
    void PublishFahrreglerInfo(int fahrregler, const QString& name, int block, int detail);

    // Wired by the main window: whether a tick may publish (link to the
    // control program up, its data valid, no data-file transfer running),
    // and the two file names of the system topics.
    std::function<bool()> VeroeffentlichenErlaubt;
    std::function<QString()> DatDateiName;
    std::function<QString()> GleisplanDateiName;

    QList<MQTTAnfrage> Anfragen;
    QList<MQTTAnfrage> WiederholteAnfragen;
    QList<MQTTStatusGruppe> StatusGruppen;
    int NaechsteGruppe = 0;   // index into StatusGruppen; its size is the end
    QTimer* ZyklusTimer;
    Vyk_QProcessPublish SystemPublisher;
    Vyk_QProcessPublish Publisher[AnzahlPublisher];
    Vyk_QProcessSubcribe Subscriber[2];
    QString Broker;
    QString Port;
    QString Benutzer;
    QString Passwort;

    // The private directory of the clients' options files while started with
    // an account, else empty.
    QString OptionsVerzeichnis() const;

public slots:
    void timerFunctionMQTT();

private:
    template <typename Liste>
    void AlleVeroeffentlichen(const Liste& nachrichten);
    bool OptionsDateienSchreiben();
    void OptionsDateienEntfernen();

    std::unique_ptr<QTemporaryDir> mOptionen;
};

#endif
