#ifndef SIMVYKPROGRAMM_H
#define SIMVYKPROGRAMM_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class NullModemPaar;
class PortBackend;

// The layout control program's side of the serial link, for tests and for
// running the manager by hand: holds RTS and DTR, announces its status and
// model time often enough to keep the link up, acknowledges every frame it
// receives with 63 00 63 (the manager's data-packet acknowledgements 0x8B
// excepted: an acknowledgement during a layout-file transfer would end it)
// and records it, and sends whatever frames a test scripts (also corrupted
// ones). It can go silent and drop its lines. Given a layout-file transfer,
// it sends it after every poll frame of the manager (which polls when it
// starts and after a lost link), as the control program does when computer
// control starts.
class SimVykProgramm : public QObject
{
    Q_OBJECT
public:
    explicit SimVykProgramm(std::unique_ptr<PortBackend> port, QObject* parent = nullptr);
    ~SimVykProgramm() override;

    // On one side of an in-process null-modem pair (null when that side is
    // already open).
    static std::unique_ptr<SimVykProgramm> AufPaar(const std::shared_ptr<NullModemPaar>& paar, int seite = 1);
    // On a serial device or one end of a pseudo-terminal pair.
    static std::unique_ptr<SimVykProgramm> AufGeraet(const QString& pfad, int& ergebnis);

    // Timers: reading every `lesetakt` ms, status and model time every
    // `lebenszeichenTakt` ms (0: none). Tests may instead call the two steps.
    void Starten(int lesetakt = 20, int lebenszeichenTakt = 500);
    void Anhalten();

    // Reads what arrived, records whole frames and acknowledges each.
    void Bearbeiten();
    // Sends the status frame and the model-time frame.
    void Lebenszeichen();

    // Sends bytes as they are (nothing while silent).
    void Senden(const QByteArray& bytes);
    // Silent: sends nothing at all, acknowledgements and status included.
    void Schweigen(bool still) { mStill = still; }
    bool Still() const { return mStill; }
    // RTS and DTR together: off looks like a program that has gone away.
    void LeitungenSetzen(bool an);

    // Frames received from the manager, in order, and bytes that were none.
    QList<QByteArray> Empfangen;
    QByteArray Verworfen;
    // Whether received frames are acknowledged.
    bool Quittieren = true;
    // Frames sent right after the acknowledgement of every poll frame (0x81);
    // empty: nothing.
    QList<QByteArray> AntwortAufAbfrage;
    // Frames sent so far (one per Senden call that sent anything).
    int GesendeteRahmen = 0;

    // What the status and model-time frames carry.
    quint8 Status = 0;
    quint8 Stunde = 12, Minute = 0, Sekunde = 0, Zusatzbyte = 0;

    // Frames as the control program sends them.
    // [typ][n][n bytes][check]
    static QByteArray Rahmen(quint8 typ, const QByteArray& daten);
    // [typ][n][number, 2 bytes][n bytes][check]
    static QByteArray AdressRahmen(quint8 typ, int nummer, const QByteArray& daten);
    // [typ][n][n words][check]
    static QByteArray WortRahmen(quint8 typ, const QList<quint16>& woerter);
    // Buttons: [28][byte 1][number, 2 bytes][value][check], six bytes.
    static QByteArray TasterRahmen(int nummer, quint8 wert, quint8 byte1 = 0);
    // Message text: [0x28][number, 2 bytes][line count][lines][0][check];
    // `anzahl` < 0 announces as many lines as given.
    static QByteArray MeldetextRahmen(int nummer, const QList<QByteArray>& zeilen, int anzahl = -1);
    static QByteArray StatusRahmen(quint8 status);
    static QByteArray ZeitRahmen(quint8 h, quint8 m, quint8 s, quint8 z);
    static QByteArray Quittung();
    // The same frame with a wrong check byte.
    static QByteArray Verfaelscht(QByteArray rahmen);

    // A layout-file transfer as the control program sends it: the name frame
    // (type 35) and the three parts of the file, split at `teil2` and `teil3`,
    // as data packets (type 36) of at most 253 bytes, numbered from 0 in each
    // part.
    static QList<QByteArray> DatUebertragung(const QByteArray& name, const QByteArray& datei, int teil2, int teil3);
    // A small layout to try the manager with, "DEMO.DAT" of version 3.9 (so
    // the manager acknowledges its packets): two routes, a named route, a
    // driving order and two texts.
    static QByteArray DemoName();
    static QByteArray DemoDatei(int* teil2 = nullptr, int* teil3 = nullptr);
    static QList<QByteArray> DemoUebertragung();

signals:
    void RahmenEmpfangen(const QByteArray& rahmen);

private:
    void Zerlegen();

    std::unique_ptr<PortBackend> mPort;
    QByteArray mEingang;
    QTimer mLesen;
    QTimer mLeben;
    bool mStill = false;
};

#endif
