/*
 * Shows the user guide in its own window, with a page list beside a text browser. ShowTopic turns
 * a topic into a file URL for the browser; whenever the page changes, by a topic, a link or Back
 * and Forward, the browser's signal reaches SourceChanged, which brings the list and the title
 * into step. The list itself is read from the guide's first page. Present puts the window in
 * front, also while a dialog is open, and OpenInBrowser hands the current page to the desktop.
 */
#include "ui/help/fmuHelp.h"

#include "ui/common/Prompt.h"
#include "ui/help/HelpTopics.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <algorithm>

TfmHelp::TfmHelp(QString docDir, IPrompt& prompt, QWidget* parent)
    : QMainWindow(parent, Qt::Window), docDir_(std::move(docDir)), prompt_(prompt),
      browser_(new QTextBrowser(this)), contents_(new QListWidget(this)),
      openUrl_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    setObjectName(QStringLiteral("fmHelp"));
    setWindowTitle(tr("Tastix Help"));
    // Closing only hides the window, so the page, its history and the window's place are there at
    // the next Present.
    setAttribute(Qt::WA_DeleteOnClose, false);

    browser_->setSearchPaths({docDir_});
    // Web and mail links go to the desktop; the guide's own pages stay here.
    browser_->setOpenExternalLinks(true);
    // Connected before the first ShowTopic at the end of the constructor, so the opening page also
    // sets the title and the current row.
    connect(browser_, &QTextBrowser::sourceChanged, this, &TfmHelp::SourceChanged);

    auto* bar = addToolBar(tr("Navigation"));
    bar->setObjectName(QStringLiteral("Navigation"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back_ = bar->addAction(QIcon::fromTheme(QStringLiteral("go-previous")), tr("Back"), browser_,
                           &QTextBrowser::backward);
    back_->setShortcut(QKeySequence::Back);
    forward_ = bar->addAction(QIcon::fromTheme(QStringLiteral("go-next")), tr("Forward"), browser_,
                              &QTextBrowser::forward);
    forward_->setShortcut(QKeySequence::Forward);
    bar->addAction(QIcon::fromTheme(QStringLiteral("go-home")), tr("Contents"), this,
                   [this] { ShowTopic(HelpTopics::Contents()); });
    bar->addSeparator();
    bar->addAction(QIcon::fromTheme(QStringLiteral("internet-web-browser")), tr("Open in browser"),
                   this, &TfmHelp::OpenInBrowser);
    // Closed from the keyboard as a browser's window is.
    auto* closeAction = new QAction(tr("Close"), this);
    closeAction->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
    // There is no history yet; from here on the browser's signals switch the two actions.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);

    // Activation serves the keyboard and the click the mouse. Where one click raises both signals,
    // the second ShowTopic finds the page already open and does not load it again.
    connect(contents_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowTopic(item->data(Qt::UserRole).toString()); });
    connect(contents_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowTopic(item->data(Qt::UserRole).toString()); });

    FillContents();
    contents_->setAccessibleName(tr("Contents"));
    browser_->setAccessibleName(tr("Page"));
    auto* splitter = new QSplitter(this);
    splitter->addWidget(contents_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    // The page list as wide as its longest title; the page gets about 70 characters.
    const int listWidth = contents_->sizeHintForColumn(0) + 2 * contents_->frameWidth() +
                          contents_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int pageWidth = fontMetrics().averageCharWidth() * 90;
    splitter->setSizes({listWidth, pageWidth});
    setCentralWidget(splitter);
    resize(listWidth + pageWidth, fontMetrics().height() * 40);

    // Comes last because SourceChanged looks the page up in the list that FillContents has filled.
    ShowTopic(HelpTopics::Contents());
}

