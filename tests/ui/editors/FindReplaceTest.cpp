/*
 * Tests searching and replacing in the code texts of keys, from the dialog's answer to the posted
 * messages. Each test fills keys, queues a scripted answer for the dialog and calls Execute, which
 * returns the number of hits. Hits arrive through the shared message sink and are recorded with
 * their layout and element IDs, while clearing and showing the message window is recorded as
 * events. Searched texts end up in the settings, which serve as the histories of both dialogs. A
 * search without hits also needs a queued button answer for its message box.
 */
#include "DialogButtons.h"
#include "EditorFixture.h"
#include "QtPrinters.h"
#include "model/LogMessage.h"
#include "ui/find/fmuFind.h"
#include "ui/find/fmuReplace.h"
#include "ui_FindDialog.h"
#include "ui_ReplaceDialog.h"

#include <QTest>

// Find and replace on a 4 x 2 layout; the model's message sink and the message window are
// recorded.
class FindReplaceTest : public ::testing::Test {
protected:
    // The sink is a shared instance that outlives the fixture, and the callback holds this;
    // TearDown has to detach it, or a later message would reach a destroyed test.
    void SetUp() override {
        sink.SetOnMessage([this](const QString& text, int layoutID, int elementID) {
            messages << text;
            ids << std::make_pair(layoutID, elementID);
        });
    }
    void TearDown() override {
        sink.SetOnMessage({});
        EXPECT_TRUE(script.AllMistakes().isEmpty())
            << script.AllMistakes().join(QLatin1Char('\n')).toStdString();
    }
    // Called while find and replace are being initialised, so fixture, script and sink must
    // already exist. The two callbacks touch events only when they run.
    TFindServices Services() {
        return TFindServices{script.Services(), fixture.Settings(), sink,
                             [this] { events << QStringLiteral("clear"); },
                             [this] {
                                 events << QStringLiteral("show");
                             }};
    }
    TKey& key(int col, int row) { return fixture.Key(0, col, row); }
    // The dialog answered with these texts.
    void FindWith(const QString& text) {
        // The text is captured by value because the step runs later, inside Execute, when the
        // caller's string may be gone.
        script.Then<TfmFind>([text](TfmFind& dialog) {
            QTest::keyClicks(dialog.Form().findList, text);
            ClickOk(dialog);
        });
    }
    void ReplaceWith(const QString& from, const QString& to) {
        script.Then<TfmReplace>([from, to](TfmReplace& dialog) {
            // setEditText replaces what the field holds, where key clicks would add to it.
            dialog.Form().findList->setEditText(from);
            dialog.Form().replaceList->setEditText(to);
            ClickOk(dialog);
        });
    }

    // Declaration order matters: find and replace at the end call Services(), which uses the
    // members above them.
    TGridLayout fixture{4, 2, 1};
    TEditorScript script;
    TLogMessage& sink = TLogMessage::Instance();
    QStringList messages;
    QList<std::pair<int, int>> ids;
    QStringList events;
    TfmFind find{Services()};
    TfmReplace replace{Services()};
};

// Key (1,1) contains ENTER twice but counts once, so a hit is a code text and not an occurrence.
// With key (3,2) that makes 2. The match ignores case, and the message quotes the text as it was
// typed.
TEST_F(FindReplaceTest, FindPostsOneMessagePerHitAndShowsThem) {
    key(1, 1).PressCodes()->SetText(QStringLiteral("+ENTER -ENTER"));
    key(3, 2).PressCodes()->SetText(QStringLiteral("+A +ENTER"));
    key(2, 1).ReleaseCodes()->SetText(QStringLiteral("+A"));
    FindWith(QStringLiteral("enter"));
    EXPECT_EQ(find.Execute(fixture.Layout()), 2);
    EXPECT_EQ(messages,
              (QStringList{
                  QStringLiteral("Layer 1. Button (1, 1). Press scancodes. String enter found"),
                  QStringLiteral("Layer 1. Button (3, 2). Press scancodes. String enter found")}));
    EXPECT_EQ(ids.first(), std::make_pair(fixture.Layout().ID(), key(1, 1).ID()));
    // The window is cleared first, so old results do not mix with the new ones.
    EXPECT_EQ(events, (QStringList{QStringLiteral("clear"), QStringLiteral("show")}));
}

