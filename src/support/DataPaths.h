#pragma once

#include <QString>

// Where the shipped data files are found: "Data" beside the executable first (the build
// tree), then "../share/tastix/Data" relative to it (an installed program). A directory
// given on the command line (--data) replaces both.
namespace DataPaths {

// The data directory for an executable in executableDir. When neither place exists the
// one beside the executable is returned, so that messages name where it was looked for.
QString FindDataDir(const QString& executableDir);
// The override when one is given, else FindDataDir for the running executable.
QString DataDir(const QString& overrideDir = {});

// "<data>/Keyboards": one keyboard model definition per "*.xml" file.
QString KeyboardsDir(const QString& dataDir);
// "<data>/Keydefs/Keydefs.xml": the standard code tables.
QString StdCodesPath(const QString& dataDir);

} // namespace DataPaths
