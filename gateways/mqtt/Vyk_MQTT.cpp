/*
 * Links the status image to an MQTT broker through a pool of publisher processes, a system
 * publisher and subscribers. VerbindungStarten stores the access data, writes any account into a
 * private options directory, configures the processes, subscribes, publishes the system topics and
 * arms the cycle timer. Each tick publishes the status document, serves queued info requests and
 * sends the next status groups. Publish starts a free publisher directly only while no message
 * waits; otherwise messages queue and are handed out in runs, with process starts limited per
 * event-loop pass. Lost messages and requests are counted and logged in one delayed report.
 */
#include "Vyk_MQTT.h"

#include "mqtt/MqttDokumente.h"
#include "mqtt/MqttZugang.h"

#include "KommunikationsLog.h"
#include "seams/Uhr.h"
#include "state/VykDaten.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtDebug>

namespace {
const char* const ProgrammVersion = "3.3";
const int ProgrammBuild = 8613;

// Root, system part and name are joined with no separator added.
QString SystemTopic(const char* name)
{
    return QLatin1String(MqttDokumente::Wurzel) + QLatin1String(MqttDokumente::System) + QLatin1String(name);
}
}

Vyk_MQTT::Vyk_MQTT(QObject* parent)
    : QObject(parent),
      // The bridge owns its timer, whatever its own parent.
      ZyklusTimer(new QTimer(this))
{
    connect(ZyklusTimer, &QTimer::timeout, this, &Vyk_MQTT::timerFunctionMQTT);
    // A zero-interval single shot fires once control is back in the event loop, and that refills
    // the start budget.
    StartTimer.setSingleShot(true);
    StartTimer.setInterval(0);
    connect(&StartTimer, &QTimer::timeout, this, &Vyk_MQTT::StartsFortsetzen);
    BerichtTimer.setSingleShot(true);
    connect(&BerichtTimer, &QTimer::timeout, this, &Vyk_MQTT::BerichtSchreiben);
    // Losses from any publisher are counted. Only the pool's Bereit is connected, so the system
    // publisher never takes queued messages.
    auto verbinden = [this](Vyk_QProcessPublish& p) {
        connect(&p, &Vyk_QProcessPublish::Abgebrochen, this,
                [this](int anzahl) { VerlustZaehlen(&Verluste::Abgebrochen, anzahl); });
        connect(&p, &Vyk_QProcessPublish::Verworfen, this, [this] { VerlustZaehlen(&Verluste::Verworfen); });
    };
    verbinden(SystemPublisher);
    for (auto& p : Publisher) {
        verbinden(p);
        connect(&p, &Vyk_QProcessPublish::Bereit, this, &Vyk_MQTT::PublisherBereit);
    }
}

Vyk_MQTT::~Vyk_MQTT()
{
    // The processes are ended before the directory holding their credentials is removed.
    AllesBeenden();
    OptionsDateienEntfernen();
}

// Ends every run without starting what waits: the queue goes first.
void Vyk_MQTT::AllesBeenden()
{
    Warteschlange.Leeren();
    StartTimer.stop();
    // A later connection begins with a full start budget.
    mStarts = 0;
    SystemPublisher.Beenden();
    Subscriber[0].Beenden();
    Subscriber[1].Beenden();
    for (auto& p : Publisher)
        p.Beenden();
}

QString Vyk_MQTT::OptionsVerzeichnis() const
{
    // Empty when no account was configured or when writing the files failed.
    return mOptionen ? mOptionen->path() : QString();
}

