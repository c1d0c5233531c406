/*
 * Starts a recovery store on real folders under a temporary directory and checks what it offers,
 * reports, writes and removes. A start of the program is a new store object, and its end is that
 * object's destruction. Most tests lay out a tree by hand, snapshot it with Tree, run a store
 * through TakeOrphans, Drop, ReleaseOrphans or Save, destroy it, and then compare a second
 * snapshot with the first. The log callback collects messages in the fixture, so a test can also
 * count the errors reported.
 */
#include "support/RecoveryStore.h"

#include "support/LogFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Small, so that a text over the limit is cheap to make. The "text too large" case expects this
// number in the error message, so the two must change together.
constexpr qint64 MaxCopySize = 4096;
const QByteArray ValidInfo = R"({"name": "Layout 1", "file": "", "format": 0})";
const QByteArray ValidText = "<Layout/>";

// A failed ASSERT leaves only this helper; the calling test runs on with a failure recorded. The
// file is closed on return, so the data is on disk before a store looks at it.
void Write(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
}

void Link(const QString& target, const QString& link) {
    QDir().mkpath(QFileInfo(link).absolutePath());
    ASSERT_TRUE(QFile::link(target, link)) << link.toStdString();
}

// Every entry under the folder, links as their targets: what a start must leave as it was.
QMap<QString, QByteArray> Tree(const QString& root) {
    QMap<QString, QByteArray> tree;
    // System lists pipes and links whose target is missing. Without FollowSymlinks the iterator
    // does not descend into a linked folder, so such a link stays one entry.
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString name = QDir(root).relativeFilePath(entry.filePath());
        // Must come first: isDir and isFile answer for the target of a link, so a link to a folder
        // would otherwise be recorded as a folder.
        if (entry.isSymLink()) {
            tree[name] = "-> " + entry.symLinkTarget().toUtf8();
        } else if (entry.isDir()) {
            tree[name] = "<folder>";
        } else if (!entry.isFile()) {
            tree[name] = "<special>"; // a pipe would block a reader
        } else {
            QFile file(entry.filePath());
            // A file that cannot be opened still gets an entry, so its disappearance would show in
            // a comparison.
            tree[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>";
        }
    }
    return tree;
}

// Real folders in a temporary one: the user's files beside the store, and what is in the store.
class RecoveryStoreTest : public testing::Test {
protected:
    RecoveryStoreTest() : log(dir.filePath(QStringLiteral("Logs"))) {
        // The body runs after all members are built, so heard exists before the first message can
        // arrive.
        log.SetOnLog([this](const QString& text) { heard << text; });
    }

    QString Path(const QString& name) const { return dir.filePath(name); }
    QString StorePath(const QString& name = {}) const {
        return name.isEmpty() ? storeDir : storeDir + QLatin1Char('/') + name;
    }
    std::unique_ptr<TRecoveryStore> Start() {
        return std::make_unique<TRecoveryStore>(storeDir, log, MaxCopySize);
    }
    // The folder of a program that died: its lock file, held by nobody.
    void DeadSession(const QString& name) {
        Write(StorePath(name + QStringLiteral("/session.lock")), {});
    }
    // Writes one complete copy, a description and its text under the same key: folder 100-6 and
    // key 7 give 100-6/7.json and 100-6/7.xml.
    void Copy(const QString& folder, int key) {
        Write(StorePath(QStringLiteral("%1/%2.json").arg(folder).arg(key)), ValidInfo);
        Write(StorePath(QStringLiteral("%1/%2.xml").arg(folder).arg(key)), ValidText);
    }
    // The user's own files, which the store must never touch.
    void UserFiles() {
        Write(Path(QStringLiteral("user/a.txt")), "a");
        Write(Path(QStringLiteral("user/sub/b.txt")), "b");
    }
    // Filters everything heard so far, so a test that repeats its steps must clear heard to count
    // afresh.
    QStringList Errors() const { return heard.filter(QStringLiteral("[ERROR] ")); }
    static QStringList TextPaths(const QList<TRecoveryCopy>& copies) {
        QStringList paths;
        for (const TRecoveryCopy& copy : copies)
            paths << copy.TextPath;
        // Sorted so that the expected lists do not depend on the order in which the store offers
        // copies.
        paths.sort();
        return paths;
    }

