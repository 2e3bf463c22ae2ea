// Messages per second through the bridge's publisher pool (one client run
// per message; what finds no idle publisher waits in the pool's queue)
// against the same count sent by one `mosquitto_pub -l` run (one connection,
// one message per input line), both to a real broker on 127.0.0.1 and both
// timed until a subscriber has received every message. Prints both rates and
// their ratio at the end.
#include "Vyk_MQTT.h"
#include "state/VykDaten.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

namespace {
constexpr int Nachrichten = 1000;

// A broker of the benchmark's own on a free port.
struct Broker {
    QTemporaryDir dir;
    QProcess prozess;
    QString port;

    bool starten()
    {
        QTcpServer s;
        if (!s.listen(QHostAddress::LocalHost, 0))
            return false;
        port = QString::number(s.serverPort());
        s.close();
        QByteArray conf = "listener " + port.toLatin1() + " 127.0.0.1\nallow_anonymous true\npersistence false\n";
        if (geteuid() == 0)
            conf += "user root\n";
        QFile c(dir.filePath("mosquitto.conf"));
        if (!c.open(QIODevice::WriteOnly))
            return false;
        c.write(conf);
        c.close();
        prozess.start(QStandardPaths::findExecutable("mosquitto", {"/usr/sbin", "/usr/bin"}), {"-c", c.fileName()});
        if (!prozess.waitForStarted(5000))
            return false;
        QDeadlineTimer frist(10000);
        while (!frist.hasExpired()) {
            QTcpSocket t;
            t.connectToHost(QHostAddress::LocalHost, port.toUShort());
            if (t.waitForConnected(200))
                return true;
            QThread::msleep(20);
        }
        return false;
    }
    ~Broker()
    {
        prozess.terminate();
        prozess.waitForFinished(3000);
    }
};

Broker* broker = nullptr;
std::map<std::string, double> raten;

const bool KeineGruppen[19][4] = {};

// Counts what arrives under "bench/#", per topic.
struct Zaehler {
    QProcess sub;
    QByteArray rest;
    std::map<QByteArray, int> anzahl;

