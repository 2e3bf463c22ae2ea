/*
 * Simulates the layout program's side of a serial link to the manager. Bearbeiten drains the port
 * into mEingang, and Zerlegen cuts it into checked frames. Zerlegen logs them in Empfangen and
 * rejected bytes in Verworfen, and acknowledges and answers as configured. The mLeben timer sends
 * status and time frames as a heartbeat. The static builders assemble the program's frame layouts,
 * each ending in VykRahmen's check byte over all bytes before it, and the Demo functions build a
 * small layout file and its transfer frames.
 */
#include "SimVykProgramm.h"

#include "DatBuilder.h"

#include "platform/GeraetePort.h"
#include "platform/NullModemPaar.h"
#include "platform/PortBackend.h"
#include "protocol/VykRahmen.h"

SimVykProgramm::SimVykProgramm(std::unique_ptr<PortBackend> port, QObject* parent)
    : QObject(parent), mPort(std::move(port))
{
    connect(&mLesen, &QTimer::timeout, this, &SimVykProgramm::Bearbeiten);
    connect(&mLeben, &QTimer::timeout, this, &SimVykProgramm::Lebenszeichen);
    if (mPort) {
        mPort->ParameterSetzen(19200, 8, 0);
        // The control lines are raised as soon as the port is set up.
        LeitungenSetzen(true);
    }
}

SimVykProgramm::~SimVykProgramm() = default;

std::unique_ptr<SimVykProgramm> SimVykProgramm::AufPaar(const std::shared_ptr<NullModemPaar>& paar, int seite)
{
    std::unique_ptr<PortBackend> port = paar->Oeffnen(seite);
    if (!port)
        return nullptr;
    return std::make_unique<SimVykProgramm>(std::move(port));
}

std::unique_ptr<SimVykProgramm> SimVykProgramm::AufGeraet(const QString& pfad, int& ergebnis)
{
    std::unique_ptr<GeraetePort> port = GeraetePort::Oeffnen(pfad, ergebnis);
    if (!port)
        return nullptr;
    return std::make_unique<SimVykProgramm>(std::move(port));
}

void SimVykProgramm::Starten(int lesetakt, int lebenszeichenTakt)
{
    mLesen.start(lesetakt);
    // A period of 0 or less switches the heartbeat off.
    if (lebenszeichenTakt > 0)
        mLeben.start(lebenszeichenTakt);
    else
        mLeben.stop();
}

void SimVykProgramm::Anhalten()
{
    mLesen.stop();
    mLeben.stop();
}

void SimVykProgramm::LeitungenSetzen(bool an)
{
    if (!mPort)
        return;
    mPort->RtsSetzen(an);
    mPort->DtrSetzen(an);
}

void SimVykProgramm::Senden(const QByteArray& bytes)
{
    if (!mPort || mStill || bytes.isEmpty())
        return;
    mPort->Schreiben(bytes.constData(), int(bytes.size()));
    // Counts each write that was not suppressed, not each frame inside it.
    ++GesendeteRahmen;
}

void SimVykProgramm::Lebenszeichen()
{
    Senden(StatusRahmen(Status));
    Senden(ZeitRahmen(Stunde, Minute, Sekunde, Zusatzbyte));
}

void SimVykProgramm::Bearbeiten()
{
    if (!mPort)
        return;
    char puffer[4096];
    for (;;) {
        const int n = mPort->Lesen(puffer, int(sizeof puffer));
        if (n <= 0)
            break;
        mEingang.append(puffer, n);
    }
    Zerlegen();
}

