#ifndef SIMZELMREMOTE_H
#define SIMZELMREMOTE_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpSocket>

class ServerSocket;
class SimpleServer;

// A phone app on the manager's panel server, for tests: connects over TCP,
// sends app frames and keeps whatever comes back, also cut into the
// manager's frames [type][status][0][L][payload][XOR].
class SimZelmRemote : public QObject
{
    Q_OBJECT
public:
    explicit SimZelmRemote(QObject* parent = nullptr);

    bool Verbinden(quint16 port, int ms = 5000);
    // Connects to the server and waits until it holds the connection; the
    // server's side of it, or null.
    ServerSocket* VerbindenMit(SimpleServer* server, int ms = 5000);
    void Trennen();
    void Senden(const QByteArray& bytes);

    // [type][phone id][L][data][XOR]
    static QByteArray Rahmen(quint8 typ, quint8 handyId, const QByteArray& daten = QByteArray());

    // Waits until at least `anzahl` frames have arrived.
    bool WartenAuf(int anzahl, int ms = 5000);
    // The frame types received so far, in order ("DDT").
    QByteArray Typen() const;

    static QByteArray Nutzdaten(const QByteArray& rahmen);
    static bool PruefbyteStimmt(const QByteArray& rahmen);

    QTcpSocket Socket;
    QByteArray Eingang;
    QList<QByteArray> Empfangen;

private:
    void Zerlegen();
    QByteArray mRest;
};

#endif