TEST_F(FindReplaceTest, NothingFoundOrEmptyTextSaysSo) {
    // An empty text is not a match for everything: it takes the same path as F12 and is reported
    // as Can not find "".
    for (const QString& text : {QStringLiteral("F12"), QString()}) {
        FindWith(text);
        script.Prompt.AnswerButton(QMessageBox::Ok);
        EXPECT_EQ(find.Execute(fixture.Layout()), 0);
        const auto& box = script.Prompt.Questions().last();
        EXPECT_EQ(box.Title, QStringLiteral("Find"));
        EXPECT_EQ(box.Text, QStringLiteral("Can not find \"%1\"").arg(text));
    }
    ReplaceWith(QStringLiteral("F12"), QStringLiteral("F11"));
    script.Prompt.AnswerButton(QMessageBox::Ok);
    EXPECT_EQ(replace.Execute(fixture.Layout()), 0);
    EXPECT_EQ(script.Prompt.Questions().last().Title, QStringLiteral("Replace"));
    EXPECT_EQ(script.Prompt.Questions().last().Text, QStringLiteral("Can not find \"F12\""));
    // The failure is told in the message box alone; nothing goes to the message sink.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FindReplaceTest, ReplaceAllPostsEachReplacementAndTheSummary) {
    key(1, 1).PressCodes()->SetText(QStringLiteral("+ENTER -ENTER"));
    key(2, 1).ReleaseCodes()->SetText(QStringLiteral("+ENTER"));
    key(4, 2).PressCodes()->SetText(QStringLiteral("+A -A +ENTER"));
    // Filling the keys is itself a change, so the flag is reset and the observer attached only
    // now; both then reflect the replacement alone.
    fixture.Layout().ClearModified();
    TObserverCount observer(fixture.Layout());
    ReplaceWith(QStringLiteral("ENTER"), QStringLiteral("TAB"));
    // Three code texts change: press codes of (1,1), release codes of (2,1), press codes of (4,2).
    // Both ENTERs of the first are replaced as one.
    EXPECT_EQ(replace.Execute(fixture.Layout()), 3);
    // The three replacements reach the layout's observer as a single notification.
    EXPECT_EQ(observer.Calls, 1);
    // One message per replaced text plus the summary: 3 + 1.
    ASSERT_EQ(messages.size(), 4);
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("String ENTER Replaced for TAB")));
    EXPECT_EQ(messages[3], QStringLiteral("[Replace] (ENTER->TAB) Replace number: 3"));
    // The summary belongs to no key, so its element ID is 0.
    EXPECT_EQ(ids[3], std::make_pair(fixture.Layout().ID(), 0));
    EXPECT_EQ(key(1, 1).PressCodes()->GetText(), QStringLiteral("+TAB -TAB"));
    EXPECT_TRUE(fixture.Layout().Modified());
    EXPECT_EQ(events, (QStringList{QStringLiteral("clear"), QStringLiteral("show")}));
}

TEST_F(FindReplaceTest, ReplacementThatBreaksASequenceStopsThere) {
    key(1, 1).PressCodes()->SetText(QStringLiteral("+A"));
    key(2, 1).PressCodes()->SetText(QStringLiteral("+A"));
    ReplaceWith(QStringLiteral("+A"), QStringLiteral("A"));
    // The error leaves Execute as an exception instead of being collected by the script. Key (2,1)
    // comes after the failing key and must be untouched.
    EXPECT_THROW(replace.Execute(fixture.Layout()), EError);
    EXPECT_EQ(key(2, 1).PressCodes()->GetText(), QStringLiteral("+A"));
}

TEST_F(FindReplaceTest, CancelChangesNothing) {
    key(1, 1).PressCodes()->SetText(QStringLiteral("+A"));
    // Each Execute opens one dialog and uses up one step, so a cancel is queued for each.
    script.ThenCancel();
    EXPECT_EQ(find.Execute(fixture.Layout()), 0);
    script.ThenCancel();
    EXPECT_EQ(replace.Execute(fixture.Layout()), 0);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(fixture.Settings().FindHistory().isEmpty());
    EXPECT_EQ(key(1, 1).PressCodes()->GetText(), QStringLiteral("+A"));
}

TEST_F(FindReplaceTest, HistoriesListEachTextOnceSortedAndSurviveInTheSettings) {
    // Contains all the texts searched below, so no search ends in a message box that would need an
    // answer.
    key(1, 1).PressCodes()->SetText(QStringLiteral("+ENTER +LShift"));
    for (const QString& text :
         {QStringLiteral("LShift"), QStringLiteral("ENTER"), QStringLiteral("lshift")}) {
        FindWith(text);
        find.Execute(fixture.Layout());
    }
    // Three searches leave two entries: "lshift" equals "LShift" apart from case, and the earlier
    // spelling stays. ENTER was searched second but sorts first.
    EXPECT_EQ(fixture.Settings().FindHistory(),
              (QStringList{QStringLiteral("ENTER"), QStringLiteral("LShift")}));
    // Looks into the opened dialog and then rejects it, so this look adds nothing to the history.
    // The field starts empty although the list has entries.
    script.Then<TfmFind>(
        [](TfmFind& dialog) {
            QComboBox& list = *dialog.Form().findList;
            EXPECT_EQ(list.count(), 2);
            EXPECT_EQ(list.itemText(0), QStringLiteral("ENTER"));
            EXPECT_EQ(list.currentText(), QString());
        },
        QDialog::Rejected);
    find.Execute(fixture.Layout());

    ReplaceWith(QStringLiteral("ENTER"), QStringLiteral("TAB"));
    replace.Execute(fixture.Layout());
    // Replace keeps histories of its own, one for each field: LShift from the searches above does
    // not appear here.
    EXPECT_EQ(fixture.Settings().ReplaceFindHistory(), QStringList{QStringLiteral("ENTER")});
    EXPECT_EQ(fixture.Settings().ReplaceToHistory(), QStringList{QStringLiteral("TAB")});
}

TEST_F(FindReplaceTest, EnterInTheListConfirms) {
    // Used without Execute, which shows that confirming the dialog is enough to store the text in
    // the history.
    find.Open();
    find.show();
    QTest::keyClicks(find.Form().findList, QStringLiteral("A"));
    QTest::keyClick(find.Form().findList, Qt::Key_Return);
    EXPECT_EQ(find.result(), QDialog::Accepted);
    EXPECT_EQ(fixture.Settings().FindHistory(), QStringList{QStringLiteral("A")});
}
