// What the program costs while nothing happens: the link to the control
// program up and idle, no panel, no operator.
//
// BM_Leerlauf_ProgrammGegenLeer runs the real main window against a simulated
// control program on a pty pair in a thread of its own, which keeps the link
// up with its status frames. In turns, five times each, for 10 s in all (or
// VYK_LEERLAUF_MS) each: the window with its timers, then with them stopped
// and in their place the same timers (every timer the window and its parts
// have running, same interval and kind) firing into empty slots, as an empty
// program would. Reported: the window thread's CPU time as a share of one
// core for both, and their ratio. The machine's load shows in both: on a busy
// machine every wake-up costs more. VYK_LEERLAUF_TIMER=1 lists the timers.
//
// BM_Leerlauf_LinkGegenLeer does the same for the link alone with its own
// ticks, the fill level of its receive buffer shown in a spin box as the
// configuration page shows it: the link's share of the idle program.
//
// The steps that run on every tick, one call each, with nothing to do:
// BM_Leerlauf_Sendeschritt the send step with the link up and an empty send
// buffer, BM_Leerlauf_Empfangstakt the receive tick on an open port where
// nothing arrives.
#include "PtyPaar.h"
#include "SimVykProgramm.h"
#include "TestUmgebung.h"
#include "VykLink.h"
#include "VykVerbindung.h"
#include "Vyk_Manager.h"
#include "files/KonfigurationsWerte.h"
#include "platform/NullModemPaar.h"
#include "serial/SerialPort.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSpinBox>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <cstdio>
#include <ctime>

namespace {

double ThreadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int Dauer()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("VYK_LEERLAUF_MS", &ok);
    return ok && ms > 0 ? ms : 10000;
}

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_Leerlauf";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

