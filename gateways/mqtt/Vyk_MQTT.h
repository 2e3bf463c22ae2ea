#ifndef VYK_MQTT_H
#define VYK_MQTT_H

#include "Vyk_QProcessPublish.h"
#include "Vyk_QProcessSubcribe.h"
#include "mqtt/MQTTAnfrage.h"
#include "mqtt/MQTTStatusGruppe.h"
#include "mqtt/MqttWarteschlange.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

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
//
// Nothing here waits for a client program. A message that finds no idle
// publisher waits in a bounded queue and starts when a publisher's run ends;
// a run is ended after 5 s. What is lost that way (queue full, run ended,
// request queue full) is counted and written to the communication log at
// most once a minute.
class Vyk_MQTT : public QObject
{
    Q_OBJECT
public:
    static constexpr int AnzahlPublisher = 20;
    static constexpr int AnfragenJeTakt = 10;
    static constexpr int GruppenJeTakt = 11;
    // Requests from outside beyond this many are dropped.
    static constexpr int AnfragenGrenze = 1000;
    static constexpr int BerichtAbstandMs = 60000;
    // Messages of one topic that one run takes from the queue at most.
    static constexpr int NachrichtenJeLauf = 100;
    // Starting a program costs the thread a fork; the pool starts one run
    // per pass of the event loop and leaves the rest queued for the next.
    static constexpr int StartsJeDurchlauf = 1;

    // Losses since the last report.
    struct Verluste {
        int Verworfen = 0;     // no room in a queue, or no program to start
        int Abgebrochen = 0;   // messages of runs ended by the run limit
        int Anfragen = 0;      // requests beyond the request queue's bound
        bool Keine() const { return Verworfen == 0 && Abgebrochen == 0 && Anfragen == 0; }
    };

    using PublishFlagTabelle = bool[MQTTStatusGruppe::Zeilen][MQTTStatusGruppe::GruppenJeZeile];

    explicit Vyk_MQTT(QObject* parent = nullptr);
    ~Vyk_MQTT() override;

    // The editor's start: broker settings (already filled with defaults), the
    // cycle interval in seconds and the publish flags of the settings. Returns
    // false when the account could not be written to the clients' options
    // files; the bridge then stays stopped.
    bool VerbindungStarten(const QString& broker, const QString& port, const QString& benutzer,
                           const QString& passwort, int updateZeit, const PublishFlagTabelle& flags);
    // Ends the subscriber, the cycle and every run. The connection fields
    // and the account's options files stay, so messages handed over later
    // (command texts "MQTTPUB>") still reach the broker with the account.
    void VerbindungStoppen();

    // One message through the pool: the first idle publisher, else the
    // queue, which keeps publishing order. False when the message was
    // dropped (queue full, or no program to start).
    bool Publish(const QString& topic, const QString& nachricht, int warten);

    // Merges with a queued request of the same kind and number, else queues
    // it while there is room.
    void AnfrageEinreihen(MQTTAnfrage anfrage);

    // No run going and nothing waiting.
    bool Leerlauf() const;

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
    MqttWarteschlange Warteschlange;
    Verluste Verlust;
    QTimer BerichtTimer;   // single-shot: the next report of the losses
    QTimer StartTimer;     // single-shot, 0 ms: the next pass may start runs

    // The private directory of the clients' options files after a start with
    // an account (until the next start or the end of the bridge), else empty.
    QString OptionsVerzeichnis() const;

public slots:
    void timerFunctionMQTT();
    // Writes the losses since the last report to the communication log.
    void BerichtSchreiben();

private:
    void PublisherBereit(Vyk_QProcessPublish* p);
    // Takes a start of this pass; false when they are used up.
    bool StartNehmen();
    void StartsFortsetzen();
    // The next run from the queue on an idle publisher.
    void LaufUebergeben(Vyk_QProcessPublish& p);
    void VerlustZaehlen(int Verluste::*art, int anzahl = 1);
    void AllesBeenden();
    template <typename Liste>
    void AlleVeroeffentlichen(const Liste& nachrichten);
    bool OptionsDateienSchreiben();
    void OptionsDateienEntfernen();

    std::unique_ptr<QTemporaryDir> mOptionen;
    int mStarts = 0;   // pool starts in this pass of the event loop
};

#endif
