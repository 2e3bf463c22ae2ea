// Cost of the frame search on the receive buffer.
#include "protocol/Rahmensuche.h"
#include "protocol/VykRahmen.h"
#include "VykVerbindung.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QRandomGenerator>

#include <memory>

namespace {

// Back-to-back frames of mixed types and sizes, as a burst from the control
// program looks.
QByteArray Rahmenfolge(int anzahl)
{
    QByteArray r;
    QRandomGenerator zufall(1);
    for (int i = 0; i < anzahl; ++i) {
        QByteArray f;
        switch (i % 4) {
        case 0: // LED bank, addressed, 16 data bytes
            f = QByteArray(20, 0);
            f[0] = 1;
            f[1] = 16;
            break;
        case 1: // acknowledgement
            f = QByteArray(2, 0);
            f[0] = 99;
            break;
        case 2: // message text with two lines
            f = QByteArray::fromRawData("\x28\x01\x00\x02\x03" "abc" "\x02" "de" "\x00", 12);
            break;
        default: // button
            f = QByteArray(5, 0);
            f[0] = 28;
            break;
        }
        f = QByteArray(f.constData(), f.size());
        for (int k = 2; k < f.size() && f[0] != 40; ++k)
            f[k] = char(zufall.bounded(256));
        f.append(char(VykRahmen::Pruefbyte(reinterpret_cast<const quint8*>(f.constData()), int(f.size()))));
        r.append(f);
    }
    return r;
}

// A full buffer in which no frame is valid. Kinds: 0 start bytes and
// lengths, 1 every byte value alike (as line noise looks), 2 as 0 with one
// byte in 64 zero (message texts whose walks end at zeros).
QByteArray VollerMuell(int art = 0)
{
    QByteArray r(VykVerbindung::EmpfangsGroesse, 0);
    static const quint8 starts[] = {1, 17, 25, 28, 40, 99, 0x81, 36};
    QRandomGenerator zufall(2);
    for (int i = 0; i < r.size(); ++i) {
        const quint32 z = zufall.generate();
        if (art == 1)
            r[i] = char(z);
        else if (art == 2 && (z >> 26) == 0)
            r[i] = 0;
        else
            r[i] = char((z & 1) ? starts[(z >> 1) % 8] : (z >> 8) % 40 + 1);
    }
    Rahmensuche suche;
    for (;;) {
        const Rahmensuche::Ergebnis e =
            suche.Suchen(reinterpret_cast<const quint8*>(r.constData()), int(r.size()));
        if (!e.gefunden)
            break;
        r[e.position] = 7; // not a start byte
    }
    return r;
}

void BM_RahmenAbarbeiten(benchmark::State& state)
{
    const int anzahl = int(state.range(0));
    const QByteArray folge = Rahmenfolge(anzahl);
    auto v = std::make_unique<VykVerbindung>();
    for (auto _ : state) {
        state.PauseTiming();
        v->VykEmpfangspufferLeeren();
        v->Anhaengen(folge.constData(), int(folge.size()));
        state.ResumeTiming();
        int gefunden = 0;
        while (v->EmpfangsAnzahl() >= 3 && v->EmpfangsRahmenSuchen()) {
            v->EmpfangsBytesEntfernen(v->EmpfangsRahmenLaenge());
            ++gefunden;
        }
        if (gefunden != anzahl || v->EmpfangsAnzahl() != 0)
            state.SkipWithError("not every frame was found");
    }
    state.SetBytesProcessed(state.iterations() * folge.size());
    state.SetItemsProcessed(state.iterations() * anzahl);
}
BENCHMARK(BM_RahmenAbarbeiten)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// Arguments: noise kind (see VollerMuell), marking (1: vector instructions
// where the processor has them, 0: portable).
void BM_VollerPufferOhneRahmen(benchmark::State& state)
{
    // Built once per kind: taking out the frames found costs far more than
    // the search measured, and the benchmark function runs several times.
    static QByteArray muellNach[3];
    QByteArray& muell = muellNach[state.range(0)];
    if (muell.isEmpty())
        muell = VollerMuell(int(state.range(0)));
    Rahmensuche::VektorErlauben(state.range(1) == 1);
    auto v = std::make_unique<VykVerbindung>();
    v->Anhaengen(muell.constData(), int(muell.size()));
    for (auto _ : state) {
        if (v->EmpfangsRahmenSuchen())
            state.SkipWithError("found a frame in garbage");
        benchmark::DoNotOptimize(v->EmpfangsAnzahl());
    }
    Rahmensuche::VektorErlauben(true);
    state.SetBytesProcessed(state.iterations() * muell.size());
}
BENCHMARK(BM_VollerPufferOhneRahmen)
    ->ArgNames({"art", "vektor"})
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

} // namespace