    bool starten()
    {
        sub.start("mosquitto_sub", {"-h", "127.0.0.1", "-p", broker->port, "-t", "bench/#", "-v"});
        if (!sub.waitForStarted(5000))
            return false;
        // The subscription stands once a probe comes back.
        QDeadlineTimer frist(10000);
        while (!frist.hasExpired()) {
            QProcess::execute("mosquitto_pub", {"-h", "127.0.0.1", "-p", broker->port, "-t", "bench/probe", "-m", "1"});
            if (warten("bench/probe", 1, 500))
                return true;
        }
        return false;
    }
    void lesen()
    {
        rest += sub.readAllStandardOutput();
        int ende;
        while ((ende = rest.indexOf('\n')) >= 0) {
            const QByteArray zeile = rest.left(ende);
            rest.remove(0, ende + 1);
            ++anzahl[zeile.left(zeile.indexOf(' '))];
        }
    }
    // The event loop runs meanwhile, so the bridge's runs end and the queue
    // moves on.
    bool warten(const QByteArray& topic, int n, int ms = 60000)
    {
        QDeadlineTimer frist(ms);
        while (true) {
            lesen();
            if (anzahl[topic] >= n)
                return true;
            if (frist.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            sub.waitForReadyRead(5);
        }
    }
    ~Zaehler()
    {
        sub.kill();
        sub.waitForFinished(3000);
    }
};

void BM_Publisherpool(benchmark::State& state)
{
    Zaehler z;
    if (!z.starten()) {
        state.SkipWithError("no subscriber");
        return;
    }
    Vyk_MQTT m;
    // Started as the editor starts it; only the pool is measured.
    m.VerbindungStarten("127.0.0.1", broker->port, "", "", 100, KeineGruppen);
    m.VerbindungStoppen();
    int gesendet = 0;
    for (auto _ : state) {
        for (int i = 0; i < Nachrichten; ++i)
            m.Publish("bench/pool", QString::number(i), 0);
        gesendet += Nachrichten;
        if (!z.warten("bench/pool", gesendet)) {
            state.SkipWithError("messages lost");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * Nachrichten);
    state.counters["verworfen"] = m.Verlust.Verworfen;
    state.counters["abgebrochen"] = m.Verlust.Abgebrochen;
}

void BM_EinProzessZeilen(benchmark::State& state)
{
    Zaehler z;
    if (!z.starten()) {
        state.SkipWithError("no subscriber");
        return;
    }
    QByteArray zeilen;
    for (int i = 0; i < Nachrichten; ++i)
        zeilen += QByteArray::number(i) + '\n';
    int gesendet = 0;
    for (auto _ : state) {
        QProcess p;
        p.start("mosquitto_pub", {"-h", "127.0.0.1", "-p", broker->port, "-t", "bench/zeilen", "-l"});
        p.waitForStarted(5000);
        p.write(zeilen);
        p.closeWriteChannel();
        p.waitForFinished(10000);
        gesendet += Nachrichten;
        if (!z.warten("bench/zeilen", gesendet)) {
            state.SkipWithError("messages lost");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * Nachrichten);
}

// How late a 10 ms timer of the window's thread fires while the bridge runs
// its cycle (1 s, status document and 11 groups a tick) against a broker
// host that accepts connections and never answers: every run hangs until
// the run limit ends it. Reports the worst and the 99th-percentile lateness.
void BM_StillerBroker(benchmark::State& state)
{
    QTcpServer still;
    still.listen(QHostAddress::LocalHost, 0);
    QList<QTcpSocket*> offen;
    QObject::connect(&still, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = still.nextPendingConnection())
            offen << s;   // accepted, never answered
    });
    bool flags[19][4] = {};
    for (int i = 0; i < 12; ++i)
        flags[8 + i / 4][i % 4] = true;
    std::vector<double> spaet;
    Vyk_MQTT m;
    m.VeroeffentlichenErlaubt = [] { return true; };
    for (auto _ : state) {
        // Second argument 0: the probe alone, for the machine's own lateness.
        if (state.range(1))
            m.VerbindungStarten("127.0.0.1", QString::number(still.serverPort()), "", "", 1, flags);
        QElapsedTimer uhr;
        uhr.start();
        qint64 erwartet = 10;
        QTimer sonde;
        sonde.setTimerType(Qt::PreciseTimer);
        QObject::connect(&sonde, &QTimer::timeout, [&] {
            spaet.push_back(double(qMax<qint64>(0, uhr.elapsed() - erwartet)));
            erwartet = uhr.elapsed() + 10;
        });
        sonde.start(10);
        QDeadlineTimer frist(state.range(0) * 1000);
        while (!frist.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        sonde.stop();
        m.VerbindungStoppen();
    }
    std::sort(spaet.begin(), spaet.end());
    state.counters["worst_ms"] = spaet.empty() ? 0 : spaet.back();
    state.counters["p99_ms"] = spaet.empty() ? 0 : spaet[size_t(double(spaet.size() - 1) * 0.99)];
    state.counters["abgebrochen"] = m.Verlust.Abgebrochen;
    state.counters["verworfen"] = m.Verlust.Verworfen;
    qDeleteAll(offen);
}

BENCHMARK(BM_StillerBroker)->Args({20, 0})->Args({20, 1})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Publisherpool)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_EinProzessZeilen)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Keeps the items-per-second figure of each run for the closing ratio.
class Sammler : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const auto it = r.counters.find("items_per_second");
            if (it != r.counters.end())
                raten[r.benchmark_name()] = it->second.value;
        }
    }
};
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    VykDaten daten;
    Broker b;
    if (!b.starten()) {
        std::fprintf(stderr, "no broker\n");
        return 1;
    }
    broker = &b;
    benchmark::Initialize(&argc, argv);
    Sammler sammler;
    benchmark::RunSpecifiedBenchmarks(&sammler);
    benchmark::Shutdown();
    const double pool = raten["BM_Publisherpool/min_time:2.000/real_time"];
    const double zeilen = raten["BM_EinProzessZeilen/min_time:1.000/real_time"];
    std::printf("\nPublisher pool:          %10.0f messages/s\n", pool);
    std::printf("one mosquitto_pub -l:    %10.0f messages/s\n", zeilen);
    if (pool > 0)
        std::printf("ratio (-l / pool):       %10.1f\n", zeilen / pool);
    return 0;
}
