/*
 * Checks the scan code editor by sending it key events and reading back the list of codes it
 * recorded. Events go straight to the code list with native scan codes, pass through the mode, the
 * Escape, Tab and Enter rules and the table lookup, and end as lines and as the result text. The
 * buttons for picking or adding a key open further dialogs, which a script fills in. A last test
 * checks the keyboard mapping on its own against the default code tables.
 */
#include "EditorFixture.h"
#include "QtPrinters.h"
#include "Screenshots.h"
#include "model/CodeTable.h"
#include "ui/editors/PcScanCodes.h"
#include "ui/editors/fmuCodes.h"
#include "ui/editors/fmuCstKey.h"
#include "ui/editors/fmuStdKey.h"
#include "ui_CodesDialog.h"
#include "ui_CstKeyDialog.h"
#include "ui_StdKeyDialog.h"

#include <QKeyEvent>
#include <QSet>
#include <QTest>

namespace {

// Linux evdev key codes.
constexpr int EvA = 30;
constexpr int EvEnter = 28;
constexpr int EvTab = 15;
constexpr int EvEsc = 1;
constexpr int EvRightCtrl = 97;
constexpr int EvKeypadEnter = 96;
constexpr int EvIso102 = 86; // a PC key that no code table names
constexpr int EvF13 = 183;   // a key without a PC scan code in our table

// The visible lines are read separately from ResultText, so that the list and the codes behind it
// can both be checked.
QStringList Lines(const TfmCodes& editor) {
    QStringList lines;
    for (int i = 0; i < editor.Form().codesList->count(); ++i)
        lines << editor.Form().codesList->item(i)->text();
    return lines;
}

} // namespace

class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        editor.show();
        editor.activateWindow();
        // The focus checks need an active window, so a test stops here if the window does not
        // become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    }
    void TearDown() override {
        EXPECT_TRUE(script.AllMistakes().isEmpty())
            << script.AllMistakes().join(QLatin1Char('\n')).toStdString();
    }
    // A key event as X11 delivers it: the evdev code plus 8 as the native scan code.
    void Send(QEvent::Type type, int evdev, bool autoRepeat = false, Qt::Key key = Qt::Key_A) {
        // Unless a test names another, the Qt key is Key_A whatever the evdev code, so the
        // recorded code has to come from the native scan code. The Qt key matters for Escape, Tab
        // and Enter, and there it is passed.
        QKeyEvent event(type, key, Qt::NoModifier, static_cast<quint32>(evdev + 8), 0, 0, QString(),
                        autoRepeat);
        QApplication::sendEvent(editor.Form().codesList, &event);
    }
    void Press(int evdev, Qt::Key key = Qt::Key_A) { Send(QEvent::KeyPress, evdev, false, key); }
    void Release(int evdev, Qt::Key key = Qt::Key_A) {
        Send(QEvent::KeyRelease, evdev, false, key);
    }
    // Auto-repeat as X11 sends it: a repeated release and press while the key is held.
    void Repeat(int evdev) {
        Send(QEvent::KeyRelease, evdev, true);
        Send(QEvent::KeyPress, evdev, true);
    }

    // The editor is declared last because it is built from the script's services and both key
    // dialogs; it is also destroyed first, before the things it was given.
    TEditorScript script;
    TDefaultTables tables;
    TfmStdKey stdKey{tables};
    TfmCstKey cstKey;
    TfmCodes editor{MergedCodeTable(), stdKey, cstKey, script.Services()};
};

TEST_F(RecorderTest, EachModeTakesItsDirectionAndAHeldKeyOnce) {
    const struct {
        int Mode;
        QStringList Lines;
    } cases[] = {
        {rmPress, {QStringLiteral("+A")}},
        {rmRelease, {QStringLiteral("-A")}},
        {rmBoth, {QStringLiteral("+A"), QStringLiteral("-A")}},
    };
    for (const auto& c : cases) {
        // Each opening starts from the text it is given, here none, so the cases do not add up.
        editor.Open(QString(), c.Mode);
        // One press, two repeats and one release: only the first press and the last release may
        // count, so rmBoth gives two lines and not six.
        Press(EvA);
        Repeat(EvA);
        Repeat(EvA);
        Release(EvA);
        EXPECT_EQ(Lines(editor), c.Lines) << c.Mode;
        EXPECT_EQ(editor.ResultText(), c.Lines.join(QLatin1Char(' ')));
    }
}

