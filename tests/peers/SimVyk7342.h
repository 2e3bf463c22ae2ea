#ifndef SIMVYK7342_H
#define SIMVYK7342_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// The IP module's side of its TCP link, for tests and for running the
// manager by hand: listens on 127.0.0.1, takes one connection, collects the
// LED frames the manager sends (each announced by a lone 0x01) and answers
// each with the reports queued for it, or stays silent.
class SimVyk7342 : public QObject
{
    Q_OBJECT
public:
    explicit SimVyk7342(QObject* parent = nullptr);
    ~SimVyk7342() override;

    // Port 0 picks a free one; false when listening failed.
    bool Starten(quint16 port = 0);
    quint16 Port() const { return mServer.serverPort(); }
    bool Verbunden() const;

    // A report frame of the given type over the data bytes, with three
    // header bytes (zero unless given) and its check byte.
    static QByteArray Meldung(quint8 typ, const QByteArray& daten, const QByteArray& kopf = QByteArray());

    // Sends bytes at once.
    void Senden(const QByteArray& bytes);
    // Bytes sent in answer to every LED frame from now on (empty: silent).
    void AntwortSetzen(const QByteArray& bytes) { mAntwort = bytes; }
    // The answer follows each frame after this many ms (0: at once).
    void AntwortVerzoegerungSetzen(int ms) { mVerzoegerung = ms; }
    // The module closes the connection.
    void Trennen();

    // Everything received since the connection was taken.
    QByteArray Empfangen;
    // Every complete 131-byte LED frame received, without the lead-in byte.
    QList<QByteArray> LedRahmen;
    int Verbindungen = 0;

signals:
    // A connection was taken / the current one has ended.
    void VerbindungAngenommen();
    void VerbindungBeendet();
    void RahmenEmpfangen();
    // The answer to a frame has been written.
    void AntwortGesendet();

private:
    void neueVerbindung();
    void lesen();

    QTcpServer mServer;
    QTcpSocket* mClient = nullptr;
    QByteArray mAntwort;
    int mVerzoegerung = 0;
    int mGelesen = 0;
};

#endif
