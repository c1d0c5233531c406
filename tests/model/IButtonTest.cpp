/*
 * These tests cover the IButton reader of a layer: one default key for unregistered numbers, a
 * list of registered keys, and the prefix, suffix and notes around them. The list keeps the
 * numbers of its registered keys unique and refuses a change that would break this, while the
 * default key and keys outside a list are left unchecked. The remaining tests fix what counts as
 * empty, what Clear and Assign keep or drop, and where the scan code check stops.
 */
#include "model/IButton.h"

#include "QtPrinters.h"
#include "SectionFixture.h"
#include "support/ParserError.h"

namespace {

// The key joins the list before it gets its number, so the number is checked against the keys
// already there. The list owns the returned key.
TIButtonKey* AddKey(TIButton& reader, const char* hex) {
    TIButtonKey* key = reader.RegKeys()->Add();
    key->SetNumberHex(QLatin1String(hex));
    return key;
}

} // namespace

using IButtonTest = SectionTest;

TEST_F(IButtonTest, NewReaderDefaults) {
    TIButton reader;
    EXPECT_EQ(reader.Caption(), QLatin1String("IButton reader"));
    EXPECT_TRUE(reader.SendCode());
    EXPECT_FALSE(reader.DefKey()->Registered());
    EXPECT_EQ(reader.DefKey()->KeyName(), QLatin1String("Unregistered"));
    EXPECT_TRUE(reader.RegKeys()->IsEmpty());
    EXPECT_TRUE(reader.IsEmpty()) << "SendCode does not count";
    // A key is registered as soon as it is added, which is enough to make the reader non-empty
    // without a number or codes.
    EXPECT_TRUE(reader.RegKeys()->Add()->Registered());
    EXPECT_FALSE(reader.IsEmpty());
}

TEST_F(IButtonTest, NumbersAsHexadecimalText) {
    TIButton reader;
    TIButtonKey* key = AddKey(reader, "01 a2");
    EXPECT_EQ(key->Number(), QByteArray::fromHex("01A2"));
    // Spaces and lower case are accepted on input, but the text read back is upper case without
    // spaces.
    EXPECT_EQ(key->NumberHex(), QLatin1String("01A2"));
    EXPECT_EQ(key->KeyName(), QLatin1String("01A2"));
    EXPECT_EQ(reader.RegKeys()->FindRegistered(QByteArray::fromHex("01A2")), key);
    // The whole number has to match; a trailing zero byte makes it another number.
    EXPECT_EQ(reader.RegKeys()->FindRegistered(QByteArray::fromHex("01A200")), nullptr);
}

TEST_F(IButtonTest, RegisteredNumbersAreUnique) {
    TIButton reader;
    reader.DefKey()->SetNumberHex(QStringLiteral("0102"));
    TIButtonKey* first = AddKey(reader, "0102"); // the default key's number is no conflict
    TIButtonKey* second = AddKey(reader, "0A0B");

    // A refused number must leave the key as it was, which the check after the catch block
    // confirms.
    try {
        second->SetNumberHex(QStringLiteral("0102"));
        FAIL() << "no error";
    } catch (const EParserError& e) {
        EXPECT_EQ(e.Message(), QLatin1String("IButton key with code 0102 already exists!"));
    }
    EXPECT_EQ(second->NumberHex(), QLatin1String("0A0B"));
    first->SetNumberHex(QStringLiteral("0102")); // its own number

    // Only registered keys hold a number against others, so from here on both keys can carry 0102.
    first->SetRegistered(false);
    second->SetNumberHex(QStringLiteral("0102"));
    EXPECT_EQ(second->NumberHex(), QLatin1String("0102")) << "unregistered keys do not count";

    TIButtonKey copy;
    copy.Assign(*second);
    EXPECT_EQ(copy.NumberHex(), QLatin1String("0102")) << "a key outside a list is not checked";
    // The same copy into a key of the list fails, because `second` is registered and already holds
    // 0102 there.
    TIButtonKey* third = reader.RegKeys()->Add();
    EXPECT_EQ(ErrorOf([&] { third->Assign(*second); }),
              QLatin1String("IButton key with code 0102 already exists!"));
}

TEST_F(IButtonTest, OnlyRegisteredKeysCanBeDeleted) {
    TIButton reader;
    TIButtonKey* key = AddKey(reader, "01");
    AddKey(reader, "02");
    EXPECT_EQ(ErrorOf([&] { reader.DefKey()->DeleteKey(); }),
              QLatin1String("Registered IButton key cannot be deleted"));
    ASSERT_NE(reader.DefKey(), nullptr);
    EXPECT_EQ(reader.Count(), 5);

    // The key takes itself out of its list, so its pointer is not used after this call.
    key->DeleteKey();
    ASSERT_EQ(reader.RegKeys()->Count(), 1);
    EXPECT_EQ(reader.RegKeys()->Items(0)->NumberHex(), QLatin1String("02"));

    // A default key marked registered by hand still belongs to the reader for good.
    reader.DefKey()->SetRegistered(true);
    EXPECT_EQ(ErrorOf([&] { reader.DefKey()->DeleteKey(); }),
              QLatin1String("Registered IButton key cannot be deleted"));
}

