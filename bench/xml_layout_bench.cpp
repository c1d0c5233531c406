// Save and load of the largest layout through the XML format: the 128-key model with four
// layers, every key a 40-code macro with a melody and a 4 KB picture. The Cyrillic variants
// add a key text, and give the picture a Russian text and font name.
#include "CpuClock.h"
#include "LargeLayout.h"
#include "formats/XmlLayout.h"
#include "keyboards/XmlKeyboard.h"
#include "model/KBLayout.h"
#include "model/Keyboards.h"
#include "model/Layers.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

namespace {

struct TLargest {
    TKeyboards keyboards;
    TKBLayoutFormats registry{&keyboards};
    TXmlLayout* format = new TXmlLayout(&registry);
    TKBLayout layout;

    explicit TLargest(bool cyrillic) {
        TLogFile quiet(QString{});
        TXmlKeyboard(quiet).LoadFromDirectory(QStringLiteral(TASTIX_SOURCE_DATA_DIR "/Keyboards"),
                                              keyboards);
        layout.SetKeyboard(keyboards.ItemByID(LargestModelID));
        FillLargestLayout(layout, 1);
        if (cyrillic)
            AddCyrillicTexts();
    }

    void AddCyrillicTexts() {
        TUpdateLock lock(layout);
        for (int l = 0; l < layout.Layers()->Count(); ++l) {
            const TKeys& keys = *layout.Layers()->Items(l)->Keys();
            for (int k = 0; k < keys.Count(); ++k) {
                TKey& key = *keys.Items(k);
                key.SetText(QStringLiteral("Клавиша %1").arg(k + 1));
                key.Picture()->SetText(QStringLiteral("Итого № %1").arg(k + 1));
                TFontValue font = key.Picture()->Font();
                font.SetName(QStringLiteral("Таймс Кириллица"));
                key.Picture()->SetFont(font);
            }
        }
    }
};

// Argument 1 of a benchmark selects the Cyrillic variant.
TLargest& Largest(const benchmark::State& state) {
    static TLargest latin(false);
    static TLargest cyrillic(true);
    return state.range(0) ? cyrillic : latin;
}

void BM_XmlSaveToText(benchmark::State& state) {
    TLargest& data = Largest(state);
    qint64 size = 0;
    for (auto _ : state)
        size = data.format->SaveToText(data.layout).size();
    state.counters["bytes"] = double(size);
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_XmlSaveToText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_XmlLoadFromText(benchmark::State& state) {
    TLargest& data = Largest(state);
    const QByteArray text = data.format->SaveToText(data.layout);
    for (auto _ : state) {
        TKBLayout layout;
        data.format->LoadFromText(layout, text);
        benchmark::DoNotOptimize(layout.Layers()->Count());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_XmlLoadFromText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_XmlSaveToFile(benchmark::State& state) {
    TLargest& data = Largest(state);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("largest.xml"));
    for (auto _ : state)
        data.format->SaveToFile(data.layout, file);
}
BENCHMARK(BM_XmlSaveToFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_XmlLoadFromFile(benchmark::State& state) {
    TLargest& data = Largest(state);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("largest.xml"));
    data.format->SaveToFile(data.layout, file);
    for (auto _ : state) {
        TKBLayout layout;
        data.format->LoadFromFile(layout, file);
        benchmark::DoNotOptimize(layout.Layers()->Count());
    }
}
BENCHMARK(BM_XmlLoadFromFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What libxml2 alone spends on one save and one load of a file: parsing its text into a
// tree, building the same tree again as writing does, and freeing both. No reader or
// writer on libxml2 gets below this floor.
void Libxml2Floor(const QByteArray& utf8) {
    xmlDocPtr doc = xmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_IGNORE_ENC);
    xmlDocPtr copy = xmlCopyDoc(doc, 1);
    xmlFreeDoc(copy);
    xmlFreeDoc(doc);
}

// Saving and then loading the largest layout's file, against the limit of 50 ms for both,
// and against the libxml2 floor for the same file, all in one run.
void BM_XmlSaveLoadFile(benchmark::State& state) {
    constexpr double LimitMs = 50;
    TLargest& data = Largest(state);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("largest.xml"));
    data.format->SaveToFile(data.layout, file);
    QFile saved(file);
    saved.open(QIODevice::ReadOnly);
    const QByteArray text = saved.readAll(); // ASCII: the Latin variant is UTF-8 as it is
    double ours = 0;
    double floor = 0;
    for (auto _ : state) {
        const double start = ThreadCpuMs();
        data.format->SaveToFile(data.layout, file);
        TKBLayout layout;
        data.format->LoadFromFile(layout, file);
        const double middle = ThreadCpuMs();
        Libxml2Floor(text);
        floor += ThreadCpuMs() - middle;
        ours += middle - start;
        state.SetIterationTime((middle - start) / 1e3);
    }
    const double iterations = double(state.iterations());
    state.counters["cpu_ms"] = ours / iterations;
    state.counters["limit_ratio"] = ours / iterations / LimitMs;
    state.counters["libxml2_floor_ms"] = floor / iterations;
    state.counters["libxml2_share"] = floor / ours;
}
BENCHMARK(BM_XmlSaveLoadFile)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
