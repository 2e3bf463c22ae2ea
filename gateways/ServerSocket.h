#ifndef SERVERSOCKET_H
#define SERVERSOCKET_H

#include "panelserver/PanelVerbindung.h"

#include <QTcpSocket>

class QTimer;
class SimpleServer;

// One client connection of the panel server, a screen panel or an app: moves
// the bytes between the socket and the protocol side (PanelVerbindung) and
// runs the client's timers.
class ServerSocket : public QTcpSocket, public PanelVerbindung
{
    Q_OBJECT
public:
    // `socket` is the descriptor of the accepted connection.
    ServerSocket(qintptr socket, SimpleServer* parent);
    ~ServerSocket() override;

    QTimer* ZyklusTimer500 = nullptr;
    QTimer* ZyklusTimer1000 = nullptr;
    QTimer* ZelmMobilTimer = nullptr;

    // The read slot's re-entry flag is shared by all connections; tests
    // start with it clear.
    static bool LesenLaeuft() { return sLesenLaeuft; }
    static void LesenZuruecksetzen() { sLesenLaeuft = false; }

public slots:
    void readClient();
    void writeZyklischeDaten();
    void writeZyklischeDaten1000();
    void writeZyklischeDatenZelmMobil();

protected:
    void Schreiben(const QByteArray& bytes) override;
    void Gemeldet() override;

private:
    void Lesen();
    static void NachgeholteLesen(SimpleServer* server);

    SimpleServer* mServer;
    // A read was refused while another connection's read was running.
    bool mNachholen = false;
    static bool sLesenLaeuft;
};

#endif
