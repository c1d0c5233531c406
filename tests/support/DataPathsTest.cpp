/*
 * Checks where the program looks for its Data folder, using a temporary installation tree with
 * real directories. The tests create one, both or neither of the two candidate folders and compare
 * the path returned; a directory given explicitly replaces the search.
 */
#include "support/DataPaths.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A fake installation tree: <root>/bin holds the executable.
class DataPathsTest : public testing::Test {
protected:
    // Cleaned so that expected paths compare equal as plain strings, without ".." or doubled
    // slashes.
    QString Path(const QString& relative) const { return QDir::cleanPath(root.filePath(relative)); }
    void MakeDir(const QString& relative) const { ASSERT_TRUE(QDir().mkpath(Path(relative))); }

    QTemporaryDir root;
    void SetUp() override { MakeDir(QStringLiteral("bin")); }
};

TEST_F(DataPathsTest, PrefersTheFolderBesideTheExecutable) {
    // Both candidates exist here, so the result shows their order and not just which one was
    // found.
    MakeDir(QStringLiteral("bin/Data"));
    MakeDir(QStringLiteral("share/tastix/Data"));
    EXPECT_EQ(DataPaths::FindDataDir(Path(QStringLiteral("bin"))),
              Path(QStringLiteral("bin/Data")));
}

TEST_F(DataPathsTest, FallsBackToTheInstalledShareFolder) {
    MakeDir(QStringLiteral("share/tastix/Data"));
    EXPECT_EQ(DataPaths::FindDataDir(Path(QStringLiteral("bin"))),
              Path(QStringLiteral("share/tastix/Data")));
}

TEST_F(DataPathsTest, NamesTheFolderBesideTheExecutableWhenNeitherExists) {
    // SetUp() made only bin, so the path returned names a folder that does not exist. Callers
    // cannot take the result as proof that the data is there.
    EXPECT_EQ(DataPaths::FindDataDir(Path(QStringLiteral("bin"))),
              Path(QStringLiteral("bin/Data")));
}

TEST_F(DataPathsTest, CommandLineDirectoryOverridesTheSearch) {
    MakeDir(QStringLiteral("elsewhere"));
    EXPECT_EQ(DataPaths::DataDir(Path(QStringLiteral("bin/../elsewhere"))),
              Path(QStringLiteral("elsewhere")));
}

TEST(DataPaths, NamesTheFilesInsideTheDataDirectory) {
    // These functions only join names, so the folder does not need to exist.
    EXPECT_EQ(DataPaths::KeyboardsDir(QStringLiteral("/opt/t/Data")),
              QStringLiteral("/opt/t/Data/Keyboards"));
    EXPECT_EQ(DataPaths::StdCodesPath(QStringLiteral("/opt/t/Data")),
              QStringLiteral("/opt/t/Data/Keydefs/Keydefs.xml"));
}

} // namespace
