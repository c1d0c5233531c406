/*
 * Runs one editing session through the real editor dialogs, then compares what two saved files
 * give back. The test drives dialogs built over a keyboard manager and changes keys by selecting
 * them in the layout and clicking or typing in the forms. Modal editors and prompts take their
 * answers from a script, so each answer is queued before the click that needs it. The layout is
 * then written in both formats and each file is opened into a fresh layout, so the final checks
 * see only what the files carried.
 */
#include "DataManager.h"
#include "EditorFixture.h"
#include "QtPrinters.h"
#include "model/KeyPicture.h"
#include "ui/common/QtValues.h"
#include "ui/editors/EditorDialogs.h"
#include "ui/editors/fmuCodes.h"
#include "ui/editors/fmuKey.h"
#include "ui/editors/fmuNotes.h"
#include "ui/editors/fmuPicture.h"
#include "ui_CodesDialog.h"
#include "ui_KeyDialog.h"
#include "ui_NotesDialog.h"
#include "ui_PictureDialog.h"

#include <QKeyEvent>
#include <QTest>

namespace {

// Delivers one key event that carries only a hardware code. Qt::Key_unknown leaves the receiver
// nothing but the native scan code to go by, so the result does not depend on the keyboard map of
// the machine running the test.
void SendKey(QWidget& target, QEvent::Type type, int evdev) {
    // X11 and xkb number keys 8 above evdev, and Qt reports that number as the native scan code:
    // evdev 30 (A) is sent as 38.
    QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, static_cast<quint32>(evdev + 8), 0, 0);
    // sendEvent delivers before it returns, so the event may live on the stack.
    QApplication::sendEvent(&target, &event);
}

} // namespace

