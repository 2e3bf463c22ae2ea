// How long the window's thread is held up by slow or absent peers. The real
// main window runs with all its timers for a while (20 s, or VYK_STOCKUNG_MS)
// against one slow peer per scenario; a stall probe, a timer in the window's
// thread every 10 ms, records how late each of its ticks fires. Reported: the
// worst and the 99th-percentile lateness. Unless the scenario says otherwise
// the control program is a simulated one on a pty pair, running in a thread
// of its own, so the link is up and idle as in a quiet hour of operation.
//
// Scenarios are benchmarks of their own; pick single ones by name, e.g.
//   VYK_BENCH_ARGS=--benchmark_filter=Drehscheibe scripts/bench bench_Fensterstockung
//
// Reported with each: the share of the window thread's CPU time over the run
// (lateness while that share is small comes from a busy machine).
//
// The scenario with the link up and idle also runs a screen panel in a
// thread of its own that sends the plain request 86 86 00 00 00 every
// 100 ms and reports how soon the answer comes.
#include "BenchStuetze.h"
#include "Com0ComWerkzeug.h"
#include "PtyPaar.h"
#include "SimpleServer.h"
#include "TestUmgebung.h"
#include "Vyk_7342.h"
#include "VykProgrammFaden.h"
#include "Vyk_Manager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using BenchStuetze::ThreadCpuMs;
using BenchStuetze::Warten;

int Dauer() { return BenchStuetze::Dauer("VYK_STOCKUNG_MS", 20000); }

QApplication& App() { return BenchStuetze::App("bench_Fensterstockung"); }

// Lateness of a 10 ms timer in the window's thread, in ms.
class Stallsonde
{
public:
    void Starten()
    {
        mWerte.clear();
        mWerte.reserve(size_t(Dauer() / 10 + 100));
        mUhr.start();
        mLetzte = 0;
        mTakt.setTimerType(Qt::PreciseTimer);
        QObject::connect(&mTakt, &QTimer::timeout, [this] {
            const qint64 jetzt = mUhr.nsecsElapsed();
            const double spaet = std::max(0.0, (jetzt - mLetzte) / 1e6 - 10.0);
            if (mWerte.empty() || spaet > mSchlimmste) {
                mSchlimmste = spaet;
                mSchlimmsteBei = jetzt / 1e6;
            }
            mWerte.push_back(spaet);
            mLetzte = jetzt;
        });
        mTakt.start(10);
    }
    void Anhalten() { mTakt.stop(); }

    void Melden(benchmark::State& state, const char* vorsilbe = "")
    {
        std::vector<double> w = mWerte;
        std::sort(w.begin(), w.end());
        const std::string v(vorsilbe);
        state.counters[v + "samples"] = double(w.size());
        state.counters[v + "p50_ms"] = Quantil(w, 0.50);
        state.counters[v + "p99_ms"] = Quantil(w, 0.99);
        state.counters[v + "worst_ms"] = w.empty() ? -1.0 : w.back();
        state.counters[v + "worst_at_ms"] = mSchlimmsteBei;
    }

    static double Quantil(const std::vector<double>& sortiert, double q)
    {
        if (sortiert.empty())
            return -1.0;
        return sortiert[std::min(sortiert.size() - 1, size_t(q * double(sortiert.size())))];
    }

private:
    QTimer mTakt;
    QElapsedTimer mUhr;
    qint64 mLetzte = 0;
    std::vector<double> mWerte;
    double mSchlimmste = 0;
    double mSchlimmsteBei = 0;
};

// A screen panel in a thread of its own: the request 86 86 00 00 00 every
// 100 ms, the time to its answer recorded.
class PanelFaden
{
public:
    explicit PanelFaden(quint16 port)
    {
        mFaden.start();
        mAnker.moveToThread(&mFaden);
        QMetaObject::invokeMethod(&mAnker, [this, port] {
            mSocket = new QTcpSocket(&mAnker);
            mTakt = new QTimer(&mAnker);
            mTakt->setTimerType(Qt::PreciseTimer);
            mUhr.start();
            QObject::connect(mSocket, &QTcpSocket::readyRead, &mAnker, [this] { Lesen(); });
            QObject::connect(mTakt, &QTimer::timeout, &mAnker, [this] {
                // One request at a time: a late answer is not hidden by the
                // ones queued behind it.
                if (mOffen >= 0)
                    return;
                mOffen = mUhr.nsecsElapsed();
                static const char anfrage[] = {char(0x86), char(0x86), 0, 0, 0};
                mSocket->write(anfrage, sizeof anfrage);
            });
            QObject::connect(mSocket, &QTcpSocket::connected, &mAnker, [this] { mTakt->start(100); });
            mSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            mSocket->connectToHost(QStringLiteral("127.0.0.1"), port);
        }, Qt::BlockingQueuedConnection);
    }
    ~PanelFaden()
    {
        QMetaObject::invokeMethod(&mAnker, [this] {
            mTakt->stop();
            delete mSocket;
            mSocket = nullptr;
        }, Qt::BlockingQueuedConnection);
        mFaden.quit();
        mFaden.wait();
    }
    std::vector<double> Latenzen()
    {
        std::lock_guard<std::mutex> g(mSperre);
        return mLatenzen;
    }
    int Offen() const { return mOffen >= 0 ? 1 : 0; }

private:
    void Lesen()
    {
        mEingang += mSocket->readAll();
        while (mEingang.size() >= 11) {
            const int n = quint8(mEingang[1]) + 256 * quint8(mEingang[2]) + 11;
            if (mEingang.size() < n)
                break;
            mEingang.remove(0, n);
            if (mOffen >= 0) {
                std::lock_guard<std::mutex> g(mSperre);
                mLatenzen.push_back((mUhr.nsecsElapsed() - mOffen) / 1e6);
                mOffen = -1;
            }
        }
    }

