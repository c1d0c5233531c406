/*
 * Drives the main window's commands for copying, swapping and clearing layers, for finding keys
 * and for marking changed ones, and checks the layout and the grid's marks after each. Edits go
 * through one helper that makes them a single undo step inside one layout update, so that marks
 * and history see them as they see a dialog's edit. Dialogs are answered by the `modal` hook,
 * which has to be set before the command that opens them. The last test uses that hook to read the
 * list of models and to choose from it.
 */
#include "DialogButtons.h"
#include "MainFixture.h"
#include "model/Keyboard.h"
#include "model/Keyboards.h"
#include "model/LayoutState.h"
#include "ui/find/fmuFind.h"
#include "ui/grid/KeyGrid.h"
#include "ui_FindDialog.h"
#include "ui_NewLayoutDialog.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidget>

namespace {

// Layer tools, find next and the marks of changed keys, through the main window's commands.
class MainComfortTest : public MainWindowTest {
protected:
    // Press codes that tell the layers apart, as one step of the history.
    void FillLayers() const {
        Edit([this] { Fill(); });
    }
    // Each key's text names its layer by a letter and its place by a function key. Layer 0, key 0
    // gets "+A -A +F1 -F1"; layer 2, key 13 gets "+C -C +F2 -F2", since 13 % 12 + 1 is 2. The
    // function keys repeat after twelve keys.
    void Fill() const {
        for (int layer = 0; layer < Layout().Layers()->Count(); ++layer) {
            const TKeys& keys = *Layout().Layers()->Items(layer)->Keys();
            for (int k = 0; k < keys.Count(); ++k) {
                keys.Items(k)->SetKeyType(ktMacros);
                keys.Items(k)->PressCodes()->SetText(
                    QStringLiteral("+%1 -%1 +F%2 -F%2").arg(QChar(u'A' + layer)).arg(k % 12 + 1));
            }
        }
        // Only the second layer gets a key lock code, so a swap or a clear that left the sections
        // out would show.
        Layout().Layers()->Items(1)->KeyLock()->Items(0)->Codes()->SetText(QStringLiteral("+L -L"));
    }
    QString Codes(int layer, int col, int row) const {
        return Key(Layout(), layer, col, row)->PressCodes()->GetText();
    }
    // The find dialog answered with this text, confirmed by its OK button.
    void FindWith(const QString& text) {
        // The text is captured by value because the hook runs later, when the command opens the
        // dialog. The cast to a reference throws if another dialog turns up.
        modal = [text](QDialog& dialog) {
            auto& find = dynamic_cast<TfmFind&>(dialog);
            find.Form().findList->setEditText(text);
            return ClickOk(find);
        };
    }
    const TGridMarks& Marks() const { return Doc()->Grid().Marks(); }
    // Edits as the editing dialogs make them: one step, inside one update of the layout.
    void Edit(const std::function<void()>& edit) const {
        // The lock ends with the inner function, so the layout's update is complete before Run
        // returns.
        main->Run([&] {
            const TUpdateLock lock(Layout());
            edit();
        });
    }
};

TEST_F(MainComfortTest, LayerToolsAreEachOneUndoStepWithinTheModelsLayers) {
    CreateMain(1);
    Trigger(TCommand::New);
    FillLayers();
    const TLayoutState before = TLayoutState::Take(Layout());
    // The shown layer goes nowhere onto itself.
    EXPECT_FALSE(Action(TCommand::CopyLayer1)->isEnabled());
    EXPECT_TRUE(Action(TCommand::CopyLayer4)->isEnabled());

    Trigger(TCommand::CopyLayer3);
    EXPECT_EQ(Codes(2, 2, 1), Codes(0, 2, 1));
    EXPECT_EQ(Codes(2, 5, 3), Codes(0, 5, 3));
    // The letter A proves that the codes came from the first layer; before the copy this key held
    // the letter C.
    EXPECT_TRUE(Codes(2, 5, 3).startsWith(QStringLiteral("+A -A"))) << Codes(2, 5, 3).toStdString();
    EXPECT_EQ(Action(TCommand::Undo)->text(), QStringLiteral("Undo Copy layer 1 to layer 3"));
    Trigger(TCommand::Undo);
    EXPECT_TRUE(TLayoutState::Take(Layout()).SameContent(before));

    // Swapped: keys and sections trade places; swapped back by one undo.
    Trigger(TCommand::Layer2);
    // Both texts are read before the swap, as they are what the two layers are compared with
    // afterwards.
    const QString first = Codes(0, 4, 2);
    const QString second = Codes(1, 4, 2);
    Trigger(TCommand::SwapLayer1);
    EXPECT_EQ(Codes(0, 4, 2), second);
    EXPECT_EQ(Codes(1, 4, 2), first);
    EXPECT_EQ(Layout().Layers()->Items(0)->KeyLock()->Items(0)->Codes()->GetText(),
              QStringLiteral("+L -L"));
    EXPECT_TRUE(Layout().Layers()->Items(1)->KeyLock()->Items(0)->Codes()->IsEmpty());
    Trigger(TCommand::Undo);
    EXPECT_TRUE(TLayoutState::Take(Layout()).SameContent(before));

    // Layer 2 is still the shown one after the undo, so this clears index 1 and has to leave index
    // 0 alone.
    Trigger(TCommand::ClearLayer);
    const TKeys& cleared = *Layout().Layers()->Items(1)->Keys();
    for (int k = 0; k < cleared.Count(); ++k)
        EXPECT_EQ(cleared.Items(k)->KeyType(), ktNone);
    EXPECT_TRUE(Layout().Layers()->Items(1)->KeyLock()->Items(0)->Codes()->IsEmpty());
    EXPECT_EQ(Codes(0, 4, 2), first);
    Trigger(TCommand::Undo);
    EXPECT_TRUE(TLayoutState::Take(Layout()).SameContent(before));
}

TEST_F(MainComfortTest, LayerToolsOfferOnlyTheModelsLayers) {
    CreateMain(2); // two layers
    Trigger(TCommand::New);
    EXPECT_TRUE(Action(TCommand::CopyLayer2)->isEnabled());
    EXPECT_TRUE(Action(TCommand::SwapLayer2)->isEnabled());
    // Layer 1 is refused because it is the shown one, layers 3 and 4 because this model does not
    // have them.
    for (TCommand command : {TCommand::CopyLayer1, TCommand::CopyLayer3, TCommand::CopyLayer4,
                             TCommand::SwapLayer1, TCommand::SwapLayer3, TCommand::SwapLayer4})
        EXPECT_FALSE(Action(command)->isEnabled()) << Action(command)->text().toStdString();
}

TEST_F(MainComfortTest, FindMarksTheShownLayersKeysAndFindNextGoesAcrossLayers) {
    CreateMain(1);
    Trigger(TCommand::New);
    // The text is put into the release codes with a capital letter and searched for in lower case,
    // so the search has to cover release codes and ignore case.
    for (const auto& [layer, col, row] : {std::tuple{0, 3, 1}, {0, 1, 2}, {2, 2, 1}}) {
        Key(Layout(), layer, col, row)->SetKeyType(ktMacros);
        Key(Layout(), layer, col, row)->ReleaseCodes()->SetText(QStringLiteral("-Enter"));
    }
    EXPECT_EQ(Action(TCommand::FindNext)->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    FindWith(QStringLiteral("enter"));
    Trigger(TCommand::Find);
    // The match on the third layer has no mark here, as the first layer is shown.
    EXPECT_EQ(Marks().Found, (QSet<QPoint>{QPoint(3, 1), QPoint(1, 2)}));

    // From the top: layer 1 in key order, then layer 3, then round again.
    Layout().SetSelection({1, 1, 1, 1});
    // Key order goes row by row: column 3 of row 1 comes before column 1 of row 2. The last entry
    // repeats the first to show the search starting over.
    const QList<std::tuple<int, int, int>> expected = {{0, 3, 1}, {0, 1, 2}, {2, 2, 1}, {0, 3, 1}};
    for (const auto& [layer, col, row] : expected) {
        Trigger(TCommand::FindNext);
        EXPECT_EQ(Layout().LayerIndex(), layer);
        EXPECT_EQ(Layout().Selection(), (TCellRect{col, row, col, row}));
    }
    // The marks follow the layer shown and the keys' edits.
    Trigger(TCommand::Layer3);
    EXPECT_EQ(Marks().Found, QSet<QPoint>{QPoint(2, 1)});
    // The key becomes a match by this edit alone; the marks have to pick it up without a new
    // search.
    Edit([this] {
        Key(Layout(), 2, 4, 4)->SetKeyType(ktMacros);
        Key(Layout(), 2, 4, 4)->PressCodes()->SetText(QStringLiteral("+Enter"));
    });
    EXPECT_EQ(Marks().Found, (QSet<QPoint>{QPoint(2, 1), QPoint(4, 4)}));
}

TEST_F(MainComfortTest, ChangedKeysAreMarkedUntilSavedUnlessTurnedOff) {
    CreateMain(1);
    Trigger(TCommand::New);
    EXPECT_TRUE(Marks().Changed.isEmpty());
    // The two keys lie on different layers, yet both cells are marked while the first layer is
    // shown.
    Edit([this] {
        Key(Layout(), 1, 2, 3)->SetKeyType(ktGo2);
        Key(Layout(), 0, 5, 1)->PressCodes()->SetText(QStringLiteral("+A"));
    });
    EXPECT_EQ(Marks().Changed, (QSet<QPoint>{QPoint(2, 3), QPoint(5, 1)}));
    // Undone back to the saved state, the key is as saved.
    Trigger(TCommand::Undo);
    EXPECT_TRUE(Marks().Changed.isEmpty());
    Trigger(TCommand::Redo);
    EXPECT_EQ(Marks().Changed.size(), 2);

    prompt.AnswerSaveFile(TFileChoice{FilePath(QStringLiteral("saved.xml")), 1});
    Trigger(TCommand::SaveAs);
    EXPECT_TRUE(Marks().Changed.isEmpty());

    // A fresh change after the save, so that turning the marks off has something to remove.
    Edit([this] { Key(Layout(), 0, 6, 2)->SetKeyType(ktGoUp); });
    EXPECT_EQ(Marks().Changed, QSet<QPoint>{QPoint(6, 2)});
    Trigger(TCommand::MarkChangedKeys);
    EXPECT_FALSE(Action(TCommand::MarkChangedKeys)->isChecked());
    EXPECT_TRUE(Marks().Changed.isEmpty());
    // The choice is kept for the next start.
    prompt.AnswerButton(QMessageBox::No);
    main->close();
    EXPECT_FALSE(state->value(QStringLiteral("fmMain/MarkChangedKeys")).toBool());
}

} // namespace

namespace {

TEST_F(MainComfortTest, NewLayoutListsTheModelsAndPreselectsTheLastChoice) {
    answerNewLayout = true;
    QStringList shown;
    // A negative value leaves the preselected model as it is. The hook captures this and `closing`
    // by reference, so each later step changes only the variables.
    int choose = -1;
    TClosing closing = TClosing::Enter;
    modal = [&](QDialog& dialog) {
        auto& chooser = dynamic_cast<TfmNewLayout&>(dialog);
        QTreeWidget& list = *chooser.Form().modelList;
        shown.clear();
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            QStringList columns;
            for (int c = 0; c < list.columnCount(); ++c)
                columns << list.topLevelItem(i)->text(c);
            shown << columns.join(QLatin1Char('|'));
        }
        // Read before the choice below is applied, so this line records the preselection. It comes
        // after the models and makes the list one entry longer than their count.
        shown << QStringLiteral("chosen: ") + list.currentItem()->text(0);
        if (choose >= 0)
            list.setCurrentItem(list.topLevelItem(choose));
        EXPECT_FALSE(chooser.Form().gridPicture->pixmap().isNull());
        return CloseDialog(dialog, closing);
    };
    CreateMain(1);
    const TKeyboards& models = manager->Keyboards();
    // Positions are looked up by model, not fixed, because they also serve as row numbers in the
    // dialog's list. A model that is not found stays at -1 and stops the test below.
    int kb40 = -1;
    int kb64 = -1;
    int wheel = -1;
    for (int i = 0; i < models.Count(); ++i) {
        if (models.Items(i)->ID() == 1)
            kb64 = i;
        if (models.Items(i)->ID() == 2)
            kb40 = i;
        if (models.Items(i)->Name().contains(QStringLiteral("scroll wheel")))
            wheel = i;
    }
    ASSERT_GE(kb40, 0);
    ASSERT_GE(kb64, 0);
    ASSERT_GE(wheel, 0);

