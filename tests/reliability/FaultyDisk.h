#pragma once

#include "SmallDisk.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <ostream>
#include <string>
#include <utility>

enum class TFault { FullDisk, ReadOnlyFolder };

std::string FaultName(TFault fault);

inline void PrintTo(TFault fault, std::ostream* out) {
    *out << FaultName(fault);
}

// A small disk that the test breaks (fills up or makes read-only) and repairs; what it held
// when it broke is what no failed write may change.
class TFaultyDisk : public TSmallDisk {
public:
    TFaultyDisk(const QString& folder, TFault fault) : TSmallDisk(folder, 512), fault_(fault) {}

    void Break();
    void Repair();
    void ExpectUnchanged() const;
    // The message names the file and the system's reason (for an existing file in a
    // read-only folder, Qt's "is not writable", which it finds before writing anything).
    void ExpectClearMessage(const QString& message, const QString& fileName) const;

private:
    QList<std::pair<QString, QByteArray>> Contents() const;

    TFault fault_;
    QList<std::pair<QString, QByteArray>> before_;
};