    QThread mFaden;
    QObject mAnker;
    QTcpSocket* mSocket = nullptr;
    QTimer* mTakt = nullptr;
    QElapsedTimer mUhr;
    QByteArray mEingang;
    qint64 mOffen = -1;
    std::mutex mSperre;
    std::vector<double> mLatenzen;
};

// A TCP listener on 127.0.0.1 that never accepts or answers: the kernel
// completes the handshake, nothing more ever comes.
class StummerHoerer
{
public:
    StummerHoerer()
    {
        mFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t l = sizeof a;
        if (mFd < 0 || ::bind(mFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(mFd, 64) != 0
            || ::getsockname(mFd, reinterpret_cast<sockaddr*>(&a), &l) != 0)
            return;
        mPort = ntohs(a.sin_port);
    }
    ~StummerHoerer()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    quint16 Port() const { return mPort; }

    // A port on 127.0.0.1 where nobody listens.
    static quint16 GeschlossenerPort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t l = sizeof a;
        quint16 port = 0;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &l) == 0)
            port = ntohs(a.sin_port);
        if (fd >= 0)
            ::close(fd);
        return port;
    }

private:
    int mFd = -1;
    quint16 mPort = 0;
};

enum Art {
    LinkLeerlauf,
    MqttStumm,
    IpModulStumm,
    IpModulZu,
    DrehscheibeStumm,
    OhneDrehscheibe,
    OhneVykPort,
    WerkzeugEndetNie,
};

