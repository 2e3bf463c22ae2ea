#ifndef MOSQUITTOBROKER_H
#define MOSQUITTOBROKER_H

#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real Mosquitto broker for the tests, on a free port of 127.0.0.1 only.
// With accounts it refuses anonymous clients. It can be stopped and started
// again on the same port.
class MosquittoBroker
{
public:
    // Accounts: user name -> password.
    explicit MosquittoBroker(const QMap<QString, QString>& konten = {});
    ~MosquittoBroker();

    // Starts the broker and waits (bounded) until it accepts connections.
    bool Starten();
    void Stoppen();

    QString Port() const { return QString::number(mPort); }
    QString Fehler() const { return mFehler; }

private:
    QTemporaryDir mVerzeichnis;
    QProcess mProzess;
    int mPort = 0;
    QString mFehler;
};

#endif
