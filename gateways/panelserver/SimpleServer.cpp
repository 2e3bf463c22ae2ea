#include "SimpleServer.h"

#include "ServerSocket.h"

#include "files/Verzeichnisse.h"

#include <QFile>
#include <QtDebug>

namespace {
constexpr int SystemSlot = 2;
}

SimpleServer::SimpleServer(QObject* parent, int port)
    : QTcpServer(parent)
{
    ZugangLesen();
    setMaxPendingConnections(1);
    if (!listen(Zugang.ListenAdresse, static_cast<quint16>(port)))
        qWarning("Failed to bind to port 4242");
}

SimpleServer::~SimpleServer()
{
    const QVector<ServerSocket*> rest = Verbindungen + mAusklingend;
    Verbindungen.clear();
    mAusklingend.clear();
    for (ServerSocket* s : rest) {
        if (!s)
            continue;
        // No close signal for a server that is going away.
        s->disconnect(this);
        delete s;
    }
}

void SimpleServer::ZugangLesen()
{
    const QString verzeichnis = VerzeichnisTabelle.Verzeichnis[SystemSlot];
    if (verzeichnis.isEmpty())
        return;
    const QString pfad = Verzeichnisse::VerzeichnisAnlegen(verzeichnis) + QLatin1Char('/')
                         + QLatin1String(ServerZugang::DateiName);
    if (!QFile::exists(pfad)) {
        // The defaults in a file of their own, for the user to widen.
        Zugang.Schreiben(pfad);
        return;
    }
    Zugang.Lesen(pfad);
}

void SimpleServer::incomingConnection(qintptr handle)
{
    auto* s = new ServerSocket(handle, this);
    if (s->state() != QAbstractSocket::ConnectedState) {
        delete s;
        return;
    }
    QString grund;
    if (!Zugang.Erlaubt(s->peerAddress()))
        grund = QStringLiteral("Netz nicht erlaubt");
    else if (Verbindungen.size() + mAusklingend.size() >= Zugang.HoechstVerbindungen)
        // Clients that have closed hold their place until their frames are
        // handled: what they sent costs memory and time like an open one.
        grund = QStringLiteral("zu viele Verbindungen");
    if (!grund.isEmpty()) {
        const QString adresse = ServerZugang::Normal(s->peerAddress()).toString();
        s->abort();
        delete s;
        emit verbindungAbgewiesen(adresse, grund);
        return;
    }
    Verbindungen.append(s);
    connect(s, &QTcpSocket::disconnected, this, &SimpleServer::connectionClosed);
}

void SimpleServer::connectionClosed()
{
    auto* s = qobject_cast<ServerSocket*>(sender());
    if (!Austragen(s))
        return;
    // What the client sent before it closed is still carried out; it is
    // announced as gone once that is done, so that the log names a client
    // first seen among those frames before its end.
    mAusklingend.append(s);
    s->Ausklingen();
}

void SimpleServer::Ausgeklungen(ServerSocket* s)
{
    const int i = s ? int(mAusklingend.indexOf(s)) : -1;
    if (i < 0)
        return;
    mAusklingend.remove(i);
    emit closeConnection(nullptr);
}

bool SimpleServer::Austragen(ServerSocket* s)
{
    const int i = s ? int(Verbindungen.indexOf(s)) : -1;
    if (i < 0)
        return false;
    Verbindungen.remove(i);
    s->disconnect(this);
    return true;
}

void SimpleServer::AusgabeHaengt(ServerSocket* s)
{
    if (!s || !Verbindungen.contains(s))
        return;
    const QString adresse = ServerZugang::Normal(s->peerAddress()).toString();
    Austragen(s);
    // Its unsent replies go with it; closing gently would wait for them.
    // What it sent behind its pause may be up to the cut-off time old: a
    // general stop toggled that late could undo one set meanwhile, so it is
    // dropped. What was handled before the pause stays handled.
    const qint64 offen = s->Abschneiden();
    emit closeConnection(nullptr);
    emit verbindungGetrennt(adresse,
                            QStringLiteral("Antworten nicht abgenommen, %1 Bytes nicht verarbeitet").arg(offen));
}

void SimpleServer::SocketEntfernen(ServerSocket* s)
{
    if (!Austragen(s))
        return;
    s->close();
    // Deleted once control is back in the event loop: the socket may be
    // inside one of its own signals now.
    s->deleteLater();
    emit closeConnection(nullptr);
}
