#pragma once

#include "ui/main/CommandRunner.h"

#include <QWidget>

class IPrompt;
class QLabel;
class QStatusBar;
class TKBLayout;
class TKeyboardManager;

// A layout document: one layout (created here, destroyed with the window) shown in the key
// grid, with a status bar naming the keyboard model and whether the layout is modified.
class TfmDoc : public QWidget {
    Q_OBJECT

public:
    // `number` makes the caption "Layout <number>".
    TfmDoc(TKeyboardManager& manager, IPrompt& prompt, TCommandRunner runner, int number,
           QWidget* parent = nullptr);
    ~TfmDoc() override;

    TKBLayout& Layout() const { return *layout_; }

    // The format (an index of both the open and the save formats, which share their order)
    // the layout was last read or written with; "Save" writes the file in it again.
    int FormatIndex() const { return formatIndex_; }
    void SetFormatIndex(int index) { formatIndex_ = index; }

    // Caption, status bar, size and grid from the layout.
    void Refresh();
    // The caption becomes the file's name without its directory.
    void SetFileCaption(const QString& fileName);

    // Writes the layout to its own file in its own format.
    void Save();
    // The save dialog, starting at `proposedName`; false when it was cancelled.
    bool SaveAs(const QString& proposedName);

    QString ModelText() const;
    QString ModifiedText() const;

signals:
    // Before the window goes; the layout still exists.
    void Closing(TfmDoc* doc);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The close query; true when the window may close.
    bool QueryClose();

    TKeyboardManager& manager_;
    IPrompt& prompt_;
    TCommandRunner runner_;
    TKBLayout* layout_;
    int formatIndex_ = 0;
    QWidget* grid_;
    QStatusBar* statusBar_;
    QLabel* modelPanel_;
    QLabel* modifiedPanel_;
    QLabel* emptyPanel_;
};
