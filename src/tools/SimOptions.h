#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TKeyboardSimulator;

// One --fault KIND:N: the simulator's fault KIND for the next N exchanges.
struct TSimFaultOption {
    QString Kind;
    int Count = 0;

    // Sets the fault on the simulator.
    void Apply(TKeyboardSimulator& simulator) const;
    // The kinds with what each does, for the help text.
    static QString KindsHelp();
};

// The command line of tastix-sim.
struct TSimOptions {
    QString MountPoint;
    QString StateFile;
    int FeatureSize = 9;
    int LatencyMs = 0;
    std::optional<int> RestartMs;
    bool Renumber = false;
    QList<TSimFaultOption> Faults;

    // Raises EError with the reason for a command line it cannot take; `help` is set when
    // the user asked for the help text, which `usage` then holds.
    static TSimOptions Parse(const QStringList& arguments, bool& help, QString& usage);
};
