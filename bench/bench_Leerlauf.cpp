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
#include "BenchStuetze.h"
#include "LinkAufPaar.h"
#include "PtyPaar.h"
#include "TestUmgebung.h"
#include "VykLink.h"
#include "VykProgrammFaden.h"
#include "VykVerbindung.h"
#include "Vyk_Manager.h"
#include "files/KonfigurationsWerte.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

#include <cstdio>

namespace {

using BenchStuetze::ThreadCpuMs;
using BenchStuetze::Warten;

int Dauer() { return BenchStuetze::Dauer("VYK_LEERLAUF_MS", 10000); }

QApplication& App() { return BenchStuetze::App("bench_Leerlauf"); }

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

// One idle run against the simulated control program on a pty pair: the
// real main window (`mitFenster`), or the link alone with its own ticks and
// its fill level shown in a spin box as on the configuration page.
void GegenLeer(benchmark::State& state, bool mitFenster)
{
    App();
    for (auto _ : state) {
        QElapsedTimer gesamt;
        gesamt.start();
        TestUmgebung u;
        if (mitFenster)
            u.ProgrammAufCom4();
        else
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
        std::unique_ptr<Vyk_Manager> fenster;
        std::unique_ptr<QSpinBox> fuellstand;
        std::unique_ptr<VykLink> eigener;
        VykLink* link = nullptr;
        if (mitFenster) {
            fenster = std::make_unique<Vyk_Manager>(0, nullptr, nullptr, 0);
            link = &fenster->Link;
        } else {
            werte.VorgabenSetzen();
            werte.ComPort = 4;
            eigener = std::make_unique<VykLink>();
            link = eigener.get();
            link->EinstellungenSetzen(&werte);
            fuellstand = std::make_unique<QSpinBox>();
            fuellstand->setRange(0, VykVerbindung::EmpfangsGroesse);
            fuellstand->setEnabled(false);
            QObject::connect(link, &VykLink::PufferFuellstand, fuellstand.get(), &QSpinBox::setValue);
            link->VykSchnittstelleOeffnen();
            link->TakteStarten();
        }
        if (!Warten([&] { return link->VykVerbindungOK == 1 && link->VerbindungsStatus == 3; }, 15000)) {
            state.SkipWithError("the link did not come up");
            return;
        }
        // Settled: the first status and poll exchanges are over.
        Warten([] { return false; }, 1000);

        const std::vector<QTimer*> timer = mitFenster ? LaufendeTimer({fenster.get(), link, &fenster->Mqtt})
                                                      : LaufendeTimer({link});
        if (mitFenster && qEnvironmentVariableIsSet("VYK_LEERLAUF_TIMER"))
            for (const QTimer* t : timer)
                fprintf(stderr, "timer %d ms, %s\n", t->interval(), t->parent() ? t->parent()->metaObject()->className() : "-");
        const Anteile a = ImWechsel(timer, *vyk);
        if (link->VykVerbindungOK != 1) {
            state.SkipWithError("the link went down during the run");
            return;
        }
        link = nullptr;
        fenster.reset();
        eigener.reset();
        vyk.reset();
        // The window's environment points every COM port somewhere.
        for (int n = 1; n <= 40; ++n)
            qunsetenv(QByteArray("VYK_COM") + QByteArray::number(n));

        state.SetIterationTime(gesamt.elapsed() / 1e3);
        a.Melden(state, timer.size());
    }
}

void BM_Leerlauf_ProgrammGegenLeer(benchmark::State& state) { GegenLeer(state, true); }

// The link alone, its ticks started as the window starts them, against the
// simulated control program; the count of buffered bytes goes to a spin box
// as on the configuration page. The share of the link in the idle program.
void BM_Leerlauf_LinkGegenLeer(benchmark::State& state) { GegenLeer(state, false); }

// One call of `schritt` per iteration on a link alone whose port is open,
// each from the state the link is in between two frames of a quiet hour;
// the other side of the port holds its lines up and stays silent.
template <typename Schritt>
void Leerschritt(benchmark::State& state, Schritt schritt)
{
    App();
    LinkAufPaar l;
    if (!l.link.VykSchnittstelleOeffnen()) {
        state.SkipWithError("the port did not open");
        return;
    }
    for (auto _ : state) {
        l.link.VykDatenGueltig = 1;
        l.link.VykVerbindungOK = 1;
        l.link.VerbindungsStatus = 3;
        l.link.AbfrageAnfordern = 0;
        l.link.SendenErlaubt = 1;
        schritt(l.link);
    }
}

void BM_Leerlauf_Sendeschritt(benchmark::State& state)
{
    Leerschritt(state, [](VykLink& link) {
        link.timerSlotWriteSlot();
        benchmark::DoNotOptimize(link.Verbindung->SendeLaenge);
    });
}

void BM_Leerlauf_Empfangstakt(benchmark::State& state)
{
    Leerschritt(state, [](VykLink& link) {
        link.timerAblauf();
        benchmark::DoNotOptimize(link.Verbindung->EmpfangsAnzahl());
    });
}

} // namespace

BENCHMARK(BM_Leerlauf_ProgrammGegenLeer)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Leerlauf_LinkGegenLeer)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Leerlauf_Sendeschritt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Leerlauf_Empfangstakt)->Unit(benchmark::kMicrosecond);
