/*
 * Builds, fills and tears down the object that holds the code tables, keyboard models, layout
 * formats and driver, and provides the process-wide instance of it. The constructor makes empty
 * containers and hooks the driver to the progress tracker; LoadData then fills the tables and
 * models. The process-wide instance takes its data directory and device options from variables
 * under a mutex, which must be set before it is first used. Teardown follows the references
 * between the parts, users before what they use.
 */
#include "manager/KeyboardManager.h"

#include "device/KeyboardDriver.h"
#include "formats/BinLayout13.h"
#include "formats/BinLayout28.h"
#include "formats/BinLayout30.h"
#include "formats/XmlLayout.h"
#include "keyboards/XmlCodeTables.h"
#include "keyboards/XmlKeyboard.h"
#include "manager/Progress.h"
#include "model/KBLayout.h"
#include "support/AppSettings.h"
#include "support/DataPaths.h"
#include "support/Error.h"
#include "support/LogFile.h"
#include "support/ProcessWide.h"

#include <QCoreApplication>
#include <QDir>
#include <mutex>

namespace {

// Guards what the process-wide manager is built with.
std::mutex processSetupMutex;
QString processDataDir;
TSystemDeviceOptions processDeviceOptions;

QString ProcessDataDir() {
    std::lock_guard lock(processSetupMutex);
    return processDataDir;
}

TSystemDeviceOptions ProcessDeviceOptions() {
    std::lock_guard lock(processSetupMutex);
    return processDeviceOptions;
}

QString ApplicationDir() {
    // applicationDirPath needs an application object; without one the current directory stands in.
    const QString dir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(dir).absolutePath() + QLatin1Char('/');
}

// The process-wide manager loads its data as part of its creation.
class TLoadedKeyboardManager : public TKeyboardManager {
public:
    // The base is complete by now, so LoadData finds every container and format in place.
    TLoadedKeyboardManager() { LoadData(); }
};

} // namespace

TKeyboardManager::TKeyboardManager()
    : TKeyboardManager(DataPaths::DataDir(ProcessDataDir()), TAppSettings::Instance(),
                       TLogFile::Instance(),
                       SystemDeviceSource(TAppSettings::Instance(), TLogFile::Instance(),
                                          ProcessDeviceOptions())) {}

TKeyboardManager::TKeyboardManager(QString dataDir, TAppSettings& settings, TLogFile& log,
                                   IDeviceSourcePtr deviceSource, TProgress* progress)
    : settings_(settings), log_(log), progress_(progress ? *progress : TProgress::Instance()),
      deviceSource_(deviceSource ? std::move(deviceSource) : SystemDeviceSource(settings, log)),
      dataDir_(std::move(dataDir)) {
    log_.Debug(QStringLiteral("TKeyboardManager.Create.0"));
    devices_ = std::make_unique<TKeyboardDevices>();
    driver_ = std::make_shared<TKeyboardDriver>();
    driver_->SetLog(&log_);
    // The command being sent is what the progress window shows.
    driver_->SetOnStatus(
        [&progress = progress_](const QString& text) { progress.SetStatusText(text); });
    // An aborted job sends nothing more but what returns the keyboard to its program.
    driver_->SetOnExchange([this] {
        // RestoreProgramMode sets the flag; without it the abort that ended a write would also
        // stop the commands that bring the keyboard back.
        if (!restoringMode_)
            progress_.CheckAborted();
    });
    layouts_ = std::make_unique<TKBLayouts>();
    keyboards_ = std::make_unique<TKeyboards>();
    // The formats are given the pointer to keyboards_, so the models' container must exist first.
    CreateFormats();
    codeTables_ = std::make_unique<TCodeTables>();
    codeTable_ = std::make_unique<TCodeTable>();
    lastDir_ = ApplicationDir();
    CreatePS2Device();
    log_.Debug(QStringLiteral("TKeyboardManager.Create.1"));
}

TKeyboardManager::~TKeyboardManager() {
    log_.Debug(QStringLiteral("TKeyboardManager.Destroy.0"));
    devices_.reset();
    // Layouts refer to the models and their codes to the merged table: they go first, and
    // the model stops using the merged table before it goes.
    layouts_.reset();
    // The formats hold a pointer to keyboards_ and go before it; this also ends xmlFormat_, which
    // openFormats_ owns.
    openFormats_.reset();
    saveFormats_.reset();
    binFormats_.reset();
    keyboards_.reset();
    // The installed table is one for the whole process and may belong to another manager, as it
    // does for the managers of a batch. Only the manager that owns it takes it out.
    if (&MergedCodeTable() == codeTable_.get())
        InstallMergedCodeTable(nullptr);
    codeTable_.reset();
    codeTables_.reset();
    driver_->SetOnStatus({});
    // The driver is shared and may outlive the manager, while this callback captures the manager
    // itself.
    driver_->SetOnExchange({});
    log_.Debug(QStringLiteral("TKeyboardManager.Destroy.1"));
}