    choose = kb40;
    Trigger(TCommand::New);
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Layout().Keyboard().ID(), 2);
    ASSERT_EQ(shown.size(), models.Count() + 1);
    // The first dialog preselects model 1, although the hook then goes on to choose model 2.
    EXPECT_EQ(shown.last(), QStringLiteral("chosen: ") + manager->Keyboards().ItemByID(1)->Name());
    // The columns are the name, the keys with rows and columns, the layers, the card reader's
    // tracks and the scroll wheel.
    EXPECT_EQ(shown.at(kb40), QStringLiteral("KB-40 compact, 40 keys|40 keys, 5 × 8|2|None|No"));
    EXPECT_TRUE(shown.at(wheel).endsWith(QStringLiteral("|Yes"))) << shown.at(wheel).toStdString();
    EXPECT_EQ(shown.at(kb64),
              QStringLiteral("KB-64 with reader, 64 keys|64 keys, 8 × 8|4|Tracks 1, 2, 3|No"));

    // The choice is kept: Enter takes it again. Cancel makes nothing.
    choose = -1;
    Trigger(TCommand::New);
    EXPECT_EQ(shown.last(), QStringLiteral("chosen: KB-40 compact, 40 keys"));
    EXPECT_EQ(Layout().Keyboard().ID(), 2);
    EXPECT_EQ(main->Documents().size(), 2);
    closing = TClosing::CancelButton;
    Trigger(TCommand::New);
    EXPECT_EQ(main->Documents().size(), 2);
}

} // namespace
