// Reply latency of the panel server under load: 50 screen panels on
// 127.0.0.1, each sending a request every 100 ms for 10 s. The server runs
// in a thread of its own, as in the program where it shares the GUI thread
// with nothing that these clients cause; the clients run in the main thread.
// Reported: p50 and p99 of the time from writing a request to receiving its
// last reply byte, the server thread's CPU time and the whole process's.
//
// The same with hostile clients beside the 50, each for the whole run: a
// stream of 0xDC bytes at 64 kB/s (every position claims a 56 kB frame), a
// flood of full-refresh requests from a client that never reads its replies,
// and 200 connections a second opened and closed at once. Reported besides:
// the growth of the process's resident memory over the run (rss_growth_mb).
// And the frame search alone over a 200 kB hostile buffer.
#include "ServerSocket.h"
#include "SimpleServer.h"
#include "panelserver/PanelEmpfangsPuffer.h"
#include "state/VykDaten.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <deque>
#include <memory>
#include <vector>

namespace {

constexpr int Clients = 50;
constexpr int Takt = 100;
constexpr int Dauer = 10000;

double cpuMs(clockid_t uhr)
{
    timespec t{};
    clock_gettime(uhr, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Resident memory of the process in MB.
double rssMb()
{
    long seiten = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &seiten, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * 4096.0 / (1024.0 * 1024.0);
}

enum Feind { KeinFeind = 0, DcStrom = 1, RefreshFlut = 2, Verbindungsflut = 4, AlleFeinde = 7 };

QByteArray anfrage(quint8 typ)
{
    QByteArray r;
    r.append(char(typ));
    r.append(char(typ));
    r.append(2, '\0');
    r.append(char(typ ^ typ));
    return r;
}

// One screen panel: sends on its timer, counts reply frames, and notes the
// latency when the last reply of a request has arrived.
struct Panel {
    QTcpSocket socket;
    QTimer takt;
    QByteArray eingang;
    std::deque<qint64> offen;
    int antwortenJeAnfrage = 1;
    int erhalten = 0;
    std::vector<double>* latenzen = nullptr;
    const QElapsedTimer* uhr = nullptr;
    QByteArray bytes;

    void lesen()
    {
        eingang += socket.readAll();
        while (eingang.size() >= 11) {
            const int n = quint8(eingang[1]) + 256 * quint8(eingang[2]) + 11;
            if (eingang.size() < n)
                break;
            eingang.remove(0, n);
            if (++erhalten == antwortenJeAnfrage && !offen.empty()) {
                latenzen->push_back((uhr->nsecsElapsed() - offen.front()) / 1e6);
                offen.pop_front();
                erhalten = 0;
            }
        }
    }
};

// The hostile clients of `feinde`, started at once and stopped with stop().
struct Feinde {
    quint16 port = 0;
    QTcpSocket dc, flut;
    QTimer dcTakt, flutTakt, verbindungsTakt;
    int verbindungen = 0;

    void start(int feinde)
    {
        if (feinde & DcStrom) {
            dc.connectToHost(QStringLiteral("127.0.0.1"), port);
            // 640 bytes every 10 ms: 64 kB/s.
            QObject::connect(&dcTakt, &QTimer::timeout, [this] {
                if (dc.state() == QAbstractSocket::ConnectedState)
                    dc.write(QByteArray(640, char(0xDC)));
            });
            dcTakt.start(10);
        }
        if (feinde & RefreshFlut) {
            // Its replies stay unread: once this small buffer is full, TCP
            // holds the server's replies back.
            flut.setReadBufferSize(4096);
            flut.connectToHost(QStringLiteral("127.0.0.1"), port);
            QByteArray viele;
            for (int i = 0; i < 50; ++i)
                viele += anfrage(0x5D);
            QObject::connect(&flutTakt, &QTimer::timeout, [this, viele] {
                // Requests pile up on this side only as far as the socket
                // takes them; a flood need not be lossless.
                if (flut.state() == QAbstractSocket::ConnectedState && flut.bytesToWrite() < 65536)
                    flut.write(viele);
            });
            flutTakt.start(1);
        }
        if (feinde & Verbindungsflut) {
            // One every 5 ms: 200 a second, each closed as soon as it stands.
            QObject::connect(&verbindungsTakt, &QTimer::timeout, [this] {
                auto* s = new QTcpSocket();
                QObject::connect(s, &QTcpSocket::connected, s, [s, this] {
                    ++verbindungen;
                    s->abort();
                    s->deleteLater();
                });
                QObject::connect(s, &QTcpSocket::errorOccurred, s, [s] { s->deleteLater(); });
                s->connectToHost(QStringLiteral("127.0.0.1"), port);
            });
            verbindungsTakt.start(5);
        }
    }

    void stop()
    {
        dcTakt.stop();
        flutTakt.stop();
        verbindungsTakt.stop();
        dc.abort();
        flut.abort();
    }
};

void Lauf(benchmark::State& state, quint8 typ, int antworten, int feinde = KeinFeind)
{
    static int argc = 1;
    static char name[] = "bench_PanelServer";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    Q_UNUSED(app);
    if (!VykDatenInstanz)
        VykDatenInstanz = new VykDaten();

    for (auto _ : state) {
        QThread thread;
        thread.start();
        SimpleServer* server = nullptr;
        quint16 port = 0;
        double serverCpuStart = 0, serverCpuEnde = 0;
        QObject anker;
        anker.moveToThread(&thread);
        QMetaObject::invokeMethod(&anker, [&] {
            server = new SimpleServer(nullptr, 0);
            port = server->serverPort();
            serverCpuStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        }, Qt::BlockingQueuedConnection);

        std::vector<double> latenzen;
        latenzen.reserve(size_t(Clients) * (Dauer / Takt + 1));
        QElapsedTimer uhr;
        uhr.start();
        std::vector<std::unique_ptr<Panel>> panels;
        for (int i = 0; i < Clients; ++i) {
            auto p = std::make_unique<Panel>();
            p->antwortenJeAnfrage = antworten;
            p->latenzen = &latenzen;
            p->uhr = &uhr;
            p->bytes = anfrage(typ);
            Panel* roh = p.get();
            QObject::connect(&p->socket, &QTcpSocket::readyRead, [roh] { roh->lesen(); });
            QObject::connect(&p->takt, &QTimer::timeout, [roh] {
                roh->offen.push_back(roh->uhr->nsecsElapsed());
                roh->socket.write(roh->bytes);
            });
            p->socket.connectToHost(QStringLiteral("127.0.0.1"), port);
            p->socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
            if (!p->socket.waitForConnected(5000)) {
                state.SkipWithError("connect failed");
                return;
            }
            panels.push_back(std::move(p));
        }
        // Spread the clients over the period, as independent panels are.
        for (int i = 0; i < Clients; ++i)
            QTimer::singleShot(i * Takt / Clients, [&panels, i] { panels[size_t(i)]->takt.start(Takt); });

        Feinde feind;
        feind.port = port;
        feind.start(feinde);
        const double rssStart = rssMb();
        double rssHoechst = rssStart;
        QTimer rssTakt;
        QObject::connect(&rssTakt, &QTimer::timeout, [&rssHoechst] { rssHoechst = std::max(rssHoechst, rssMb()); });
        rssTakt.start(100);

        const double prozessStart = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        QElapsedTimer lauf;
        lauf.start();
        QEventLoop schleife;
        QTimer::singleShot(Dauer, &schleife, &QEventLoop::quit);
        schleife.exec();
        for (auto& p : panels)
            p->takt.stop();
        rssHoechst = std::max(rssHoechst, rssMb());
        rssTakt.stop();
        feind.stop();
        // Let the last replies arrive.
        QTimer::singleShot(300, &schleife, &QEventLoop::quit);
        schleife.exec();
        const double prozessCpu = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - prozessStart;
        state.SetIterationTime(lauf.elapsed() / 1e3);

        QMetaObject::invokeMethod(&anker, [&] {
            serverCpuEnde = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            delete server;
        }, Qt::BlockingQueuedConnection);
        panels.clear();
        thread.quit();
        thread.wait();

        std::sort(latenzen.begin(), latenzen.end());
        auto quantil = [&latenzen](double q) {
            return latenzen.empty() ? -1.0 : latenzen[std::min(latenzen.size() - 1, size_t(q * double(latenzen.size())))];
        };
        state.counters["requests"] = double(latenzen.size());
        state.counters["p50_ms"] = quantil(0.50);
        state.counters["p99_ms"] = quantil(0.99);
        state.counters["max_ms"] = latenzen.empty() ? -1.0 : latenzen.back();
        state.counters["server_cpu_ms"] = serverCpuEnde - serverCpuStart;
        state.counters["process_cpu_ms"] = prozessCpu;
        state.counters["rss_growth_mb"] = rssHoechst - rssStart;
        if (feinde & Verbindungsflut)
            state.counters["cycles"] = feind.verbindungen;
    }
}

// The LED state, the request a panel repeats most.
void BM_PanelServer_50Clients_LED(benchmark::State& state)
{
    Lauf(state, 0x7B, 1);
}

// A full refresh: 15 replies, about 11 kB.
void BM_PanelServer_50Clients_FullRefresh(benchmark::State& state)
{
    Lauf(state, 0x5D, 15);
}

// The LED requests of the 50 beside hostile clients: one kind at a time,
// then all three together.
void BM_PanelServer_50Clients_LED_Hostile(benchmark::State& state)
{
    Lauf(state, 0x7B, 1, int(state.range(0)));
}

// The frame search over 200 kB of hostile bytes, with the bytes entering the
// buffer (its running XOR): 0xDC throughout (a 56 kB frame claimed at every
// position), and frame headers of both kinds claiming long lengths, one
// after another. On a connection that has been receiving, and on a fresh one
// whose storage is made with these bytes.
void BM_PanelSuche_200kB(benchmark::State& state)
{
    QByteArray feind;
    if (state.range(0) == 0) {
        feind = QByteArray(200000, char(0xDC));
    } else {
        while (feind.size() < 200000)
            feind += QByteArray("\x7B\x7B\xFF\xFF" "R\x01\xFF", 7);
        feind.truncate(200000);
    }
    const bool frisch = state.range(1) != 0;
    PanelEmpfangsPuffer laufend;
    for (auto _ : state) {
        if (frisch) {
            // A new connection: its storage is made with the bytes.
            PanelEmpfangsPuffer puffer;
            puffer.Anhaengen(feind.constData(), int(feind.size()));
            benchmark::DoNotOptimize(puffer.Suchen());
        } else {
            // A connection that has been receiving: the next 200 kB.
            laufend.Leeren();
            laufend.Anhaengen(feind.constData(), int(feind.size()));
            benchmark::DoNotOptimize(laufend.Suchen());
        }
    }
}

} // namespace

BENCHMARK(BM_PanelServer_50Clients_LED)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelServer_50Clients_FullRefresh)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelServer_50Clients_LED_Hostile)
    ->ArgName("feinde")
    ->Arg(DcStrom)
    ->Arg(RefreshFlut)
    ->Arg(Verbindungsflut)
    ->Arg(AlleFeinde)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelSuche_200kB)
    ->ArgNames({"noise", "fresh"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
