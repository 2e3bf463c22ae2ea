#include "Vyk_7342.h"

#include "files/TextDatei.h"
#include "files/Verzeichnisse.h"
#include "state/VykDaten.h"
#include "ipmodule/Vyk7342Bitplatz.h"
#include "ipmodule/Vyk7342Einstellungen.h"
#include "ipmodule/Vyk7342LedRahmen.h"
#include "ipmodule/Vyk7342Meldung.h"
#include "ipmodule/Vyk7342Trace.h"

#include <QDebug>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

Vyk_7342* Vyk7342Instanz = nullptr;

Vyk_7342::Vyk_7342(QObject* parent)
    : QObject(parent),
      EmpfangsPuffer(PufferGroesse, 0),
      SendePuffer(PufferGroesse, 0)
{
    Vyk7342Instanz = this;
    Verbunden = 0;

    Vyk7342Einstellungen e;
    Host = e.Host;
    Netzmaske = e.Netzmaske;
    Port = e.Port;
    KonfigurationLesen();
    Adresse = QHostAddress(Host);
    Host = Adresse.toString();

    Socket = new QTcpSocket(this);
    connect(Socket, &QTcpSocket::connected, this, &Vyk_7342::socketConnected);
    connect(Socket, &QTcpSocket::disconnected, this, &Vyk_7342::socketConnectionClosed);
    connect(Socket, &QTcpSocket::readyRead, this, &Vyk_7342::socketReadyRead);
    connect(Socket, &QTcpSocket::errorOccurred, this, &Vyk_7342::socketFehler);

    SendeTimer = new QTimer(this);
    SendeTimer->setInterval(SendeIntervall);
    connect(SendeTimer, &QTimer::timeout, this, &Vyk_7342::timerEventVyk_7342);
    AntwortTimer = new QTimer(this);
    AntwortTimer->setSingleShot(true);
    AntwortTimer->setInterval(AntwortZeit);
    connect(AntwortTimer, &QTimer::timeout, this, &Vyk_7342::timerEventVyk_7342TimeOUT);
    VerbindungsTimer = new QTimer(this);
    VerbindungsTimer->setSingleShot(true);
    connect(VerbindungsTimer, &QTimer::timeout, this, &Vyk_7342::VerbindungsZeitAbgelaufen);

    Sendet = 0;
    PufferLeeren();
}

Vyk_7342::~Vyk_7342()
{
    // A socket torn down while connected reports its end; nobody is left to
    // hear it.
    Socket->disconnect(this);
    delete Socket;
    Socket = nullptr;
    if (Vyk7342Instanz == this)
        Vyk7342Instanz = nullptr;
}

bool Vyk_7342::KonfigurationLesen()
{
    const QString pfad = Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[2]) + QStringLiteral("/")
                         + QLatin1String(Vyk7342Einstellungen::DateiName);
    QByteArray inhalt;
    if (!TextDatei::Lesen(pfad, inhalt))
        return false;
    Vyk7342Einstellungen e;
    e.Host = Host;
    e.Netzmaske = Netzmaske;
    e.Port = Port;
    const bool alle = e.Lesen(inhalt);
    Host = e.Host;
    Netzmaske = e.Netzmaske;
    Port = e.Port;
    return alle;
}

bool Vyk_7342::Verbinden()
{
    Verbunden = 0;
    Sendet = 0;
    AntwortTimer->stop();
    SendeTimer->stop();
    VerbindungsTimer->stop();
    // An earlier attempt or a close still under way would refuse the new one.
    if (Socket->state() != QAbstractSocket::UnconnectedState)
        Socket->abort();
    Socket->connectToHost(Adresse, Port, QIODevice::ReadWrite);
    // A local connection may already stand (socketConnected has run); a
    // refused one may already have failed (socketFehler has run).
    if (Verbunden)
        return true;
    if (Socket->state() == QAbstractSocket::UnconnectedState) {
        Trennen();
        return false;
    }
    VerbindungsTimer->start(VerbindungsWartezeit);
    return true;
}

bool Vyk_7342::Trennen()
{
    Verbunden = 0;
    AntwortTimer->stop();
    Sendet = 0;
    SendeTimer->stop();
    VerbindungsTimer->stop();
    switch (Socket->state()) {
    case QAbstractSocket::UnconnectedState:
        break;
    case QAbstractSocket::ConnectedState:
    case QAbstractSocket::ClosingState:
        // Bytes still queued go out first; a module that takes none of them
        // has the connection cut when the timer runs out.
        Socket->disconnectFromHost();
        if (Socket->state() != QAbstractSocket::UnconnectedState)
            VerbindungsTimer->start(VerbindungsWartezeit);
        break;
    default:
        // An attempt that has not got through is given up.
        Socket->abort();
        break;
    }
    PufferLeeren();
    return true;
}

