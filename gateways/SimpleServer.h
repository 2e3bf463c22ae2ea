#ifndef SIMPLESERVER_H
#define SIMPLESERVER_H

#include <QTcpServer>
#include <QVector>

class ServerSocket;

// The TCP server of the screen panels and apps.
class SimpleServer : public QTcpServer
{
    Q_OBJECT
public:
    SimpleServer(QObject* parent, int port);

    // One entry per accepted client, in connection order; entries may be null.
    QVector<ServerSocket*> Clients;

signals:
    void newConnect(ServerSocket* client);
    void closeConnection(ServerSocket* client);

protected:
    void incomingConnection(qintptr handle) override;
};

#endif
