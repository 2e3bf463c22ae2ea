/*
 * Drives a TCP client that plays a phone app. Each readyRead adds the new bytes both to Eingang,
 * which keeps the raw stream, and to mRest, from which Zerlegen cuts whole frames into Empfangen.
 * Connecting reuses SimZelm::VerbindenMit, Rahmen builds outgoing frames, and Nutzdaten and
 * PruefbyteStimmt take received frames apart.
 */
#include "SimZelmRemote.h"

#include "SimZelm.h"

#include <QElapsedTimer>
#include <QtTest>

SimZelmRemote::SimZelmRemote(QObject* parent)
    : QObject(parent)
{
    connect(&Socket, &QTcpSocket::readyRead, this, [this]() {
        const QByteArray neu = Socket.readAll();
        Eingang += neu;
        mRest += neu;
        Zerlegen();
    });
}

void SimZelmRemote::Zerlegen()
{
    while (mRest.size() >= 4) {
        // A frame is the length byte L at offset 3 plus four header bytes and the check byte: L =
        // 2 gives 7 bytes.
        const int laenge = quint8(mRest[3]) + 5;
        // A partial frame stays in mRest for the next readyRead.
        if (mRest.size() < laenge)
            return;
        Empfangen.append(mRest.left(laenge));
        mRest.remove(0, laenge);
    }
}

bool SimZelmRemote::Verbinden(quint16 port, int ms)
{
    Socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return Socket.waitForConnected(ms);
}

ServerSocket* SimZelmRemote::VerbindenMit(SimpleServer* server, int ms)
{
    return SimZelm::VerbindenMit(Socket, server, ms);
}

void SimZelmRemote::Trennen()
{
    Socket.disconnectFromHost();
}

void SimZelmRemote::Senden(const QByteArray& bytes)
{
    Socket.write(bytes);
    Socket.flush();
}

bool SimZelmRemote::WartenAuf(int anzahl, int ms)
{
    QElapsedTimer t;
    t.start();
    while (Empfangen.size() < anzahl && t.elapsed() < ms)
        QTest::qWait(5);
    return Empfangen.size() >= anzahl;
}

QByteArray SimZelmRemote::Typen() const
{
    QByteArray t;
    for (const QByteArray& r : Empfangen)
        t.append(r[0]);
    return t;
}

QByteArray SimZelmRemote::Nutzdaten(const QByteArray& rahmen)
{
    // Anything shorter than five bytes cannot hold header and check byte, so it yields no payload
    // and fails the check.
    if (rahmen.size() < 5)
        return QByteArray();
    return rahmen.mid(4, quint8(rahmen[3]));
}

bool SimZelmRemote::PruefbyteStimmt(const QByteArray& rahmen)
{
    if (rahmen.size() < 5)
        return false;
    quint8 x = 0;
    for (int i = 0; i < rahmen.size() - 1; ++i)
        x ^= quint8(rahmen[i]);
    return x == quint8(rahmen.back());
}

QByteArray SimZelmRemote::Rahmen(quint8 typ, quint8 handyId, const QByteArray& daten)
{
    QByteArray r;
    r.append(char(typ));
    r.append(char(handyId));
    r.append(char(daten.size() & 0xFF));
    r.append(daten.left(255));
    quint8 x = 0;
    // The check byte is the XOR of type, phone id, length byte and data.
    for (char c : r)
        x ^= quint8(c);
    r.append(char(x));
    return r;
}