// From a new layout, everything a key holds is set through the dialogs, saved as XML and as a
// binary image, and found again in both files (pictures and notes of keys only in XML).
TEST(EditingEndToEndTest, ValuesSetInTheDialogsSurviveXmlAndBinaryFiles) {
    TDataManager data;
    TEditorScript script;
    QWidget owner;
    TEditorDialogs dialogs(data.Manager(), script.Services(), &owner);
    TKBLayout& layout = *data.Manager().CreateLayout();
    dialogs.SetLayout(&layout);
    TfmKeyDlg& keyDialog = dialogs.KeyDialog();
    Ui::KeyDialog& key = keyDialog.Form();
    keyDialog.show();

    // Key (1,1): a macro recorded from the PC keyboard (left Shift + A), a release code typed,
    // repeat, a note and a melody.
    layout.SetSelection({1, 1, 1, 1});
    // A combo box emits activated only for a choice by the user, not for setCurrentIndex, so the
    // signal is raised by hand. Entry 0 is the macro type.
    emit key.keyTypeList->activated(0);
    // Steps are used up in the order they are queued: this one answers EditPressCodes, the next
    // one the release button.
    script.Then<TfmCodes>([](TfmCodes& editor) {
        QWidget& list = *editor.Form().codesList;
        for (const int evdev : {42, 30}) // left Shift, A
            SendKey(list, QEvent::KeyPress, evdev);
        // A goes up before Shift, which gives the order "+LShift +A -A -LShift" expected from the
        // files.
        for (const int evdev : {30, 42})
            SendKey(list, QEvent::KeyRelease, evdev);
    });
    // Both halves of the Esc stroke are sent, but the release editor should keep only the second,
    // so "-ESC" is expected.
    script.Then<TfmCodes>([](TfmCodes& editor) {
        SendKey(*editor.Form().codesList, QEvent::KeyPress, 1); // Esc
        SendKey(*editor.Form().codesList, QEvent::KeyRelease, 1);
    });
    keyDialog.EditPressCodes(rmBoth);
    key.releaseButton->click(); // release mode: only the key-up
    key.repeatCheck->click();
    QTest::keyClicks(key.textEdit, QStringLiteral("Shift A"));
    script.Then<TfmNotes>([](TfmNotes& editor) {
        editor.Form().notesText->setPlainText(QStringLiteral("C1;10;5;P;20;0"));
    });
    key.notesButton->click();

    // Key (2,1): switches to layer 2.
    layout.SetSelection({2, 1, 2, 1});
    // Entry 4 is the switch to layer 2, read back below as ktGo2.
    emit key.keyTypeList->activated(4);

    // Key (3,1): a picture with text on a coloured background.
    TfmPicture& pictureDialog = dialogs.Picture();
    pictureDialog.show();
    layout.SetSelection({3, 1, 3, 1});
    const QString bmp = data.FilePath(QStringLiteral("cap.bmp"));
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(QColor(40, 160, 60));
    image.save(bmp, "BMP");
    // The answer has to be waiting before the click, because the load button asks for the file
    // name at once.
    script.Prompt.AnswerOpenFile(TFileChoice{bmp, 1});
    pictureDialog.Form().loadButton->click();
    QTest::keyClicks(pictureDialog.Form().textEdit, QStringLiteral("Cash"));
    script.Prompt.AnswerColor(QColor(250, 240, 200));
    pictureDialog.Form().backgroundButton->click();
    // Stops here if a dialog reported an error or a scripted answer was missing or left over;
    // comparing files of a half-edited layout would only hide the cause.
    ASSERT_TRUE(script.Errors.isEmpty()) << script.Errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(script.AllMistakes().isEmpty())
        << script.AllMistakes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(layout.Modified());

    const QString xml = data.FilePath(QStringLiteral("edited.xml"));
    const QString bin = data.FilePath(QStringLiteral("edited.bin"));
    data.Manager().SaveLayout(layout, TDataManager::XmlFormat, xml);
    data.Manager().SaveLayout(layout, TDataManager::Binary30Format, bin);
    TKBLayout& fromXml = *data.Manager().CreateLayout();
    data.Manager().OpenLayout(fromXml, TDataManager::XmlFormat, xml);
    TKBLayout& fromBin = *data.Manager().CreateLayout();
    data.Manager().OpenLayout(fromBin, TDataManager::Binary30Format, bin);

    // Only values that both formats keep are checked in this loop. Layers count from 0 here, while
    // key positions count from 1.
    for (TKBLayout* reopened : {&fromXml, &fromBin}) {
        SCOPED_TRACE(reopened == &fromXml ? "XML" : "binary");
        const TLayer& layer = *reopened->Layers()->Items(0);
        const TKey& macro = *layer.KeyByPos(1, 1);
        EXPECT_EQ(macro.KeyType(), ktMacros);
        EXPECT_EQ(macro.PressCodes()->GetText(), QStringLiteral("+LShift +A -A -LShift"));
        EXPECT_EQ(macro.ReleaseCodes()->GetText(), QStringLiteral("-ESC"));
        EXPECT_TRUE(macro.RepeatKey());
        EXPECT_EQ(macro.Notes()->GetText(), QStringLiteral("C1;10;5;P;20;0"));
        EXPECT_EQ(layer.KeyByPos(2, 1)->KeyType(), ktGo2);
    }
    const TKey& xmlMacro = *fromXml.Layers()->Items(0)->KeyByPos(1, 1);
    EXPECT_EQ(xmlMacro.Text(), QStringLiteral("Shift A"));
    const TKeyPicture& cap = *fromXml.Layers()->Items(0)->KeyByPos(3, 1)->Picture();
    const TKeyPicture& edited = *layout.Layers()->Items(0)->KeyByPos(3, 1)->Picture();
    EXPECT_EQ(cap.Picture().ClassName, QStringLiteral("TBitmap"));
    // Compared with the picture held by the edited layout, not with the BMP file, so this covers
    // saving and opening alone.
    EXPECT_EQ(cap.Picture().Data, edited.Picture().Data);
    EXPECT_EQ(cap.Text(), QStringLiteral("Cash"));
    EXPECT_EQ(cap.BackgroundColor(), ToColorValue(QColor(250, 240, 200)));
    EXPECT_FALSE(fromBin.Layers()->Items(0)->KeyByPos(3, 1)->Picture()->HasPicture());
}
