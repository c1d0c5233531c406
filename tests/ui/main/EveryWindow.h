#pragma once

#include "MainFixture.h"
#include "support/RecoveryStore.h"
#include "ui/common/ErrorWindow.h"
#include "ui/device/ProgressWindow.h"
#include "ui/device/fmuDevices.h"
#include "ui/device/fmuInfo.h"
#include "ui/device/fmuTest.h"
#include "ui/editors/EditorDialogs.h"
#include "ui/editors/fmuKey.h"
#include "ui/editors/fmuKeyboard.h"
#include "ui/editors/fmuPicture.h"
#include "ui/find/fmuFind.h"
#include "ui/find/fmuReplace.h"
#include "ui/main/ManagerSettingsDevices.h"
#include "ui/main/fmuAbout.h"
#include "ui/main/fmuMain.h"
#include "ui/main/fmuRecovery.h"
#include "ui/main/fmuUpdates.h"
#include "ui/print/fmuPreview.h"
#include "ui/sections/SectionDialogs.h"
#include "ui/sections/fmuIButton.h"
#include "ui/sections/fmuIButtonKey.h"
#include "ui/sections/fmuKeyLock.h"
#include "ui/sections/fmuMSR.h"
#include "ui/sections/fmuScrollWheel.h"
#include "ui/settings/SettingsChoices.h"
#include "ui/settings/SettingsDialog.h"

#include <QApplication>
#include <QList>
#include <memory>
#include <vector>

// Every window of the main window, including those it makes on first use (made now): for
// walks over all of the program's windows.
inline QList<QWidget*> EveryWindow(const TfmMain& main) {
    const TEditorDialogs& editors = main.Editors();
    const TSectionDialogs& sections = main.Sections();
    QList<QWidget*> windows;
    windows << &main.ProgressWindow() << &main.InfoWindow() << &main.TestWindow()
            << &main.DevicesWindow() << &main.FindDialog() << &main.ReplaceDialog()
            << &main.UpdatesWindow() << &editors.KeyDialog() << &editors.Picture()
            << &editors.Keyboard() << &sections.MSR() << &sections.KeyLock()
            << &sections.IButtonKey() << &sections.IButton() << &sections.ScrollWheel();
    return windows;
}

// Every window of the program at once, for the walks over them: the main window with a
// document, the print preview and the guide it opens, the dialogs it makes on first use (made
// now, shown or not), and those it makes for one use (settings, About, recovery, error report),
// made here.
class EveryWindowTest : public MainWindowTest {
protected:
    void OpenEveryWindow() {
        CreateMain();
        main->SetHelpDir(QStringLiteral(TASTIX_SOURCE_DIR "/doc"));
        Trigger(TCommand::New);
        Layout().SetSelection({3, 2, 3, 2});
        Trigger(TCommand::EditKey);
        Trigger(TCommand::ViewPictures);
        Trigger(TCommand::EditKey);
        Trigger(TCommand::Preview);
        Trigger(TCommand::HelpTopics);
        EveryWindow(*main);
        devices_ = std::make_unique<TManagerSettingsDevices>(*manager);
        made_.push_back(std::make_unique<TfmSettings>(
            *settings, *devices_, KeyboardChoices(manager->Keyboards()), prompt, main.get()));
        made_.push_back(
            std::make_unique<TfmAbout>(QStringLiteral("1.0"), QStringLiteral("a@b.c"), main.get()));
        made_.push_back(
            std::make_unique<TfmRecovery>(QList<TRecoveryCopy>{TRecoveryCopy{}}, main.get()));
        made_.push_back(std::make_unique<TfmError>(QStringLiteral("Access violation"), main.get()));
    }

    void TearDown() override {
        if (main) {
            for (TfmPreview* preview : main->findChildren<TfmPreview*>())
                preview->close();
        }
        made_.clear();
        devices_.reset();
        MainWindowTest::TearDown();
    }

    // The program's own windows (not Qt's, nor the test's).
    static QList<QWidget*> ProgramWindows() {
        QList<QWidget*> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            const QString name = QString::fromLatin1(window->metaObject()->className());
            if (name.startsWith(QLatin1String("Tfm")))
                windows << window;
        }
        return windows;
    }

private:
    std::unique_ptr<TManagerSettingsDevices> devices_;
    std::vector<std::unique_ptr<QWidget>> made_;
};