TEST_F(RecorderTest, ExtendedKeysAreRecordedAndEscapeEndsRecordingThenCloses) {
    // The given code stays at the head of the list and new codes are added after it.
    editor.Open(QStringLiteral("+LShift"), rmBoth);
    EXPECT_TRUE(editor.IsRecording());
    Press(EvRightCtrl);
    Release(EvRightCtrl);
    // This key is not released before Escape, so the list ends with its press alone.
    Press(EvKeypadEnter);
    Press(EvEsc, Qt::Key_Escape);
    // The release of the Escape that ended recording must not be recorded either.
    Release(EvEsc, Qt::Key_Escape);
    const QStringList recorded{QStringLiteral("+LShift"), QStringLiteral("+RCtrl"),
                               QStringLiteral("-RCtrl"), QStringLiteral("+<Enter>")};
    EXPECT_EQ(Lines(editor), recorded);
    EXPECT_FALSE(editor.IsRecording());
    EXPECT_FALSE(editor.Form().recordButton->isChecked());
    EXPECT_TRUE(editor.isVisible()); // the first Escape only ends recording

    // While recording is off, a key reaches the list but leaves the codes alone.
    Press(EvA);
    EXPECT_EQ(Lines(editor), recorded);
    editor.Form().recordButton->click(); // on again, with the mouse
    // The click must not keep the focus on the button, since keys are recorded by the list.
    EXPECT_TRUE(editor.Form().codesList->hasFocus());
    Press(EvA);
    EXPECT_EQ(Lines(editor).last(), QStringLiteral("+A"));

    // Recording is on at this point, so the first press turns it off and the second closes the
    // editor.
    Press(EvEsc, Qt::Key_Escape);
    Press(EvEsc, Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible()); // the second Escape closes
    editor.Open(QString(), rmBoth);
    EXPECT_TRUE(editor.IsRecording()); // every opening records again
}

// On and off must not look alike: a red record sign only while recording.
TEST_F(RecorderTest, TheRecordButtonIsRedOnlyWhileOn) {
    const auto redPixels = [](QPushButton& button) {
        const QImage image = button.grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Adds 1 for a pixel that is bright in red and clearly less so in green and blue.
                // (200, 40, 40) counts; the grey (200, 200, 200) does not.
                count += c.red() > 150 && c.red() > c.green() + 80 && c.red() > c.blue() + 60;
            }
        return count;
    };
    editor.Open(QString(), rmBoth);
    QPushButton& button = *editor.Form().recordButton;
    ASSERT_TRUE(button.isChecked());
    const int on = redPixels(button);
    SaveScreenshot(editor, QStringLiteral("codes-recording"));
    button.click();
    ASSERT_FALSE(button.isChecked());
    // The image with recording on needs more than a few stray red pixels, while the other may have
    // none.
    EXPECT_GT(on, 10);
    EXPECT_EQ(redPixels(button), 0);
    SaveScreenshot(editor, QStringLiteral("codes-not-recording"));
}

TEST_F(RecorderTest, TabMovesTheFocusAndIsNotRecorded) {
    editor.Open(QString(), rmBoth);
    ASSERT_TRUE(editor.Form().codesList->hasFocus());
    Press(EvTab, Qt::Key_Tab);
    // Tab must stay usable for the keyboard alone, so it moves the focus even during recording.
    EXPECT_TRUE(editor.Codes().IsEmpty());
    EXPECT_FALSE(editor.Form().codesList->hasFocus());
}

