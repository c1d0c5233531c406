// The main window's command table and the one refresh of the commands' states.

#include "model/KBLayout.h"
#include "model/Layers.h"
#include "support/AppSettings.h"
#include "ui/main/CommandState.h"
#include "ui/main/Commands.h"
#include "ui/main/fmuDoc.h"
#include "ui/main/fmuMain.h"
#include "ui/main/fmuMessageWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QToolBar>

void TfmMain::CreateCommands() {
    commands_ = new TCommandSet(this, [this](const auto& command) { return Run(command); });
    const auto key = [](QKeyCombination combination) {
        return QKeySequence(combination);
    };
    const auto doc = [this](void (TKBLayout::*edit)()) {
        return [this, edit] {
            (RequireLayout().*edit)();
        };
    };
    const std::vector<TCommandRow> rows = {
        {TCommand::New,
         QStringLiteral("New"),
         key(Qt::CTRL | Qt::Key_N),
         QStringLiteral("document-new"),
         {},
         {},
         false,
         [this] {
             NewDocument();
         }},
        {TCommand::Open,
         QStringLiteral("&Open"),
         key(Qt::CTRL | Qt::Key_O),
         QStringLiteral("document-open"),
         {},
         {},
         false,
         [this] {
             OpenWithDialog();
         }},
        {TCommand::Save,
         QStringLiteral("&Save"),
         key(Qt::CTRL | Qt::Key_S),
         QStringLiteral("document-save"),
         {},
         {},
         false,
         [this] {
             SaveDocument();
         }},
        {TCommand::SaveAs,
         QStringLiteral("Save file as..."),
         key(Qt::CTRL | Qt::ALT | Qt::Key_S),
         QStringLiteral("document-save-as"),
         {},
         {},
         false,
         [this] {
             SaveDocumentAs();
         }},
        {TCommand::Close,
         QStringLiteral("&Close"),
         {},
         QStringLiteral("document-close"),
         {},
         {},
         false,
         [this] {
             RequireDocument().parentWidget()->close();
         }},
        {TCommand::CloseAll,
         QStringLiteral("Close all"),
         {},
         {},
         {},
         {},
         false,
         [this] {
             CloseAll();
         }},
        {TCommand::Exit,
         QStringLiteral("&Exit"),
         {},
         QStringLiteral("application-exit"),
         {},
         {},
         false,
         [this] {
             close();
         }},

        {TCommand::Cut,
         QStringLiteral("Cut"),
         key(Qt::CTRL | Qt::Key_X),
         QStringLiteral("edit-cut"),
         {},
         {},
         false,
         [this] {
             Copy();
             RequireLayout().ClearSelectedKeys();
         }},
        {TCommand::Copy,
         QStringLiteral("Copy"),
         key(Qt::CTRL | Qt::Key_C),
         QStringLiteral("edit-copy"),
         {},
         {},
         false,
         [this] {
             Copy();
         }},
        {TCommand::Paste,
         QStringLiteral("Paste"),
         key(Qt::CTRL | Qt::Key_V),
         QStringLiteral("edit-paste"),
         {},
         {},
         false,
         [this] {
             Paste();
         }},
        {TCommand::SelectAll,
         QStringLiteral("Select all"),
         key(Qt::CTRL | Qt::Key_A),
         QStringLiteral("edit-select-all"),
         {},
         {},
         false,
         doc(&TKBLayout::SelectAll)},
        {TCommand::Clear,
         QStringLiteral("Clear"),
         {},
         QStringLiteral("edit-clear"),
         {},
         {},
         false,
         doc(&TKBLayout::ClearSelectedKeys)},
        {TCommand::Group,
         QStringLiteral("Group"),
         key(Qt::CTRL | Qt::ALT | Qt::Key_G),
         QStringLiteral("object-group"),
         {},
         {},
         false,
         doc(&TKBLayout::GroupSelection)},
        {TCommand::Ungroup,
         QStringLiteral("Ungroup"),
         key(Qt::CTRL | Qt::ALT | Qt::Key_D),
         QStringLiteral("object-ungroup"),
         {},
         {},
         false,
         doc(&TKBLayout::UngroupSelection)},
        {TCommand::CheckLayout,
         QStringLiteral("Check layout"),
         {},
         QStringLiteral("checkmark"),
         QStringLiteral("Check"),
         {},
         false,
         [this] {
             CheckLayout();
         }},
        {TCommand::CreateTestLayout,
         QStringLiteral("Create test layout"),
         {},
         QStringLiteral("tools-wizard"),
         {},
         {},
         false,
         [this] {
             CreateTestLayout();
         }},

        {TCommand::Layer1,
         QStringLiteral("Layer 1"),
         key(Qt::SHIFT | Qt::Key_F1),
         {},
         {},
         {},
         true,
         [this] {
             SetLayer(1);
         }},
        {TCommand::Layer2,
         QStringLiteral("Layer 2"),
         key(Qt::SHIFT | Qt::Key_F2),
         {},
         {},
         {},
         true,
         [this] {
             SetLayer(2);
         }},
        {TCommand::Layer3,
         QStringLiteral("Layer 3"),
         key(Qt::SHIFT | Qt::Key_F3),
         {},
         {},
         {},
         true,
         [this] {
             SetLayer(3);
         }},
        {TCommand::Layer4,
         QStringLiteral("Layer 4"),
         key(Qt::SHIFT | Qt::Key_F4),
         {},
         {},
         {},
         true,
         [this] {
             SetLayer(4);
         }},
        {TCommand::ToolbarStandard,
         QStringLiteral("Standard toolbar"),
         {},
         {},
         {},
         {},
         true,
         [this] {
             ToggleToolbar(standardBar_);
         }},
        {TCommand::ToolbarLayout,
         QStringLiteral("Layout"),
         {},
         {},
         {},
         {},
         true,
         [this] {
             ToggleToolbar(layoutBar_);
         }},
        {TCommand::ToolbarViewMode,
         QStringLiteral("View mode"),
         {},
         {},
         {},
         {},
         true,
         [this] {
             ToggleToolbar(viewModeBar_);
         }},
        {TCommand::ShowButtonCaptions,
         QStringLiteral("Show button captions"),
         {},
         {},
         {},
         {},
         true,
         [this] {
             SetButtonCaptions(!buttonCaptions_);
         }},
        {TCommand::ViewLayout, QStringLiteral("Show layout"), key(Qt::CTRL | Qt::Key_L),
         QStringLiteral("view-list-text"), QStringLiteral("Layout"), QStringLiteral("Show layout"),
         true,
         [this] {
             SetViewMode(0);
         }},
        {TCommand::ViewSimplified, QStringLiteral("Simplified layout view"),
         key(Qt::CTRL | Qt::ALT | Qt::Key_L), QStringLiteral("view-list-details"),
         QStringLiteral("Simple"), QStringLiteral("Simple layout view"), true,
         [this] {
             SetViewMode(2);
         }},
        {TCommand::ViewPictures, QStringLiteral("Show pictures"),
         key(Qt::CTRL | Qt::ALT | Qt::Key_P), QStringLiteral("view-preview"),
         QStringLiteral("Picture"), QStringLiteral("Show picture"), true,
         [this] {
             SetViewMode(1);
         }},
        {TCommand::MessageWindow,
         QStringLiteral("Message window"),
         {},
         {},
         {},
         {},
         true,
         [this] {
             ToggleMessageWindow();
         }},

        {TCommand::TileVertically,
         QStringLiteral("Tile vertically"),
         {},
         QStringLiteral("view-split-left-right"),
         {},
         {},
         false,
         [this] {
             Tile(Qt::Horizontal);
         }},
        {TCommand::TileHorizontally,
         QStringLiteral("Tile horizontally"),
         {},
         QStringLiteral("view-split-top-bottom"),
         {},
         {},
         false,
         [this] {
             Tile(Qt::Vertical);
         }},
        {TCommand::Cascade,
         QStringLiteral("Cascade"),
         {},
         QStringLiteral("window-duplicate"),
         {},
         {},
         false,
         [this] {
             mdi_->cascadeSubWindows();
         }},
        {TCommand::About,
         QStringLiteral("About..."),
         {},
         QStringLiteral("help-about"),
         {},
         {},
         false,
         [this] {
             ShowAbout();
         }},
    };
    for (const TCommandRow& row : rows)
        commands_->Add(row);
}

TCommandState TfmMain::CurrentState() const {
    TCommandState state;
    state.ViewMode = settings_.ViewMode();
    if (activeDoc_) {
        TKBLayout& layout = activeDoc_->Layout();
        state.HasDocument = true;
        state.Modified = layout.IsModified();
        state.MultiSelection = layout.HasMultiSelection();
        state.SelectionMeetsGroup = layout.SelectionIntersectsGroup();
        state.LayerCount = layout.Layers()->Count();
        state.LayerIndex = layout.LayerIndex();
    }
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    state.CanPaste = clipboard && clipboard->hasText();
    state.StandardToolbarVisible = standardBar_ && !standardBar_->isHidden();
    state.LayoutToolbarVisible = layoutBar_ && !layoutBar_->isHidden();
    state.ViewModeToolbarVisible = viewModeBar_ && !viewModeBar_->isHidden();
    state.ButtonCaptions = buttonCaptions_;
    state.MessageWindowVisible = messageWindow_ && !messageWindow_->isHidden();
    return state;
}

void TfmMain::RefreshCommands() {
    if (commands_)
        ApplyCommandState(CurrentState(), *commands_);
}
