#pragma once

#include "model/LayoutMessage.h"
#include "ui/common/CommandRunner.h"

#include <QDockWidget>
#include <atomic>
#include <functional>

class IPrompt;
class QListWidget;
class QTimer;
class TLogFile;
class TLogMessage;

// "Messages": the log's lines and every message about a layout element (check results),
// dockable at the bottom of the main window or floating. The log's debug lines (frames,
// traces) show only while "Show debug lines" is on. Lines arrive from any thread into the
// message list; a one-second timer moves them into the window.
class TfmMessageWindow : public QDockWidget {
    Q_OBJECT

public:
    static constexpr int MaxLines = 1000;

    TfmMessageWindow(TLogFile& log, TLogMessage& sink, IPrompt& prompt, TCommandRunner runner,
                     QWidget* parent);
    ~TfmMessageWindow() override;

    // What the timer does: shows the entries not shown yet, keeps the newest MaxLines and
    // selects the last line.
    void Flush();
    // Empties the entries and the window.
    void ClearMessages();
    // Writes the lines to a text file chosen in a save dialog.
    void SaveMessages();
    // Asks for the element of the current line to be selected.
    void GotoButton();

    QListWidget* List() const { return list_; }
    // "Show debug lines" of the context menu: debug lines logged from now on are shown.
    bool ShowDebugLines() const { return showDebug_; }
    void SetShowDebugLines(bool on);

signals:
    void GotoRequested(int layoutID, int elementID);

protected:
    // Ctrl+V on the lines is "Goto button", ahead of the main window's "Paste".
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Append(int layoutID, int elementID, const QString& text);

    TLogFile& log_;
    TLogMessage& sink_;
    IPrompt& prompt_;
    TCommandRunner runner_;
    TLayoutMessages messages_;
    int lastShownID_ = 0;
    QListWidget* list_;
    QTimer* timer_;
    QAction* debugAction_;
    std::atomic<bool> showDebug_ = false;
};
