/*
 * Checks where keys land when a selected block is copied from one layout to another, and how a
 * layout is filled with a numbered test pattern. The paste tests start the manager on small
 * models, label the source keys with their own layer and cell, and turn that layout into text.
 * After a paste, the labels in the target show which source cell arrived where. Both selections
 * take part: the source's gives the block, the target's gives the upper left corner and a limit on
 * size, so they must be set before the copy and the paste.
 */
#include "ManagerFixture.h"
#include "model/Key.h"

namespace {

// Layers count from 0, columns and rows from 1, so the upper left key of the first layer is (0, 1,
// 1).
TKey* KeyAt(const TKBLayout& layout, int layer, int col, int row) {
    return layout.Layers()->Items(layer)->KeyByPos(col, row);
}

// Two models of 4 x 3 keys: ID 3 with two layers, ID 4 with one.
class PasteTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        CopyShippedCodeTables();
        // The model files and the chosen keyboard ID must be in place before Start. CreateLayout
        // then yields layouts of the two-layer model, which the loops over layers 0 and 1 depend
        // on.
        AddKeyboard(QStringLiteral("two.xml"), KeyboardXml(3, 4, 3, 2));
        AddKeyboard(QStringLiteral("one.xml"), KeyboardXml(4, 4, 3, 1));
        settings.SetKeyboardID(3);
        Start(DataDir());
    }

    // Clipboard text of a layout whose keys name their layer and cell, with the block
    // (1,1)-(2,2) selected.
    QByteArray SourceText() {
        TKBLayout* source = manager->CreateLayout();
        for (int layer = 0; layer < 2; ++layer) {
            for (int col = 1; col <= 4; ++col) {
                for (int row = 1; row <= 3; ++row)
                    KeyAt(*source, layer, col, row)->SetText(Name(layer, col, row));
            }
        }
        source->SetSelection({1, 1, 2, 2});
        const QByteArray text = manager->LayoutToText(*source);
        // Takes the source off the manager's list as well: the tests that count layouts after a
        // paste expect to find the target alone.
        delete source;
        return text;
    }

    // The label gives layer, column, row in that order: Name(1, 2, 1) is "L1 2,1", the second key
    // of the first row on the second layer.
    static QString Name(int layer, int col, int row) {
        return QStringLiteral("L%1 %2,%3").arg(layer).arg(col).arg(row);
    }

    // Key texts of one layer, row by row.
    static QStringList Texts(const TKBLayout& layout, int layer) {
        // With rows in the outer loop, the cell at (col, row) ends up at index (row - 1) * 4 +
        // (col - 1). The expected lists in the tests are built by the same rule.
        QStringList texts;
        for (int row = 1; row <= 3; ++row) {
            for (int col = 1; col <= 4; ++col)
                texts << KeyAt(layout, layer, col, row)->Text();
        }
        return texts;
    }
};

} // namespace

TEST_F(PasteTest, BlockIntoOneCellChangesOnlyThatCell) {
    const QByteArray text = SourceText();
    TKBLayout* target = manager->CreateLayout();
    target->SetSelection({3, 2, 3, 2});
    int changes = 0;
    // Attached after the selection is set, so the counter sees only what the paste reports.
    target->SetOnChange([&](TMComponent*) { ++changes; });

    manager->Paste(*target, text);

    // Keys change on two layers, yet the listener must be told once for the whole paste.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(target->Modified());
    EXPECT_EQ(target->Selection(), (TCellRect{3, 2, 3, 2}));
    for (int layer = 0; layer < 2; ++layer) {
        QStringList expected(12);
        // Column 3, row 2 is index (2 - 1) * 4 + (3 - 1) = 6. It gets the block's upper left key;
        // the other three keys of the 2 x 2 block have no selected cell to go to.
        expected[4 + 2] = Name(layer, 1, 1);
        EXPECT_EQ(Texts(*target, layer), expected) << layer;
    }
    EXPECT_EQ(manager->Layouts().Count(), 1); // the temporary layout is gone
}

