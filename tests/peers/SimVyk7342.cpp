/*
 * Plays the IP module as a loopback TCP server. neueVerbindung swaps in each accepted socket as
 * mClient and resets what was received. lesen appends incoming bytes to Empfangen and keeps
 * mGelesen as the offset of the first unparsed byte. It cuts every 132 bytes into one LED frame
 * and sends the configured answer, at once or after a timer.
 */
#include "SimVyk7342.h"

#include <QTcpSocket>
#include <QTimer>

namespace {
constexpr int LedRahmenLaenge = 131;
}

SimVyk7342::SimVyk7342(QObject* parent)
    : QObject(parent)
{
    connect(&mServer, &QTcpServer::newConnection, this, &SimVyk7342::neueVerbindung);
}

SimVyk7342::~SimVyk7342()
{
    // Detaching first keeps the socket's signals from reaching this object while it is torn down.
    if (mClient)
        mClient->disconnect(this);
}

bool SimVyk7342::Starten(quint16 port)
{
    return mServer.listen(QHostAddress::LocalHost, port);
}

bool SimVyk7342::Verbunden() const
{
    return mClient && mClient->state() == QAbstractSocket::ConnectedState;
}

QByteArray SimVyk7342::Meldung(quint8 typ, const QByteArray& daten, const QByteArray& kopf)
{
    QByteArray r;
    r.append(static_cast<char>(typ));
    r.append(static_cast<char>(daten.size()));
    for (int i = 0; i < 3; ++i)
        r.append(i < kopf.size() ? kopf.at(i) : '\0');
    r.append(daten);
    // The check byte is the XOR of all bytes before it: type 1 with no data and no header gives 01
    // 00 00 00 00 and check 01.
    char x = 0;
    for (char c : r)
        x ^= c;
    r.append(x);
    return r;
}

void SimVyk7342::Senden(const QByteArray& bytes)
{
    if (mClient) {
        mClient->write(bytes);
        mClient->flush();
    }
}

void SimVyk7342::Trennen()
{
    if (mClient)
        mClient->disconnectFromHost();
}

void SimVyk7342::neueVerbindung()
{
    while (QTcpSocket* s = mServer.nextPendingConnection()) {
        // A new connection replaces the old one, as on the device.
        if (mClient) {
            // Detaching the old socket keeps its later disconnect from emitting VerbindungBeendet
            // for the new connection.
            mClient->disconnect(this);
            mClient->deleteLater();
        }
        mClient = s;
        ++Verbindungen;
        Empfangen.clear();
        mGelesen = 0;
        connect(s, &QTcpSocket::readyRead, this, &SimVyk7342::lesen);
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            if (s == mClient)
                emit VerbindungBeendet();
        });
        emit VerbindungAngenommen();
        // Bytes may already be waiting when the connection is taken.
        lesen();
    }
}

void SimVyk7342::lesen()
{
    if (!mClient)
        return;
    Empfangen.append(mClient->readAll());
    // Each send is 0x01 followed by the 131-byte frame.
    while (Empfangen.size() - mGelesen >= 1 + LedRahmenLaenge) {
        // From 264 unparsed bytes two frames are taken. The lead-in byte itself is never examined.
        LedRahmen.append(Empfangen.mid(mGelesen + 1, LedRahmenLaenge));
        mGelesen += 1 + LedRahmenLaenge;
        emit RahmenEmpfangen();
        if (mAntwort.isEmpty())
            continue;
        // The answer is captured per frame, so a later AntwortSetzen leaves scheduled answers
        // unchanged. Using mClient as the timer context drops the timer if that socket is deleted.
        if (mVerzoegerung <= 0) {
            Senden(mAntwort);
            emit AntwortGesendet();
            continue;
        }
        // The answer goes only to the connection that asked for it.
        QTimer::singleShot(mVerzoegerung, mClient, [this, s = mClient, antwort = mAntwort] {
            if (s != mClient)
                return;
            Senden(antwort);
            emit AntwortGesendet();
        });
    }
}
