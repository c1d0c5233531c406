// Start-up data load through the keyboard manager on the shipped data, and the whole run of
// "tastix-cli models" as a user sees it (process start, data load, output).
#include "manager/KeyboardManager.h"
#include "support/AppSettings.h"
#include "support/LogFile.h"

#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_ManagerLoadData(benchmark::State& state) {
    QTemporaryDir dir;
    TLogFile log(dir.filePath(QStringLiteral("Logs")));
    TAppSettings settings(dir.filePath(QStringLiteral("tastix.ini")), log);
    for (auto _ : state) {
        TKeyboardManager manager(QStringLiteral(TASTIX_SOURCE_DATA_DIR), settings, log);
        manager.LoadData();
        benchmark::DoNotOptimize(manager.Keyboards().Count());
    }
}
BENCHMARK(BM_ManagerLoadData)->Unit(benchmark::kMillisecond);

// Twenty runs of the built tool; the reported time is the mean wall time of one run.
void BM_CliModels(benchmark::State& state) {
    QTemporaryDir dir;
    const QStringList args{QStringLiteral("models"), QStringLiteral("--settings"),
                           dir.filePath(QStringLiteral("tastix.ini")), QStringLiteral("--log-dir"),
                           dir.filePath(QStringLiteral("Logs"))};
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral(TASTIX_CLI), args);
        if (!process.waitForFinished(10000) || process.exitCode() != 0) {
            state.SkipWithError("tastix-cli models failed");
            break;
        }
        benchmark::DoNotOptimize(process.readAllStandardOutput());
    }
}
BENCHMARK(BM_CliModels)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
