#include "SimZelmRemote.h"

SimZelmRemote::SimZelmRemote(QObject* parent)
    : QObject(parent)
{
    connect(&Socket, &QTcpSocket::readyRead, this, [this]() { Eingang += Socket.readAll(); });
}

bool SimZelmRemote::Verbinden(quint16 port, int ms)
{
    Socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return Socket.waitForConnected(ms);
}

void SimZelmRemote::Trennen()
{
    Socket.disconnectFromHost();
}

void SimZelmRemote::Senden(const QByteArray& bytes)
{
    Socket.write(bytes);
    Socket.flush();
}

QByteArray SimZelmRemote::Rahmen(quint8 typ, quint8 handyId, const QByteArray& daten)
{
    QByteArray r;
    r.append(char(typ));
    r.append(char(handyId));
    r.append(char(daten.size() & 0xFF));
    r.append(daten.left(255));
    quint8 x = 0;
    for (char c : r)
        x ^= quint8(c);
    r.append(char(x));
    return r;
}