bool Vyk_MQTT::OptionsDateienSchreiben()
{
    // Any earlier directory is removed first, so a connection without an account leaves no
    // credentials on disk.
    OptionsDateienEntfernen();
    const MqttZugang zugang{Broker, Port, Benutzer, Passwort};
    if (!zugang.MitKonto())
        return true;
    bool gueltig = false;
    const QByteArray inhalt = zugang.OptionsDateiInhalt(&gueltig);
    if (!gueltig) {
        qWarning("MQTT: Benutzername oder Passwort mit Zeilenumbruch, Verbindung nicht gestartet");
        return false;
    }
    // mkdtemp: a new directory only its owner can enter.
    auto verzeichnis = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/vyk-mqtt-XXXXXX");
    if (!verzeichnis->isValid()) {
        qWarning("MQTT: kein Verzeichnis fuer die Zugangsdaten, Verbindung nicht gestartet");
        return false;
    }
    // Both tools get the same content, readable and writable by the owner only.
    for (const char* name : {"mosquitto_pub", "mosquitto_sub"}) {
        QFile f(verzeichnis->filePath(QLatin1String(name)));
        if (!f.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            || f.write(inhalt) != inhalt.size() || !f.flush()) {
            qWarning("MQTT: Zugangsdaten nicht geschrieben, Verbindung nicht gestartet");
            return false;
        }
    }
    // The directory is kept only after both files were written; on any failure the QTemporaryDir
    // removes it on return.
    mOptionen = std::move(verzeichnis);
    return true;
}

void Vyk_MQTT::OptionsDateienEntfernen()
{
    mOptionen.reset();
}

bool Vyk_MQTT::VerbindungStarten(const QString& broker, const QString& port, const QString& benutzer,
                                 const QString& passwort, int updateZeit, const PublishFlagTabelle& flags)
{
    Broker = broker;
    Port = port;
    Benutzer = benutzer;
    Passwort = passwort;
    // Ticks stop and the groups are cleared before the files are written, so a failed start leaves
    // no cycle running.
    ZyklusTimer->stop();
    StatusGruppen.clear();
    NaechsteGruppe = 0;
    if (!OptionsDateienSchreiben())
        return false;
    const QString optionen = OptionsVerzeichnis();

    for (auto& p : Publisher)
        p.SetVerbindung(Broker, Port, Benutzer, Passwort, optionen);
    // updateZeit is in seconds: 2 gives 2000 ms.
    ZyklusTimer->start(updateZeit * 1000);
    SystemPublisher.SetVerbindung(Broker, Port, Benutzer, Passwort, optionen);
    for (auto& s : Subscriber)
        s.SetVerbindung(this, Broker, Port, Benutzer, Passwort, optionen);

    // Only the first subscriber subscribes here.
    Subscriber[0].Subscribe(QLatin1String(MqttDokumente::Abonnement));

    SystemPublisher.Publish(SystemTopic("ManagerVersion"), QStringLiteral("v") + ProgrammVersion, 1);
    SystemPublisher.Publish(SystemTopic("ManagerBuild"), QString::number(ProgrammBuild), 1);
    // Without a name callback the topic is published empty.
    SystemPublisher.Publish(SystemTopic("NameDatDatei"), DatDateiName ? DatDateiName() : QString(), 1);
    SystemPublisher.Publish(SystemTopic("NameZelmGleisplanDatei"),
                            GleisplanDateiName ? GleisplanDateiName() : QString(), 1);

    // NaechsteGruppe was set before the list was filled, so it stands at its
    // end: the first tick sends no group.
    StatusGruppen = MQTTStatusGruppe::Tabelle(*VykDatenInstanz, flags);
    NaechsteGruppe = StatusGruppen.size();
    return true;
}

void Vyk_MQTT::VerbindungStoppen()
{
    ZyklusTimer->stop();
    AllesBeenden();
}

bool Vyk_MQTT::Publish(const QString& topic, const QString& nachricht, int warten)
{
    // Behind messages already waiting, so publishing order holds.
    if (Warteschlange.Leer()) {
        for (auto& p : Publisher) {
            if (p.Frei()) {
                // When this pass is out of starts, the message goes to the queue, and StartNehmen
                // has already armed the timer that will serve it.
                if (!StartNehmen())
                    break;
                if (p.Publish(topic, nachricht, warten))
                    return true;
                // A refused start loses the message; it is not queued.
                VerlustZaehlen(&Verluste::Verworfen);
                return false;
            }
        }
    }
    // When the queue is full the message is lost, and false tells the caller.
    if (!Warteschlange.Anhaengen(topic, nachricht)) {
        VerlustZaehlen(&Verluste::Verworfen);
        return false;
    }
    return true;
}