// Gives pairs of page file and title in the order of the first page's links, or an empty list when
// that page cannot be read or has no such nav block.
QList<std::pair<QString, QString>> TfmHelp::ReadContents(const QString& docDir) {
    QFile index(QDir(docDir).filePath(HelpTopics::Contents()));
    if (!index.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(index.readAll());
    // Our own first page lists the pages in <nav class="contents">.
    const qsizetype begin = html.indexOf(QLatin1String("<nav class=\"contents\">"));
    const qsizetype end = html.indexOf(QLatin1String("</nav>"), begin);
    if (begin < 0 || end < 0)
        return {};
    // Takes only links to whole pages with plain text as title: <a href="files.html">Files</a>
    // gives "files.html" and "Files", while a link with an anchor or with tags in its title is
    // passed over.
    static const QRegularExpression link(QStringLiteral("<a href=\"([^\"#]+)\">([^<]+)</a>"));
    QList<std::pair<QString, QString>> pages;
    for (const QRegularExpressionMatch& m : link.globalMatch(html.mid(begin, end - begin)))
        pages.append({m.captured(1), m.captured(2)});
    return pages;
}

void TfmHelp::FillContents() {
    // The first row does not depend on reading the guide, so the list has an entry even without
    // one. Each row keeps its page's file name in UserRole, which the click handlers open and
    // SourceChanged compares.
    auto* start = new QListWidgetItem(tr("Contents"), contents_);
    start->setData(Qt::UserRole, HelpTopics::Contents());
    for (const auto& [page, title] : ReadContents(docDir_)) {
        auto* item = new QListWidgetItem(title, contents_);
        item->setData(Qt::UserRole, page);
    }
}

void TfmHelp::ShowTopic(const QString& topic) {
    // "editing.html#codes" splits into the page "editing.html" and the anchor "codes"; a topic
    // without # has an empty anchor.
    const QString page = topic.section(QLatin1Char('#'), 0, 0);
    const QString anchor = topic.section(QLatin1Char('#'), 1);
    const QString path = QDir(docDir_).filePath(page);
    if (!QFileInfo(path).isFile()) {
        browser_->setHtml(tr("<h1>The user guide is missing</h1><p>Tastix looked for it in "
                             "<code>%1</code>. Reinstall the program, or run it from its build "
                             "folder, where the guide is copied beside it.</p>")
                              .arg(QDir::toNativeSeparators(docDir_).toHtmlEscaped()));
        return;
    }
    QUrl url = QUrl::fromLocalFile(path);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    // Asking again for the topic already open, perhaps after scrolling away, returns to its anchor
    // without loading the page again.
    if (browser_->source() == url)
        browser_->scrollToAnchor(anchor);
    else
        browser_->setSource(url);
}

void TfmHelp::SourceChanged(const QUrl& url) {
    // The local path leaves out the anchor and fileName the folder, so any place in editing.html
    // matches the row that holds "editing.html". A page that is not listed leaves the current row
    // as it was.
    const QString page = QFileInfo(url.toLocalFile()).fileName();
    for (int i = 0; i < contents_->count(); ++i) {
        if (contents_->item(i)->data(Qt::UserRole).toString() == page) {
            const QSignalBlocker block(contents_);
            contents_->setCurrentRow(i);
            break;
        }
    }
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? tr("Tastix Help") : tr("%1 - Tastix Help").arg(title));
}

void TfmHelp::Present() {
    // An open modal dialog blocks input to other windows, so help called from one must be modal
    // itself to be usable above it.
    const Qt::WindowModality wanted =
        QApplication::activeModalWidget() && QApplication::activeModalWidget() != this
            ? Qt::ApplicationModal
            : Qt::NonModal;
    if (windowModality() != wanted) {
        // Modality only changes while the window is hidden.
        hide();
        setWindowModality(wanted);
    }
    if (isMinimized())
        showNormal();
    // Done once only, so later calls leave the window where the user has moved it.
    if (!placed_ && parentWidget()) {
        // First shown centred over the main window, inside its screen, as a dialog would be.
        placed_ = true;
        QRect frame(QPoint(), size());
        frame.moveCenter(parentWidget()->window()->geometry().center());
        if (const QScreen* screen = parentWidget()->screen()) {
            const QRect area = screen->availableGeometry();
            frame.setSize(frame.size().boundedTo(area.size()));
            frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() - frame.width()));
            frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() - frame.height()));
        }
        setGeometry(frame);
    }
    show();
    raise();
    activateWindow();
}

void TfmHelp::OpenInBrowser() {
    const QUrl page = browser_->source();
    // With no page loaded the source is invalid and nothing happens. Otherwise the page is handed
    // over first, and the message appears only if openUrl_ reports failure.
    if (!page.isValid() || openUrl_(page))
        return;
    prompt_.Inform(this, tr("Open in browser"),
                   tr("No web browser could be started to show this page. Open the guide's file "
                      "in a browser yourself:\n%1")
                       .arg(QDir::toNativeSeparators(page.toLocalFile())));
}