    // Declared first because storeDir and log take their paths from it. It is also destroyed last,
    // after the log.
    QTemporaryDir dir;
    QString storeDir = dir.filePath(QStringLiteral("state/Recovery"));
    TLogFile log;
    QStringList heard;
};

TEST_F(RecoveryStoreTest, ItMakesItsFoldersPrivateAndRemovesThemWhenTheProgramEnds) {
    auto store = Start();
    ASSERT_TRUE(store->Save(1, {QStringLiteral("Layout 1"), {}, 0}, ValidText));
    // The test does not know the name of the session folder, so it finds it as the only folder in
    // the store.
    const QStringList sessions = QDir(storeDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(sessions.size(), 1);
    const QString session = StorePath(sessions.first());
    for (const QString& folder : {storeDir, session}) {
        struct stat info {};
        // lstat describes the entry itself, so a link could not pass with the mode of its target.
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder.toStdString();
    }
    EXPECT_EQ(QDir(session).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("1.json"), QStringLiteral("1.xml"),
                           QStringLiteral("session.lock")}));
    // The session folder goes although copy 1 was never dropped; only the store folder outlives a
    // normal end.
    store.reset();
    EXPECT_FALSE(QFileInfo::exists(session));
    EXPECT_TRUE(QFileInfo(storeDir).isDir());
}

TEST_F(RecoveryStoreTest, AStartTouchesNothingButTheFilesTheStoreWrote) {
    UserFiles();
    // Entries of the program's form that are not its folders.
    Link(Path(QStringLiteral("user")), StorePath(QStringLiteral("100-1")));
    Write(StorePath(QStringLiteral("100-2/a.txt")), "foreign");
    // A text of the right form, but the folder has no session.lock, so nothing in it may be
    // offered or removed.
    Write(StorePath(QStringLiteral("100-2/1.xml")), ValidText);
    Write(StorePath(QStringLiteral("100-3")), "a file in place of a folder");
    // The lock is a link here, so even the complete copy beside it is not offered.
    Link(Path(QStringLiteral("user/a.txt")), StorePath(QStringLiteral("100-4/session.lock")));
    Copy(QStringLiteral("100-4"), 1);
    Write(StorePath(QStringLiteral("photos/c.txt")), "c");
    Link(Path(QStringLiteral("user/a.txt")), StorePath(QStringLiteral("alone")));
    // A dead program's folder where someone put links and files of their own.
    DeadSession(QStringLiteral("100-5"));
    Copy(QStringLiteral("100-5"), 1);
    Link(Path(QStringLiteral("user/a.txt")), StorePath(QStringLiteral("100-5/2.json")));
    Write(StorePath(QStringLiteral("100-5/2.xml")), ValidText);
    // Key 3 has a linked text and no description; the link must survive as well.
    Link(Path(QStringLiteral("user/sub/b.txt")), StorePath(QStringLiteral("100-5/3.xml")));
    // Foreign entries keep 100-5 in place after its copy 1 is dropped, and its session.lock stays
    // too. 100-6 has none and disappears whole.
    Write(StorePath(QStringLiteral("100-5/notes.txt")), "notes");
    Write(StorePath(QStringLiteral("100-5/sub/d.txt")), "d");
    // One holding the program's own files only.
    DeadSession(QStringLiteral("100-6"));
    Copy(QStringLiteral("100-6"), 7);
    const QMap<QString, QByteArray> user = Tree(Path(QStringLiteral("user")));
    QMap<QString, QByteArray> expected = Tree(storeDir);

    auto store = Start();
    const QList<TRecoveryCopy> copies = store->TakeOrphans();
    EXPECT_EQ(TextPaths(copies), (QStringList{StorePath(QStringLiteral("100-5/1.xml")),
                                              StorePath(QStringLiteral("100-6/7.xml"))}));
    for (const TRecoveryCopy& copy : copies)
        store->Drop(copy);
    store->ReleaseOrphans();
    // Saving makes a session folder of this store's own; the comparison below would show it if the
    // end left it behind.
    EXPECT_TRUE(store->Save(1, {QStringLiteral("Layout 1"), {}, 0}, ValidText));
    store.reset();

    EXPECT_EQ(Tree(Path(QStringLiteral("user"))), user);
    for (const char* gone : {"100-5/1.xml", "100-5/1.json", "100-6/7.xml", "100-6/7.json",
                             "100-6/session.lock", "100-6"})
        expected.remove(QString::fromLatin1(gone));
    QMap<QString, QByteArray> after = Tree(storeDir);
    // The store leaves this file of its own in its folder. remove returns the number of entries
    // taken out, so the line also checks that the file was there.
    EXPECT_TRUE(after.remove(QStringLiteral("not-offered.json")));
    EXPECT_EQ(after, expected);
    // The link given as a description was reported.
    EXPECT_EQ(Errors().filter(StorePath(QStringLiteral("100-5/2.xml"))).size(), 1)
        << Errors().join(QLatin1Char('\n')).toStdString();
}