bool Vyk_7342::VerbindungSchalten(bool trennen)
{
    if (!trennen && !Verbunden)
        return Verbinden();
    return Trennen();
}

bool Vyk_7342::TelegrammSuchen()
{
    return Vyk7342Meldung::Suchen(EmpfangsPuffer.data(), EmpfangsAnzahl, PufferGroesse);
}

void Vyk_7342::socketConnected()
{
    VerbindungsTimer->stop();
    qDebug("Connected!");
    Sendet = 0;
    SendeTimer->start(SendeIntervall);
    Verbunden = 1;
    PufferLeeren();
    emit Meldung(QStringLiteral("Verbindung mit Vyk-7342 hergestellt."));
}

void Vyk_7342::socketConnectionClosed()
{
    // Ours or the module's: a closed connection is a link that is down.
    if (Verbunden)
        Trennen();
    VerbindungsTimer->stop();
    emit Meldung(QStringLiteral("Verbindung durch Vyk-7342 unterbrochen!"));
}

void Vyk_7342::socketFehler()
{
    // A failed attempt (refused, unreachable) leaves the link down at once;
    // errors of a standing connection end in disconnected().
    if (!Verbunden && Socket->state() != QAbstractSocket::ConnectedState)
        Trennen();
}

void Vyk_7342::socketReadyRead()
{
    const qint64 frei = PufferGroesse - EmpfangsAnzahl;
    if (frei > 0) {
        const qint64 n = Socket->read(reinterpret_cast<char*>(EmpfangsPuffer.data()) + EmpfangsAnzahl, frei);
        if (n > 0)
            EmpfangsAnzahl += static_cast<int>(n);
    }
    while (EmpfangsAnzahl >= Vyk7342Meldung::MinLaenge && TelegrammSuchen()) {
        quint8* rahmen = EmpfangsPuffer.data();
        const int laenge = Vyk7342Meldung::Laenge(rahmen);
        if (VykDatenInstanz)
            Vyk7342Bitplatz::Anwenden(*VykDatenInstanz, rahmen[0], rahmen + Vyk7342Meldung::Kopf, rahmen[1]);
        emit Rahmenanzeige(Vyk7342Trace::VomModul, QByteArray(reinterpret_cast<const char*>(rahmen), laenge),
                           Qt::green);
        AntwortTimer->stop();
        Vyk7342Meldung::VorneEntfernen(EmpfangsPuffer.data(), EmpfangsAnzahl, laenge);
    }
    if (TaktAusstehend && Verbunden && !AntwortTimer->isActive()) {
        SendeTimer->start(SendeIntervall);
        timerEventVyk_7342();
    }
}

void Vyk_7342::timerEventVyk_7342()
{
    if (!Verbunden || Sendet)
        return;
    if (AntwortTimer->isActive()) {
        TaktAusstehend = true;
        return;
    }
    TaktAusstehend = false;
    Sendet = 1;
    static const quint8 leer[Vyk7342LedRahmen::BankBytes] = {};
    const quint8* bank = VykDatenInstanz ? VykDatenInstanz->LedBank[0] : leer;
    const QByteArray sendung = Vyk7342LedRahmen::Sendung(bank);
    std::copy(sendung.cbegin() + 1, sendung.cend(), SendePuffer.begin());
    Socket->write(sendung);
    // Out now, not on the event loop's next pass: the module answers at
    // once, and the next tick may send only after that answer.
    Socket->flush();
    emit Rahmenanzeige(Vyk7342Trace::AnModul, sendung.mid(1), Qt::yellow);
    AntwortTimer->start(AntwortZeit);
    Sendet = 0;
}

void Vyk_7342::timerEventVyk_7342TimeOUT()
{
    Trennen();
    AntwortTimer->stop();
}

void Vyk_7342::VerbindungsZeitAbgelaufen()
{
    const QAbstractSocket::SocketState zustand = Socket->state();
    if (zustand == QAbstractSocket::UnconnectedState || (zustand == QAbstractSocket::ConnectedState && Verbunden))
        return;
    // No connection in time, or a close the module does not complete.
    Socket->abort();
    Trennen();
}

void Vyk_7342::PufferLeeren()
{
    TaktAusstehend = false;
    EmpfangsAnzahl = 0;
    std::fill(EmpfangsPuffer.begin(), EmpfangsPuffer.end(), 0);
    std::fill(SendePuffer.begin(), SendePuffer.end(), 0);
}
