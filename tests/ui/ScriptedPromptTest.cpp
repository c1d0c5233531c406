#include "ScriptedPrompt.h"

#include <gtest/gtest.h>

// The scripted seam must catch a test whose script and program disagree, or GUI tests would
// pass on dialogs nobody answered.
TEST(ScriptedPromptTest, AnswersInOrderAndRecordsQuestions) {
    TScriptedPrompt prompt;
    prompt.AnswerButton(QMessageBox::No);
    prompt.AnswerSaveFile(TFileChoice{QStringLiteral("/tmp/a.xml"), 2});
    EXPECT_FALSE(prompt.Confirm(nullptr, QString(), QStringLiteral("Save changes?")));
    const auto file =
        prompt.SaveFile(nullptr, QStringLiteral("Save as"),
                        {QStringLiteral("A (*.a)"), QStringLiteral("B (*.b)")}, 1, QString());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->FilterIndex, 2);
    prompt.ShowError(nullptr, QStringLiteral("Broken"));
    EXPECT_EQ(prompt.Texts(),
              QStringList({QStringLiteral("Save changes?"), QString(), QStringLiteral("Broken")}));
    EXPECT_TRUE(prompt.Mistakes().isEmpty());
}

TEST(ScriptedPromptTest, MismatchesAreMistakesAnsweredWithEscape) {
    TScriptedPrompt prompt;
    prompt.AnswerOpenFile(TFileChoice{QStringLiteral("/tmp/a.xml"), 1});
    prompt.AnswerButton(QMessageBox::Retry);
    EXPECT_EQ(prompt.Ask(nullptr, TPromptKind::Question, QString(), QStringLiteral("Q1"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No),
              QMessageBox::No);
    EXPECT_FALSE(prompt.SaveFile(nullptr, QString(), {}, 1, QString()));
    EXPECT_EQ(prompt.Mistakes().size(), 3); // wrong type, wrong dialog, one answer left over
}
