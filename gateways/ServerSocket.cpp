#include "ServerSocket.h"

#include "SimpleServer.h"

#include "panelserver/PanelRahmen.h"

#include "seams/Uhr.h"

#include <QPointer>
#include <QTimer>

bool ServerSocket::sLesenLaeuft = false;

ServerSocket::ServerSocket(qintptr socket, SimpleServer* parent)
    : QTcpSocket(parent), mServer(parent)
{
    Anbindung = parent ? &parent->Anbindung : nullptr;
    connect(this, &QTcpSocket::readyRead, this, &ServerSocket::readClient);
    setSocketDescriptor(socket);
    // Bounded: while nothing is taken (a transfer from the control program
    // runs) a sending client is held back by TCP instead of filling memory.
    setReadBufferSize(PanelRahmen::PufferGroesse);
    // Request and reply: each reply goes out at once, not held back until
    // the panel has acknowledged the previous one.
    setSocketOption(QAbstractSocket::LowDelayOption, 1);

    auto timer = [this](int ms, void (ServerSocket::*slot)()) {
        auto* t = new QTimer(this);
        connect(t, &QTimer::timeout, this, slot);
        t->start(ms);
        return t;
    };
    ZyklusTimer500 = timer(500, &ServerSocket::writeZyklischeDaten);
    ZelmMobilTimer = timer(1000, &ServerSocket::writeZyklischeDatenZelmMobil);
    ZelmMobilTimerIntervall = 1000;
    ZyklusTimer1000 = timer(1000, &ServerSocket::writeZyklischeDaten1000);
}

ServerSocket::~ServerSocket()
{
    // The socket closes below; nobody is to hear of a client that is going.
    disconnect();
}

void ServerSocket::readClient()
{
    if (sLesenLaeuft) {
        // Read as soon as the running read has finished; waiting for the
        // client's next bytes could wait for ever.
        mNachholen = true;
        return;
    }
    mNachholen = false;
    sLesenLaeuft = true;
    Lesen();
    sLesenLaeuft = false;
    NachgeholteLesen(mServer);
}

void ServerSocket::Lesen()
{
    for (;;) {
        const qint64 zeit = Uhr::Sekunden();
        const QByteArray neu = read(qMin<qint64>(bytesAvailable(), Platz()));
        Empfangen(neu);
        RahmenVerarbeiten(zeit);
        // More may have arrived while the replies went out.
        if (neu.isEmpty() || bytesAvailable() <= 0 || Platz() <= 0 || state() != ConnectedState)
            break;
    }
    if (state() == ConnectedState)
        flush();
}

void ServerSocket::NachgeholteLesen(SimpleServer* server)
{
    if (!server)
        return;
    QList<QPointer<ServerSocket>> warten;
    for (ServerSocket* s : server->Verbindungen)
        if (s && s->mNachholen)
            warten.append(s);
    for (const QPointer<ServerSocket>& s : warten)
        if (s && s->mNachholen && !sLesenLaeuft)
            s->readClient();
}

void ServerSocket::Schreiben(const QByteArray& bytes)
{
    // A client that has gone is removed when its socket reports the close.
    write(bytes);
}

void ServerSocket::Gemeldet()
{
    if (mServer)
        emit mServer->newConnect(this);
}

void ServerSocket::writeZyklischeDaten()
{
}

void ServerSocket::writeZyklischeDaten1000()
{
    ZyklischeDaten1000();
}

void ServerSocket::writeZyklischeDatenZelmMobil()
{
    const int alt = ZelmMobilTimerIntervall;
    ZyklischeDatenZelmMobil();
    // A new interval counts from this tick on.
    if (ZelmMobilTimerIntervall != alt && ZelmMobilTimerIntervall > 0)
        ZelmMobilTimer->start(ZelmMobilTimerIntervall);
}
