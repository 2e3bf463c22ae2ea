/*
 * Simulates the turntable controller on a serial port backend, either one side of a NullModemPaar
 * or a device. Bearbeiten drains the port into mEingang and cuts out checked frames. It records
 * them in Empfangen and lets Antworten reply. Schritt advances a turning bridge against the Uhr
 * clock and reports each exit through Melden. Both run from the timers set by Starten or are
 * called directly by a test. The public fields are the controller state that tests read and
 * preset; Still suppresses every byte in Senden.
 */
#include "SimKSRSteuerung.h"

#include "platform/GeraetePort.h"
#include "platform/NullModemPaar.h"
#include "platform/PortBackend.h"
#include "seams/Uhr.h"
#include "turntable/KSRRahmen.h"

using namespace KSRRahmen;

SimKSRSteuerung::SimKSRSteuerung(std::unique_ptr<PortBackend> port, QObject* parent)
    : QObject(parent), mPort(std::move(port))
{
    connect(&mLesen, &QTimer::timeout, this, &SimKSRSteuerung::Bearbeiten);
    connect(&mSchritt, &QTimer::timeout, this, &SimKSRSteuerung::Schritt);
    if (mPort)
        mPort->ParameterSetzen(19200, 8, 0);
}

SimKSRSteuerung::~SimKSRSteuerung() = default;

std::unique_ptr<SimKSRSteuerung> SimKSRSteuerung::AufPaar(const std::shared_ptr<NullModemPaar>& paar, int seite)
{
    std::unique_ptr<PortBackend> port = paar->Oeffnen(seite);
    if (!port)
        return nullptr;
    return std::make_unique<SimKSRSteuerung>(std::move(port));
}

std::unique_ptr<SimKSRSteuerung> SimKSRSteuerung::AufGeraet(const QString& pfad, int& ergebnis)
{
    std::unique_ptr<GeraetePort> port = GeraetePort::Oeffnen(pfad, ergebnis);
    if (!port)
        return nullptr;
    return std::make_unique<SimKSRSteuerung>(std::move(port));
}

void SimKSRSteuerung::Starten(int lesetakt, int schrittTakt)
{
    mLesen.start(lesetakt);
    mSchritt.start(schrittTakt);
}

void SimKSRSteuerung::Senden(const QByteArray& bytes)
{
    if (mPort && !Still && !bytes.isEmpty())
        mPort->Schreiben(bytes.constData(), int(bytes.size()));
}

void SimKSRSteuerung::Bearbeiten()
{
    if (!mPort)
        return;
    char puffer[1024];
    for (;;) {
        const int n = mPort->Lesen(puffer, int(sizeof puffer));
        if (n <= 0)
            break;
        mEingang.append(puffer, n);
    }
    while (!mEingang.isEmpty()) {
        // Bytes before a start byte are dropped one at a time until the stream is back in step.
        if (quint8(mEingang.at(0)) != Startbyte) {
            mEingang.remove(0, 1);
            continue;
        }
        if (mEingang.size() < 3)
            return;
        // A frame is start byte, command, data length, the data and a check byte, so a length byte
        // of 2 gives a 6-byte frame.
        const int laenge = quint8(mEingang.at(2)) + 4;
        if (mEingang.size() < laenge)
            return;
        const QByteArray rahmen = mEingang.left(laenge);
        const auto* b = reinterpret_cast<const quint8*>(rahmen.constData());
        // On a bad check byte only the start byte is dropped, so a real frame starting inside the
        // rejected bytes is still found.
        if (Pruefbyte(b, laenge - 1) != b[laenge - 1]) {
            mEingang.remove(0, 1);
            continue;
        }
        mEingang.remove(0, laenge);
        Empfangen.append(rahmen);
        Antworten(rahmen);
    }
}

void SimKSRSteuerung::Melden(quint8 befehl)
{
    QByteArray d;
    d.append(char(Bewegung)).append(char(Abgang));
    // Every report carries the movement state and the current exit; the relay report adds the
    // relay state.
    if (befehl == RelaisStatus)
        d.append(char(RelaisEin));
    Senden(Rahmen(befehl, d));
}

void SimKSRSteuerung::Antworten(const QByteArray& r)
{
    const quint8 befehl = quint8(r.at(1));
    const int n = quint8(r.at(2));
    const QByteArray daten = r.mid(3, n);
    switch (befehl) {
    case Init:
    case Close:
        Senden(Rahmen(befehl));
        break;
    case Version:
        Senden(Rahmen(Version, QByteArray(reinterpret_cast<const char*>(Versionsbytes), 3)));
        break;
    case Werte1:
        // Eight data bytes overwrite the set; any other length is a read. Either way the current
        // set is sent back.
        if (n == 8)
            for (int i = 0; i < 8; ++i)
                Satz1[i] = quint8(daten.at(i));
        Senden(Rahmen(Werte1, QByteArray(reinterpret_cast<const char*>(Satz1), 8)));
        break;
    case Werte2:
        if (n == 5)
            for (int i = 0; i < 5; ++i)
                Satz2[i] = quint8(daten.at(i));
        Senden(Rahmen(Werte2, QByteArray(reinterpret_cast<const char*>(Satz2), 5)));
        break;
    case Polaritaet:
        PolaritaetGesetzt = n > 0 ? quint8(daten.at(0)) : 0;
        Senden(r);
        break;
    case Relais:
        if (n >= 2)
            RelaisEin = daten.at(0) ? quint8(daten.at(1)) : 0;
        Melden(RelaisStatus);
        break;
    case Drehen:
        // In emergency stop (Bewegung 3) a turning command is echoed but ignored until
        // NotstopReset. A target equal to the current exit leaves the bridge still.
        if (n >= 2 && Bewegung != 3) {
            Richtung = quint8(daten.at(0));
            Ziel = quint8(daten.at(1));
            Bewegung = Abgang == Ziel ? 0 : Richtung;
            mLosAb = Uhr::Millisekunden() + Startverzoegerung;
            mZielschrittVerzoegert = false;
        }
        Senden(r);
        Melden(Status);
        break;
    case Anhalten:
        Bewegung = n > 0 && daten.at(0) == char(AnhaltenNotstop) ? 3 : 0;
        Richtung = 0;
        Melden(Status);
        break;
    case NotstopReset:
        Bewegung = 0;
        Melden(Status);
        break;
    default:
        break;
    }
}

void SimKSRSteuerung::Schritt()
{
    if (Bewegung != 1 && Bewegung != 2)
        return;
    if (Uhr::Millisekunden() < mLosAb)
        return;
    if (Blockiert) {
        Bewegung = 3;
        Melden(Status);
        return;
    }
    // Exits form a ring of 48: clockwise from 48 gives 1, and counter-clockwise from 1 gives 48.
    const int naechster = Bewegung == 1 ? (Abgang >= 48 ? 1 : Abgang + 1) : (Abgang <= 1 ? 48 : Abgang - 1);
    // The extra delay before the step onto the target is added once per turning command, because
    // Drehen clears the flag.
    if (naechster == Ziel && Zielverzoegerung > 0 && !mZielschrittVerzoegert) {
        mZielschrittVerzoegert = true;
        mLosAb += Zielverzoegerung;
        return;
    }
    Abgang = naechster;
    if (Abgang == Ziel)
        Bewegung = 0;
    // The next step is due one step time after this one was.
    mLosAb += Schrittzeit;
    Melden(Status);
}