void Lauf(benchmark::State& state, Art art)
{
    App();
    for (auto _ : state) {
        TestUmgebung u;
        u.ProgrammAufCom4();

        // The control program on a pty pair.
        std::unique_ptr<PtyPaar> vykPty;
        std::unique_ptr<VykProgrammFaden> vyk;
        if (art != OhneVykPort) {
            vykPty = std::make_unique<PtyPaar>();
            if (!vykPty->Bereit()) {
                state.SkipWithError("socat is missing");
                return;
            }
            qputenv("VYK_COM4", vykPty->A().toLocal8Bit());
            vyk = std::make_unique<VykProgrammFaden>(vykPty->B());
            if (!vyk->Bereit()) {
                state.SkipWithError("pty of the control program did not open");
                return;
            }
        }
        // The turntable controller's port (COM1): present, nobody behind it.
        std::unique_ptr<PtyPaar> ksrPty;
        if (art == DrehscheibeStumm) {
            ksrPty = std::make_unique<PtyPaar>();
            if (!ksrPty->Bereit()) {
                state.SkipWithError("socat is missing");
                return;
            }
            qputenv("VYK_COM1", ksrPty->A().toLocal8Bit());
        }
        StummerHoerer hoerer;
        if (art == IpModulStumm || art == IpModulZu) {
            const quint16 port = art == IpModulStumm ? hoerer.Port() : StummerHoerer::GeschlossenerPort();
            TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_System/Manager_AVyk7342config.dat"),
                                         QByteArray("127.0.0.1;255.255.255.0;") + QByteArray::number(port) + ";\r\n");
        }
        // The set-up tool that never ends: it notes its process id, so the
        // run can end it from outside when the window's thread is stuck.
        const QString pidDatei = u.Wurzel() + QStringLiteral("/werkzeug.pid");
        if (art == WerkzeugEndetNie) {
            TestUmgebung::Com0ComInstallieren();
            const QString programm = Com0ComWerkzeug::Programm();
            QFile::remove(programm);
            QFile f(programm);
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray("#!/bin/sh\necho $$ > '") + QFile::encodeName(pidDatei) + "'\nexec sleep 3600\n");
            f.close();
            f.setPermissions(f.permissions() | QFile::ExeOwner);
        }

        auto fenster = std::make_unique<Vyk_Manager>(0, nullptr, nullptr, 0);
        if (art != OhneVykPort
            && !Warten([&] { return fenster->Link.VykVerbindungOK == 1 && fenster->Link.VerbindungsStatus == 3; }, 15000)) {
            state.SkipWithError("the link did not come up");
            return;
        }

        std::unique_ptr<PanelFaden> panel;
        if (art == LinkLeerlauf)
            panel = std::make_unique<PanelFaden>(fenster->pServer->serverPort());
        if (art == MqttStumm) {
            Vyk_MQTT::PublishFlagTabelle flags;
            for (auto& zeile : flags)
                for (bool& f : zeile)
                    f = true;
            fenster->Mqtt.VerbindungStarten(QStringLiteral("127.0.0.1"), QString::number(hoerer.Port()), QString(),
                                            QString(), 1, flags);
        }
        if ((art == IpModulStumm || art == IpModulZu) && Vyk7342Instanz)
            QTimer::singleShot(100, fenster.get(), [] {
                if (Vyk7342Instanz)
                    Vyk7342Instanz->VerbindungSchalten(false);
            });

        // Ends a tool the window's thread may be stuck waiting for.
        std::atomic<bool> fertig {false};
        std::thread waechter;
        if (art == WerkzeugEndetNie) {
            QTimer::singleShot(100, fenster.get(), [&fenster] {
                Com0ComWerkzeug::Ausfuehren(fenster.get(), QStringLiteral("remove 0"));
            });
            waechter = std::thread([&fertig, pidDatei] {
                QElapsedTimer uhr;
                uhr.start();
                while (!fertig && uhr.elapsed() < Dauer() + 200)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                QFile f(pidDatei);
                if (f.open(QIODevice::ReadOnly)) {
                    const int pid = f.readAll().trimmed().toInt();
                    if (pid > 0)
                        ::kill(pid, SIGKILL);
                }
            });
        }

        Stallsonde sonde;
        sonde.Starten();
        const double cpuStart = ThreadCpuMs();
        QElapsedTimer lauf;
        lauf.start();
        QEventLoop schleife;
        QTimer::singleShot(Dauer(), &schleife, [&] {
            sonde.Anhalten();
            schleife.quit();
        });
        schleife.exec();
        sonde.Anhalten();
        state.SetIterationTime(lauf.elapsed() / 1e3);
        // How busy the window's thread was: lateness on an idle thread comes
        // from the machine, not from the program.
        state.counters["thread_cpu_pct"] = 100.0 * (ThreadCpuMs() - cpuStart) / double(std::max<qint64>(1, lauf.elapsed()));
        fertig = true;
        if (waechter.joinable())
            waechter.join();
        sonde.Melden(state);

        if (panel) {
            std::vector<double> l = panel->Latenzen();
            std::sort(l.begin(), l.end());
            state.counters["panel_requests"] = double(l.size());
            state.counters["panel_p50_ms"] = Stallsonde::Quantil(l, 0.50);
            state.counters["panel_p99_ms"] = Stallsonde::Quantil(l, 0.99);
            state.counters["panel_max_ms"] = l.empty() ? -1.0 : l.back();
            panel.reset();
        }
        if (art == MqttStumm)
            fenster->Mqtt.VerbindungStoppen();
        // Whatever the tool dialog or a stalled step left running ends with
        // the window.
        Warten([] { return false; }, 200);
        fenster.reset();
        vyk.reset();
        for (int n = 1; n <= 40; ++n)
            qunsetenv(QByteArray("VYK_COM") + QByteArray::number(n));
    }
}

void BM_Stockung_LinkLeerlauf(benchmark::State& s) { Lauf(s, LinkLeerlauf); }
void BM_Stockung_MqttBrokerStumm(benchmark::State& s) { Lauf(s, MqttStumm); }
void BM_Stockung_IpModulStumm(benchmark::State& s) { Lauf(s, IpModulStumm); }
void BM_Stockung_IpModulPortZu(benchmark::State& s) { Lauf(s, IpModulZu); }
void BM_Stockung_DrehscheibeStumm(benchmark::State& s) { Lauf(s, DrehscheibeStumm); }
void BM_Stockung_OhneDrehscheibenPort(benchmark::State& s) { Lauf(s, OhneDrehscheibe); }
void BM_Stockung_OhneVykPort(benchmark::State& s) { Lauf(s, OhneVykPort); }
void BM_Stockung_WerkzeugEndetNie(benchmark::State& s) { Lauf(s, WerkzeugEndetNie); }

} // namespace

#define VYK_STOCKUNG(name) BENCHMARK(name)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)
VYK_STOCKUNG(BM_Stockung_LinkLeerlauf);
VYK_STOCKUNG(BM_Stockung_MqttBrokerStumm);
VYK_STOCKUNG(BM_Stockung_IpModulStumm);
VYK_STOCKUNG(BM_Stockung_IpModulPortZu);
VYK_STOCKUNG(BM_Stockung_DrehscheibeStumm);
VYK_STOCKUNG(BM_Stockung_OhneDrehscheibenPort);
VYK_STOCKUNG(BM_Stockung_OhneVykPort);
VYK_STOCKUNG(BM_Stockung_WerkzeugEndetNie);
