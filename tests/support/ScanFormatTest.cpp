#include "support/ScanFormat.h"

#include <gtest/gtest.h>

namespace {

struct TScanCase {
    const char* Input;
    const char* Format;
    QVariantList Expected;
};

class ScanFormatTest : public testing::TestWithParam<TScanCase> {};

TEST_P(ScanFormatTest, StoresTheValuesItCanRead) {
    const TScanCase& c = GetParam();
    EXPECT_EQ(ScanFormat(QString::fromLatin1(c.Input), QString::fromLatin1(c.Format)), c.Expected)
        << c.Input << " / " << c.Format;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanFormatTest,
    testing::Values(TScanCase{"1.7.0.2", "%d.%d.%d.%d", {1LL, 7LL, 0LL, 2LL}},
                    // Blanks before a number are skipped; signs belong to the run.
                    TScanCase{"  -3 . +4", "%d.%d", {-3LL, 4LL}},
                    // A literal skips to just past its next occurrence, whatever stands before it.
                    TScanCase{"x=12abc;9", "=%d;%d", {12LL, 9LL}},
                    // The trailing point of a cut version leaves the fourth number unread.
                    TScanCase{"1.10.0.", "%d.%d.%d.%d", {1LL, 10LL, 0LL}},
                    // An empty run ends the scan, and so does a literal that never comes.
                    TScanCase{"a.1", "%d.%d", {}}, TScanCase{"1,2", "%d.%d", {1LL}},
                    // A run of signs is no number.
                    TScanCase{"+-", "%d", {}},
                    TScanCase{"2.5e3 rest", "%f %s", {2500.0, QStringLiteral("rest")}},
                    TScanCase{
                        "name  value", "%s%s", {QStringLiteral("name"), QStringLiteral("value")}},
                    TScanCase{"", "%s", {}}));

} // namespace
