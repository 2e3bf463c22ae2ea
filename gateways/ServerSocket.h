#ifndef SERVERSOCKET_H
#define SERVERSOCKET_H

#include <QObject>

class QTcpSocket;

// One panel or app client of the panel server. For now it only keeps the
// connection and the operations the link calls; the protocols follow.
class ServerSocket : public QObject
{
    Q_OBJECT
public:
    ServerSocket(QTcpSocket* socket, QObject* parent);

    void GeschwindigkeitMerken(int fahrregler, int wert1, int wert2);
    void FahrreglerWerteSetzen(int fahrregler, int wert1, int wert2);
    void DateienNeuSenden();

    QTcpSocket* Socket() const { return mSocket; }
    int DateienNeuSendenAufrufe = 0;

signals:
    void geschlossen(ServerSocket* client);

private:
    QTcpSocket* mSocket;
};

#endif
