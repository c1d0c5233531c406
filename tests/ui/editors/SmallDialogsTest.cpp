#include "DataManager.h"
#include "DialogButtons.h"
#include "EditorFixture.h"
#include "QtPrinters.h"
#include "model/CodeTable.h"
#include "model/Keyboards.h"
#include "ui/editors/fmuKeyboard.h"
#include "ui/editors/fmuNotes.h"
#include "ui/editors/fmuStdKey.h"
#include "ui_KeyboardDialog.h"
#include "ui_NotesDialog.h"
#include "ui_StdKeyDialog.h"

#include <QFile>

TEST(StdKeyDialogTest, ListsTheTablesAndTheirKeysWithMakeAndBreakCodes) {
    TCodeTables tables;
    tables.LoadDefaults();
    TfmStdKey dialog(tables);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Key editor"));
    ASSERT_EQ(dialog.Form().codesetList->count(), tables.Count());
    EXPECT_EQ(dialog.Form().codesetList->currentText(), QStringLiteral("English alphabetical"));
    EXPECT_EQ(dialog.Form().keyList->count(), 26);
    EXPECT_EQ(dialog.MakeCode()->GetText(), QStringLiteral("+A"));
    EXPECT_EQ(dialog.BreakCode()->GetText(), QStringLiteral("-A"));

    dialog.Form().codesetList->setCurrentText(QStringLiteral("Keypad"));
    EXPECT_EQ(dialog.Form().keyList->item(0)->text(), QStringLiteral("NumLock"));
    dialog.Form().keyList->setCurrentRow(5);
    EXPECT_EQ(dialog.MakeCode()->GetText(), QStringLiteral("+<Enter>"));
    EXPECT_EQ(dialog.BreakCode()->Code(), QByteArray::fromHex("E0F05A"));
}

// Typed into the filter, which has the focus when the dialog opens; Enter takes the key.
TEST(StdKeyDialogTest, TheFilterNarrowsTheListByNameOrHexadecimalCode) {
    TCodeTables tables;
    tables.LoadDefaults();
    TfmStdKey dialog(tables);
    DialogButtons::Show(dialog);
    ASSERT_EQ(dialog.focusWidget(), dialog.Form().filterEdit);
    const auto shown = [&dialog] {
        QStringList names;
        for (int row = 0; row < dialog.Form().keyList->count(); ++row) {
            if (!dialog.Form().keyList->item(row)->isHidden())
                names << dialog.Form().keyList->item(row)->text();
        }
        return names;
    };
    struct TCase {
        const char* typed;
        QStringList names;
    };
    for (const TCase& c :
         {TCase{"q", {QStringLiteral("Q")}}, TCase{"1c", {QStringLiteral("A")}}, // A's make code
          TCase{"1e", {QStringLiteral("A")}},                                    // A's scan code
          TCase{"zz", {}}}) {
        dialog.Form().filterEdit->clear();
        QTest::keyClicks(dialog.Form().filterEdit, QLatin1String(c.typed));
        EXPECT_EQ(shown(), c.names) << c.typed;
    }
    dialog.Form().filterEdit->clear();
    EXPECT_EQ(shown().size(), 26);

    QTest::keyClicks(dialog.Form().filterEdit, QStringLiteral("y"));
    EXPECT_EQ(CloseDialog(dialog, TClosing::Enter), QDialog::Accepted);
    EXPECT_EQ(dialog.MakeCode()->GetText(), QStringLiteral("+Y"));
}

TEST(KeyboardDialogTest, ListsEveryModelAndBindsTheChosenOne) {
    TDataManager data;
    TEditorScript script;
    TfmKeyboard dialog(data.Manager().Keyboards(), script.Services());
    TKBLayout* layout = data.Manager().CreateLayout();
    layout->Layers()->Items(0)->KeyByPos(1, 1)->SetText(QStringLiteral("kept"));

    script.Then<TfmKeyboard>([&](TfmKeyboard& shown) {
        const QListWidget& list = *shown.Form().modelList;
        EXPECT_EQ(list.count(), data.Manager().Keyboards().Count());
        EXPECT_EQ(list.currentItem()->text(), layout->Keyboard().Name());
        shown.Form().modelList->setCurrentRow(1);
    });
    ASSERT_TRUE(dialog.Execute(*layout));
    EXPECT_EQ(layout->KeyboardID(), data.Manager().Keyboards().Items(1)->ID());
    EXPECT_EQ(layout->Layers()->Items(0)->Keys()->FindByNumber(1)->Text(), QStringLiteral("kept"));

    script.ThenCancel();
    EXPECT_FALSE(dialog.Execute(*layout));
    EXPECT_EQ(layout->KeyboardID(), data.Manager().Keyboards().Items(1)->ID());
    EXPECT_TRUE(script.AllMistakes().isEmpty());
}

TEST(NotesDialogTest, OkOnlyWithValidNotesAndFilesByLines) {
    QTemporaryDir dir;
    TEditorScript script;
    TfmNotes dialog(script.Services());
    dialog.Open(QStringLiteral("C1;10"));
    ClickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(script.Errors, QStringList{QStringLiteral("Invalid notes format")});

    const QString file = dir.filePath(QStringLiteral("melody.txt"));
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write("C1;10;5;\nD1;20;5\n\n");
    }
    script.Prompt.AnswerOpenFile(TFileChoice{file, 1});
    dialog.Form().openButton->click();
    EXPECT_EQ(dialog.NotesText(), QStringLiteral("C1;10;5;D1;20;5"));
    dialog.Form().testButton->click();
    EXPECT_EQ(script.Played, QStringList{QStringLiteral("C1;10;5;D1;20;5")});
    EXPECT_TRUE(dialog.Form().testButton->isEnabled());

    script.Prompt.AnswerSaveFile(TFileChoice{dir.filePath(QStringLiteral("copy")), 2});
    dialog.Form().saveButton->click();
    QFile saved(dir.filePath(QStringLiteral("copy.txt")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("C1;10;5;\nD1;20;5\n"));
    EXPECT_EQ(script.Prompt.Questions().last().Filters.first(),
              QStringLiteral("Text file (*.txt)"));

    ClickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.Form().clearButton->click();
    EXPECT_EQ(dialog.NotesText(), QString());
    EXPECT_TRUE(script.AllMistakes().isEmpty());
}
