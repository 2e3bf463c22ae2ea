/*
 * Drives the mosquitto_sub and mosquitto_pub command-line clients as child processes against a
 * local broker. Abonnieren starts one long-running subscriber, and Lesen decodes its output lines
 * into (topic, payload) pairs in mEmpfangen. Warten and Bereit spin the event loop so those reads
 * happen. Each publish starts a fresh mosquitto_pub, and every client gets the same credentials
 * through Konto.
 */
#include "MqttBeobachter.h"

#include <QDeadlineTimer>
#include <QtTest>

MqttBeobachter::MqttBeobachter(const QString& port, const QString& benutzer, const QString& passwort)
    : mPort(port), mBenutzer(benutzer), mPasswort(passwort)
{
    connect(&mSub, &QProcess::readyReadStandardOutput, this, &MqttBeobachter::Lesen);
}

MqttBeobachter::~MqttBeobachter()
{
    mSub.kill();
    mSub.waitForFinished(2000);
}

QStringList MqttBeobachter::Konto() const
{
    // Without a user name, the clients connect anonymously.
    if (mBenutzer.isEmpty())
        return {};
    return {"-u", mBenutzer, "-P", mPasswort};
}

// Also subscribes to test/probe, so the probe in Bereit arrives whatever filter is given.
bool MqttBeobachter::Abonnieren(const QString& filter)
{
    // "topic hex-payload": payloads with line breaks stay one line.
    mSub.start("mosquitto_sub", QStringList{"-h", "127.0.0.1", "-p", mPort, "-F", "%t %x", "-t", filter,
                                            "-t", "test/probe"} + Konto());
    if (!mSub.waitForStarted(5000))
        return false;
    return Bereit();
}

bool MqttBeobachter::Bereit()
{
    // A started mosquitto_sub need not be subscribed yet, so a probe is published repeatedly,
    // every 300 ms for up to 15 s. It stops once one more probe than counted before has arrived.
    const int vorher = Nachrichten("test/probe").size();
    QDeadlineTimer frist(15000);
    while (!frist.hasExpired()) {
        Senden("test/probe", "x");
        if (Warten("test/probe", vorher + 1, 300))
            return true;
    }
    return false;
}

bool MqttBeobachter::SendenZeilen(const QString& topic, const QList<QByteArray>& nachrichten)
{
    QProcess p;
    p.start("mosquitto_pub", QStringList{"-h", "127.0.0.1", "-p", mPort, "-t", topic, "-l"} + Konto());
    if (!p.waitForStarted(5000))
        return false;
    for (const QByteArray& n : nachrichten)
        p.write(n + '\n');
    p.closeWriteChannel();
    // -l publishes each stdin line as its own message. Closing the write channel ends the input so
    // the process can exit.
    return p.waitForFinished(5000) && p.exitCode() == 0;
}

bool MqttBeobachter::Senden(const QString& topic, const QByteArray& nachricht)
{
    QProcess p;
    p.start("mosquitto_pub", QStringList{"-h", "127.0.0.1", "-p", mPort, "-t", topic, "-m",
                                         QString::fromUtf8(nachricht)} + Konto());
    return p.waitForFinished(5000) && p.exitCode() == 0;
}

void MqttBeobachter::Lesen()
{
    mPuffer += mSub.readAllStandardOutput();
    int ende;
    while ((ende = mPuffer.indexOf('\n')) >= 0) {
        const QByteArray zeile = mPuffer.left(ende);
        mPuffer.remove(0, ende + 1);
        const int blank = zeile.indexOf(' ');
        if (zeile.isEmpty())
            continue;
        // The topic is everything before the first space, and the hex after it is decoded back to
        // bytes. A line with no space is kept as a topic with an empty payload.
        if (blank < 0)
            mEmpfangen.append({QString::fromUtf8(zeile), QByteArray()});
        else
            mEmpfangen.append({QString::fromUtf8(zeile.left(blank)), QByteArray::fromHex(zeile.mid(blank + 1))});
    }
}

bool MqttBeobachter::Warten(const QString& topic, int anzahl, int ms)
{
    QDeadlineTimer frist(ms);
    while (Nachrichten(topic).size() < anzahl) {
        if (frist.hasExpired())
            return false;
        // Lesen runs only from the readyRead signal, so events must be processed here or no new
        // message would ever be counted.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

QList<QByteArray> MqttBeobachter::Nachrichten(const QString& topic) const
{
    QList<QByteArray> liste;
    // Matches the topic exactly and keeps the order of arrival.
    for (const auto& e : mEmpfangen) {
        if (e.first == topic)
            liste << e.second;
    }
    return liste;
}

QStringList MqttBeobachter::Topics() const
{
    QStringList t;
    for (const auto& e : mEmpfangen)
        t << e.first;
    return t;
}
