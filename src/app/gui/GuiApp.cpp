#include "app/gui/GuiApp.h"

#include "app/gui/ServiceMode.h"
#include "app/gui/SimulatorDeviceSource.h"
#include "manager/KeyboardManager.h"
#include "model/LogMessage.h"
#include "sim/SimModel.h"
#include "support/AppSettings.h"
#include "support/DataPaths.h"
#include "support/Error.h"
#include "support/LogFile.h"
#include "support/RecoveryStore.h"
#include "support/Version.h"
#include "ui/common/AppTitle.h"
#include "ui/common/Prompt.h"
#include "ui/common/Translations.h"
#include "ui/errors/ExceptionHandler.h"
#include "ui/errors/GuardedApplication.h"
#include "ui/main/fmuMain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSettings>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

constexpr int ExitNoDisplay = 2;

void SetApplicationNames() {
    QCoreApplication::setApplicationName(QStringLiteral("tastix"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TASTIX_VERSION));
}

struct TOptions {
    QStringList Files;
    QString DataDir;
    QString SettingsFile;
    QString LogDir;
    bool Simulator = false;
    QString SimulatorModel; // empty: a KB-64
    bool QuitWhenShown = false;
};

QStringList Arguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The options every Tastix program takes, and the window's own. Exits for --help,
// --version and mistakes, as command line programs do.
TOptions ParseOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Layout editor for programmable POS keyboards"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("Data folder with Keyboards/ and Keydefs/ "
                                                 "(default: Data beside the program, else "
                                                 "../share/tastix/Data)."),
                                  QStringLiteral("dir"));
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QStringLiteral("Settings file (default: ~/.config/tastix/tastix.ini). The window "
                       "state is kept beside it."),
        QStringLiteral("file"));
    const QCommandLineOption logDir(
        QStringLiteral("log-dir"),
        QStringLiteral("Folder of the daily log files (default: ~/.local/state/tastix/Logs)."),
        QStringLiteral("dir"));
    const QCommandLineOption simulator(
        QStringLiteral("simulator"),
        QStringLiteral("Add the \"Virtual keyboard\", a simulated keyboard, to the device list: "
                       "a KB-64 (model 1) with 32 KiB of layout memory."));
    const QCommandLineOption simulatorModel(
        QStringLiteral("simulator-model"),
        QStringLiteral("Make the \"Virtual keyboard\" one of the model with that number "
                       "(implies --simulator)."),
        QStringLiteral("id"));
    const QCommandLineOption quitWhenShown(
        QStringLiteral("quit-when-shown"),
        QStringLiteral("Quit as soon as the main window is shown, asking nothing and keeping "
                       "no window state (start-up timing)."));
    parser.addOptions({data, settings, logDir, simulator, simulatorModel, quitWhenShown});
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("Layout files to open (XML or binary images)."),
                                 QStringLiteral("[files...]"));
    parser.process(arguments);
    return {parser.positionalArguments(),
            parser.value(data),
            parser.value(settings),
            parser.value(logDir),
            parser.isSet(simulator) || parser.isSet(simulatorModel),
            parser.value(simulatorModel),
            parser.isSet(quitWhenShown)};
}

// Qt aborts when it finds no display; a user on a terminal (ssh on a till) gets told what
// to use instead. A platform named explicitly (offscreen) is the user's choice.
bool HasDisplay() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    }
    return false;
}

// Without a display, --help and --version still answer; anything else is refused plainly.
int RunWithoutDisplay(int argc, char* argv[], const QStringList& arguments) {
    QCoreApplication app(argc, argv);
    SetApplicationNames();
    ParseOptions(arguments);
    QTextStream(stderr) << "tastix: no display found (neither DISPLAY nor WAYLAND_DISPLAY is "
                           "set); the window needs a graphical session.\n"
                           "On a terminal, use tastix-cli (\"tastix-cli --help\" lists its "
                           "commands).\n";
    return ExitNoDisplay;
}

