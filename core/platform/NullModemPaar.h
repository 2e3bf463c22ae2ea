#ifndef NULLMODEMPAAR_H
#define NULLMODEMPAAR_H

#include <QByteArray>
#include <QList>

#include <memory>

class PortBackend;

// Two ports joined in this process like a null-modem cable: bytes written at
// one side arrive at the other, one side's RTS is the other's CTS and its DTR
// the other's DSR. Sides are 0 and 1. A side can be opened as a port once at
// a time; a test can also act on a side directly, without opening it, to play
// the far end.
class NullModemPaar : public std::enable_shared_from_this<NullModemPaar>
{
public:
    static std::shared_ptr<NullModemPaar> Erzeugen();

    // A port on the given side, or nothing when that side is already open.
    std::unique_ptr<PortBackend> Oeffnen(int seite);
    bool IstOffen(int seite) const;

    // The far end's view, for tests and simulated peers.
    void Senden(int seite, const QByteArray& daten);
    QByteArray Abholen(int seite);
    int Wartend(int seite) const;
    void RtsSetzen(int seite, bool an);
    void DtrSetzen(int seite, bool an);
    bool Rts(int seite) const;
    bool Dtr(int seite) const;
    bool Cts(int seite) const { return Rts(1 - seite); }
    bool Dsr(int seite) const { return Dtr(1 - seite); }

    // The last line settings a side's port accepted (0 until set).
    int Baud(int seite) const;
    int Datenbits(int seite) const;
    int Paritaet(int seite) const;
    // The read time-outs last given to a side's port (interval, multiplier,
    // constant; all 0 until set). Reads here never wait, whatever they say.
    QList<quint32> LeseTimeouts(int seite) const;

private:
    friend class NullModemEnde;
    NullModemPaar() = default;

    struct Seite {
        QByteArray eingang; // bytes waiting to be read at this side
        bool rts = false;
        bool dtr = false;
        bool offen = false;
        int baud = 0;
        int datenbits = 0;
        int paritaet = 0;
        QList<quint32> timeouts {0, 0, 0};
    };
    static int Index(int seite) { return seite == 0 ? 0 : 1; }
    Seite mSeiten[2];
};

#endif
