/*
 * Builds time-stamped log lines and appends them to a file named after the day. Debug, Error and
 * the parameter and hex helpers all end in Write, which masks the text, hands it to the listener
 * and, while the log is enabled, formats it and appends it to the file. The file is opened by the
 * first line that needs it, and again after the date, the directory or the enabled flag has
 * changed. Code that needs both mutexes takes mutex_ first and hooksMutex_ second; the listener
 * and the clock are called with neither held.
 */
#include "support/LogFile.h"

#include "support/CardDataMask.h"
#include "support/ProcessWide.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#if defined(Q_OS_LINUX)
#include <unistd.h>
#endif

namespace {

QString DailyName(const QString& logDir, const QDate& date) {
    return logDir + QLatin1Char('/') + TLogFile::BaseName() + QLatin1Char('_') +
           date.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(".log");
}

QString JoinedValues(const QString& prefix, const QVariantList& values) {
    QStringList texts;
    texts.reserve(values.size());
    for (const QVariant& value : values)
        texts.append(TLogFile::VariantText(value));
    return prefix + QLatin1Char('(') + texts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

QString TLogFile::DefaultLogDir() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    const QString state = QStandardPaths::writableLocation(QStandardPaths::GenericStateLocation);
#elif defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Older Qt has no state location: follow the XDG rule by hand.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // The XDG rule has relative paths ignored, so one is treated like a variable that is not set.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
#else
    const QString state = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
    return state + QStringLiteral("/tastix/Logs");
}

TLogFile::TLogFile(QString logDir, TClock clock)
    : logDir_(std::move(logDir)), clock_(std::move(clock)) {
    // Set in the body because fileName_ is declared before logDir_ and clock_: an initialiser
    // would run before the members it is built from exist.
    fileName_ = DailyName(logDir_, Now().date());
}

TLogFile::~TLogFile() {
    Close();
}

TLogFile& TLogFile::Instance() {
    // The shared object starts with the default directory and the system clock, and writes no file
    // until SetEnabled(true).
    return TProcessWide<TLogFile>::Instance();
}

void TLogFile::Debug(const QString& text) noexcept {
    // Write catches its own errors, but joining the strings here can throw as well, and an
    // exception leaving a noexcept method would end the program.
    try {
        Write(QStringLiteral("[DEBUG] ") + text);
    } catch (...) {
    }
}

void TLogFile::Error(const QString& text) noexcept {
    try {
        Write(QStringLiteral("[ERROR] ") + text);
    } catch (...) {
    }
}

void TLogFile::DebugParams(const QString& prefix, const QVariantList& values) noexcept {
    try {
        Debug(JoinedValues(prefix, values));
    } catch (...) {
    }
}

void TLogFile::DebugResult(const QString& prefix, const QVariantList& values,
                           const QVariant& result) noexcept {
    try {
        Debug(JoinedValues(prefix, values) + QLatin1Char('=') + VariantText(result));
    } catch (...) {
    }
}

void TLogFile::DebugHex(const QString& prefix, const QByteArray& data) noexcept {
    try {
        qsizetype offset = 0;
        // The test comes last so that empty data still logs one line with the prefix alone. 45
        // bytes give lines of 20, 20 and 5; 40 bytes give two lines, as offset 40 ends the loop.
        do {
            const QByteArray chunk = data.mid(offset, BytesPerHexLine);
            Debug(prefix + QString::fromLatin1(chunk.toHex(' ').toUpper()));
            offset += BytesPerHexLine;
        } while (offset < data.size());
    } catch (...) {
    }
}

void TLogFile::Write(const QString& line) noexcept {
    try {
        // Card numbers never reach the log, whoever writes them.
        const QString text = CardDataMask::MaskNumbers(line);
        TLogCallback onLog;
        {
            // The callback is copied and the lock released before the call, so a listener may
            // itself call SetOnLog; std::mutex cannot be locked twice by one thread.
            std::lock_guard lock(hooksMutex_);
            onLog = onLog_;
        }
        if (onLog) {
            try {
                onLog(text);
            } catch (...) {
                // A failing listener must not cost the file its line.
            }
        }

        {
            // Formatting a line costs more than most callers' own work: skip it when
            // the line could go nowhere.
            std::lock_guard lock(mutex_);
            if (!enabled_)
                return;
        }
        // Time and text are prepared without the lock, so lines from two threads can stand in the
        // file slightly out of time order.
        const QDateTime now = Now();
        const QByteArray line = FormatLine(now, CurrentThreadId(), text).toUtf8();

        std::lock_guard lock(mutex_);
        // Asked again because SetEnabled may have run on another thread since the first check
        // released the lock.
        if (!enabled_)
            return;
        // A new date means a new file: this is the roll-over after midnight.
        if (DailyName(logDir_, now.date()) != fileName_)
            CloseLocked();
        if (!file_.isOpen())
            OpenLocked(now.date());
        if (file_.isOpen()) {
            file_.write(line);
            file_.flush();
        }
    } catch (...) {
        // Logging never fails its caller; the line is lost.
    }
}

bool TLogFile::Enabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void TLogFile::SetEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    // Without this return, setting the same value again would close an open file.
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    {
        // Both locks are held while wanted_ is worked out, since enabled_ belongs to one and
        // listened_ to the other; SetOnLog does the same.
        std::lock_guard hooks(hooksMutex_);
        wanted_ = enabled_ || listened_;
    }
    CloseLocked();
}

