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

    WeiterTimer = new QTimer(this);
    WeiterTimer->setSingleShot(true);
    connect(WeiterTimer, &QTimer::timeout, this, &ServerSocket::readClient);
    AusgabeWache = new QTimer(this);
    AusgabeWache->setSingleShot(true);
    connect(AusgabeWache, &QTimer::timeout, this, &ServerSocket::AusgabeWacheAbgelaufen);
    connect(this, &QIODevice::bytesWritten, this, &ServerSocket::AusgabeAbgenommen);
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
    // Its bytes wait in the socket, bounded, and TCP holds the client back.
    if (mAusgabePause)
        return;
    sLesenLaeuft = true;
    Lesen();
    sLesenLaeuft = false;
    NachgeholteLesen(mServer);
}

void ServerSocket::Lesen()
{
    if (state() != ConnectedState)
        return;
    const qint64 zeit = Uhr::Sekunden();
    const qint64 neu = qMin<qint64>(bytesAvailable(), Platz());
    ZuletztEmpfangen = 0;
    if (neu > 0)
        Empfangen(read(neu));
    const Halt halt = RahmenVerarbeiten(zeit, RahmenJeDurchgang, BytesJeDurchgang);
    if (state() != ConnectedState)
        return;
    flush();
    switch (halt) {
    case BudgetErschoepft:
        WeiterTimer->start(0);
        break;
    case UebertragungLaeuft:
        // The frames that wait are handled once the transfer is over, without
        // the client having to send again.
        WeiterTimer->start(UebertragungPruefenMs);
        break;
    case AusgabeVoll:
        // flush() may have handed much of it on already, and with it the
        // notice that would end the pause.
        if (bytesToWrite() > AusgabeGrenze / 2)
            mAusgabePause = true;
        else
            WeiterTimer->start(0);
        break;
    case Erledigt:
        // More may have arrived while the replies went out.
        if (bytesAvailable() > 0 && Platz() > 0)
            WeiterTimer->start(0);
        break;
    }
}

void ServerSocket::AusgabeAbgenommen()
{
    const qint64 offen = bytesToWrite();
    if (offen <= AusgabeGrenze)
        AusgabeWache->stop();
    // Resumed with room to spare, not at every byte the client takes.
    if (mAusgabePause && offen <= AusgabeGrenze / 2) {
        mAusgabePause = false;
        WeiterTimer->start(0);
    }
}

void ServerSocket::AusgabeWacheAbgelaufen()
{
    if (bytesToWrite() <= AusgabeGrenze || !mServer)
        return;
    mServer->AusgabeHaengt(this);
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
    if (bytesToWrite() > AusgabeGrenze && !AusgabeWache->isActive())
        AusgabeWache->start(AusgabeHaengtMs);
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