// `Recovery` is not the store's own folder: nothing under it is read, written or removed.
TEST_F(RecoveryStoreTest, AStoreFolderThatIsALinkOrAFileIsLeftAlone) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a link to a folder with folders of the program's form",
         [this] {
             UserFiles();
             // With lock, description and text this is a complete dead session, which would be
             // offered if the store followed the link.
             Write(Path(QStringLiteral("user/100-1/session.lock")), {});
             Write(Path(QStringLiteral("user/100-1/1.json")), ValidInfo);
             Write(Path(QStringLiteral("user/100-1/1.xml")), ValidText);
             Write(Path(QStringLiteral("user/100-2/e.txt")), "e");
             Link(Path(QStringLiteral("user")), storeDir);
         }},
        {"a file",
         [this] {
             Write(storeDir, "not a folder");
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // Empties the temporary directory and makes it again under the same path, so each case
        // starts clean while storeDir stays valid.
        ASSERT_TRUE(dir.remove() && QDir().mkpath(dir.path()));
        make();
        const QMap<QString, QByteArray> before = Tree(dir.path());
        ASSERT_FALSE(before.contains(QStringLiteral("Logs")));
        {
            // Lives in this block so that its destructor has run as well before the trees are
            // compared.
            auto store = Start();
            EXPECT_TRUE(store->TakeOrphans().isEmpty());
            store->ReleaseOrphans();
            EXPECT_FALSE(store->Save(1, {QStringLiteral("Layout 1"), {}, 0}, ValidText));
            EXPECT_FALSE(store->Save(1, {QStringLiteral("Layout 1"), {}, 0}, ValidText));
        }
        EXPECT_EQ(Tree(dir.path()), before);
        EXPECT_EQ(Errors().size(), 1); // the copy not written, said once
        heard.clear();
    }
}

