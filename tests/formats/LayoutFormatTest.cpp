/*
 * Tests the format registry and the loading and saving that TKBLayoutFormat shares among formats,
 * using a fake format in place of a real one. The registry tests cover filter order, leaving and
 * moving, and the choice by version. The text and file tests call the base class methods, which
 * reach the fake's SaveToStream and LoadFromStream; its two flags make these throw, so a test can
 * see what a failure does to the file and to the layout's file name.
 */
#include "formats/LayoutFormat.h"

#include "model/KBLayout.h"
#include "support/Error.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes a fixed text, or fails half-way, and remembers what it was given to read.
class TFakeFormat : public TKBLayoutFormat {
public:
    // The base constructor enters the format in the registry, so creating one with new is all the
    // tests do to register it.
    TFakeFormat(TKBLayoutFormats* registry, quint16 min, quint16 max, QString filter = {})
        : TKBLayoutFormat(registry), min_(min), max_(max), filter_(std::move(filter)) {}

    QString GetFilter() const override { return filter_; }
    quint16 GetMinVersion() const override { return min_; }
    quint16 GetMaxVersion() const override { return max_; }
    void SaveToStream(TKBLayout&, QIODevice& stream) override {
        // The bytes go out before the throw, so a save that wrote straight into the target file
        // would already have destroyed the old content.
        stream.write("new content");
        if (failSave)
            throw EError(QStringLiteral("save failed"));
    }
    void LoadFromStream(TKBLayout&, QIODevice& stream) override {
        loaded = stream.readAll();
        if (failLoad)
            throw EError(QStringLiteral("load failed"));
    }

    bool failSave = false;
    bool failLoad = false;
    QByteArray loaded;

private:
    quint16 min_;
    quint16 max_;
    QString filter_;
};

// ASSERT_TRUE needs a void function and leaves only this helper: the calling test goes on after a
// failed open.
void WriteFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so comparing with non-empty text also proves that
// the file exists.
QByteArray ReadFile(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(LayoutFormats, JoinFiltersInRegistrationOrder) {
    TKBLayoutFormats registry;
    EXPECT_EQ(registry.GetFilters(), QString());
    new TFakeFormat(&registry, 0, 1, QStringLiteral("A (*.a)|*.a"));
    new TFakeFormat(&registry, 0, 1, QStringLiteral("B (*.b)|*.b"));
    new TFakeFormat(&registry, 0, 1, QStringLiteral("C (*.c)|*.c"));
    EXPECT_EQ(registry.GetFilters(), QStringLiteral("A (*.a)|*.a|B (*.b)|*.b|C (*.c)|*.c"));
}

TEST(LayoutFormats, FormatsLeaveTheirRegistryWhenDestroyedOrMoved) {
    TKBLayoutFormats first;
    TKBLayoutFormats second;
    auto* a = new TFakeFormat(&first, 0, 1);
    auto* b = new TFakeFormat(&first, 0, 1);
    auto* c = new TFakeFormat(&first, 0, 1);
    delete b;
    ASSERT_EQ(first.Count(), 2);
    // Removing b closes the gap: c moves from index 2 to 1.
    EXPECT_EQ(first.Items(1), c);
    a->SetRegistry(&second);
    EXPECT_EQ(first.Count(), 1);
    ASSERT_EQ(second.Count(), 1);
    EXPECT_EQ(second.Items(0), a);
    EXPECT_EQ(a->Registry(), &second);
}

TEST(LayoutFormats, ChooseTheFirstFormatServingTheVersionElseTheLast) {
    TKBLayoutFormats empty;
    EXPECT_THROW(
        {
            try {
                empty.FormatForVersion(0x020A);
            } catch (const EError& e) {
                // The message is checked here, then the error is thrown again so that EXPECT_THROW
                // can check its type.
                EXPECT_EQ(e.Message(), QStringLiteral("Binary format list is empty"));
                throw;
            }
        },
        EError);

    TKBLayoutFormats registry;
    auto* v30 = new TFakeFormat(&registry, 0x020B, 0xFFFF);
    auto* v28 = new TFakeFormat(&registry, 0x0200, 0x020A);
    auto* v13 = new TFakeFormat(&registry, 0x0100, 0x01FF);
    // The bounds are inclusive: 0x020A still belongs to v28 and 0x020B to v30. No format covers
    // 0x0000, so it falls to v13, the last one registered.
    const std::pair<quint16, TKBLayoutFormat*> cases[] = {
        {0x020A, v28}, {0x020B, v30}, {0x01FF, v13}, {0x0000, v13}, {0xFFFF, v30}, {0x0200, v28}};
    // FormatForVersion returns a reference, so addresses are compared to show that it is the very
    // same object.
    for (const auto& [version, expected] : cases)
        EXPECT_EQ(&registry.FormatForVersion(version), expected) << version;
}

TEST(LayoutFormats, EmptyTextIsNoLayout) {
    TKBLayoutFormats registry;
    auto* format = new TFakeFormat(&registry, 0, 1);
    TKBLayout layout;
    try {
        // The fake accepts any bytes, so this error must come from the shared LoadFromText.
        format->LoadFromText(layout, {});
        FAIL() << "empty text loaded";
    } catch (const EError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid file format"));
    }
    format->LoadFromText(layout, "abc");
    EXPECT_EQ(format->loaded, QByteArray("abc"));
    EXPECT_EQ(format->SaveToText(layout), QByteArray("new content"));
}

TEST(LayoutFormats, FilesAreReplacedWholeAndMarkedSavedOnlyOnSuccess) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("layout.bin"));
    WriteFile(name, "old content");
    TKBLayoutFormats registry;
    auto* format = new TFakeFormat(&registry, 0, 1);
    TKBLayout layout;

    // The failing save comes first because a successful one sets the file name, and the check for
    // an empty name would then prove nothing.
    format->failSave = true;
    EXPECT_THROW(format->SaveToFile(layout, name), EError);
    EXPECT_EQ(ReadFile(name), QByteArray("old content"));
    EXPECT_TRUE(layout.FileName().isEmpty());

    format->failSave = false;
    format->SaveToFile(layout, name);
    EXPECT_EQ(ReadFile(name), QByteArray("new content"));
    EXPECT_EQ(layout.FileName(), name);
    EXPECT_FALSE(layout.IsModified());

    // A failure after a success keeps the name of the last successful save.
    EXPECT_THROW(format->SaveToFile(layout, dir.filePath(QStringLiteral("no/such/dir/x.bin"))),
                 EError);
    EXPECT_EQ(layout.FileName(), name);
}

TEST(LayoutFormats, LoadingRecordsTheFileNameOnlyOnSuccess) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("layout.bin"));
    WriteFile(name, "stored");
    TKBLayoutFormats registry;
    auto* format = new TFakeFormat(&registry, 0, 1);
    TKBLayout layout;

    // Both failures, a file that is missing and a format that throws, come before the one success,
    // which sets the name.
    EXPECT_THROW(format->LoadFromFile(layout, dir.filePath(QStringLiteral("missing.bin"))), EError);
    format->failLoad = true;
    EXPECT_THROW(format->LoadFromFile(layout, name), EError);
    EXPECT_TRUE(layout.FileName().isEmpty());

    format->failLoad = false;
    format->LoadFromFile(layout, name);
    EXPECT_EQ(format->loaded, QByteArray("stored"));
    EXPECT_EQ(layout.FileName(), name);
}