TEST_F(RecorderTest, EnterReleaseOnlyAfterItsPress) {
    editor.Open(QString(), rmBoth);
    Release(EvEnter, Qt::Key_Return); // the Enter that opened the editor
    EXPECT_TRUE(editor.Codes().IsEmpty());
    Press(EvEnter, Qt::Key_Return);
    Release(EvEnter, Qt::Key_Return);
    // The release has been used up by the line before; a second one without a new press is
    // dropped.
    Release(EvEnter, Qt::Key_Return);
    EXPECT_EQ(editor.ResultText(), QStringLiteral("+ENTER -ENTER"));

    // Here the list already holds "+ENTER", and a release is recorded although no press was sent
    // since this opening.
    editor.Open(QStringLiteral("+ENTER"), rmRelease);
    Release(EvEnter, Qt::Key_Return);
    EXPECT_EQ(editor.ResultText(), QStringLiteral("+ENTER -ENTER"));
}

TEST_F(RecorderTest, UnknownKeysAreReportedNotRecorded) {
    editor.Open(QString(), rmBoth);
    Press(EvF13);
    // The message shows the native code: evdev 183 plus 8 gives 191.
    EXPECT_EQ(editor.StatusText(), QStringLiteral("Unknown key (key code 191): not recorded"));
    // This key passes the first lookup, as the message shows a scan code, but then fails to be
    // found in a code table.
    Press(EvIso102);
    Release(EvIso102);
    EXPECT_EQ(editor.StatusText(),
              QStringLiteral("The key is in no code table (scan code 56): not recorded"));
    EXPECT_TRUE(editor.Codes().IsEmpty());
    Press(EvA);
    // The next key that is recorded clears the message, so an old one does not linger.
    EXPECT_EQ(editor.StatusText(), QString());
}

TEST_F(RecorderTest, FailedAppendIsShownAndItsReleaseDropped) {
    // Fills the list to the 255 codes it can hold, so that the next press is the one refused.
    QStringList full;
    for (int i = 0; i < 255; ++i)
        full << QStringLiteral("+A");
    editor.Open(full.join(QLatin1Char(' ')), rmBoth);
    // The answer has to be queued before the press, because the error box opens while the key
    // event is handled.
    script.Prompt.AnswerButton(QMessageBox::Ok);
    Press(EvA);
    ASSERT_EQ(script.Prompt.Questions().size(), 1);
    const auto& box = script.Prompt.Questions().first();
    EXPECT_EQ(box.Kind, TPromptKind::Error);
    EXPECT_EQ(box.Title, QStringLiteral("Tastix"));
    EXPECT_EQ(box.Text, QStringLiteral("Scancodes length must be less than 255 bytes"));
    // Recording this release would leave "-A" without its press, so it is dropped and the count
    // stays at 255.
    Release(EvA);
    EXPECT_EQ(editor.Codes().Count(), 255);
    editor.ClearCodes();
    // Only the one release that belonged to the failed press is dropped; this later one is
    // recorded.
    Release(EvA);
    EXPECT_EQ(editor.ResultText(), QStringLiteral("-A")); // recording goes on
}

TEST_F(RecorderTest, SelectAddsTheStandardKeysCodesOfTheMode) {
    const auto pick = [this](const QString& table, const QString& key) {
        // The names are captured by value because the script runs at the click, after `pick` has
        // returned.
        script.Then<TfmStdKey>([table, key](TfmStdKey& dialog) {
            dialog.Form().codesetList->setCurrentText(table);
            dialog.Form().keyList->setCurrentItem(
                dialog.Form().keyList->findItems(key, Qt::MatchExactly).value(0));
        });
    };
    const struct {
        int Mode;
        QString Result;
    } cases[] = {{rmPress, QStringLiteral("+TAB")},
                 {rmRelease, QStringLiteral("-TAB")},
                 {rmBoth, QStringLiteral("+TAB -TAB")}};
    for (const auto& c : cases) {
        editor.Open(QString(), c.Mode);
        // The answer for the dialog is queued first; the click below then opens it. The same key
        // gives one or two codes according to the mode.
        pick(QStringLiteral("Control scancodes"), QStringLiteral("TAB"));
        editor.Form().selectButton->click();
        EXPECT_EQ(editor.ResultText(), c.Result);
        EXPECT_TRUE(script.Errors.isEmpty()) << script.Errors.join(QLatin1Char('\n')).toStdString();
    }
    script.ThenCancel();
    // Cancelling must leave the codes of the last case, rmBoth, as they were.
    editor.Form().selectButton->click();
    EXPECT_EQ(editor.ResultText(), QStringLiteral("+TAB -TAB"));
}