TEST_F(IButtonTest, KeyEmptyAndClear) {
    TIButtonKey key;
    EXPECT_FALSE(key.IsEmpty()) << "a new key is registered";
    // Registration alone made the key non-empty; without it the codes decide.
    key.SetRegistered(false);
    EXPECT_TRUE(key.IsEmpty());
    key.Notes()->SetText(QStringLiteral("C1;1;1"));
    EXPECT_TRUE(key.IsEmpty()) << "the sound does not count";
    key.Codes()->SetText(QStringLiteral("+A -A"));
    EXPECT_FALSE(key.IsEmpty());

    key.SetNumberHex(QStringLiteral("FF"));
    key.SetRegistered(true);
    key.SetCodeType(ctGo3);
    key.Clear();
    EXPECT_TRUE(key.IsEmpty());
    EXPECT_TRUE(key.Notes()->IsEmpty());
    EXPECT_FALSE(key.Registered());
    EXPECT_EQ(key.CodeType(), ctGo3) << "Clear keeps the code type";
}

TEST_F(IButtonTest, ReaderClearAndAssign) {
    TIButton source;
    source.Notes()->SetText(QStringLiteral("E1;1;1"));
    source.Prefix()->SetText(QStringLiteral("+A -A"));
    source.Suffix()->SetText(QStringLiteral("+B -B"));
    source.DefKey()->SetCodeType(ctGo1);
    source.DefKey()->Codes()->SetText(QStringLiteral("+C -C"));
    AddKey(source, "11")->SetCodeType(ctGo2);
    AddKey(source, "22");
    source.SetSendCode(false);
    // Set only to show that Assign leaves the address alone: the target still has 0 at the end.
    source.SetAddress(9);

    TIButton reader;
    // Assign must replace this key, not append to it, so the target ends up with two keys and not
    // three.
    AddKey(reader, "33");
    reader.Assign(source);
    EXPECT_EQ(reader.Notes()->GetText(), source.Notes()->GetText());
    EXPECT_EQ(reader.Prefix()->GetText(), QLatin1String("+A -A"));
    EXPECT_EQ(reader.Suffix()->GetText(), QLatin1String("+B -B"));
    EXPECT_FALSE(reader.DefKey()->Registered());
    EXPECT_EQ(reader.DefKey()->CodeType(), ctGo1);
    EXPECT_EQ(reader.DefKey()->Codes()->GetText(), QLatin1String("+C -C"));
    ASSERT_EQ(reader.RegKeys()->Count(), 2);
    EXPECT_EQ(reader.RegKeys()->Items(0)->NumberHex(), QLatin1String("11"));
    EXPECT_EQ(reader.RegKeys()->Items(0)->CodeType(), ctGo2);
    EXPECT_TRUE(reader.RegKeys()->Items(1)->Registered());
    EXPECT_FALSE(reader.SendCode());
    EXPECT_EQ(reader.Address(), 0);

    reader.SetSendCode(true);
    reader.Clear();
    EXPECT_TRUE(reader.IsEmpty());
    // Clear switches SendCode off although a new reader starts with it on, so a cleared reader is
    // not the same as a new one. The default key's code type survives too.
    EXPECT_FALSE(reader.SendCode());
    EXPECT_EQ(reader.RegKeys()->Count(), 0);
    EXPECT_EQ(reader.DefKey()->CodeType(), ctGo1);
}

TEST_F(IButtonTest, SuffixIsCheckedOnlyAfterAGoodPrefixAndKeysNever) {
    // The reader is created under the layer, which puts "Layer 1." at the front of its messages.
    auto* reader = new TIButton(layer);
    // Each of these sequences presses a key and never releases it. With the prefix below also
    // wrong, the single message shows which part was checked first.
    reader->Suffix()->SetText(QStringLiteral("+B"));
    reader->DefKey()->Codes()->SetText(QStringLiteral("+C"));
    AddKey(*reader, "01")->Codes()->SetText(QStringLiteral("+D"));

    reader->Prefix()->SetText(QStringLiteral("-A"));
    int errors = 0;
    EXPECT_FALSE(reader->Check(errors));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, QLatin1String("Layer 1. IButton reader. "
                                              " Scancode -A: Release scancode is before press "
                                              "scancode"));
    EXPECT_EQ(messages[0].ElementID, reader->ID());

    // An empty prefix passes, so the check moves on to the suffix. There is still just one
    // message, so the codes of the default and the registered key go unreported.
    reader->Prefix()->Clear();
    messages.clear();
    errors = 0;
    EXPECT_FALSE(reader->Check(errors));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].Text.contains(QLatin1String("Scancode +B")));
}
