#pragma once

#include "DeviceFixture.h"
#include "DialogButtons.h"
#include "ScriptedPrompt.h"
#include "manager/KeyboardManager.h"
#include "model/KBLayout.h"
#include "model/Key.h"
#include "model/Layers.h"
#include "model/LogMessage.h"
#include "support/AppSettings.h"
#include "support/LogFile.h"
#include "ui/main/Commands.h"
#include "ui/main/fmuDoc.h"
#include "ui/main/fmuMain.h"
#include "ui/main/fmuMessageWindow.h"
#include "ui/main/fmuNewLayout.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The keyboards of a computer with nothing attached: only the PS/2 entry, without its driver.
// Tests never look at the real machine's keyboards.
class TNoKeyboardsSource : public IDeviceSource {
public:
    IKeyboardDevicePtr CreatePS2Device(TKeyboardDevices& devices) override {
        return std::make_shared<TAbsentPS2Device>(devices.NextID());
    }
    void FillDevices(TKeyboardDevices& devices) override {
        devices.Clear();
        devices.Add(CreatePS2Device(devices));
    }
};

// The real main window over the shipped keyboard models, with settings, log and window
// state of its own in a temporary folder; every question goes to a scripted prompt.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void TearDown() override {
        main.reset();
        manager.reset();
        EXPECT_TRUE(prompt.Mistakes().isEmpty())
            << prompt.Mistakes().join(QLatin1Char('\n')).toStdString();
    }

    // keyboardID: the model of new layouts (1: 64 keys on 4 layers, 2: 40 keys on 2 layers).
    // `devices` makes the keyboards' source once settings and log exist; none: no keyboards.
    void CreateMain(int keyboardID = 1, const std::function<IDeviceSourcePtr()>& devices = {},
                    TProgress* progress = nullptr) {
        log = std::make_unique<TLogFile>(dir.filePath(QStringLiteral("Logs")));
        settings = std::make_unique<TAppSettings>(dir.filePath(QStringLiteral("tastix.ini")), *log);
        settings->SetKeyboardID(keyboardID);
        manager =
            std::make_unique<TKeyboardManager>(QStringLiteral(TASTIX_SOURCE_DATA_DIR), *settings,
                                               *log, devices ? devices() : nullptr, progress);
        manager->SetBackupDir(dir.filePath(QStringLiteral("Backups")));
        manager->LoadData();
        state = std::make_unique<QSettings>(dir.filePath(QStringLiteral("window.conf")),
                                            QSettings::IniFormat);
        // "New" takes the model its dialog offers, unless the test answers the dialog itself.
        const TModalRunner runner = [this](QDialog& dialog) {
            if (qobject_cast<TfmNewLayout*>(&dialog) && !answerNewLayout)
                return CloseDialog(dialog, TClosing::Enter);
            return modal(dialog);
        };
        main = std::make_unique<TfmMain>(TMainServices{*manager, *settings, *log,
                                                       TLogMessage::Instance(), prompt, *state,
                                                       runner, recoveryDir, autosave, driver});
        main->show();
    }

    QAction* Action(TCommand command) const { return main->Commands().Action(command); }
    void Trigger(TCommand command) const {
        QAction* action = Action(command);
        ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
        action->trigger();
    }
    TfmDoc* Doc() const { return main->ActiveDocument(); }
    TKBLayout& Layout() const { return Doc()->Layout(); }
    TKey* Key(TKBLayout& layout, int layer, int col, int row) const {
        return layout.Layers()->Items(layer)->KeyByPos(col, row);
    }
    // Closed windows go at the next turn of the event loop.
    static void DeleteClosed() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString FilePath(const QString& name) const { return dir.filePath(name); }
    QStringList MessageLines() const {
        main->MessageWindow().Flush();
        QStringList lines;
        const QListWidget* list = main->MessageWindow().List();
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }

    QTemporaryDir dir;
    TScriptedPrompt prompt;
    std::unique_ptr<TLogFile> log;
    std::unique_ptr<TAppSettings> settings;
    std::unique_ptr<TKeyboardManager> manager;
    std::unique_ptr<QSettings> state;
    std::unique_ptr<TfmMain> main;
    // Modal dialogs of the window; tests that open one answer it here.
    TModalRunner modal = [](QDialog& dialog) {
        ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
        return int(QDialog::Rejected);
    };
    // The "New layout" dialog goes to `modal` too.
    bool answerNewLayout = false;
    // Recovery copies: none unless a test names a folder.
    QString recoveryDir;
    TAutosaveTiming autosave;
    // The keyboard access scripts: those of the test's own folder (none unless it writes
    // them), run without pkexec. Never the system's.
    TDriverParams driver{false, dir.filePath(QStringLiteral("tastix")), QString()};
};
