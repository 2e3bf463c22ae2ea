#ifndef VYK_7342_H
#define VYK_7342_H

#include <QColor>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <vector>

class QTcpSocket;
class QTimer;

// The TCP link to the IP module. While connected it sends LED bank 0 of the
// status image every 200 ms, but only after the module has answered the
// previous frame; the module's reports set blocks, buttons and occupancy
// detectors in the status image. A module that stays silent for 2 s after a
// frame is disconnected. Reached through Vyk7342Instanz.
//
// Connecting and disconnecting never wait in the caller's thread (the
// window's): the socket's signals finish them, and a timer gives up an
// attempt or a close that takes longer than VerbindungsWartezeit.
class Vyk_7342 : public QObject
{
    Q_OBJECT
public:
    static constexpr int PufferGroesse = 200000;

    explicit Vyk_7342(QObject* parent = nullptr);
    ~Vyk_7342() override;

    // Reads the settings file of the System directory; true when it gave
    // all three values.
    bool KonfigurationLesen();
    bool istVerbunden() const { return Verbunden != 0; }
    // Starts connecting (an attempt or a close still under way is given up
    // first). True while the attempt is under way or the link is up; the
    // link counts as connected once the socket reports it.
    bool Verbinden();
    bool Trennen();
    // With trennen false it connects a link that is down; otherwise it
    // disconnects. The result is that of the step taken.
    bool VerbindungSchalten(bool trennen);
    bool TelegrammSuchen();

    QTcpSocket* Socket = nullptr;
    QString Host;
    QString Netzmaske;
    quint16 Port = 0;
    QHostAddress Adresse;
    quint8 Sendet = 0;
    quint8 Verbunden = 0;
    int SendeIntervall = 200;
    int AntwortZeit = 2000;
    // How long connecting and disconnecting may take.
    int VerbindungsWartezeit = 1000;
    QTimer* SendeTimer = nullptr;
    QTimer* AntwortTimer = nullptr;
    // Single-shot: ends an attempt or a close that is taking too long.
    QTimer* VerbindungsTimer = nullptr;
    // A send tick fell into a wait for a report: the frame goes out as soon
    // as the report is in, and the 200 ms count starts again from there.
    bool TaktAusstehend = false;
    int EmpfangsAnzahl = 0;
    std::vector<quint8> EmpfangsPuffer;
    std::vector<quint8> SendePuffer;

signals:
    // A frame for the trace: direction 1 sent, 2 received.
    void Rahmenanzeige(int richtung, const QByteArray& rahmen, const QColor& farbe);
    // A connection message for the operator.
    void Meldung(const QString& text);

public slots:
    void socketConnected();
    void socketConnectionClosed();
    void socketReadyRead();
    void socketFehler();
    void timerEventVyk_7342();
    void timerEventVyk_7342TimeOUT();
    void VerbindungsZeitAbgelaufen();

private:
    void PufferLeeren();
};

extern Vyk_7342* Vyk7342Instanz;

#endif
