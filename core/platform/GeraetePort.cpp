#include "platform/GeraetePort.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

bool BaudKonstante(int baud, speed_t& konstante)
{
    struct Paar {
        int baud;
        speed_t wert;
    };
    static const Paar tabelle[] = {
        {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
        {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
        {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
        {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
        {576000, B576000}, {921600, B921600}, {1000000, B1000000}};
    for (const Paar& p : tabelle) {
        if (p.baud == baud) {
            konstante = p.wert;
            return true;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<GeraetePort> GeraetePort::Oeffnen(const QString& pfad, int& ergebnis)
{
    ergebnis = -2;
    if (pfad.isEmpty())
        return nullptr;
    const QByteArray name = QFile::encodeName(pfad);
    const int fd = ::open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // The lock keeps out every other program that locks its ports; TIOCEXCL
    // below keeps out those that do not (unless they run with privileges).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<GeraetePort> port(new GeraetePort(fd));

    termios t {};
    if (::tcgetattr(fd, &t) != 0) {
        ergebnis = -3;
        return nullptr;
    }
    ::ioctl(fd, TIOCEXCL);

    // Binary frames: no line editing, no translation, no XON/XOFF (0x11 and
    // 0x13 are ordinary data bytes), no hardware flow control (the program
    // drives RTS itself and reads CTS), and the modem lines do not block I/O.
    ::cfmakeraw(&t);
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CRTSCTS | CSTOPB);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        ergebnis = -3;
        return nullptr;
    }

    int status = 0;
    if (::ioctl(fd, TIOCMGET, &status) != 0 && (errno == ENOTTY || errno == EINVAL))
        port->mModemLeitungen = false;

    ergebnis = 0;
    return port;
}

GeraetePort::GeraetePort(int fd)
    : mFd(fd)
{
}

GeraetePort::~GeraetePort()
{
    if (mFd >= 0) {
        ::ioctl(mFd, TIOCNXCL);
        ::flock(mFd, LOCK_UN);
        ::close(mFd);
    }
}

bool GeraetePort::ParameterSetzen(int baud, int datenbits, int paritaet)
{
    speed_t geschwindigkeit;
    if (!BaudKonstante(baud, geschwindigkeit))
        return false;
    tcflag_t groesse;
    switch (datenbits) {
    case 5: groesse = CS5; break;
    case 6: groesse = CS6; break;
    case 7: groesse = CS7; break;
    case 8: groesse = CS8; break;
    default: return false;
    }
    tcflag_t paritaetsBits;
    switch (paritaet) {
    case 0: paritaetsBits = 0; break;
    case 1: paritaetsBits = PARENB | PARODD; break;
    case 2: paritaetsBits = PARENB; break;
    case 3: paritaetsBits = PARENB | PARODD | CMSPAR; break;
    case 4: paritaetsBits = PARENB | CMSPAR; break;
    default: return false;
    }

    termios t {};
    if (::tcgetattr(mFd, &t) != 0)
        return false;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    t.c_cflag |= groesse | paritaetsBits;
    if (::cfsetispeed(&t, geschwindigkeit) != 0 || ::cfsetospeed(&t, geschwindigkeit) != 0)
        return false;
    return ::tcsetattr(mFd, TCSANOW, &t) == 0;
}

bool GeraetePort::TimeoutsSetzen(quint32 intervall, quint32 multiplikator, quint32 konstante)
{
    mIntervall = intervall;
    mMultiplikator = multiplikator;
    mKonstante = konstante;
    return true;
}

bool GeraetePort::LeitungGesetzt(int bit)
{
    if (!mModemLeitungen)
        return true;
    int status = 0;
    if (::ioctl(mFd, TIOCMGET, &status) != 0)
        return false;
    return (status & bit) != 0;
}

void GeraetePort::LeitungSetzen(int bit, bool an)
{
    if (!mModemLeitungen)
        return;
    ::ioctl(mFd, an ? TIOCMBIS : TIOCMBIC, &bit);
}

void GeraetePort::DtrSetzen(bool an) { LeitungSetzen(TIOCM_DTR, an); }
void GeraetePort::RtsSetzen(bool an) { LeitungSetzen(TIOCM_RTS, an); }
bool GeraetePort::Cts() { return LeitungGesetzt(TIOCM_CTS); }
bool GeraetePort::Dsr() { return LeitungGesetzt(TIOCM_DSR); }

int GeraetePort::Schreiben(const char* daten, int anzahl)
{
    // A full output queue must not stall the caller (the GUI thread): wait a
    // short while for room, then report what went out.
    constexpr qint64 hoechstensMs = 100;
    QElapsedTimer uhr;
    uhr.start();
    int geschrieben = 0;
    while (geschrieben < anzahl) {
        const ssize_t r = ::write(mFd, daten + geschrieben, size_t(anzahl - geschrieben));
        if (r > 0) {
            geschrieben += int(r);
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            break;
        const qint64 rest = hoechstensMs - uhr.elapsed();
        if (rest <= 0)
            break;
        pollfd p {mFd, POLLOUT, 0};
        if (::poll(&p, 1, int(rest)) <= 0)
            break;
    }
    return geschrieben;
}

bool GeraetePort::AufDatenWarten(qint64 ms)
{
    for (;;) {
        pollfd p {mFd, POLLIN, 0};
        const int r = ::poll(&p, 1, ms < 0 ? -1 : int(ms));
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0 && (p.revents & POLLIN);
    }
}

int GeraetePort::Lesen(char* puffer, int anzahl)
{
    // The read time-outs keep the meaning the program gives them: interval
    // "none" with no total time-out returns at once with what is waiting;
    // interval and multiplier "none" with a constant return at once when
    // bytes are waiting and otherwise wait up to the constant for the first
    // one; anything else waits for the whole count within the total time-out
    // (multiplier * count + constant) and the gap between bytes (interval).
    int gelesen = 0;
    auto holen = [&]() {
        for (;;) {
            const ssize_t r = ::read(mFd, puffer + gelesen, size_t(anzahl - gelesen));
            if (r > 0) {
                gelesen += int(r);
                return true;
            }
            if (r < 0 && errno == EINTR)
                continue;
            return false;
        }
    };
    if (anzahl <= 0)
        return 0;

    if (mIntervall == KeinWert && mMultiplikator == 0 && mKonstante == 0) {
        holen();
        return gelesen;
    }
    if (mIntervall == KeinWert && mMultiplikator == KeinWert && mKonstante != KeinWert) {
        if (!holen() && AufDatenWarten(mKonstante))
            holen();
        return gelesen;
    }

    const bool mitGesamt = mMultiplikator != 0 || mKonstante != 0;
    const qint64 gesamt = qint64(mMultiplikator) * anzahl + qint64(mKonstante);
    QElapsedTimer uhr;
    uhr.start();
    while (gelesen < anzahl) {
        if (holen())
            continue;
        qint64 warten = mitGesamt ? gesamt - uhr.elapsed() : -1;
        if (mitGesamt && warten <= 0)
            break;
        if (gelesen > 0 && mIntervall != 0 && mIntervall != KeinWert)
            warten = warten < 0 ? qint64(mIntervall) : qMin(warten, qint64(mIntervall));
        if (!AufDatenWarten(warten))
            break;
    }
    return gelesen;
}
