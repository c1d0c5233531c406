/*
 * Checks the masking that keeps card numbers and iButton IDs out of text, from the Luhn test
 * through finding numbers and track data to the lines the log passes on. Numbers are found by
 * their length and check digit or by their hexadecimal form, track data by its sentinels. The last
 * test goes through TLogFile to show that the file and the listener both get the masked text.
 */
#include "support/CardDataMask.h"

#include "support/LogFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Test card numbers of the card schemes (all pass the Luhn check).
const QString Visa16 = QStringLiteral("4111111111111111");

// From the right, every second digit is doubled, and the digit sum must divide by 10: Visa16 gives
// 8 + 7 * 2 + 8 = 30, and a last digit of 2 gives 31. An empty string has the sum 0 but must still
// fail.
TEST(CardDataMask, LuhnCheck) {
    EXPECT_TRUE(CardDataMask::PassesLuhn(Visa16));
    EXPECT_TRUE(CardDataMask::PassesLuhn(u"79927398713"));
    EXPECT_FALSE(CardDataMask::PassesLuhn(u"4111111111111112"));
    EXPECT_FALSE(CardDataMask::PassesLuhn(u""));
    EXPECT_FALSE(CardDataMask::PassesLuhn(u"41111a1111111111"));
}

// The number of stars keeps the length of the text: 13 digits get 3, 16 get 6 and 19 get 9.
TEST(CardDataMask, NumbersShowTheirFirstSixAndLastFourDigits) {
    const std::pair<QString, QString> cases[] = {
        // Track 1 and track 2 of a test card.
        {QStringLiteral("%B4111111111111111^DOE/JOHN^25121010000000?"),
         QStringLiteral("%B411111******1111^DOE/JOHN^25121010000000?")},
        {QStringLiteral(";4111111111111111=25121010000000000000?"),
         QStringLiteral(";411111******1111=25121010000000000000?")},
        // 13 and 19 digits are card numbers, 12 and 20 are not.
        {QStringLiteral("4222222222222"), QStringLiteral("422222***2222")},
        {QStringLiteral("6222020000000000000"), QStringLiteral("622202*********0000")},
        {QStringLiteral("401288888881"), QStringLiteral("401288888881")},
        {QStringLiteral("41111111111111110000"), QStringLiteral("41111111111111110000")},
        // A number that fails the Luhn check stays, unless it has the form of an iButton ID.
        {QStringLiteral("411111111111112"), QStringLiteral("411111111111112")},
        {QStringLiteral("4111111111111112"), QStringLiteral("411111******1112")},
        // An iButton ID: 16 hexadecimal digits.
        {QStringLiteral("key 0100000A1B2C3D4E."), QStringLiteral("key 010000******3D4E.")},
        {QStringLiteral("0100000A1B2C3D4E5"), QStringLiteral("0100000A1B2C3D4E5")},
    };
    for (const auto& [text, masked] : cases)
        EXPECT_EQ(CardDataMask::MaskNumbers(text), masked) << text.toStdString();
}

TEST(CardDataMask, TrackDataLiesBetweenTheSentinelsOnOneLine) {
    const QString text = QStringLiteral("a%B12^X?b;123?\n;no end\n?");
    // A range is a start and a length without the sentinels: "B12^X" starts at 2 and has 5
    // characters. The text after the second ";" has its "?" on another line and gives no range.
    EXPECT_EQ(CardDataMask::TrackData(text), (QList<CardDataMask::TRange>{{2, 5}, {10, 3}}));
    // The 6 + 4 rule applies to the whole range of 15 characters, so "B41111" and "^DOE" stay and
    // the 5 between them are starred.
    EXPECT_EQ(
        CardDataMask::Masked(u"%B4111111111^DOE?", CardDataMask::TrackData(u"%B4111111111^DOE?")),
        QStringLiteral("%B41111*****^DOE?"));
}

TEST(CardDataMask, TheLogNeverHoldsACardNumber) {
    QTemporaryDir dir;
    TLogFile log(dir.path());
    log.SetEnabled(true);
    QStringList heard;
    log.SetOnLog([&heard](const QString& text) { heard << text; });
    log.Error(QStringLiteral("Bad track ") + Visa16);
    // Closed before reading, so that the whole line is in the file.
    log.Close();
    QFile file(log.FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(written.contains(QStringLiteral("Bad track 411111******1111")));
    EXPECT_FALSE(written.contains(Visa16));
    EXPECT_EQ(heard, QStringList{QStringLiteral("[ERROR] Bad track 411111******1111")});
}

} // namespace
