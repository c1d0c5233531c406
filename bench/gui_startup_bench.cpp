// Process start to the main window shown with a new 128-key layout (offscreen), against a bare
// Qt main window of the same shape started in the same run: what the program adds to Qt's own
// start. The program asked only for its version is the third figure: loading and linking alone.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Wall time of one run in milliseconds; negative when the program failed.
double RunMs(const QString& program, const QStringList& args) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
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
    const QString tastix = QStringLiteral(TASTIX_GUI);
    const QStringList window{QStringLiteral("--settings"), settingsFile,
                             QStringLiteral("--log-dir"), dir.filePath(QStringLiteral("Logs")),
                             QStringLiteral("--quit-when-shown")};
    double windowMs = 0;
    double bareMs = 0;
    double versionMs = 0;
    for (auto _ : state) {
        // Interleaved, so a busy spell of the machine weighs on all three alike.
        const double shown = RunMs(tastix, window);
        const double bare = RunMs(QStringLiteral(BARE_WINDOW), {});
        const double version = RunMs(tastix, {QStringLiteral("--version")});
        if (shown < 0 || bare < 0 || version < 0) {
            state.SkipWithError("a program failed to start");
            return;
        }
        windowMs += shown;
        bareMs += bare;
        versionMs += version;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["window_ms"] = windowMs / runs;
    state.counters["bare_window_ms"] = bareMs / runs;
    state.counters["version_ms"] = versionMs / runs;
    state.counters["ratio_to_bare"] = windowMs / bareMs;
}
BENCHMARK(BM_StartToWindowShown)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