// The per-user window state: beside a settings file given on the command line, else the
// platform's usual place.
std::unique_ptr<QSettings> WindowState(const TOptions& options) {
    if (options.SettingsFile.isEmpty())
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("tastix"), QStringLiteral("tastix"));
    const QFileInfo file(options.SettingsFile);
    return std::make_unique<QSettings>(
        file.absoluteDir().filePath(file.completeBaseName() + QStringLiteral("-window.conf")),
        QSettings::IniFormat);
}

void WriteBanner(TLogFile& log) {
    log.Write(TLogFile::Separator);
    log.Write(QStringLiteral(" Morvena: Tastix, File version: ") + FileVersionText());
    log.Write(TLogFile::Separator);
}

// The driver service mode: no window, so no display is needed either.
int RunServiceMode(int argc, char* argv[], ServiceMode::TRequest request) {
    QCoreApplication app(argc, argv);
    SetApplicationNames();
    TLogFile& log = TLogFile::Instance();
    TAppSettings::Instance(); // the settings switch the log file on or off
    WriteBanner(log);
    return ServiceMode::Run(request, {true, QCoreApplication::applicationFilePath()}, log);
}

} // namespace

int RunGui(int argc, char* argv[]) {
    // The service mode's switches are no options: they are looked for before anything else.
    const QStringList arguments = Arguments(argc, argv);
    if (const auto request = ServiceMode::Requested(arguments))
        return RunServiceMode(argc, argv, *request);
    if (!HasDisplay())
        return RunWithoutDisplay(argc, argv, arguments);

    TGuardedApplication app(argc, argv);
    SetApplicationNames();
    // The installed desktop entry: the desktop groups the window under it.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.morvena.Tastix"));
    const TOptions options = ParseOptions(arguments);
    TLogFile& log = TLogFile::Instance();
    if (!options.LogDir.isEmpty())
        log.SetLogDir(QFileInfo(options.LogDir).absoluteFilePath());
    TAppSettings& settings = TAppSettings::Instance();
    if (!options.SettingsFile.isEmpty()) {
        settings.SetFileName(QFileInfo(options.SettingsFile).absoluteFilePath());
        settings.LoadSettings();
    }
    WriteBanner(log);
    // Before any window exists, so every text is created in the user's language.
    Translations::Install(app, settings.Language(),
                          DataPaths::ShippedDir(QStringLiteral("Translations")));

    IDeviceSourcePtr devices = SystemDeviceSource(settings, log);
    std::shared_ptr<TSimulatorDeviceSource> simulated;
    if (options.Simulator)
        devices = simulated = std::make_shared<TSimulatorDeviceSource>(devices);
    auto manager = std::make_unique<TKeyboardManager>(DataPaths::DataDir(options.DataDir), settings,
                                                      log, devices);
    manager->LoadData();
    if (!options.SimulatorModel.isEmpty()) {
        // A model the definitions do not know is a mistake on the command line.
        try {
            simulated->SetModel(
                SimModelOf(SimulatedModel(manager->Keyboards(), options.SimulatorModel)));
        } catch (const EError& e) {
            std::fprintf(stderr, "tastix: %s\n", qPrintable(e.Message()));
            return 2;
        }
    }
    TQtPrompt prompt;
    const auto windowState = WindowState(options);
    TMainServices services{*manager, settings, log, TLogMessage::Instance(), prompt, *windowState};
    // A start-up timing run keeps no copies and offers none.
    if (!options.QuitWhenShown)
        services.RecoveryDir = TRecoveryStore::DefaultDir();
    auto window = std::make_unique<TfmMain>(services);
    app.SetExceptionHandler(&window->ExceptionHandler());
    window->show();
    const int recovered = window->RecoverDocuments();
    if (options.Files.isEmpty() && recovered == 0)
        window->Run([&window] { window->NewDocument(); });
    else
        window->OpenFiles(options.Files);
    if (options.QuitWhenShown)
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });

    const int code = QApplication::exec();
    app.SetExceptionHandler(nullptr);
    window.reset();
    manager.reset();
    TLogMessage::Free();
    log.Debug(QStringLiteral("Application.Exit"));
    log.Write(TLogFile::Separator);
    return code;
}
