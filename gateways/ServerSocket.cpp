#include "ServerSocket.h"

#include <QTcpSocket>

ServerSocket::ServerSocket(QTcpSocket* socket, QObject* parent)
    : QObject(parent), mSocket(socket)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, this, [this]() { emit geschlossen(this); });
}

void ServerSocket::GeschwindigkeitMerken(int, int, int)
{
}

void ServerSocket::FahrreglerWerteSetzen(int, int, int)
{
}

void ServerSocket::DateienNeuSenden()
{
    ++DateienNeuSendenAufrufe;
}
