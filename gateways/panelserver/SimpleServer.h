#ifndef SIMPLESERVER_H
#define SIMPLESERVER_H

#include "panelserver/ServerZugang.h"
#include "panelserver/ZelmAnbindung.h"

#include <QTcpServer>
#include <QVector>

class ServerSocket;

// The TCP server of the screen panels and apps. Peers outside the allowed
// networks (ServerZugang), and any peer beyond the number of connections
// allowed there, are closed at once. A client that has closed still counts
// as a connection until the last frame it sent is handled.
class SimpleServer : public QTcpServer
{
    Q_OBJECT
public:
    // port: 4242 in the program; tests pass 0 for any free port. The listen
    // address and the allowed networks come from the system directory's
    // access file, written with the defaults when it is missing.
    SimpleServer(QObject* parent, int port);
    ~SimpleServer() override;

    // One entry per connected client, in connection order. A client leaves
    // it when its connection closes.
    QVector<ServerSocket*> Verbindungen;
    // Filled by the main window.
    ZelmAnbindung Anbindung;
    ServerZugang Zugang;

    // Closes and forgets a client; nothing happens for one not in the list.
    void SocketEntfernen(ServerSocket* s);
    // A client has left its replies untaken for too long: it is cut off and
    // the connection log says why and how many received bytes were left
    // unhandled; the requests that waited behind its pause are not carried
    // out.
    void AusgabeHaengt(ServerSocket* s);
    // A client that has closed has had its last frame handled; it is
    // deleted once control is back in the event loop.
    void Ausgeklungen(ServerSocket* s);

signals:
    // A client's first valid frame has shown its kind.
    void newConnect(ServerSocket* client);
    // A client has gone, with every frame it sent handled; the argument is
    // always null.
    void closeConnection(ServerSocket* client);
    // A peer was turned away; `grund` says why, for the connection log.
    void verbindungAbgewiesen(const QString& adresse, const QString& grund);
    // The server cut a client off; `grund` says why.
    void verbindungGetrennt(const QString& adresse, const QString& grund);

public slots:
    void connectionClosed();

protected:
    void incomingConnection(qintptr handle) override;

private:
    void ZugangLesen();
    // Takes a client out of the list; false when it was not there.
    bool Austragen(ServerSocket* s);

    // Clients that have closed and still have frames to handle. Together
    // with Verbindungen never more than Zugang.HoechstVerbindungen (as it
    // was when the last of them was accepted).
    QVector<ServerSocket*> mAusklingend;
};

#endif
