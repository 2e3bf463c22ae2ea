#ifndef SIMZELMREMOTE_H
#define SIMZELMREMOTE_H

#include <QByteArray>
#include <QObject>
#include <QTcpSocket>

// A phone app on the manager's panel server, for tests: connects over TCP,
// sends app frames and keeps whatever comes back.
class SimZelmRemote : public QObject
{
    Q_OBJECT
public:
    explicit SimZelmRemote(QObject* parent = nullptr);

    bool Verbinden(quint16 port, int ms = 5000);
    void Trennen();
    void Senden(const QByteArray& bytes);

    // [type][phone id][L][data][XOR]
    static QByteArray Rahmen(quint8 typ, quint8 handyId, const QByteArray& daten = QByteArray());

    QTcpSocket Socket;
    QByteArray Eingang;
};

#endif