void SimVykProgramm::Zerlegen()
{
    // The manager sends plain frames [type][n][data][check] of types 0x81 ..
    // 0x8A, and the data-packet acknowledgement 0x8B without a length byte.
    while (!mEingang.isEmpty()) {
        const quint8 typ = quint8(mEingang.at(0));
        if (typ < 0x81 || typ > 0x8B) {
            Verworfen.append(mEingang.at(0));
            mEingang.remove(0, 1);
            continue;
        }
        if (typ != 0x8B && mEingang.size() < 2)
            return;
        // Type 0x8B is always 4 bytes. Other types take their length byte plus 3, so 0x85 with
        // length 2 takes 5 bytes.
        const int laenge = typ == 0x8B ? 4 : quint8(mEingang.at(1)) + 3;
        if (mEingang.size() < laenge)
            return;
        const auto* b = reinterpret_cast<const quint8*>(mEingang.constData());
        // On a bad check only the first byte is dropped and logged, so scanning resumes one byte
        // later.
        if (VykRahmen::Pruefbyte(b, laenge - 1) != b[laenge - 1]) {
            Verworfen.append(mEingang.at(0));
            mEingang.remove(0, 1);
            continue;
        }
        const QByteArray rahmen = mEingang.left(laenge);
        mEingang.remove(0, laenge);
        Empfangen.append(rahmen);
        // The acknowledgement goes out before the queued answers to a 0x81 query.
        if (Quittieren && typ != 0x8B)
            Senden(Quittung());
        if (typ == 0x81)
            for (const QByteArray& r : AntwortAufAbfrage)
                Senden(r);
        emit RahmenEmpfangen(rahmen);
    }
}

QByteArray SimVykProgramm::Rahmen(quint8 typ, const QByteArray& daten)
{
    QByteArray r;
    r.append(char(typ));
    r.append(char(quint8(daten.size())));
    r.append(daten);
    r.append(char(VykRahmen::Pruefbyte(reinterpret_cast<const quint8*>(r.constData()), int(r.size()))));
    return r;
}

QByteArray SimVykProgramm::AdressRahmen(quint8 typ, int nummer, const QByteArray& daten)
{
    QByteArray r;
    r.append(char(typ));
    r.append(char(quint8(daten.size())));
    // The number follows low byte first and is not counted in the length byte, so 300 gives 2C 01.
    r.append(char(nummer & 0xFF));
    r.append(char((nummer >> 8) & 0xFF));
    r.append(daten);
    r.append(char(VykRahmen::Pruefbyte(reinterpret_cast<const quint8*>(r.constData()), int(r.size()))));
    return r;
}

QByteArray SimVykProgramm::WortRahmen(quint8 typ, const QList<quint16>& woerter)
{
    QByteArray r;
    r.append(char(typ));
    // Here the length byte counts 16-bit words, each written low byte first, so two words give
    // length 2 and four data bytes.
    r.append(char(quint8(woerter.size())));
    for (quint16 w : woerter) {
        r.append(char(w & 0xFF));
        r.append(char(w >> 8));
    }
    r.append(char(VykRahmen::Pruefbyte(reinterpret_cast<const quint8*>(r.constData()), int(r.size()))));
    return r;
}

QByteArray SimVykProgramm::TasterRahmen(int nummer, quint8 wert, quint8 byte1)
{
    QByteArray r;
    // This frame has no length byte. Its layout is type 28, byte1, the number low byte first, the
    // value and the check byte.
    r.append(char(28));
    r.append(char(byte1));
    r.append(char(nummer & 0xFF));
    r.append(char((nummer >> 8) & 0xFF));
    r.append(char(wert));
    r.append(char(VykRahmen::Pruefbyte(reinterpret_cast<const quint8*>(r.constData()), int(r.size()))));
    return r;
}

QByteArray SimVykProgramm::MeldetextRahmen(int nummer, const QList<QByteArray>& zeilen, int anzahl)
{
    QByteArray r;
    r.append(char(40));
    r.append(char(nummer & 0xFF));
    r.append(char((nummer >> 8) & 0xFF));
    // A negative count writes the real number of lines. Any other value is sent as given, whatever
    // lines follow.
    r.append(char(quint8(anzahl < 0 ? zeilen.size() : anzahl)));
    // Each line is prefixed by its own length, and the list ends in a zero byte.
    for (const QByteArray& z : zeilen) {
        r.append(char(quint8(z.size())));
        r.append(z);
    }
    r.append(char(0));
    r.append(char(VykRahmen::Pruefbyte(reinterpret_cast<const quint8*>(r.constData()), int(r.size()))));
    return r;
}

QByteArray SimVykProgramm::StatusRahmen(quint8 status)
{
    return Rahmen(27, QByteArray(1, char(status)));
}