bool Vyk_MQTT::StartNehmen()
{
    // The timer is armed on every call, even a refused one, so waiting messages get a later pass.
    StartTimer.start();
    if (mStarts >= StartsJeDurchlauf)
        return false;
    ++mStarts;
    return true;
}

void Vyk_MQTT::StartsFortsetzen()
{
    // Hands one run to each free publisher in turn until the queue is empty or the budget runs
    // out.
    mStarts = 0;
    for (auto& p : Publisher) {
        if (Warteschlange.Leer())
            return;
        if (p.Frei()) {
            if (!StartNehmen())
                return;
            LaufUebergeben(p);
        }
    }
}

void Vyk_MQTT::LaufUebergeben(Vyk_QProcessPublish& p)
{
    // A refused run is counted as lost and the next run is tried, for as long as this publisher
    // stays free.
    while (!Warteschlange.Leer() && p.Frei()) {
        const QList<MqttDokumente::Nachricht> lauf = Warteschlange.EntnehmenLauf(NachrichtenJeLauf);
        if (p.PublishLauf(lauf))
            return;
        VerlustZaehlen(&Verluste::Verworfen, int(lauf.size()));
    }
}

void Vyk_MQTT::PublisherBereit(Vyk_QProcessPublish* p)
{
    // A publisher that has just finished needs a start too.
    if (!Warteschlange.Leer() && StartNehmen())
        LaufUebergeben(*p);
}

bool Vyk_MQTT::Leerlauf() const
{
    // Subscribers are not considered.
    if (!Warteschlange.Leer() || StartTimer.isActive() || !SystemPublisher.Frei())
        return false;
    for (const auto& p : Publisher) {
        if (!p.Frei())
            return false;
    }
    return true;
}

void Vyk_MQTT::VerlustZaehlen(int Verluste::*art, int anzahl)
{
    // The first loss arms the report, and later losses within BerichtAbstandMs only add to it, so
    // there is at most one report per interval.
    Verlust.*art += anzahl;
    if (!BerichtTimer.isActive())
        BerichtTimer.start(BerichtAbstandMs);
}

void Vyk_MQTT::BerichtSchreiben()
{
    if (Verlust.Keine())
        return;
    const QString text = QStringLiteral("!! MQTT: %1 Nachrichten verworfen, %2 nach %3 ms abgebrochen, "
                                        "%4 Anfragen verworfen")
                             .arg(Verlust.Verworfen)
                             .arg(Verlust.Abgebrochen)
                             .arg(Publisher[0].WarteGrenzeMs)
                             .arg(Verlust.Anfragen);
    KommunikationsLog::Schreiben(text.toLatin1(), 0, nullptr, 0, KommunikationsLog::GanzerEintrag);
    // The counters restart from zero after each report.
    Verlust = Verluste();
}

void Vyk_MQTT::AnfrageEinreihen(MQTTAnfrage anfrage)
{
    // Kind and number identify a request: a repeat of one only updates Wiederholen and keeps the
    // earlier name and detail.
    for (MQTTAnfrage& a : Anfragen) {
        if (a.Art == anfrage.Art && a.Nummer == anfrage.Nummer) {
            a.Wiederholen = anfrage.Wiederholen;
            return;
        }
    }
    // Only new requests count against AnfragenGrenze.
    if (Anfragen.size() >= AnfragenGrenze) {
        VerlustZaehlen(&Verluste::Anfragen);
        return;
    }
    Anfragen.append(anfrage);
}

template <typename Liste>
void Vyk_MQTT::AlleVeroeffentlichen(const Liste& nachrichten)
{
    // Each message goes through Publish, so it queues behind waiting ones and can be lost in the
    // same ways.
    for (const auto& n : nachrichten)
        Publish(n.Topic, n.Text, 0);
}

void Vyk_MQTT::PublishLEDInfo(int nummer, const QString& name)
{
    AlleVeroeffentlichen(MqttDokumente::LEDInfo(*VykDatenInstanz, nummer, name, Uhr::Jetzt().time()));
}

void Vyk_MQTT::PublishTasterInfo(int nummer, const QString& name)
{
    AlleVeroeffentlichen(MqttDokumente::TasterInfo(*VykDatenInstanz, nummer, name, Uhr::Jetzt().time()));
}

