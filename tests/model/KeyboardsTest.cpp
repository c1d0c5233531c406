/*
 * Checks the list of keyboard definitions and the two lists inside each definition, its key
 * definitions and its parameters. Lists create their items through Add and hand back a pointer for
 * filling them in. Keyboards are looked up by ID, key definitions can move from one list to
 * another, and parameters nest to form a tree.
 */
#include "model/Keyboards.h"

#include "support/Error.h"

#include <gtest/gtest.h>

namespace {

TKeyboard* AddKeyboard(TKeyboards& keyboards, int id, const QString& name) {
    TKeyboard* keyboard = keyboards.Add();
    keyboard->SetID(id);
    keyboard->SetName(name);
    return keyboard;
}

} // namespace

TEST(Keyboards, NewDefinitionHasDefaults) {
    TKeyboards keyboards;
    const TKeyboard* keyboard = keyboards.Add();
    EXPECT_EQ(keyboard->ID(), 0);
    EXPECT_TRUE(keyboard->Name().isEmpty());
    EXPECT_EQ(keyboard->Width(), 0);
    EXPECT_EQ(keyboard->Layers(), 0);
    EXPECT_EQ(keyboard->KeyPos(), 0);
    // Of the flags checked here, the LEDs alone start out true.
    EXPECT_TRUE(keyboard->HasLeds());
    EXPECT_FALSE(keyboard->HasReader());
    EXPECT_FALSE(keyboard->Track1() || keyboard->Track2() || keyboard->Track3());
    EXPECT_EQ(keyboard->KeyDefs().Count(), 0);
    EXPECT_EQ(keyboard->Params().Count(), 0);
    EXPECT_EQ(keyboard->List(), &keyboards);
}

// FindByID answers null for an unknown ID, whereas ItemByID throws, so callers choose by whether a
// missing keyboard is an error. IDs need not be unique.
TEST(Keyboards, LookupsByID) {
    TKeyboards keyboards;
    AddKeyboard(keyboards, 7, QStringLiteral("KB-7"));
    TKeyboard* first = AddKeyboard(keyboards, 3, QStringLiteral("first"));
    AddKeyboard(keyboards, 3, QStringLiteral("second"));
    // Out-of-range values stand in the list; binding a layout rejects them later.
    AddKeyboard(keyboards, 9, QStringLiteral("odd"))->SetKeyPos(9);

    ASSERT_EQ(keyboards.Count(), 4);
    EXPECT_EQ(keyboards.Items(1), first);
    EXPECT_EQ(keyboards.FindByID(3), first) << "the one listed first wins";
    EXPECT_EQ(keyboards.ItemByID(3), first);
    EXPECT_EQ(keyboards.FindByID(4), nullptr);
    try {
        keyboards.ItemByID(4);
        // Reached only if ItemByID returns, which makes a missing exception a failure instead of a
        // silent pass.
        FAIL() << "no error";
    } catch (const EError& e) {
        EXPECT_EQ(e.Message(), QLatin1String("Keyboard description not found, ID=\"4\""));
    }

    keyboards.Clear();
    EXPECT_EQ(keyboards.Count(), 0);
    EXPECT_EQ(keyboards.FindByID(7), nullptr);
}

TEST(Keyboards, KeyDefsKeepOrderAndMoveBetweenLists) {
    TKeyboard keyboard;
    TKeyDefs& defs = keyboard.KeyDefs();
    for (int i = 1; i <= 3; ++i) {
        TKeyDef* def = defs.Add();
        def->SetLeft(i);
        def->SetTop(1);
        // The numbers become 11, 12 and 13, so each item can be recognised after the list has
        // changed.
        def->SetLogicalNumber(10 + i);
    }
    EXPECT_EQ(defs.Items(2)->LogicalNumber(), 13);
    EXPECT_THROW(defs.Items(3), std::out_of_range);

    TKeyDefs other;
    TKeyDef* moved = defs.Items(0);
    // Adopt moves the item itself, without a copy: the pointer stays the same and List names the
    // new holder. The old list closes the gap, so 12 moves from index 1 to index 0.
    other.Adopt(moved);
    EXPECT_EQ(defs.Count(), 2);
    EXPECT_EQ(defs.Items(0)->LogicalNumber(), 12);
    ASSERT_EQ(other.Count(), 1);
    EXPECT_EQ(other.Items(0), moved);
    EXPECT_EQ(moved->List(), &other);
    other.Adopt(moved);
    EXPECT_EQ(other.Count(), 1) << "adopting an own item changes nothing";

    defs.Clear();
    EXPECT_EQ(defs.Count(), 0);
}

TEST(Keyboards, ParamsFormATree) {
    TKeyboard keyboard;
    TKeyboardParam* group = keyboard.Params().Add();
    group->SetName(QStringLiteral("USB"));
    TKeyboardParam* leaf = group->Params().Add();
    leaf->SetName(QStringLiteral("VID"));
    leaf->SetValue(QStringLiteral("04B4"));
    // The group holds a child and no value, the leaf a value and no child.
    EXPECT_TRUE(group->IsGroup());
    EXPECT_FALSE(leaf->IsGroup());
    EXPECT_EQ(keyboard.Params().Items(0)->Params().Items(0)->Value(), QLatin1String("04B4"));
}