TEST_F(PasteTest, LargerSelectionReceivesAtMostTheSourceBlock) {
    const QByteArray text = SourceText();
    TKBLayout* target = manager->CreateLayout();
    target->SetSelection({2, 1, 4, 3});
    manager->Paste(*target, text);

    // Three by three cells were selected but the source block is two by two, so the selection
    // shrinks to the cells that received a key, keeping its upper left corner.
    EXPECT_EQ(target->Selection(), (TCellRect{2, 1, 3, 2}));
    QStringList expected(12);
    // Columns 2 and 3 of row 1 are indexes 1 and 2, those of row 2 are 5 and 6. The cells of the
    // old selection outside the block stay empty.
    expected[1] = Name(1, 1, 1);
    expected[2] = Name(1, 2, 1);
    expected[5] = Name(1, 1, 2);
    expected[6] = Name(1, 2, 2);
    EXPECT_EQ(Texts(*target, 1), expected);
}

TEST_F(PasteTest, BlockNearTheEdgeIsClippedToTheSelection) {
    const QByteArray text = SourceText();
    TKBLayout* target = manager->CreateLayout();
    // The last column of the last row: a second column or row of the block would fall outside the
    // model, so an unclipped paste would look for keys that do not exist.
    target->SetSelection({4, 3, 4, 3});
    manager->Paste(*target, text);
    EXPECT_EQ(KeyAt(*target, 0, 4, 3)->Text(), Name(0, 1, 1));
}

TEST_F(PasteTest, TargetWithFewerLayersKeepsWhatWasCopied) {
    const QByteArray text = SourceText();
    TKBLayout* target = manager->Layouts().Add();
    // Gives the target the one-layer model, while the text still holds two layers.
    target->SetKeyboard(manager->Keyboards().ItemByID(4));
    target->SetSelection({1, 1, 1, 1});
    EXPECT_EQ(ErrorOf([&] { manager->Paste(*target, text); }), QStringLiteral("Button not found"));
    // The first layer is copied before the missing second one raises the error, and the copy is
    // not rolled back.
    EXPECT_EQ(KeyAt(*target, 0, 1, 1)->Text(), Name(0, 1, 1));
    // The temporary layout has to go on the error path too.
    EXPECT_EQ(manager->Layouts().Count(), 1);
}

TEST_F(PasteTest, PasteLayoutNeedsEveryKeyOfTheSourceBlock) {
    TKBLayout* source = manager->CreateLayout();
    TKBLayout* target = manager->CreateLayout();
    source->SetSelection({3, 2, 4, 3});
    target->SetSelection({1, 1, 4, 3});
    // Works on two layouts directly, without the detour through text. The 2 x 2 source block
    // starts at (3,2), and the target's selection is cut from 4 x 3 to 2 x 2.
    TKeyboardManager::PasteLayout(*source, *target);
    EXPECT_EQ(target->Selection(), (TCellRect{1, 1, 2, 2}));

    // A source block reaching past the source's keys.
    source->SetSelection({3, 2, 6, 4});
    // The paste above shrank this selection to 2 x 2. Without setting it back, only source cells
    // (3,2) to (4,3) would be needed, which all exist, and no error would come. At 4 x 3 the block
    // asks for columns 5 and 6 and row 4.
    target->SetSelection({1, 1, 4, 3});
    EXPECT_EQ(ErrorOf([&] { TKeyboardManager::PasteLayout(*source, *target); }),
              QStringLiteral("Button not found"));
}

TEST_F(PasteTest, TextThatIsNoLayoutLeavesTheTargetAlone) {
    TKBLayout* target = manager->CreateLayout();
    target->SetSelection({1, 1, 1, 1});
    // Cleared first, so that a flag found set afterwards could only come from the failed paste.
    target->ClearModified();
    const QString error = ErrorOf([&] { manager->Paste(*target, "just some words"); });
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(target->Modified());
    EXPECT_EQ(manager->Layouts().Count(), 1);
    EXPECT_EQ(ErrorOf([&] { manager->Paste(*target, {}); }), QStringLiteral("Invalid file format"));
}

