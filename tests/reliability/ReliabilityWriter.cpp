// Writes the settings file or the simulator state file for the reliability tests: once, or
// over and over alternating two contents until it is killed.
//   reliability_writer settings|simstate FILE VARIANT   one save of that variant
//   reliability_writer settings|simstate FILE loop      variants 0 and 1 in turn; prints
//                                                        "saving" once the first save is done
#include "sim/KeyboardSimulator.h"
#include "support/AppSettings.h"
#include "support/Error.h"
#include "support/LogFile.h"

#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <functional>

namespace {

void FillSettings(TAppSettings& settings, int variant) {
    settings.SetDeviceName(variant ? QStringLiteral("USB keyboard 2") : QStringLiteral("PS/2"));
    settings.SetKeyboardID(variant ? 5 : 1);
    settings.SetSaveBeforeUpload(variant);
    settings.SetViewMode(variant ? 2 : 0);
    settings.SetDevicePaths(variant ? QStringList{QStringLiteral("/dev/hidraw3")}
                                    : QStringList{QStringLiteral("sim"), QStringLiteral("ps2")});
    QList<TAppSettings::TMruEntry> mru;
    for (int n = 0; n < (variant ? 2 : 8); ++n)
        mru.append({QStringLiteral("/home/user/layouts/layout %1-%2.xml").arg(variant).arg(n), n});
    settings.SetMru(mru);
}

TSimState SimState(int variant) {
    TSimState state = TSimState::Default();
    if (variant) {
        for (qsizetype i = 0; i < state.LayoutMemory.size(); ++i)
            state.LayoutMemory[i] = static_cast<char>(i * 13 + 1);
        state.ShortedRows = 0x0101;
    }
    return state;
}

int Run(const QString& kind, const QString& fileName, const QString& variant) {
    // The log stays off, so no line lands beside the file.
    TLogFile log(QFileInfo(fileName).absolutePath() + QStringLiteral("/Logs"));
    TAppSettings settings(fileName, log);
    TKeyboardSimulator simulator;
    std::function<void(int)> save;
    if (kind == QLatin1String("settings")) {
        save = [&](int v) {
            FillSettings(settings, v);
            if (!settings.SaveSettings())
                throw EError(QStringLiteral("Cannot save the settings"));
        };
    } else if (kind == QLatin1String("simstate")) {
        save = [&](int v) {
            simulator.SetState(SimState(v));
            simulator.SaveState(fileName);
        };
    } else {
        throw EError(QStringLiteral("Unknown kind \"%1\"").arg(kind));
    }

    if (variant != QLatin1String("loop")) {
        save(variant.toInt());
        return 0;
    }
    for (int n = 0;; ++n) {
        save(n % 2);
        if (n == 0) {
            std::puts("saving");
            std::fflush(stdout);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: reliability_writer settings|simstate FILE VARIANT|loop\n", stderr);
        return 2;
    }
    try {
        return Run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                   QString::fromLocal8Bit(argv[3]));
    } catch (const EError& e) {
        std::fprintf(stderr, "reliability_writer: %s\n", e.what());
        return 1;
    }
}