QString TLogFile::FileName() const {
    std::lock_guard lock(mutex_);
    return fileName_;
}

void TLogFile::SetFileName(const QString& fileName) {
    std::lock_guard lock(mutex_);
    if (fileName_ == fileName)
        return;
    CloseLocked();
    fileName_ = fileName;
}

QString TLogFile::DefaultFileName() const {
    // The clock is read before mutex_ is taken, so that a caller's clock function never runs under
    // that lock. Open and Write keep to this too.
    const QDate today = Now().date();
    std::lock_guard lock(mutex_);
    return DailyName(logDir_, today);
}

QString TLogFile::LogDir() const {
    std::lock_guard lock(mutex_);
    return logDir_;
}

void TLogFile::SetLogDir(const QString& logDir) {
    std::lock_guard lock(mutex_);
    if (logDir_ == logDir)
        return;
    // The next line written opens a file in the new directory; fileName_ follows when OpenLocked
    // succeeds.
    CloseLocked();
    logDir_ = logDir;
}

// Opens the file even while the log is disabled, but Write still leaves it alone until it is
// enabled.
void TLogFile::Open() {
    const QDate today = Now().date();
    std::lock_guard lock(mutex_);
    if (!file_.isOpen())
        OpenLocked(today);
}

void TLogFile::Close() {
    std::lock_guard lock(mutex_);
    CloseLocked();
}

bool TLogFile::IsOpen() const {
    std::lock_guard lock(mutex_);
    return file_.isOpen();
}

void TLogFile::SetOnLog(TLogCallback callback) {
    std::lock_guard lock(mutex_); // taken before hooksMutex_, as everywhere
    std::lock_guard hooks(hooksMutex_);
    onLog_ = std::move(callback);
    listened_ = bool(onLog_);
    wanted_ = enabled_ || listened_;
}

void TLogFile::SetClock(TClock clock) {
    std::lock_guard lock(hooksMutex_);
    clock_ = std::move(clock);
}

QString TLogFile::DailyFileName(const QDate& date) const {
    std::lock_guard lock(mutex_);
    return DailyName(logDir_, date);
}

QString TLogFile::FormatLine(const QDateTime& time, quint64 threadId, const QString& text) {
    // The text is filled in last, so that a "%1" inside it is not taken for a place marker by a
    // later arg. Thread 1234 shows as 00001234; an id of more than eight digits is not cut.
    return QStringLiteral("[%1 ] [%2] %3\r\n")
        .arg(time.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz")))
        .arg(threadId, 8, 10, QLatin1Char('0'))
        .arg(EscapeControls(text));
}

QString TLogFile::EscapeControls(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 32)
            result += QStringLiteral("'#$%1'").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            result += c;
    }
    return result;
}

QString TLogFile::VariantText(const QVariant& value) {
    if (value.isNull())
        return QStringLiteral("NULL");
    // Bool needs its own case because QVariant would give "true" and "false" in lower case.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

quint64 TLogFile::CurrentThreadId() {
#if defined(Q_OS_LINUX)
    // The kernel's thread id: small, and the one tools like top and gdb show.
    return static_cast<quint64>(::gettid());
#else
    return static_cast<quint64>(reinterpret_cast<quintptr>(QThread::currentThreadId()));
#endif
}

QDateTime TLogFile::Now() const {
    TClock clock;
    {
        std::lock_guard lock(hooksMutex_);
        clock = clock_;
    }
    // The copy is called after the lock is released; an empty function means the system time.
    return clock ? clock() : QDateTime::currentDateTime();
}

// The caller holds mutex_. After a failed open file_ stays closed and fileName_ unchanged, so the
// next line written tries again.
void TLogFile::OpenLocked(const QDate& date) {
    if (file_.isOpen())
        return;
    QDir().mkpath(logDir_); // a failure shows as the open failing below
    const QString name = DailyName(logDir_, date);
    file_.setFileName(name);
    // Unbuffered: a line the disk does not take is lost at once, rather than staying in a
    // buffer that a failed flush leaves behind the lines after it.
    if (file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        fileName_ = name;
}

void TLogFile::CloseLocked() {
    if (file_.isOpen())
        file_.close();
}