bool Warten(const std::function<bool()>& fertig, int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!fertig()) {
        if (uhr.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// The window thread's CPU time over `ms` of its event loop, as a percentage
// of one core.
double KernanteilWaehrend(int ms)
{
    const double start = ThreadCpuMs();
    QElapsedTimer uhr;
    uhr.start();
    QEventLoop schleife;
    QTimer::singleShot(ms, &schleife, &QEventLoop::quit);
    schleife.exec();
    return 100.0 * (ThreadCpuMs() - start) / double(std::max<qint64>(1, uhr.elapsed()));
}

// The simulated control program in a thread of its own, so that its work is
// not counted as the window thread's.
class VykProgrammFaden
{
public:
    explicit VykProgrammFaden(const QString& pfad)
    {
        mFaden.start();
        mAnker.moveToThread(&mFaden);
        QMetaObject::invokeMethod(&mAnker, [this, pfad] {
            int ergebnis = 0;
            mSim = SimVykProgramm::AufGeraet(pfad, ergebnis);
            if (mSim) {
                mSim->Status = 0x80;
                mSim->Starten(20, 300);
            }
        }, Qt::BlockingQueuedConnection);
    }
    ~VykProgrammFaden()
    {
        QMetaObject::invokeMethod(&mAnker, [this] { mSim.reset(); }, Qt::BlockingQueuedConnection);
        mFaden.quit();
        mFaden.wait();
    }
    bool Bereit() const { return mSim != nullptr; }
    // Silent, it sends nothing: no frames pile up while the program's
    // timers are stopped, to be worked off when they run again.
    void Schweigen(bool still)
    {
        QMetaObject::invokeMethod(&mAnker, [this, still] { mSim->Schweigen(still); }, Qt::BlockingQueuedConnection);
    }

private:
    QThread mFaden;
    QObject mAnker;
    std::unique_ptr<SimVykProgramm> mSim;
};

// Every running timer below the given objects.
std::vector<QTimer*> LaufendeTimer(std::initializer_list<QObject*> wurzeln)
{
    std::vector<QTimer*> timer;
    for (QObject* w : wurzeln) {
        if (!w)
            continue;
        QList<QTimer*> kandidaten = w->findChildren<QTimer*>();
        if (auto* t = qobject_cast<QTimer*>(w))
            kandidaten << t;
        for (QTimer* t : kandidaten)
            if (t->isActive() && std::find(timer.begin(), timer.end(), t) == timer.end())
                timer.push_back(t);
    }
    return timer;
}

struct Anteile {
    double programm = 0;
    double leer = 0;
    void Melden(benchmark::State& state, size_t timer) const
    {
        state.counters["timers"] = double(timer);
        state.counters["program_cpu_pct"] = programm;
        state.counters["empty_cpu_pct"] = leer;
        state.counters["ratio"] = leer > 0 ? programm / leer : -1.0;
    }
};

// The timers as they run, and in turns the same timers (interval and kind)
// firing into empty slots while those are stopped, five times each, so that
// a change in the machine's load meets both alike; the window thread's CPU
// share of one core in either. The control program is silent while the
// empty timers run.
Anteile ImWechsel(const std::vector<QTimer*>& timer, VykProgrammFaden& vyk)
{
    constexpr int Runden = 5;
    QObject halter;
    std::vector<QTimer*> leere;
    for (const QTimer* p : timer) {
        auto* t = new QTimer(&halter);
        t->setTimerType(p->timerType());
        t->setSingleShot(p->isSingleShot());
        t->setInterval(p->interval());
        QObject::connect(t, &QTimer::timeout, &halter, [] {});
        leere.push_back(t);
    }
    Anteile a;
    for (int r = 0; r < Runden; ++r) {
        a.programm += KernanteilWaehrend(Dauer() / Runden) / Runden;
        vyk.Schweigen(true);
        for (QTimer* t : timer)
            t->stop();
        for (QTimer* t : leere)
            t->start();
        a.leer += KernanteilWaehrend(Dauer() / Runden) / Runden;
        for (QTimer* t : leere)
            t->stop();
        for (QTimer* t : timer)
            t->start();
        vyk.Schweigen(false);
    }
    return a;
}

void BM_Leerlauf_ProgrammGegenLeer(benchmark::State& state)
{
    App();
    for (auto _ : state) {
        QElapsedTimer gesamt;
        gesamt.start();
        TestUmgebung u;
        u.ProgrammAufCom4();
        PtyPaar pty;
        if (!pty.Bereit()) {
            state.SkipWithError("socat is missing");
            return;
        }
        qputenv("VYK_COM4", pty.A().toLocal8Bit());
        auto vyk = std::make_unique<VykProgrammFaden>(pty.B());
        if (!vyk->Bereit()) {
            state.SkipWithError("pty of the control program did not open");
            return;
        }
        auto fenster = std::make_unique<Vyk_Manager>(0, nullptr, nullptr, 0);
        if (!Warten([&] { return fenster->Link.VykVerbindungOK == 1 && fenster->Link.VerbindungsStatus == 3; },
                    15000)) {
            state.SkipWithError("the link did not come up");
            return;
        }
        // Settled: the first status and poll exchanges are over.
        Warten([] { return false; }, 1000);

        const std::vector<QTimer*> programmTimer = LaufendeTimer({fenster.get(), &fenster->Link, &fenster->Mqtt});
        if (qEnvironmentVariableIsSet("VYK_LEERLAUF_TIMER"))
            for (const QTimer* t : programmTimer)
                fprintf(stderr, "timer %d ms, %s\n", t->interval(), t->parent() ? t->parent()->metaObject()->className() : "-");
        const Anteile a = ImWechsel(programmTimer, *vyk);
        if (fenster->Link.VykVerbindungOK != 1) {
            state.SkipWithError("the link went down during the run");
            return;
        }
        fenster.reset();
        vyk.reset();
        for (int n = 1; n <= 40; ++n)
            qunsetenv(QByteArray("VYK_COM") + QByteArray::number(n));

        state.SetIterationTime(gesamt.elapsed() / 1e3);
        a.Melden(state, programmTimer.size());
    }
}

// The link alone, its ticks started as the window starts them, against the
// simulated control program; the count of buffered bytes goes to a spin box
// as on the configuration page. The share of the link in the idle program.
void BM_Leerlauf_LinkGegenLeer(benchmark::State& state)
{
    App();
    for (auto _ : state) {
        QElapsedTimer gesamt;
        gesamt.start();
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        PtyPaar pty;
        if (!pty.Bereit()) {
            state.SkipWithError("socat is missing");
            return;
        }
        qputenv("VYK_COM4", pty.A().toLocal8Bit());
        auto vyk = std::make_unique<VykProgrammFaden>(pty.B());
        if (!vyk->Bereit()) {
            state.SkipWithError("pty of the control program did not open");
            return;
        }
        KonfigurationsWerte werte;
        werte.VorgabenSetzen();
        werte.ComPort = 4;
        auto link = std::make_unique<VykLink>();
        link->EinstellungenSetzen(&werte);
        QSpinBox fuellstand;
        fuellstand.setRange(0, VykVerbindung::EmpfangsGroesse);
        fuellstand.setEnabled(false);
        QObject::connect(link.get(), &VykLink::PufferFuellstand, &fuellstand, &QSpinBox::setValue);
        link->VykSchnittstelleOeffnen();
        link->TakteStarten();
        if (!Warten([&] { return link->VykVerbindungOK == 1 && link->VerbindungsStatus == 3; }, 15000)) {
            state.SkipWithError("the link did not come up");
            return;
        }
        Warten([] { return false; }, 1000);
        const std::vector<QTimer*> linkTimer = LaufendeTimer({link.get()});
        const Anteile a = ImWechsel(linkTimer, *vyk);
        if (link->VykVerbindungOK != 1) {
            state.SkipWithError("the link went down during the run");
            return;
        }
        link.reset();
        vyk.reset();
        qunsetenv("VYK_COM4");
        state.SetIterationTime(gesamt.elapsed() / 1e3);
        a.Melden(state, linkTimer.size());
    }
}

// A link alone on an in-process null-modem pair whose other side holds its
// lines up and stays silent; its settings from a plain record.
struct LinkAllein {
    TestUmgebung u;
    std::shared_ptr<NullModemPaar> paar = NullModemPaar::Erzeugen();
    KonfigurationsWerte werte;
    VykLink link;
    std::unique_ptr<SimVykProgramm> sim;

    LinkAllein()
    {
        u.VerzeichnisseSetzen();
        werte.VorgabenSetzen();
        werte.ComPort = 4;
        SerialPort::VirtuellenPortEintragen(4, paar, 0);
        sim = SimVykProgramm::AufPaar(paar, 1);
        link.EinstellungenSetzen(&werte);
    }
    ~LinkAllein()
    {
        sim.reset();
        SerialPort::VirtuellePortsEntfernen();
    }
    // The link as it is between two frames of a quiet hour.
    void Oben()
    {
        link.VykDatenGueltig = 1;
        link.VykVerbindungOK = 1;
        link.VerbindungsStatus = 3;
        link.AbfrageAnfordern = 0;
        link.SendenErlaubt = 1;
    }
};

void BM_Leerlauf_Sendeschritt(benchmark::State& state)
{
    App();
    LinkAllein l;
    if (!l.link.VykSchnittstelleOeffnen()) {
        state.SkipWithError("the port did not open");
        return;
    }
    for (auto _ : state) {
        l.Oben();
        l.link.timerSlotWriteSlot();
        benchmark::DoNotOptimize(l.link.Verbindung->SendeLaenge);
    }
}

void BM_Leerlauf_Empfangstakt(benchmark::State& state)
{
    App();
    LinkAllein l;
    if (!l.link.VykSchnittstelleOeffnen()) {
        state.SkipWithError("the port did not open");
        return;
    }
    for (auto _ : state) {
        l.Oben();
        l.link.timerAblauf();
        benchmark::DoNotOptimize(l.link.Verbindung->EmpfangsAnzahl());
    }
}

} // namespace

BENCHMARK(BM_Leerlauf_ProgrammGegenLeer)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Leerlauf_LinkGegenLeer)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Leerlauf_Sendeschritt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Leerlauf_Empfangstakt)->Unit(benchmark::kMicrosecond);
