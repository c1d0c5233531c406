// Layout model costs on the largest layout: 16 x 8 keys on 4 layers, every key a macro of
// 40 codes with a sound.
#include "GridKeyboard.h"
#include "model/KBLayout.h"
#include "model/Layers.h"

#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

// A full pass covers 16 * 8 * 4 = 512 keys; the benchmarks that touch every layer report that
// product as items per iteration, so their rates are per key.
constexpr int Cols = 16;
constexpr int Rows = 8;
constexpr int LayerCount = 4;

// Twenty codes: ten keys pressed and released in turn.
QString TwentyCodes(const char* keys) {
    QStringList codes;
    // Stops at the terminating zero; "AB" gives "+A -A +B -B", so ten letters make the twenty
    // codes.
    for (const char* key = keys; *key; ++key) {
        const QString name = QString(QLatin1Char(*key));
        codes << QLatin1Char('+') + name << QLatin1Char('-') + name;
    }
    return codes.join(QLatin1Char(' '));
}

// The layout is given the address of the keyboard beside it, so the keyboard is declared first: it
// is built before the layout and destroyed after it.
struct TLargeLayout {
    TKeyboard keyboard;
    TKBLayout layout;

    TLargeLayout() {
        FillKeyboard(keyboard, Cols, Rows, LayerCount, 8);
        layout.SetKeyboard(&keyboard);
        const QString press = TwentyCodes("ABCDEFGHIJ");
        const QString release = TwentyCodes("KLMNOPQRST");
        // Held until the constructor returns, so the key edits and the final SelectAll all run
        // under the lock.
        TUpdateLock lock(layout);
        for (int l = 0; l < layout.Layers()->Count(); ++l) {
            const TKeys* keys = layout.Layers()->Items(l)->Keys();
            for (int k = 0; k < keys->Count(); ++k) {
                TKey* key = keys->Items(k);
                key->SetKeyType(ktMacros);
                key->PressCodes()->SetText(press);
                key->ReleaseCodes()->SetText(release);
                key->Notes()->SetText(QStringLiteral("C1;10;5;E1;10;5;G1;20;7"));
            }
        }
        layout.SelectAll();
    }
};

TLargeLayout& Large() {
    // Built on the first call and then shared by BM_IsValid and BM_Assign; the benchmarks that
    // rebuild keys make their own layout, so this one keeps its content.
    static TLargeLayout large;
    return large;
}

void BM_IsValid(benchmark::State& state) {
    TKBLayout& layout = Large().layout;
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.IsValid());
    state.SetItemsProcessed(state.iterations() * Cols * Rows * LayerCount);
}
BENCHMARK(BM_IsValid)->Unit(benchmark::kMillisecond);

void BM_Assign(benchmark::State& state) {
    // Outlives the iterations: the first Assign fills a fresh layout, later ones replace content
    // that is already there.
    TKBLayout target;
    for (auto _ : state) {
        target.Assign(Large().layout);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Cols * Rows * LayerCount);
}
BENCHMARK(BM_Assign)->Unit(benchmark::kMillisecond);

// One layer's keys rebuilt from the model, content carried over by number.
void BM_RebuildKeys(benchmark::State& state) {
    TLargeLayout large;
    TKeys* keys = large.layout.Layers()->Items(0)->Keys();
    TUpdateLock lock(large.layout);
    for (auto _ : state) {
        TKBLayout::RebuildKeys(*keys, large.keyboard);
        benchmark::ClobberMemory();
    }
    // Only layer 0 is rebuilt, hence 16 * 8 = 128 items without the layer factor.
    state.SetItemsProcessed(state.iterations() * Cols * Rows);
}
BENCHMARK(BM_RebuildKeys)->Unit(benchmark::kMillisecond);

// Rebinding the whole layout: every layer's keys and key lock.
void BM_UpdateKeyboard(benchmark::State& state) {
    TLargeLayout large;
    for (auto _ : state) {
        large.layout.UpdateKeyboard();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Cols * Rows * LayerCount);
}
BENCHMARK(BM_UpdateKeyboard)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
