#pragma once

#include "ui/common/CommandRunner.h"
#include "ui/main/AutosaveSchedule.h"
#include "ui/main/KeyMarks.h"

#include <QTimer>
#include <QWidget>

class IPrompt;
class QAction;
class QLabel;
class QStatusBar;
class TAppSettings;
class TKBLayout;
class TKeyboardManager;
class TKeyGrid;
class TLayoutHistory;
class TRecoveryStore;

// A layout document: one layout (created here, destroyed with the window) shown in the key
// grid, with a status bar naming the keyboard model and whether the layout is modified, its
// undo history and, while it is modified, a recovery copy written after each pause in editing
// and at the latest a set time after the first change it lacks.
class TfmDoc : public QWidget {
    Q_OBJECT

public:
    // `number` makes the caption "Layout <number>".
    TfmDoc(TKeyboardManager& manager, TAppSettings& settings, IPrompt& prompt,
           TCommandRunner runner, int number, QWidget* parent = nullptr);
    ~TfmDoc() override;

    TKBLayout& Layout() const { return *layout_; }
    TKeyGrid& Grid() const { return *grid_; }
    TLayoutHistory& History() const { return *history_; }
    // Where the recovery copy goes (none: nowhere), and when.
    void SetRecovery(TRecoveryStore* store, TAutosaveTiming timing);
    // Writes the recovery copy now while the layout is modified, else removes it.
    void UpdateRecoveryCopy();
    // The grid's context menu: the main window's edit commands, with "Delete" placed after
    // the first `deleteAt` of them.
    void SetContextCommands(const QList<QAction*>& commands, int deleteAt);
    // The menu of the picture view, likewise.
    void SetPictureContextCommands(const QList<QAction*>& commands, int deleteAt);
    // An entry of the grid's menus that runs `command` under the menus' own caption
    // ("Properties" for "Button"); the command itself answers its shortcut.
    QAction* AddMenuAlias(QAction* command, const QString& caption);

    // The format (an index of both the open and the save formats, which share their order)
    // the layout was last read or written with; "Save" writes the file in it again.
    int FormatIndex() const { return formatIndex_; }
    void SetFormatIndex(int index) { formatIndex_ = index; }

    // Caption, status bar, size and grid from the layout.
    void Refresh();
    // "Image: 5,732 bytes" for the program the layout targets, with " of 32,768 (17%)" when the
    // selected keyboard's memory is known, in warning colours above 100%.
    void RefreshImageSize();
    QString ImageText() const;
    bool ImageTooLarge() const;

    // Marks the keys that differ from the keyboard, each with what differs, until the key's
    // next edit; an empty list takes the marks away.
    void SetDifferences(const QHash<QPoint, QString>& notes);
    const QHash<QPoint, QString>& Differences() const { return differences_.Notes(); }
    // Marks the keys of the shown layer whose codes hold the text; empty: none.
    void SetFoundText(const QString& text);
    const QString& FoundText() const { return foundText_; }
    // Whether the keys changed since the layout was last saved or read are marked.
    void SetShowChanged(bool on);
    // The layout as it is now counts as saved: it was just read from a keyboard.
    void KeepAsSaved();
    // Sizes the document window to show the whole grid where the main window's area has room,
    // else as much as fits, its cells shrunk down to their least size.
    void FitIntoArea();
    // The caption becomes the file's name without its directory.
    void SetFileCaption(const QString& fileName);

    // Writes the layout to its own file in its own format; false when the user chose not to
    // (a binary image would drop pictures and notes).
    bool Save();
    // The save dialog, starting at `proposedName`; false when it was cancelled.
    bool SaveAs(const QString& proposedName);

    QString ModelText() const;
    QString ModifiedText() const;

    // The close query ("Layout [..] was modified. Save?"); true when the window may close.
    bool QueryClose();
    // Closes the window without asking: its query has been answered already.
    bool CloseAnswered();

signals:
    // Before the window goes; the layout still exists.
    void Closing(TfmDoc* doc);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowContextMenu(const QPoint& at);
    // The binary image question for the save format; true when saving may go on.
    bool ConfirmSave(int formatIndex);
    // After saving: the history's saved state, no recovery copy.
    void Saved();
    void RemoveRecoveryCopy();
    void UpdateMarks();

    TKeyboardManager& manager_;
    TAppSettings& settings_;
    QList<QAction*> textCommands_;
    QList<QAction*> pictureCommands_;
    IPrompt& prompt_;
    TCommandRunner runner_;
    TKBLayout* layout_;
    TLayoutHistory* history_;
    TRecoveryStore* recovery_ = nullptr;
    QTimer autosave_;
    TAutosaveSchedule autosaveSchedule_;
    int formatIndex_ = 0;
    bool closeAnswered_ = false;
    TKeyGrid* grid_;
    QAction* deleteAction_;
    QStatusBar* statusBar_;
    QLabel* modelPanel_;
    QLabel* modifiedPanel_;
    QLabel* emptyPanel_;
    QLabel* imagePanel_;
    // Measuring builds the whole image: done once edits pause.
    QTimer imageSize_;
    TKeyMarks differences_;
    TSavedKeys savedKeys_;
    QString foundText_;
    bool showChanged_ = true;
};
