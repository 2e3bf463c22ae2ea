/*
 * Maps COM numbers to port backends and holds one open backend per SerialPort. Open looks in a
 * process-wide table of virtual ports first and otherwise opens the device path that Geraet finds;
 * the backend in mPort then serves every line-setting, signal and read or write call. Each of
 * those calls does nothing or answers false or 0 while no port is open.
 */
#include "serial/SerialPort.h"

#include "platform/GeraetePort.h"
#include "platform/NullModemPaar.h"
#include "platform/PortBackend.h"
#include "files/Verzeichnisse.h"

#include <QFileInfo>
#include <QMap>

// Index i names COM i+1.
const char* const PortNamen[40] = {
    "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9", "COM10",
    "COM11", "COM12", "COM13", "COM14", "COM15", "COM16", "COM17", "COM18", "COM19", "COM20",
    "COM21", "COM22", "COM23", "COM24", "COM25", "COM26", "COM27", "COM28", "COM29", "COM30",
    "COM31", "COM32", "COM33", "COM34", "COM35", "COM36", "COM37", "COM38", "COM39", "COM40"};

// Process-wide port pointer, null as initialised here.
SerialPort* VykPort = nullptr;

namespace {

// The shared pointer keeps the pair alive while an entry names it; seite picks which end Oeffnen
// hands out.
struct VirtuellerPort {
    std::shared_ptr<NullModemPaar> paar;
    int seite = 0;
};

// A function-local static builds the table on first use and shares it among all SerialPort
// objects.
QMap<int, VirtuellerPort>& VirtuellePorts()
{
    static QMap<int, VirtuellerPort> ports;
    return ports;
}

} // namespace

SerialPort::SerialPort() = default;
SerialPort::~SerialPort() = default;

QString SerialPort::Geraet(int nummer)
{
    // Only 1..255 name a port; 0 gives an empty path.
    if (nummer <= 0 || nummer > 255)
        return QString();
    // COM3, for example, is looked up in VYK_COM3; a set value wins over everything below.
    const QByteArray variable = "VYK_COM" + QByteArray::number(nummer);
    const QString ausUmgebung = qEnvironmentVariable(variable.constData());
    if (!ausUmgebung.isEmpty())
        return ausUmgebung;

    const QString system = VerzeichnisTabelle.Verzeichnis[2];
    if (!system.isEmpty()) {
        // COM5, for example, gives <system directory>/com/COM5.
        const QString eintrag = system + QStringLiteral("/com/COM") + QString::number(nummer);
        const QFileInfo info(eintrag);
        // A dangling link still names this port: it then cannot be opened,
        // rather than silently reaching some other device.
        if (info.exists() || info.isSymLink())
            return eintrag;
    }
    if (nummer <= 40)
        return QStringLiteral("/dev/ttyS") + QString::number(nummer - 1);
    return QString();
}

void SerialPort::VirtuellenPortEintragen(int nummer, std::shared_ptr<NullModemPaar> paar, int seite)
{
    // Entering a number again replaces its earlier entry.
    VirtuellePorts().insert(nummer, VirtuellerPort {std::move(paar), seite});
}

void SerialPort::VirtuellePortsEntfernen()
{
    VirtuellePorts().clear();
}

int SerialPort::Open(int nummer)
{
    // The range check comes before the release, so an invalid number leaves an open port open;
    // number 0 closes it and gives -2.
    if (nummer < 0 || nummer > 255)
        return -1;
    // A port still held here would stay locked against every later opening.
    mPort.reset();
    if (nummer == 0)
        return -2;

    // A virtual entry is used before Geraet is asked, so it hides any device with the same number.
    const auto virtuell = VirtuellePorts().constFind(nummer);
    if (virtuell != VirtuellePorts().constEnd()) {
        mPort = virtuell->paar->Oeffnen(virtuell->seite);
        return mPort ? 0 : -2;
    }

    int ergebnis = -2;
    // ergebnis starts at -2 and GeraetePort::Oeffnen sets it; on any nonzero result mPort stays
    // empty.
    std::unique_ptr<GeraetePort> geraet = GeraetePort::Oeffnen(Geraet(nummer), ergebnis);
    if (ergebnis != 0)
        return ergebnis;
    mPort = std::move(geraet);
    return 0;
}

void SerialPort::Close()
{
    mPort.reset();
}

bool SerialPort::SetParameter(int baud, int datenbits, int paritaet, int)
{
    return mPort && mPort->ParameterSetzen(baud, datenbits, paritaet);
}

bool SerialPort::SetTimeouts(int intervall, int multiplikator, int konstante)
{
    // -1 cast to quint32 gives 0xFFFFFFFF, the "all bits set" value.
    return mPort && mPort->TimeoutsSetzen(quint32(intervall), quint32(multiplikator), quint32(konstante));
}

void SerialPort::SetDTR(bool an)
{
    if (mPort)
        mPort->DtrSetzen(an);
}

void SerialPort::SetRTS(bool an)
{
    if (mPort)
        mPort->RtsSetzen(an);
}

bool SerialPort::GetCTS()
{
    return mPort && mPort->Cts();
}

bool SerialPort::GetDSR()
{
    return mPort && mPort->Dsr();
}

int SerialPort::Write(const char* daten, int anzahl)
{
    if (!mPort || !daten || anzahl <= 0)
        return 0;
    return mPort->Schreiben(daten, anzahl);
}

int SerialPort::Read(char* puffer, int anzahl)
{
    if (!mPort || !puffer)
        return 0;
    // With anzahl of zero or less, nothing is read and the terminator goes to puffer[0].
    const int n = anzahl > 0 ? mPort->Lesen(puffer, anzahl) : 0;
    puffer[n] = 0;
    return n;
}

bool SerialPort::IstOffen() const
{
    return mPort != nullptr;
}
