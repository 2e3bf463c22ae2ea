// Cost of one refresh tick of the state display: the throttle page rewrites
// all 400 rows of 27 cells, the other pages only their visible rows.
#include "MelderTest.h"
#include "state/VykDaten.h"
#include "ui_MelderTest.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

// Every throttle in use; each call changes every number shown, so that every
// cell of the table gets a new text.
void FahrreglerAendern(VykDaten& d, int runde)
{
    for (int nr = 1; nr <= 400; ++nr) {
        FahrreglerEintrag& f = d.Fahrregler[nr];
        f.InBenutzung = 1;
        for (int k = 1; k <= 8; ++k)
            f.Meldung17[k] = static_cast<quint8>(runde + nr + k);
        for (int k = 1; k <= 23; ++k)
            f.Meldung19[k] = static_cast<quint8>(runde + nr + k);
    }
}

struct Panel {
    VykDaten daten;
    std::unique_ptr<MelderTest> p;
    Panel()
    {
        VykDatenInstanz = &daten;
        p = std::make_unique<MelderTest>();
        p->resize(1012, 826);
        p->show();
        QApplication::processEvents();
    }
    ~Panel() { VykDatenInstanz = nullptr; }
};

// Argument 1: with the repaint the tick causes.
void BM_FahrreglerSeiteAlleGeaendert(benchmark::State& state)
{
    const bool zeichnen = state.range(0) != 0;
    Panel panel;
    panel.p->ui->tabWidgetVykDaten->setCurrentIndex(MelderTest::S_Fahrregler);
    int runde = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FahrreglerAendern(panel.daten, ++runde);
        state.ResumeTiming();
        panel.p->TimerSlotUpdate();
        if (zeichnen)
            QApplication::processEvents();
    }
}
BENCHMARK(BM_FahrreglerSeiteAlleGeaendert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FahrreglerSeiteUnveraendert(benchmark::State& state)
{
    const bool zeichnen = state.range(0) != 0;
    Panel panel;
    panel.p->ui->tabWidgetVykDaten->setCurrentIndex(MelderTest::S_Fahrregler);
    FahrreglerAendern(panel.daten, 1);
    panel.p->TimerSlotUpdate();
    QApplication::processEvents();
    for (auto _ : state) {
        panel.p->TimerSlotUpdate();
        if (zeichnen)
            QApplication::processEvents();
    }
}
BENCHMARK(BM_FahrreglerSeiteUnveraendert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The largest table of the visible-row pages.
void BM_BlockSeiteSichtbareZeilen(benchmark::State& state)
{
    Panel panel;
    panel.p->ui->tabWidgetVykDaten->setCurrentIndex(MelderTest::S_Bloecke);
    int runde = 0;
    for (auto _ : state) {
        ++runde;
        for (int b = 1; b <= 40; ++b)
            panel.daten.BlockStatusSetzen(b, (runde + b) & 1, -1, -1, -1, -1, -1, -1, -1);
        panel.p->TimerSlotUpdate();
    }
}
BENCHMARK(BM_BlockSeiteSichtbareZeilen)->Unit(benchmark::kMillisecond);

} // namespace

// The widgets need the application object for the whole run, and it must be
// gone before the program's static objects are.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
