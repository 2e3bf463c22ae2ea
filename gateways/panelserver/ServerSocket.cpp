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
    // A reply written to a client that has just closed fails, and the socket
    // then closes itself and drops what it had read: the requests in it were
    // delivered all the same.
    connect(this, &QIODevice::aboutToClose, this, [this]() {
        if (!mGeschlossen && !mAbgeschnitten)
            mRest += readAll();
    });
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

QByteArray ServerSocket::Eingang()
{
    const int platz = Platz();
    if (!mRest.isEmpty()) {
        const QByteArray teil = mRest.left(platz);
        mRest.remove(0, teil.size());
        return teil;
    }
    const qint64 neu = isOpen() ? qMin<qint64>(bytesAvailable(), platz) : 0;
    return neu > 0 ? read(neu) : QByteArray();
}

void ServerSocket::Lesen()
{
    // Not connected: the close signal starts the last passes (and until
    // then the bytes wait), or the object is being removed.
    if (mGeschlossen || (!ClientGegangen && state() != ConnectedState))
        return;
    const qint64 zeit = Uhr::Sekunden();
    ZuletztEmpfangen = 0;
    const QByteArray neu = Eingang();
    if (!neu.isEmpty())
        Empfangen(neu);
    const Halt halt = RahmenVerarbeiten(zeit, RahmenJeDurchgang, BytesJeDurchgang);
    if (ClientGegangen) {
        Weiterklingen(halt);
        return;
    }
    // Closed during the pass: the close signal carries on from here.
    if (state() != ConnectedState)
        return;
    flush();
    // A failed write closes the socket at once.
    if (ClientGegangen || state() != ConnectedState)
        return;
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

void ServerSocket::Ausklingen()
{
    if (ClientGegangen || mGeschlossen)
        return;
    // Nobody reads a reply any more.
    ClientGegangen = true;
    mAusgabePause = false;
    mUeberMarkeSeit = -1;
    for (QTimer* t : {ZyklusTimer500, ZyklusTimer1000, ZelmMobilTimer, AusgabeWache})
        t->stop();
    // Not from inside the socket's own close.
    WeiterTimer->start(0);
}

qint64 ServerSocket::Abschneiden()
{
    if (ClientGegangen || mGeschlossen)
        return 0;
    const qint64 offen = EmpfangsAnzahl() + mRest.size() + (isOpen() ? bytesAvailable() : 0);
    mAbgeschnitten = true;
    abort();
    EmpfangsPuffer.Leeren();
    mRest.clear();
    // The pass that follows finds nothing left and removes the object; not
    // at once, since the object may be inside a read of its own below a
    // nested event loop.
    Ausklingen();
    return offen;
}

void ServerSocket::Weiterklingen(Halt halt)
{
    switch (halt) {
    case UebertragungLaeuft:
        WeiterTimer->start(UebertragungPruefenMs);
        return;
    case BudgetErschoepft:
    case AusgabeVoll:
        WeiterTimer->start(0);
        return;
    case Erledigt:
        break;
    }
    if (Platz() > 0 && (!mRest.isEmpty() || (isOpen() && bytesAvailable() > 0))) {
        WeiterTimer->start(0);
        return;
    }
    // No complete frame is left; the start of one whose rest never came is
    // dropped with the object.
    WeiterTimer->stop();
    mGeschlossen = true;
    if (mServer)
        mServer->Ausgeklungen(this);
    close();
    deleteLater();
}

void ServerSocket::AusgabeAbgenommen()
{
    const qint64 offen = bytesToWrite();
    if (offen <= AusgabeGrenze) {
        AusgabeWache->stop();
        mUeberMarkeSeit = -1;
    }
    // Resumed with room to spare, not at every byte the client takes.
    if (mAusgabePause && offen <= AusgabeGrenze / 2) {
        mAusgabePause = false;
        WeiterTimer->start(0);
    }
}

void ServerSocket::AusgabeWacheAbgelaufen()
{
    if (mUeberMarkeSeit < 0 || bytesToWrite() <= AusgabeGrenze || !mServer)
        return;
    const qint64 vergangen = Uhr::Millisekunden() - mUeberMarkeSeit;
    if (vergangen < AusgabeHaengtMs) {
        AusgabeWache->start(int(AusgabeHaengtMs - vergangen));
        return;
    }
    mServer->AusgabeHaengt(this);
}

void ServerSocket::NachgeholteLesen(SimpleServer* server)
{
    if (!server)
        return;
    QList<QPointer<ServerSocket>> warten;
    // Also the clients that have closed and still have frames to go.
    for (ServerSocket* s : server->findChildren<ServerSocket*>(QString(), Qt::FindDirectChildrenOnly))
        if (s->mNachholen)
            warten.append(s);
    for (const QPointer<ServerSocket>& s : warten)
        if (s && s->mNachholen && !sLesenLaeuft)
            s->readClient();
}

void ServerSocket::Schreiben(const QByteArray& bytes)
{
    // Replies to a client that has gone are dropped; it is removed when its
    // socket reports the close.
    if (ClientGegangen || state() != ConnectedState)
        return;
    write(bytes);
    // Counted from the first write above the mark: the frames that keep
    // coming meanwhile (the cyclic ones) do not put the cut-off back.
    if (bytesToWrite() > AusgabeGrenze && mUeberMarkeSeit < 0) {
        mUeberMarkeSeit = Uhr::Millisekunden();
        AusgabeWache->start(AusgabeHaengtMs);
    }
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
