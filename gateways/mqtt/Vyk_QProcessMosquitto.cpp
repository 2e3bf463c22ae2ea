/*
 * Keeps the broker settings and program path of one client and starts it: Zugang bundles the
 * stored fields for the argument builders, and Starten sets program, arguments and environment
 * anew on each start.
 */
#include "Vyk_QProcessMosquitto.h"

#include "seams/Prozesse.h"

#include <QHash>
#include <QProcessEnvironment>

Vyk_QProcessMosquitto::Vyk_QProcessMosquitto(const QString& name)
{
    // One cache for the whole process, so each program name is looked up on its first construction
    // only and every later object of that name reuses that result.
    static QHash<QString, QString> gefunden;
    auto it = gefunden.find(name);
    if (it == gefunden.end())
        it = gefunden.insert(name, Prozesse::ImSuchpfad(name));
    Programm = it.value();
}

void Vyk_QProcessMosquitto::VerbindungMerken(const QString& broker, const QString& port, const QString& benutzer,
                                             const QString& passwort, const QString& optionsVerzeichnis)
{
    Broker = broker;
    Port = port;
    Benutzer = benutzer;
    Passwort = passwort;
    OptionsVerzeichnis = optionsVerzeichnis;
}

MqttZugang Vyk_QProcessMosquitto::Zugang() const
{
    return MqttZugang{Broker, Port, Benutzer, Passwort};
}

bool Vyk_QProcessMosquitto::Starten(const QStringList& argumente)
{
    setProgram(Programm);
    setArguments(argumente);
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    if (!OptionsVerzeichnis.isEmpty())
        umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), OptionsVerzeichnis);
    setProcessEnvironment(umgebung);
    return Prozesse::StartenVerbunden(*this);
}
