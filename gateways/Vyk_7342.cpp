/*
 * Keeps a TCP client link to the module: the constructor takes default settings, lets the settings
 * file override them, and builds the socket and two timers. Verbinden blocks for a bounded time
 * and, on success, starts the send timer. Each send tick writes one LED frame built from bank 0 of
 * the status data and arms the single-shot answer timer. Received bytes collect in EmpfangsPuffer;
 * each complete frame found at its front is applied to the status data, traced and removed, and
 * stops the answer timer. A missing answer disconnects through Trennen.
 */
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

// Set by each constructor to the newest instance; a destructor clears it only while it still
// points at that instance.
Vyk_7342* Vyk7342Instanz = nullptr;

Vyk_7342::Vyk_7342(QObject* parent)
    : QObject(parent),
      EmpfangsPuffer(PufferGroesse, 0),
      SendePuffer(PufferGroesse, 0)
{
    Vyk7342Instanz = this;
    Verbunden = 0;

    // Defaults first; KonfigurationLesen then overwrites only what the file gives, and a missing
    // file leaves the defaults.
    Vyk7342Einstellungen e;
    Host = e.Host;
    Netzmaske = e.Netzmaske;
    Port = e.Port;
    KonfigurationLesen();
    // The host string is parsed and written back in normalised form; a string that is no address
    // leaves Adresse null and Host empty.
    Adresse = QHostAddress(Host);
    Host = Adresse.toString();

    Socket = new QTcpSocket(this);
    connect(Socket, &QTcpSocket::connected, this, &Vyk_7342::socketConnected);
    connect(Socket, &QTcpSocket::disconnected, this, &Vyk_7342::socketConnectionClosed);
    connect(Socket, &QTcpSocket::readyRead, this, &Vyk_7342::socketReadyRead);

    SendeTimer = new QTimer(this);
    SendeTimer->setInterval(SendeIntervall);
    connect(SendeTimer, &QTimer::timeout, this, &Vyk_7342::timerEventVyk_7342);
    AntwortTimer = new QTimer(this);
    // Single-shot: one timeout per sent frame unless a received frame stops it first.
    AntwortTimer->setSingleShot(true);
    AntwortTimer->setInterval(AntwortZeit);
    connect(AntwortTimer, &QTimer::timeout, this, &Vyk_7342::timerEventVyk_7342TimeOUT);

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

// The current values are handed in as the starting point, so values absent from the file keep
// them; the result is what Vyk7342Einstellungen::Lesen reports.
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

// Blocks the caller for up to VerbindungsWartezeit ms; success is judged by the socket state
// afterwards, not by the wait's result.
bool Vyk_7342::Verbinden()
{
    Socket->connectToHost(Adresse, Port, QIODevice::ReadWrite);
    if (Socket->waitForConnected(VerbindungsWartezeit))
        qDebug("Connected!");
    if (Socket->state() == QAbstractSocket::ConnectedState && Socket->isValid()) {
        Sendet = 0;
        SendeTimer->start(SendeIntervall);
        Verbunden = 1;
        // Emptied so bytes left from an earlier connection are never parsed as frames of this one.
        PufferLeeren();
        return true;
    }
    // A failed attempt is torn down so it does not linger half-open.
    Trennen();
    return false;
}

// Timers stop first so no tick writes to a closing socket; a graceful close gets a bounded wait,
// then the socket is aborted. Always returns true.
bool Vyk_7342::Trennen()
{
    Verbunden = 0;
    AntwortTimer->stop();
    Sendet = 0;
    SendeTimer->stop();
    if (Socket->state() != QAbstractSocket::UnconnectedState) {
        Socket->disconnectFromHost();
        if (Socket->state() != QAbstractSocket::UnconnectedState)
            Socket->waitForDisconnected(VerbindungsWartezeit);
        // A connection attempt that never got through is given up here.
        if (Socket->state() != QAbstractSocket::UnconnectedState)
            Socket->abort();
    }
    PufferLeeren();
    return true;
}

// Example: trennen false while already connected falls through to Trennen; only trennen false with
// the link down connects.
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
    emit Meldung(QStringLiteral("Verbindung mit Vyk-7342 hergestellt."));
}

void Vyk_7342::socketConnectionClosed()
{
    emit Meldung(QStringLiteral("Verbindung durch Vyk-7342 unterbrochen!"));
}

void Vyk_7342::socketReadyRead()
{
    // Reads no more than the free space; the rest stays in the socket until the next readyRead.
    const qint64 frei = PufferGroesse - EmpfangsAnzahl;
    if (frei > 0) {
        const qint64 n = Socket->read(reinterpret_cast<char*>(EmpfangsPuffer.data()) + EmpfangsAnzahl, frei);
        if (n > 0)
            EmpfangsAnzahl += static_cast<int>(n);
    }
    // Loops so several frames from one read are all handled; an incomplete frame stays in the
    // buffer for the next read.
    while (EmpfangsAnzahl >= Vyk7342Meldung::MinLaenge) {
        if (!TelegrammSuchen())
            return;
        quint8* rahmen = EmpfangsPuffer.data();
        const int laenge = Vyk7342Meldung::Laenge(rahmen);
        // Without status data the frame is still traced and still counts as the answer.
        if (VykDatenInstanz)
            Vyk7342Bitplatz::Anwenden(*VykDatenInstanz, rahmen[0], rahmen + Vyk7342Meldung::Kopf, rahmen[1]);
        emit Rahmenanzeige(Vyk7342Trace::VomModul, QByteArray(reinterpret_cast<const char*>(rahmen), laenge),
                           Qt::green);
        // Any received frame counts as the answer, so the next tick may send.
        AntwortTimer->stop();
        Vyk7342Meldung::VorneEntfernen(EmpfangsPuffer.data(), EmpfangsAnzahl, laenge);
    }
}

void Vyk_7342::timerEventVyk_7342()
{
    // A tick is skipped while down, mid-send, or while the previous frame is unanswered; a skipped
    // tick is not made up.
    if (!Verbunden || Sendet || AntwortTimer->isActive())
        return;
    Sendet = 1;
    // An all-zero bank when there is no status data, so a frame still goes out.
    static const quint8 leer[Vyk7342LedRahmen::BankBytes] = {};
    const quint8* bank = VykDatenInstanz ? VykDatenInstanz->LedBank[0] : leer;
    const QByteArray sendung = Vyk7342LedRahmen::Sendung(bank);
    // SendePuffer and the trace both hold the frame without its first byte; the socket gets the
    // whole frame.
    std::copy(sendung.cbegin() + 1, sendung.cend(), SendePuffer.begin());
    Socket->write(sendung);
    emit Rahmenanzeige(Vyk7342Trace::AnModul, sendung.mid(1), Qt::yellow);
    AntwortTimer->start(AntwortZeit);
    Sendet = 0;
}

void Vyk_7342::timerEventVyk_7342TimeOUT()
{
    Trennen();
    AntwortTimer->stop();
}

// Zeroes the count and both buffers.
void Vyk_7342::PufferLeeren()
{
    EmpfangsAnzahl = 0;
    std::fill(EmpfangsPuffer.begin(), EmpfangsPuffer.end(), 0);
    std::fill(SendePuffer.begin(), SendePuffer.end(), 0);
}
