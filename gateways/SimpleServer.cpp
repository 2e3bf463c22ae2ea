/*
 * Accepts the TCP clients of the screen panels and apps, keeps each one in Clients, and hands it
 * back for deletion once it reports closing.
 */
#include "SimpleServer.h"

#include "ServerSocket.h"

#include <QTcpSocket>
#include <QtDebug>

SimpleServer::SimpleServer(QObject* parent, int port)
    : QTcpServer(parent)
{
    // At most one accepted connection waits to be taken.
    setMaxPendingConnections(1);
    // A port that cannot be bound only logs a warning; the server object stays but accepts
    // nothing.
    if (!listen(QHostAddress::Any, static_cast<quint16>(port)))
        qWarning("Failed to bind to port %d", port);
}

void SimpleServer::incomingConnection(qintptr handle)
{
    auto* socket = new QTcpSocket();
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    auto* client = new ServerSocket(socket, this);
    Clients.append(client);
    // The client is deleted only once control is back in the event loop, so the emitting object is
    // still alive while its signal runs.
    connect(client, &ServerSocket::geschlossen, this, [this](ServerSocket* c) {
        Clients.removeAll(c);
        emit closeConnection(c);
        c->deleteLater();
    });
}
