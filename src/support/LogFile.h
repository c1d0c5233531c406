#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QLatin1String>
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>
#include <mutex>

// The process-wide diagnostic log: time-stamped lines appended to one file per day,
// safe to call from any thread, and never failing its caller.
class TLogFile {
public:
    using TClock = std::function<QDateTime()>;
    using TLogCallback = std::function<void(const QString& text)>;

    // Written by the program entry before and after its banner.
    static constexpr QLatin1String Separator{
        "************************************************************"};

    // Per-user state directory: $XDG_STATE_HOME/tastix/Logs (~/.local/state/tastix/Logs).
    static QString DefaultLogDir();
    static QString BaseName() { return QStringLiteral("tastix"); }

    explicit TLogFile(QString logDir = DefaultLogDir(), TClock clock = {});
    ~TLogFile();
    TLogFile(const TLogFile&) = delete;
    TLogFile& operator=(const TLogFile&) = delete;

    static TLogFile& Instance();

    void Debug(const QString& text) noexcept;
    void Error(const QString& text) noexcept;
    // Logs the text as it stands; Debug and Error add their prefix first.
    void Write(const QString& text) noexcept;
    // "prefix(1, True, NULL)"
    void DebugParams(const QString& prefix, const QVariantList& values) noexcept;
    // "prefix(1, 2)=3"
    void DebugResult(const QString& prefix, const QVariantList& values,
                     const QVariant& result) noexcept;
    // The bytes as "prefix" + "0A 1B ..." in lines of at most BytesPerHexLine bytes.
    void DebugHex(const QString& prefix, const QByteArray& data) noexcept;
    static constexpr int BytesPerHexLine = 20;

    // Whether a line would go anywhere: to the file or to a listener. Callers check it
    // before building debug text that costs more than their own work.
    bool Wanted() const noexcept { return wanted_.load(std::memory_order_relaxed); }

    bool Enabled() const;
    void SetEnabled(bool enabled);
    QString FileName() const;
    void SetFileName(const QString& fileName);
    // The name a fresh log object reports before its first write: today's file, the one the
    // lines go to.
    QString DefaultFileName() const;
    QString LogDir() const;
    void SetLogDir(const QString& logDir);

    void Open();
    void Close();
    bool IsOpen() const;

    // Called with every line (already prefixed), whether or not the file is written,
    // on the writer's own thread.
    void SetOnLog(TLogCallback callback);
    void SetClock(TClock clock);

    // Today's file: "<log dir>/tastix_dd.mm.yyyy.log".
    QString DailyFileName(const QDate& date) const;
    // The line as written to the file, CR LF included.
    static QString FormatLine(const QDateTime& time, quint64 threadId, const QString& text);
    // Characters below 32 become '#$0a' so that one message stays one line.
    static QString EscapeControls(const QString& text);
    static QString VariantText(const QVariant& value);
    static quint64 CurrentThreadId();

private:
    QDateTime Now() const;
    void OpenLocked(const QDate& date);
    void CloseLocked();

    mutable std::mutex mutex_; // file, name, directory, enabled flag
    QFile file_;
    QString fileName_;
    QString logDir_;
    bool enabled_ = false;

    mutable std::mutex hooksMutex_; // callback and clock
    TLogCallback onLog_;
    TClock clock_;
    bool listened_ = false;            // under hooksMutex_
    std::atomic<bool> wanted_ = false; // enabled_ or listened_
};
