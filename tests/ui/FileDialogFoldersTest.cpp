/*
 * Checks which path a file dialog starts with, given the kind of file and a suggested path. A
 * suggestion in a folder of the user's is kept; otherwise its name is placed in the folder last
 * remembered for that kind, or in the documents folder.
 */
#include "ui/common/FileDialogFolders.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FileDialogFoldersTest, StartInTheLastFolderOfTheKindElseTheDocumentsFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // These folders are never created, so the choice must not depend on their existing.
    const QString program = root.filePath(QStringLiteral("build"));
    const QString documents = root.filePath(QStringLiteral("Documents"));
    const QString layouts = root.filePath(QStringLiteral("layouts"));
    TFileDialogFolders folders({program}, documents);
    const QStringList xml{QStringLiteral("Tastix layout (*.xml)")};
    const QStringList pictures{QStringLiteral("Pictures (*.png)")};

    // The program's own folder, a bare name and nothing at all all mean the documents folder.
    EXPECT_EQ(folders.StartPath(xml, program + QStringLiteral("/Layout 1")),
              documents + QStringLiteral("/Layout 1"));
    EXPECT_EQ(folders.StartPath(xml, QStringLiteral("Layout 1")),
              documents + QStringLiteral("/Layout 1"));
    EXPECT_EQ(folders.StartPath(pictures, QString()), documents);
    // A folder of the user's is kept.
    EXPECT_EQ(folders.StartPath(xml, layouts + QStringLiteral("/shop.xml")),
              layouts + QStringLiteral("/shop.xml"));

    // Only the folder is remembered, under the file kind: the next suggestion keeps its own name,
    // "Layout 2", and moves to layouts.
    folders.Remember(xml, layouts + QStringLiteral("/shop.xml"));
    EXPECT_EQ(folders.StartPath(xml, program + QStringLiteral("/Layout 2")),
              layouts + QStringLiteral("/Layout 2"));
    EXPECT_EQ(folders.StartPath(pictures, QString()), documents); // another kind
}
