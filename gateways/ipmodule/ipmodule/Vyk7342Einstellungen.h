#ifndef VYK7342EINSTELLUNGEN_H
#define VYK7342EINSTELLUNGEN_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The IP module's settings file "Manager_AVyk7342config.dat": host address,
// netmask and port, each field ended by ";". The manager only reads it.
class Vyk7342Einstellungen
{
public:
    static constexpr const char* DateiName = "Manager_AVyk7342config.dat";

    // Where the file does not say otherwise.
    static constexpr const char* StandardHost = "192.168.0.42";
    static constexpr const char* StandardNetzmaske = "255.255.255.0";
    static constexpr quint16 StandardPort = 8888;

    QString Host = QString::fromLatin1(StandardHost);
    QString Netzmaske = QString::fromLatin1(StandardNetzmaske);
    quint16 Port = StandardPort;

    // Takes over the fields the file content holds, in order, and stops at
    // the first one it lacks. Blanks and line ends before a field are
    // skipped; host and netmask end at the first blank. A port that is no
    // TCP port number keeps the built-in one. True when all three were read.
    bool Lesen(const QByteArray& inhalt);
};

#endif