TEST_F(RecorderTest, AddSelectsItsFirstTextSoTypingReplacesIt) {
    editor.Open(QString(), rmPress);
    script.Then<TfmCstKey>([](TfmCstKey& dialog) {
        dialog.show();
        // Keys are typed without clearing the field first. The result is "1C" alone only if the
        // initial text was selected and so replaced.
        QTest::keyClicks(dialog.Form().codeEdit, QStringLiteral("1C"));
        dialog.hide();
    });
    editor.Form().addButton->click();
    EXPECT_EQ(editor.ResultText(), QStringLiteral("1C"));
}

TEST_F(RecorderTest, AddAppendsRawBytesInAnyMode) {
    editor.Open(QStringLiteral("+A"), rmPress);
    script.Then<TfmCstKey>([](TfmCstKey& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New key"));
        // The prefix is accepted and the value is padded to two bytes: "0x1C" becomes 00 1C, shown
        // as "001C".
        dialog.Form().codeEdit->setText(QStringLiteral("0x1C"));
    });
    editor.Form().addButton->click();
    ASSERT_EQ(editor.Codes().Count(), 2);
    const TScanCode& raw = *editor.Codes().Items(1);
    // Raw codes have no press or release direction, so the rmPress mode does not filter or change
    // them.
    EXPECT_EQ(raw.CodeType(), ctRaw);
    EXPECT_EQ(raw.Code(), QByteArray::fromHex("001C"));
    EXPECT_EQ(raw.Text(), QStringLiteral("001C"));
    EXPECT_EQ(Lines(editor).last(), QStringLiteral("001C"));
}

TEST_F(RecorderTest, InvalidTextFailsBeforeTheEditorShows) {
    editor.Open(QStringLiteral("+A"), rmBoth);
    // The first code is valid and the second unknown, so the whole text is refused rather than
    // shortened.
    EXPECT_THROW(editor.Open(QStringLiteral("+A +Nothing"), rmBoth), EError);
    QString codes = QStringLiteral("Z");
    EXPECT_THROW(editor.Execute(codes, rmBoth), EError);
    // The script saw no dialog open, so Execute threw before it showed anything.
    EXPECT_TRUE(script.Opened.isEmpty());
}

// Every key the code tables name can be recorded from some key of the PC keyboard.
TEST(PcScanCodesTest, EveryCodeTableKeyHasAKeyboardKey) {
    QSet<QByteArray> reachable;
    // The result is dereferenced unchecked, which relies on each known evdev code having a scan
    // code. The function takes native codes, hence the plus 8.
    for (const quint32 evdev : KnownEvdevKeycodes())
        reachable.insert(*PcScanCodeOfKeycode(evdev + 8));
    // A set drops duplicates, so its size matches the list only if the scan codes are all
    // different.
    EXPECT_EQ(reachable.size(), KnownEvdevKeycodes().size()); // no two keys share a code
    TDefaultTables tables;
    for (int t = 0; t < tables.Count(); ++t) {
        const TScanCodes& codes = tables.Items(t)->Codes();
        for (int i = 0; i < codes.Count(); ++i)
            EXPECT_TRUE(reachable.contains(codes.Items(i)->ScanCode()))
                << codes.Items(i)->Text().toStdString();
    }
    // Native codes start 8 above the evdev codes, so 3 matches no key and must give an empty
    // result.
    EXPECT_FALSE(PcScanCodeOfKeycode(3).has_value());
}
