#pragma once

#include <QString>

// Where the shipped files are found: "Data", "Doc" (the user guide), "Driver" and
// "Translations" (the interface's languages) beside the
// executable first (the build tree), then under "../share/tastix" relative to it (an
// installed program). A data directory given on the command line (--data) replaces both.
namespace DataPaths {

// The shipped folder `name` ("Data", "Doc", "Driver", "Translations") for an executable in
// executableDir: beside it, else "../share/tastix/<name>"; when neither exists, the one beside it.
QString FindShippedDir(const QString& executableDir, const QString& name);
// The same for the running executable.
QString ShippedDir(const QString& name);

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