TEST_F(ManagerTest, TestLayoutNumbersKeysRowByRow) {
    CopyShippedCodeTables();
    // Six keys of a model four columns wide, defined column by column with other numbers.
    AddKeyboard(QStringLiteral("six.xml"),
                "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                "<Keyboard ID=\"9\" ModelID=\"9\" Name=\"Six\" Width=\"4\" Height=\"3\" "
                "Layers=\"2\" KeyPos=\"0\" HasReader=\"0\">"
                "<Key Top=\"1\" Left=\"1\" LogicalNumber=\"20\"/>"
                "<Key Top=\"2\" Left=\"1\" LogicalNumber=\"21\"/>"
                "<Key Top=\"3\" Left=\"1\" LogicalNumber=\"22\"/>"
                "<Key Top=\"1\" Left=\"2\" LogicalNumber=\"23\"/>"
                "<Key Top=\"2\" Left=\"2\" LogicalNumber=\"24\"/>"
                "<Key Top=\"3\" Left=\"2\" LogicalNumber=\"25\"/></Keyboard>");
    settings.SetKeyboardID(9);
    TKeyboardManager& m = Start(DataDir());
    TKBLayout* layout = m.CreateLayout();
    int changes = 0;
    layout->SetOnChange([&](TMComponent*) { ++changes; });

    // Rewrites the model's key positions and numbers as well as the codes of the layout's keys.
    m.FillTestLayout(*layout);

    EXPECT_EQ(changes, 1);
    // Pairs of column and row. The keys were defined as two columns of three, but are laid out
    // again in rows of the model's width, 4: index 5 goes to column 5 % 4 + 1 = 2, row 5 / 4 + 1 =
    // 2.
    const int expected[6][2] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {2, 2}};
    const TKeyDefs& defs = layout->Keyboard().KeyDefs();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(defs.Items(i)->Left(), expected[i][0]) << i;
        EXPECT_EQ(defs.Items(i)->Top(), expected[i][1]) << i;
        EXPECT_EQ(defs.Items(i)->LogicalNumber(), i + 1) << i;
    }
    for (int l = 0; l < 2; ++l) {
        const TLayer* layer = layout->Layers()->Items(l);
        TKey* sixth = layer->KeyByPos(2, 2);
        EXPECT_EQ(sixth->KeyType(), ktMacros);
        EXPECT_EQ(sixth->Number(), 6);
        EXPECT_EQ(sixth->PressCodes()->GetText(), QStringLiteral("+[ -[ +6 -6 +] -]"));
        // The wheel has no number to type, so its action is spelled out between the brackets: S C
        // R O L L U P, with the double L as two separate pairs.
        EXPECT_EQ(layer->ScrollWheel()->ScrollUp()->Codes()->GetText(),
                  QStringLiteral("+[ -[ +S -S +C -C +R -R +O -O +L -L +L -L +U -U +P -P +] -]"));
        EXPECT_TRUE(layer->ScrollWheel()->DoubleClick()->Codes()->GetText().startsWith(
            QStringLiteral("+[ -[ +D -D +O -O")));
    }
}

TEST_F(ManagerTest, TestLayoutKeysTypeEveryDigitOfTheirNumber) {
    TKeyboardManager& m = StartShipped();
    TKBLayout* layout = m.CreateLayout();
    // Looks at the last layer, so a fill that stopped after the first would be noticed.
    const TKeys* keys = layout->Layers()->Items(layout->Layers()->Count() - 1)->Keys();
    keys->Items(0)->ReleaseCodes()->SetText(QStringLiteral("+A -A"));
    m.FillTestLayout(*layout);
    // Index 11 is key number 12, whose digits are typed one after the other, 1 and then 2.
    EXPECT_EQ(keys->Items(11)->PressCodes()->GetText(), QStringLiteral("+[ -[ +1 -1 +2 -2 +] -]"));
    EXPECT_EQ(keys->Items(0)->PressCodes()->GetText(), QStringLiteral("+[ -[ +1 -1 +] -]"));
    // The model already numbers its keys row by row, so the key keeps its release codes.
    EXPECT_EQ(keys->Items(0)->ReleaseCodes()->GetText(), QStringLiteral("+A -A"));
}