QByteArray SimVykProgramm::ZeitRahmen(quint8 h, quint8 m, quint8 s, quint8 z)
{
    QByteArray d;
    d.append(char(h));
    d.append(char(m));
    d.append(char(s));
    d.append(char(z));
    return Rahmen(25, d);
}

QByteArray SimVykProgramm::Quittung()
{
    return Rahmen(99, QByteArray());
}

QByteArray SimVykProgramm::Verfaelscht(QByteArray rahmen)
{
    // XOR with 0x5A always changes the last byte, so the frame's check byte no longer matches.
    if (!rahmen.isEmpty())
        rahmen[rahmen.size() - 1] = char(rahmen.at(rahmen.size() - 1) ^ 0x5A);
    return rahmen;
}

QList<QByteArray> SimVykProgramm::DatUebertragung(const QByteArray& name, const QByteArray& datei, int teil2, int teil3)
{
    QList<QByteArray> rahmen{Rahmen(35, name)};
    const QByteArray stuecke[3] = {datei.left(teil2), datei.mid(teil2, teil3 - teil2), datei.mid(teil3)};
    // Parts 0, 1 and 4 of the packet's flags byte are the layout file's parts.
    const int teile[3] = {0, 1, 4};
    for (int k = 0; k < 3; ++k) {
        // Chunks of 253 bytes keep the 2 header bytes plus data at 255, within one length byte. A
        // 600-byte part gives chunks of 253, 253 and 94 bytes, and an empty part gives none.
        const int anzahl = int((stuecke[k].size() + 252) / 253);
        for (int i = 0; i < anzahl; ++i) {
            QByteArray d;
            d.append(char(i & 0xFF));
            // The first byte is the chunk index's low byte. In the flags byte, bit 0 holds index
            // bit 8, bits 4 to 6 the part number and bit 7 marks the last chunk.
            d.append(char(((i >> 8) & 1) | (teile[k] << 4) | (i == anzahl - 1 ? 0x80 : 0)));
            d += stuecke[k].mid(i * 253, 253);
            rahmen << Rahmen(36, d);
        }
    }
    return rahmen;
}

QByteArray SimVykProgramm::DemoName()
{
    return QByteArrayLiteral("C:\\VYK\\DEMO.DAT");
}

QByteArray SimVykProgramm::DemoDatei(int* teil2, int* teil3)
{
    DatBuilder b('3', '9', 'a');
    DatBuilder::Fahrstrasse f;
    f.nummer = 1;
    f.endpunkt1 = 1;
    f.endpunkt2 = 2;
    f.weichen = {1};
    f.bloecke = {1, 2};
    DatBuilder::Fahrstrasse g = f;
    g.nummer = 2;
    g.endpunkt1 = 2;
    g.endpunkt2 = 3;
    g.bloecke = {2, 3};
    b.Abschnitt[1] = DatBuilder::FahrstrassenSatz(f) + DatBuilder::FahrstrassenSatz(g);
    b.Abschnitt[7] = DatBuilder::RoutenSatz(1, {1, 0, 0, 0, 0}, {{1, 2}});
    b.Abschnitt[12] = DatBuilder::TextSatz(1, "Bahnhof") + DatBuilder::TextSatz(2, "Abstellgleis");
    b.Abschnitt[18] = DatBuilder::FahrauftragsSatz(1, "DEMO", 0, 0, {{1, 2}});
    // Teil2 and Teil3 are read from the builder after Bauen and passed out as the offsets where
    // the second and third parts begin.
    QByteArray datei = b.Bauen();
    // Bytes 4..6 carry the version as "3.9".
    datei[5] = '.';
    // Either pointer may be null when the caller needs only the bytes.
    if (teil2)
        *teil2 = b.Teil2;
    if (teil3)
        *teil3 = b.Teil3;
    return datei;
}

QList<QByteArray> SimVykProgramm::DemoUebertragung()
{
    int teil2 = 0;
    int teil3 = 0;
    const QByteArray datei = DemoDatei(&teil2, &teil3);
    return DatUebertragung(DemoName(), datei, teil2, teil3);
}
