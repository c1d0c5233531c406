#pragma once

#include <QMainWindow>
#include <QUrl>
#include <functional>

class IPrompt;
class QAction;
class QListWidget;
class QTextBrowser;

// The user guide in a window of its own: the contents on the left, the page on the right,
// back and forward, and "Open in browser". It reads the HTML pages of the guide's folder,
// so it works offline and without a browser.
class TfmHelp : public QMainWindow {
    Q_OBJECT

public:
    using TUrlOpener = std::function<bool(const QUrl&)>;

    TfmHelp(QString docDir, IPrompt& prompt, QWidget* parent);

    // Shows the topic ("page.html#anchor", relative to the guide's folder).
    void ShowTopic(const QString& topic);
    // Brings the window up and to the front; from under a modal dialog it is made modal
    // itself, or it could not be used.
    void Present();
    // The page shown in the desktop's browser; where none could be started, a message names
    // the page's file.
    void OpenInBrowser();

    QString DocDir() const { return docDir_; }
    QTextBrowser* Browser() const { return browser_; }
    QListWidget* Contents() const { return contents_; }
    QAction* BackAction() const { return back_; }
    QAction* ForwardAction() const { return forward_; }
    void SetUrlOpener(TUrlOpener opener) { openUrl_ = std::move(opener); }

    // The guide's pages listed in its first page's contents: file name and title.
    static QList<std::pair<QString, QString>> ReadContents(const QString& docDir);

private:
    void FillContents();
    void SourceChanged(const QUrl& url);

    QString docDir_;
    IPrompt& prompt_;
    QTextBrowser* browser_;
    QListWidget* contents_;
    QAction* back_;
    QAction* forward_;
    TUrlOpener openUrl_;
    bool placed_ = false;
};