void Vyk_MQTT::PublishFahrstrasseInfo(int nummer, const QString& name)
{
    AlleVeroeffentlichen(MqttDokumente::FahrstrasseInfo(*VykDatenInstanz, nummer, name, Uhr::Jetzt().time()));
}

void Vyk_MQTT::PublishWeicheInfo(int nummer, const QString& name)
{
    AlleVeroeffentlichen(MqttDokumente::WeicheInfo(*VykDatenInstanz, nummer, name, Uhr::Jetzt().time()));
}

void Vyk_MQTT::PublishBlockInfo(int nummer, const QString& name, int detail)
{
    AlleVeroeffentlichen(MqttDokumente::BlockInfo(*VykDatenInstanz, nummer, name, detail, Uhr::Jetzt().time()));
}

void Vyk_MQTT::PublishFahrreglerInfo(int fahrregler, const QString& name, int block, int detail)
{
    AlleVeroeffentlichen(
        MqttDokumente::FahrreglerInfo(*VykDatenInstanz, fahrregler, name, block, detail, Uhr::Jetzt().time()));
}

void Vyk_MQTT::timerFunctionMQTT()
{
    // Without the permission callback nothing is published.
    if (!VeroeffentlichenErlaubt || !VeroeffentlichenErlaubt())
        return;
    VykDaten& d = *VykDatenInstanz;

    // Goes straight to the first publisher, past the queue and the start budget.
    Publisher[0].Publish(MqttDokumente::StatusTopic(QStringLiteral("Status")),
                         MqttDokumente::StatusDokument(d, Uhr::Jetzt().time()), 0);

    // m is fixed first. Repeated requests are held in WiederholteAnfragen and appended only after
    // the loop, so none is served twice in one tick.
    const int m = Anfragen.size();
    for (int i = 0; i < m && i < AnfragenJeTakt; ++i) {
        const MQTTAnfrage a = Anfragen.first();
        // A kind without a builder is dropped even when it asks to be
        // repeated: kept, it would come round on every tick for nothing.
        bool bekannt = true;
        switch (a.Art) {
        case MQTTAnfrage::BlockInfo: PublishBlockInfo(a.Nummer, a.Name, a.Detail); break;
        case MQTTAnfrage::FahrreglerInfo: PublishFahrreglerInfo(a.Nummer, a.Name, 0, a.Detail); break;
        case MQTTAnfrage::LEDInfo: PublishLEDInfo(a.Nummer, a.Name); break;
        case MQTTAnfrage::TasterInfo: PublishTasterInfo(a.Nummer, a.Name); break;
        case MQTTAnfrage::WeicheAnalogInfo:
        case MQTTAnfrage::WeicheDigitalInfo: PublishWeicheInfo(a.Nummer, a.Name); break;
        case MQTTAnfrage::FahrstrasseInfo: PublishFahrstrasseInfo(a.Nummer, a.Name); break;
        default: bekannt = false; break;
        }
        // A request is kept only when Wiederholen is exactly 1.
        if (bekannt && a.Wiederholen == 1)
            WiederholteAnfragen.append(a);
        Anfragen.removeFirst();
    }
    // Example: [A repeated, B] served in one tick leaves [A]. With [A, B, C] and room for two, C
    // stays ahead of A.
    Anfragen += WiederholteAnfragen;
    WiederholteAnfragen.clear();

    // With ten groups and four per tick, the ticks send groups 0..3, 4..7 and 8..9, then start
    // again at 0. After VerbindungStarten, the first tick only wraps to 0.
    for (int n = 0; NaechsteGruppe < StatusGruppen.size() && n < GruppenJeTakt; ++n) {
        const MQTTStatusGruppe& g = StatusGruppen[NaechsteGruppe];
        Publish(g.Topic,
                MqttDokumente::JsonStatusGruppe(g.Name, g.Ebene, g.Erste, g.Letzte, g.Bytes, g.Halbbyte,
                                                Uhr::Jetzt().time()),
                0);
        ++NaechsteGruppe;
    }
    if (NaechsteGruppe >= StatusGruppen.size())
        NaechsteGruppe = 0;
}
