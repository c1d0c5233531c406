/*
 * Checks how an update file is split into version and changes, when a server version counts as
 * newer, and how the download address is built. The version text is cut by length and only then
 * parsed into four numbers, so the tests follow both steps.
 */
#include "support/UpdateFile.h"

#include "support/Error.h"

#include <gtest/gtest.h>

namespace {

TFileVersion V(const char* text) {
    return TFileVersion::Parse(QString::fromLatin1(text));
}

TEST(UpdateFile, VersionIsTheSevenCharactersAfterTheFirstEquals) {
    const TUpdateFile file =
        TUpdateFile::Parse(QStringLiteral("version=1.7.0.2\r\nFixed printing"));
    EXPECT_TRUE(file.HasVersionTag);
    EXPECT_EQ(file.VersionText, QStringLiteral("1.7.0.2"));
    // The changes begin with the line break.
    EXPECT_EQ(file.Changes, QStringLiteral("\r\nFixed printing"));
    EXPECT_EQ(V("1.7.0.2"), (TFileVersion{{1, 7, 0, 2}}));
}

TEST(UpdateFile, LongerVersionIsCutToSevenCharacters) {
    const TUpdateFile file = TUpdateFile::Parse(QStringLiteral("version=1.10.0.3\nx"));
    EXPECT_EQ(file.VersionText, QStringLiteral("1.10.0."));
    EXPECT_EQ(file.Changes, QStringLiteral("3\nx"));
    EXPECT_EQ(V("1.10.0."), (TFileVersion{{1, 10, 0, 0}}));
}

TEST(UpdateFile, WithoutTheTagTheFileIsMarked) {
    // An equals sign alone is not enough: the word before it must be the tag.
    EXPECT_FALSE(TUpdateFile::Parse(QStringLiteral("release=1.2.3.4")).HasVersionTag);
    EXPECT_FALSE(TUpdateFile::Parse(QString()).HasVersionTag);
}

TEST(UpdateFile, NewerMeansNoNumberSmallerAndOneGreater) {
    struct TCase {
        const char* Server;
        const char* Installed;
        bool Newer;
    };
    const TCase cases[] = {
        {"1.7.0.3", "1.7.0.2", true},
        {"2.0.0.0", "1.0.0.0", true},
        {"1.7.0.2", "1.7.0.2", false},
        {"1.7.0.1", "1.7.0.2", false},
        // Number by number: a smaller build hides a greater minor version.
        {"1.8.0.0", "1.7.0.150", false},
        {"0.2.0.0", "0.1.0.0", true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IsNewerVersion(V(c.Server), V(c.Installed)), c.Newer)
            << c.Server << " against " << c.Installed;
}

TEST(UpdateFile, AddressIsBaseThenFolderThenProgramName) {
    EXPECT_EQ(UpdateFileUrl(QStringLiteral("https://example.org/"), QStringLiteral("tastix")),
              QUrl(QStringLiteral("https://example.org/data/SoftUpdates/tastix.txt")));
    // A base without a final slash gets one, and its port and subfolder are kept.
    EXPECT_EQ(UpdateFileUrl(QStringLiteral("http://127.0.0.1:8080/sub"), QStringLiteral("tastix")),
              QUrl(QStringLiteral("http://127.0.0.1:8080/sub/data/SoftUpdates/tastix.txt")));
    // Refused are schemes other than http and https, a missing scheme and a missing host.
    for (const char* bad : {"ftp://example.org/", "file:///etc/", "example.org", "https://"})
        EXPECT_THROW(UpdateFileUrl(QString::fromLatin1(bad), QStringLiteral("tastix")), EError)
            << bad;
}

} // namespace
