/*
 * Drives a TCP client against the panel server. Senden writes request frames built by Anfrage, and
 * Lesen, connected to readyRead, adds incoming bytes to Eingang and moves each whole reply frame
 * into Antworten. The waiting helpers run the event loop through QTest::qWait in 5 ms steps until
 * a count or a deadline is reached, so replies only arrive while one of them, or the test's own
 * event loop, is running. Fragen appends a 0x87 request as a fence and treats its reply as the
 * sign that all earlier replies are in.
 */
#include "SimZelm.h"

#include "ServerSocket.h"
#include "SimpleServer.h"

#include <QElapsedTimer>
#include <QTest>

SimZelm::SimZelm(QObject* parent)
    : QObject(parent)
{
    connect(&Socket, &QTcpSocket::readyRead, this, &SimZelm::Lesen);
}

bool SimZelm::Verbinden(quint16 port, int ms)
{
    Socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return Socket.waitForConnected(ms);
}

ServerSocket* SimZelm::VerbindenMit(SimpleServer* server, int ms)
{
    return VerbindenMit(Socket, server, ms);
}

ServerSocket* SimZelm::VerbindenMit(QTcpSocket& socket, SimpleServer* server, int ms)
{
    // The count taken before connecting lets the loop below notice the server's new entry; the
    // wait after connecting may take another `ms`, so the whole call can last up to twice `ms`.
    const int vorher = int(server->Verbindungen.size());
    socket.connectToHost(QStringLiteral("127.0.0.1"), server->serverPort());
    if (!socket.waitForConnected(ms))
        return nullptr;
    QElapsedTimer uhr;
    uhr.start();
    while (server->Verbindungen.size() <= vorher && uhr.elapsed() < ms)
        QTest::qWait(5);
    return server->Verbindungen.size() > vorher ? server->Verbindungen.back() : nullptr;
}

void SimZelm::Trennen()
{
    Socket.disconnectFromHost();
}

void SimZelm::Senden(const QByteArray& bytes)
{
    Socket.write(bytes);
    Socket.flush();
}

bool SimZelm::WartenAuf(int anzahl, int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    while (Antworten.size() < anzahl && uhr.elapsed() < ms)
        QTest::qWait(5);
    return Antworten.size() >= anzahl;
}

QList<QByteArray> SimZelm::Fragen(const QByteArray& bytes, int ms)
{
    const int vorher = int(Antworten.size());
    auto beantwortet = [this, vorher]() {
        // Only the newest reply is checked, and it counts as the fence when its type byte is 0x87.
        return Antworten.size() > vorher && quint8(Antworten.back()[0]) == 0x87;
    };
    // The fence goes out in the same write right behind the bytes, so the server sees it last.
    Senden(bytes + Anfrage(0x87, 0x87));
    QElapsedTimer uhr;
    uhr.start();
    while (!beantwortet() && uhr.elapsed() < ms)
        QTest::qWait(5);
    if (!beantwortet())
        return {};
    // The fence reply itself is left out: with vorher 2 and five replies, this returns the replies
    // at 2 and 3.
    return Antworten.mid(vorher, Antworten.size() - vorher - 1);
}

QByteArray SimZelm::Anfrage(quint8 typ, quint8 zweites, const QByteArray& daten)
{
    QByteArray r;
    r.append(char(typ));
    r.append(char(zweites));
    // The data length is written low byte first: 300 bytes give 2C 01.
    r.append(char(daten.size() & 0xFF));
    r.append(char((daten.size() >> 8) & 0xFF));
    r.append(daten);
    quint8 x = 0;
    // The check byte is the XOR of the type, second byte, length and data.
    for (char c : r)
        x ^= quint8(c);
    r.append(char(x));
    return r;
}

int SimZelm::Laenge(const QByteArray& antwort)
{
    // The length is bytes 1 and 2, low byte first; a reply shorter than 3 bytes gives -1.
    return antwort.size() < 3 ? -1 : quint8(antwort[1]) + 256 * quint8(antwort[2]);
}

QByteArray SimZelm::Nutzdaten(const QByteArray& antwort)
{
    // The payload starts after type, two length bytes and seven header bytes.
    return antwort.mid(10, Laenge(antwort));
}

bool SimZelm::PruefbyteStimmt(const QByteArray& antwort)
{
    quint8 x = 0;
    for (int i = 0; i < antwort.size() - 1; ++i)
        x ^= quint8(antwort[i]);
    // An empty reply never matches; otherwise the last byte must equal the XOR of all the others.
    return !antwort.isEmpty() && x == quint8(antwort.back());
}

void SimZelm::Lesen()
{
    Eingang += Socket.readAll();
    // Eleven bytes is the smallest reply: ten header bytes and the check byte with L = 0.
    while (Eingang.size() >= 11) {
        const int n = Laenge(Eingang) + 11;
        // An incomplete frame stays in Eingang until more bytes arrive.
        if (Eingang.size() < n)
            break;
        Antworten.append(Eingang.left(n));
        Eingang.remove(0, n);
    }
}
