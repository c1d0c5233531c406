// Process start to the main window shown with a new 128-key layout (offscreen), against the
// same program asked only for its version: what building the window and the layout costs.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Wall time of one run in milliseconds; negative when the program failed.
double RunMs(const QStringList& args) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(TASTIX_GUI), args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return -1;
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void BM_StartToWindowShown(benchmark::State& state) {
    QTemporaryDir dir;
    const QString settingsFile = dir.filePath(QStringLiteral("tastix.ini"));
    QFile settings(settingsFile);
    // Model 5 has 128 keys on 4 layers.
    if (!settings.open(QIODevice::WriteOnly) ||
        settings.write("[SETTINGS]\nKeyboardID=5\nCheckUpdateOnLoad=0\n") < 0) {
        state.SkipWithError("cannot write the settings file");
        return;
    }
    settings.close();
    const QStringList window{QStringLiteral("--settings"), settingsFile,
                             QStringLiteral("--log-dir"), dir.filePath(QStringLiteral("Logs")),
                             QStringLiteral("--quit-when-shown")};
    const QStringList version{QStringLiteral("--version")};
    double windowMs = 0;
    double versionMs = 0;
    for (auto _ : state) {
        const double shown = RunMs(window);
        const double baseline = RunMs(version);
        if (shown < 0 || baseline < 0) {
            state.SkipWithError("tastix failed");
            return;
        }
        windowMs += shown;
        versionMs += baseline;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["window_ms"] = windowMs / runs;
    state.counters["version_ms"] = versionMs / runs;
    state.counters["ratio"] = windowMs / versionMs;
}
BENCHMARK(BM_StartToWindowShown)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
