#ifndef SIMZELM_H
#define SIMZELM_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpSocket>

// A screen panel on the manager's panel server, for tests: connects over TCP,
// sends request frames (also split or corrupted ones) and collects the reply
// frames it receives: [type][L, u16][7 header bytes][L bytes][check].
class ServerSocket;
class SimpleServer;

class SimZelm : public QObject
{
    Q_OBJECT
public:
    explicit SimZelm(QObject* parent = nullptr);

    // Connects to 127.0.0.1:port and waits up to `ms` for the connection.
    bool Verbinden(quint16 port, int ms = 5000);
    void Trennen();
    // Connects to the server and waits until it holds the connection; the
    // server's side of it, or null.
    ServerSocket* VerbindenMit(SimpleServer* server, int ms = 5000);
    // The same for any client socket.
    static ServerSocket* VerbindenMit(QTcpSocket& socket, SimpleServer* server, int ms = 5000);

    void Senden(const QByteArray& bytes);

    // Sends the bytes and a fence request of type 0x87 behind them, waits for
    // the fence's reply and returns the replies before it (empty when the
    // fence is not answered within `ms`).
    QList<QByteArray> Fragen(const QByteArray& bytes, int ms = 5000);

    // Waits until at least `anzahl` replies have arrived.
    bool WartenAuf(int anzahl, int ms = 5000);

    // [type][second][L, u16][data][XOR]
    static QByteArray Anfrage(quint8 typ, quint8 zweites, const QByteArray& daten = QByteArray());
    static QByteArray Text(quint8 typ, const QByteArray& text) { return Anfrage(typ, 0xD4, text); }

    // Parts of a reply frame.
    static int Laenge(const QByteArray& antwort);
    static QByteArray Nutzdaten(const QByteArray& antwort);
    static bool PruefbyteStimmt(const QByteArray& antwort);

    QTcpSocket Socket;
    // Whole reply frames in arrival order; bytes that are no frame stay in
    // the input.
    QList<QByteArray> Antworten;
    QByteArray Eingang;

private:
    void Lesen();
};

#endif
