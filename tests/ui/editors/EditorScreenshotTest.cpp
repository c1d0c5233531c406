/*
 * Builds one sample layout, shows the editing and search dialogs one after another and saves a
 * picture of each. Key (3,2) is filled directly through the model with codes, melody, text and a
 * picture, so the dialogs have something to display. Dialogs are shown without a modal loop,
 * captured, and mostly hidden again before the next one. The selection decides which key the key
 * and picture dialogs present, so it is moved between captures.
 */
#include "DataManager.h"
#include "EditorFixture.h"
#include "QtPrinters.h"
#include "Screenshots.h"
#include "model/KeyPicture.h"
#include "model/LogMessage.h"
#include "ui/editors/EditorDialogs.h"
#include "ui/editors/fmuCodes.h"
#include "ui/editors/fmuCstKey.h"
#include "ui/editors/fmuKey.h"
#include "ui/editors/fmuKeyboard.h"
#include "ui/editors/fmuNotes.h"
#include "ui/editors/fmuPicture.h"
#include "ui/editors/fmuStdKey.h"
#include "ui/find/fmuFind.h"
#include "ui/find/fmuReplace.h"
#include "ui_CodesDialog.h"

// Pictures of the editing dialogs for people to look at; they check nothing themselves.
TEST(EditorScreenshotTest, Dialogs) {
    // Without a target folder the test is skipped before any data is loaded, so ordinary runs do
    // not pay for it.
    if (qEnvironmentVariableIsEmpty("TASTIX_SCREENSHOT_DIR"))
        GTEST_SKIP() << "TASTIX_SCREENSHOT_DIR is not set";
    TDataManager data;
    TEditorScript script;
    QWidget owner;
    TEditorDialogs dialogs(data.Manager(), script.Services(), &owner);
    TKBLayout& layout = *data.Manager().CreateLayout();
    TKey& key = *layout.Layers()->Items(0)->KeyByPos(3, 2);
    key.SetKeyType(ktMacros);
    key.PressCodes()->SetText(QStringLiteral("+LShift +A -A -LShift"));
    key.ReleaseCodes()->SetText(QStringLiteral("+ENTER -ENTER"));
    key.Notes()->SetText(QStringLiteral("C1;10;5;E1;10;5;G1;20;5"));
    key.SetText(QStringLiteral("Cash drawer"));
    TKeyPicture& picture = *key.Picture();
    picture.SetPicture(SampleBitmapPicture());
    picture.SetText(QStringLiteral("CASH"));
    picture.SetBackgroundColor(0x00C8F0FF);
    // Selected before the layout is handed over, so the dialogs start on the key that was just
    // filled.
    layout.SetSelection({3, 2, 3, 2});
    dialogs.SetLayout(&layout);

    dialogs.KeyDialog().show();
    SaveScreenshot(dialogs.KeyDialog(), QStringLiteral("editor-key"));
    // The second picture of the key dialog is of key (1,1), made a layer switch while it is
    // selected.
    layout.SetSelection({1, 1, 1, 1});
    key.SetKeyType(ktGo2);
    layout.Layers()->Items(0)->KeyByPos(1, 1)->SetKeyType(ktGo2);
    SaveScreenshot(dialogs.KeyDialog(), QStringLiteral("editor-key-layer-switch"));
    dialogs.KeyDialog().hide();
    // Back to the key that has the picture, text and background colour.
    layout.SetSelection({3, 2, 3, 2});

    dialogs.Picture().show();
    SaveScreenshot(dialogs.Picture(), QStringLiteral("editor-picture"));
    dialogs.Picture().hide();

    TfmCodes& codes = dialogs.Codes();
    // Opened directly with a text and a mode instead of through a scripted step; show() returns at
    // once, so the capture can follow.
    codes.Open(QStringLiteral("+LShift +A -A -LShift +ENTER"), rmBoth);
    // expandedTo takes the larger value of each dimension: a hint of 380 x 350 would give 420 x
    // 350.
    codes.resize(codes.sizeHint().expandedTo(QSize(420, 300)));
    codes.show();
    // The status text is written by hand, since no key is pressed here that could produce it.
    codes.Form().statusLine->setText(QStringLiteral("Unknown key (key code 191): not recorded"));
    SaveScreenshot(codes, QStringLiteral("editor-codes"));
    codes.hide();

    const std::pair<QDialog*, const char*> plain[] = {
        {&dialogs.StdKey(), "editor-stdkey"},
        {&dialogs.CstKey(), "editor-cstkey"},
    };
    for (const auto& [dialog, name] : plain) {
        dialog->show();
        SaveScreenshot(*dialog, QString::fromLatin1(name));
        dialog->hide();
    }
    dialogs.Notes().Open(QStringLiteral("C1;10;5;E1;10;5;G1;20;5"));
    dialogs.Notes().show();
    SaveScreenshot(dialogs.Notes(), QStringLiteral("editor-notes"));
    dialogs.Notes().hide();
    dialogs.Keyboard().Open(layout);
    dialogs.Keyboard().show();
    SaveScreenshot(dialogs.Keyboard(), QStringLiteral("editor-keyboard"));
    dialogs.Keyboard().hide();

    // A sink of its own, not the shared TLogMessage::Instance() that the find tests listen to.
    TLogMessage sink;
    // Stored before the find dialog is made and opened, so its list has entries to offer.
    data.Settings().SetFindHistory({QStringLiteral("ENTER"), QStringLiteral("LShift")});
    // The last two callbacks can stay empty because no search is executed, only the windows are
    // shown.
    TFindServices findServices{script.Services(), data.Settings(), sink, [] {},
                               [] {
                               }};
    TfmFind find(findServices, &owner);
    find.Open();
    find.show();
    SaveScreenshot(find, QStringLiteral("find"));
    TfmReplace replace(findServices, &owner);
    replace.Open();
    replace.show();
    SaveScreenshot(replace, QStringLiteral("replace"));
}
