// tastix-sim: a simulated keyboard served as device nodes, for end-to-end tests and for trying
// the program without hardware.
#include "sim/KeyboardSimulator.h"
#include "support/Error.h"
#include "tools/FuseNodeServer.h"
#include "tools/SimOptions.h"

#include <QFileInfo>
#include <cstdio>

namespace {

// Writes in the local encoding and flushes at once, so that a process reading the output through a
// pipe sees the line without waiting for the buffer to fill.
void Print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

} // namespace

// Exits with 0 after the help text or a normal stop, with 1 for an EError while loading, serving
// or saving, and with 2 for a command line that Parse refuses.
int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    TSimOptions options;
    bool help = false;
    QString usage;
    try {
        options = TSimOptions::Parse(arguments, help, usage);
    } catch (const EError& e) {
        Print(stderr, QStringLiteral("tastix-sim: %1\nTry tastix-sim --help.").arg(e.Message()));
        return 2;
    }
    if (help) {
        Print(stdout, usage);
        return 0;
    }

    try {
        auto simulator = std::make_shared<TKeyboardSimulator>();
        // A state file that does not exist yet is no error: the keyboard starts without it, and
        // the file is written at the end.
        if (!options.StateFile.isEmpty() && QFileInfo::exists(options.StateFile))
            simulator->LoadState(options.StateFile);
        if (options.RestartMs)
            simulator->SetRestartMs(*options.RestartMs);
        simulator->SetLatencyMs(options.LatencyMs);
        // Set before the server exists, so that the faults are in place for the first exchange it
        // serves.
        for (const TSimFaultOption& fault : options.Faults)
            fault.Apply(*simulator);

        TFuseNodeServer server(simulator, options.FeatureSize, options.Renumber);
        Print(stdout, QStringLiteral("tastix-sim: serving hidraw0 and mvkbddrv in %1")
                          .arg(options.MountPoint));
        server.Run(options.MountPoint);
        // Saving follows Run, so when Run raises an error the state file is not written.
        if (!options.StateFile.isEmpty())
            simulator->SaveState(options.StateFile);
        Print(stdout, QStringLiteral("tastix-sim: stopped"));
    } catch (const EError& e) {
        Print(stderr, QStringLiteral("tastix-sim: %1").arg(e.Message()));
        return 1;
    }
    return 0;
}
