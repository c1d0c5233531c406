#pragma once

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
#include "ui/main/fmuMain.h"
#include "ui/main/fmuUpdates.h"
#include "ui/sections/SectionDialogs.h"
#include "ui/sections/fmuIButton.h"
#include "ui/sections/fmuIButtonKey.h"
#include "ui/sections/fmuKeyLock.h"
#include "ui/sections/fmuMSR.h"
#include "ui/sections/fmuScrollWheel.h"

#include <QList>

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
