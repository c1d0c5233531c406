#pragma once

#include "support/LogFile.h"

#include <QStringList>

// Collects the error lines written to the log while it lives.
class TCliLogCapture {
public:
    TCliLogCapture(TLogFile& log, QStringList& errors) : log_(log) {
        log_.SetOnLog([&errors](const QString& text) {
            if (text.startsWith(QLatin1String("[ERROR] ")))
                errors << text.mid(8);
        });
    }
    ~TCliLogCapture() { log_.SetOnLog({}); }
    TCliLogCapture(const TCliLogCapture&) = delete;
    TCliLogCapture& operator=(const TCliLogCapture&) = delete;

private:
    TLogFile& log_;
};