// What cannot be used stays where it is, is reported once with its path and the reason, and
// is offered again once it has changed.
TEST_F(RecoveryStoreTest, ACopyThatCannotBeUsedStaysAndIsReportedOnce) {
    struct TCase {
        const char* Name;
        // Builds copy 1 in its broken form. Where only the description is made, the expected
        // reason still concerns the description, so it is examined before the missing text.
        std::function<void(const QString& info, const QString& text)> Make;
        const char* Reason;
    };
    const TCase cases[] = {
        {"description linked to /dev/zero",
         [](const QString& info, const QString&) { Link(QStringLiteral("/dev/zero"), info); },
         "symbolic link"},
        {"description a pipe",
         [](const QString& info, const QString&) {
             // mkfifo makes no parent folders, so DeadSession has to run before Make.
             ASSERT_EQ(::mkfifo(QFile::encodeName(info).constData(), 0600), 0);
         },
         "not a regular file"},
        {"description a folder", [](const QString& info, const QString&) { QDir().mkpath(info); },
         "not a regular file"},
        {"description too large",
         [](const QString& info, const QString&) {
             // One byte over the limit, the smallest size that must be refused.
             Write(info, QByteArray(TRecoveryStore::MaxInfoSize + 1, ' '));
         },
         "larger than 1 MB"},
        {"description not one", [](const QString& info, const QString&) { Write(info, "[1, 2]"); },
         "is not a recovery description"},
        {"text linked to /dev/zero",
         [](const QString& info, const QString& text) {
             // A valid description lets the check get as far as the text.
             Write(info, ValidInfo);
             Link(QStringLiteral("/dev/zero"), text);
         },
         "symbolic link"},
        {"text too large",
         [](const QString& info, const QString& text) {
             Write(info, ValidInfo);
             Write(text, QByteArray(MaxCopySize + 1, ' '));
         },
         "larger than 4096 bytes"},
        {"text missing", [](const QString& info, const QString&) { Write(info, ValidInfo); },
         "No such file"},
        {"description unreadable",
         [](const QString& info, const QString&) {
             Write(info, ValidInfo);
             QFile::setPermissions(info, {});
         },
         "Permission denied"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (::geteuid() == 0 && QByteArray(c.Reason) == "Permission denied")
            continue; // root reads every file
        ASSERT_TRUE(dir.remove() && QDir().mkpath(dir.path()));
        heard.clear();
        DeadSession(QStringLiteral("100-1"));
        const QString info = StorePath(QStringLiteral("100-1/1.json"));
        const QString text = StorePath(QStringLiteral("100-1/1.xml"));
        c.Make(info, text);
        // A good copy beside the broken one shows that one failure does not hold back the rest of
        // the folder.
        Copy(QStringLiteral("100-1"), 2);
        const QMap<QString, QByteArray> before = Tree(storeDir);

        auto store = Start();
        EXPECT_EQ(TextPaths(store->TakeOrphans()),
                  QStringList{StorePath(QStringLiteral("100-1/2.xml"))});
        store.reset();
        ASSERT_EQ(Errors().size(), 1);
        // The error names the text path even when the description is at fault.
        EXPECT_TRUE(Errors().first().contains(text)) << Errors().first().toStdString();
        EXPECT_TRUE(Errors().first().contains(QLatin1String(c.Reason)))
            << Errors().first().toStdString();
        // The copy offered was neither recovered nor discarded: everything stays.
        QMap<QString, QByteArray> after = Tree(storeDir);
        after.remove(QStringLiteral("not-offered.json"));
        EXPECT_EQ(after, before);

        // A new store object still knows what was reported: it offers copy 2 again but adds no
        // second error.
        store = Start();
        EXPECT_EQ(store->TakeOrphans().size(), 1);
        store.reset();
        EXPECT_EQ(Errors().size(), 1) << "reported again";

        QFile::setPermissions(info, QFile::ReadOwner | QFile::WriteOwner);
        // QFile::remove does not delete folders. Links are excluded so that the contents of a
        // target are never removed.
        if (QFileInfo(info).isDir() && !QFileInfo(info).isSymLink())
            QDir(info).removeRecursively();
        // Removed before writing, because Write would go through a link to its target, and opening
        // a pipe for writing waits for a reader.
        QFile::remove(info);
        QFile::remove(text);
        Write(text, ValidText);
        Write(info, ValidInfo);
        store = Start();
        // Two are the repaired copy 1 and copy 2, which was never dropped.
        EXPECT_EQ(store->TakeOrphans().size(), 2) << "not offered once it changed";
    }
}

} // namespace
