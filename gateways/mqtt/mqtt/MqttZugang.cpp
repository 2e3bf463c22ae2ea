/*
 * Builds the argument lists for the MQTT publish and subscribe client programs and the contents of
 * an options file holding the account. Every list starts with the broker and port arguments from
 * Verbindung, followed by the topic and either a message, -l or nothing.
 */
#include "mqtt/MqttZugang.h"

bool MqttZugang::MitKonto() const
{
    return !Benutzer.isEmpty() || !Passwort.isEmpty();
}

QStringList MqttZugang::Verbindung() const
{
    QStringList a{"-h", Broker, "-p", Port};
    if (!MitKonto())
        a << "-u" << Benutzer << "-P" << Passwort;
    return a;
}

QStringList MqttZugang::PublishArgumente(const QString& topic, const QString& nachricht) const
{
    return Verbindung() << "-t" << topic << "-m" << nachricht;
}

QStringList MqttZugang::PublishZeilenArgumente(const QString& topic) const
{
    return Verbindung() << "-t" << topic << "-l";
}

QStringList MqttZugang::SubscribeArgumente(const QString& topic) const
{
    return Verbindung() << "-t" << topic;
}

QByteArray MqttZugang::OptionsDateiInhalt(bool* gueltig) const
{
    bool ok = true;
    QByteArray inhalt;
    // An empty value writes no line; a value holding a line feed or carriage return would split
    // into a second option line, so the whole result becomes empty and *gueltig false.
    auto zeile = [&](const char* option, const QString& wert) {
        if (wert.isEmpty())
            return;
        const QByteArray w = wert.toUtf8();
        if (w.contains('\n') || w.contains('\r'))
            ok = false;
        // For example Benutzer "x" with an empty Passwort gives the single line "-u x".
        inhalt += QByteArray(option) + ' ' + w + '\n';
    };
    zeile("-u", Benutzer);
    zeile("-P", Passwort);
    if (gueltig)
        *gueltig = ok;
    return ok ? inhalt : QByteArray();
}