void TKeyboardManager::SetProcessDataDir(const QString& dataDir) {
    std::lock_guard lock(processSetupMutex);
    processDataDir = dataDir;
}

void TKeyboardManager::SetProcessDeviceOptions(TSystemDeviceOptions options) {
    std::lock_guard lock(processSetupMutex);
    processDeviceOptions = std::move(options);
}

// The order in each list carries meaning. Open and save formats are chosen by their position in
// the file dialog's filter: 0 is XML, 1 the 2.8 image, 2 the 3.0 image. The binary list is
// searched by version from the newest on, and its last entry, 1.3, serves whatever the others do
// not. Each list owns the formats created for it.
void TKeyboardManager::CreateFormats() {
    openFormats_ = std::make_unique<TKBLayoutFormats>(keyboards_.get());
    xmlFormat_ = new TXmlLayout(openFormats_.get());
    new TBinLayout28(openFormats_.get());
    new TBinLayout30(openFormats_.get());

    saveFormats_ = std::make_unique<TKBLayoutFormats>(keyboards_.get());
    new TXmlLayout(saveFormats_.get());
    new TBinLayout28(saveFormats_.get());
    new TBinLayout30(saveFormats_.get());

    binFormats_ = std::make_unique<TKBLayoutFormats>(keyboards_.get());
    new TBinLayout30(binFormats_.get());
    new TBinLayout28(binFormats_.get());
    new TBinLayout13(binFormats_.get());
}

void TKeyboardManager::LoadData() {
    log_.Debug(QStringLiteral("TKeyboardManager.LoadData"));
    LoadCodeTables();
    // The merge reads the tables just loaded, and the result is installed for the whole process,
    // replacing the table another manager may have installed.
    codeTable_->Merge(*codeTables_);
    InstallMergedCodeTable(codeTable_.get());
    // A failure here is only logged, so start-up goes on, possibly without models;
    // GetDefaultKeyboard then fails.
    LoadKeyboards(GetKeyboardPath(), false);
}

void TKeyboardManager::LoadCodeTables() {
    log_.Debug(QStringLiteral("TKeyboardManager.LoadCodeTables"));
    // A missing or broken file is logged and the built-in tables take its place.
    TXmlCodeTables(log_).LoadOrDefaults(GetStdCodesPath(), *codeTables_);
}

void TKeyboardManager::LoadKeyboards(const QString& path, bool reraise) {
    log_.Debug(QStringLiteral("TKeyboardManager.LoadKeyboards"));
    // Only EError is caught; other exceptions reach the caller whatever reraise says.
    try {
        TXmlKeyboard(log_).LoadFromDirectory(path, *keyboards_);
    } catch (const EError& e) {
        log_.Error(QStringLiteral("LoadKeyboards: ") + e.Message());
        if (reraise)
            throw;
    }
}

QString TKeyboardManager::GetStdCodesPath() const {
    return DataPaths::StdCodesPath(dataDir_);
}

QString TKeyboardManager::GetKeyboardPath() const {
    return DataPaths::KeyboardsDir(dataDir_);
}

TKeyboard& TKeyboardManager::GetDefaultKeyboard() const {
    // An identifier that no loaded model has is no error: the first model takes its place.
    if (TKeyboard* keyboard = keyboards_->FindByID(settings_.KeyboardID()))
        return *keyboard;
    if (keyboards_->Count() == 0)
        throw EError(QStringLiteral("No keyboard definitions exists"));
    return *keyboards_->Items(0);
}

TKBLayoutFormat& TKeyboardManager::GetBinFormat(quint16 version) {
    log_.DebugParams(QStringLiteral("TKeyboardManager.GetBinFormat"), {static_cast<int>(version)});
    // The format stays owned by binFormats_, so the reference is good only while the manager
    // lives.
    return binFormats_->FormatForVersion(version);
}

TKBLayoutFormat& TKeyboardManager::CheckFormatIndex(int index, const TKBLayoutFormats& formats) {
    // With three open formats, 0 to 2 pass, while -1 and 3 fail before the list is touched.
    if (index < 0 || index >= formats.Count())
        throw EError(QStringLiteral("Invalid format index"));
    return *formats.Items(index);
}

TKeyboardManager& KeyboardManager() {
    return TProcessWide<TLoadedKeyboardManager>::Instance();
}

void FreeKeyboardManager() {
    // References taken from KeyboardManager() earlier, and the layouts reached through them, are
    // invalid after this.
    TProcessWide<TLoadedKeyboardManager>::Free();
}
