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

    // Work of one read pass, so that every client and the window get their
    // turn: at most this many frames, and no new frame once the replies of
    // the pass (for a client that has closed: the requests passed over) have
    // reached the byte figure. The rest follows from a timer of zero time.
    static constexpr int RahmenJeDurchgang = 16;
    static constexpr qint64 BytesJeDurchgang = 64 * 1024;
    // While the control program transfers its layout data file, frames wait;
    // this often the connection looks whether the transfer is over.
    static constexpr int UebertragungPruefenMs = 100;
    // A client that leaves more than PanelVerbindung::AusgabeGrenze unsent
    // for this long is closed, counted on the program's clock from the write
    // that first took the output above the mark.
    static constexpr int AusgabeHaengtMs = 30000;

    // The next read pass, when one is due (zero time, or the transfer check).
    QTimer* WeiterTimer = nullptr;
    // Runs while the unsent output is above the mark; when it runs out, the
    // clock decides whether the client is cut off or the watch goes on.
    QTimer* AusgabeWache = nullptr;
    // Reading stopped until the client has taken its replies.
    bool AusgabePausiert() const { return mAusgabePause; }

    // The client has closed the connection: the complete frames it sent
    // before are still carried out, in passes like any others, except those
    // that only ask for a reply; then the server hears of it
    // (SimpleServer::Ausgeklungen) and the object closes and deletes
    // itself. Its timers stop at once.
    void Ausklingen();
    // The server cuts the client off: what it sent and was not handled yet
    // is dropped and the socket closed at once; the object deletes itself
    // after its next pass, which finds nothing to do. Returns the number of
    // received bytes dropped.
    qint64 Abschneiden();

    // The read slot's re-entry flag is shared by all connections; tests
    // start with it clear.
    static bool LesenLaeuft() { return sLesenLaeuft; }
    static void LesenZuruecksetzen() { sLesenLaeuft = false; }

public slots:
    void readClient();
    void writeZyklischeDaten();
    void writeZyklischeDaten1000();
    void writeZyklischeDatenZelmMobil();
    // The output has stayed above the mark since AusgabeWache was started.
    void AusgabeWacheAbgelaufen();

protected:
    void Schreiben(const QByteArray& bytes) override;
    qint64 Ungesendet() const override { return ClientGegangen ? 0 : bytesToWrite(); }
    void Gemeldet() override;

private:
    void Lesen();
    // The next step for a client that has closed, after a pass that stopped
    // with `halt`.
    void Weiterklingen(Halt halt);
    QByteArray Eingang();
    void AusgabeAbgenommen();
    static void NachgeholteLesen(SimpleServer* server);

    SimpleServer* mServer;
    // A read was refused while another connection's read was running.
    bool mNachholen = false;
    bool mAusgabePause = false;
    bool mGeschlossen = false;
    // Cut off by the server: nothing it sent is kept when the socket closes.
    bool mAbgeschnitten = false;
    // What the socket still held when it was closed under us (a write to
    // the gone client failed); at most its read buffer size.
    QByteArray mRest;
    // Program clock (ms) of the write that took the output above the mark;
    // -1 while it is not above.
    qint64 mUeberMarkeSeit = -1;
    static bool sLesenLaeuft;
};

#endif
