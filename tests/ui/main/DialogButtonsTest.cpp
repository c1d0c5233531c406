#include "DialogButtons.h"

#include "QtPrinters.h"
#include "main/MainFixture.h"
#include "model/IButton.h"
#include "model/KeyLock.h"
#include "model/MSR.h"
#include "model/ScrollWheel.h"
#include "ui/editors/EditorDialogs.h"
#include "ui/editors/fmuCodes.h"
#include "ui/editors/fmuCstKey.h"
#include "ui/editors/fmuKey.h"
#include "ui/editors/fmuKeyboard.h"
#include "ui/editors/fmuNotes.h"
#include "ui/editors/fmuStdKey.h"
#include "ui/find/fmuFind.h"
#include "ui/find/fmuReplace.h"
#include "ui/sections/fmuIButton.h"
#include "ui/sections/fmuIButtonKey.h"
#include "ui/sections/fmuKeyLock.h"
#include "ui/sections/fmuMSR.h"
#include "ui/sections/fmuScrollWheel.h"
#include "ui_CodesDialog.h"
#include "ui_CstKeyDialog.h"
#include "ui_FindDialog.h"
#include "ui_IButtonDialog.h"
#include "ui_IButtonKeyDialog.h"
#include "ui_KeyDialog.h"
#include "ui_KeyLockDialog.h"
#include "ui_KeyboardDialog.h"
#include "ui_MSRDialog.h"
#include "ui_NotesDialog.h"
#include "ui_ReplaceDialog.h"
#include "ui_ScrollWheelDialog.h"
#include "ui_StdKeyDialog.h"

#include <QCheckBox>
#include <QHash>

namespace {

class DialogButtonsTest;

// One dialog of the program with OK and Cancel: how the window opens it (through the dialogs
// before it, each confirmed with its OK button), what is edited in each dialog on the way and
// what its OK changes.
struct TDialogCase {
    const char* Name;
    const char* Dialog; // the class under test
    std::function<void(DialogButtonsTest&)> Open;
    QHash<QString, std::function<void(QDialog&)>> Edits;
    std::function<QString(DialogButtonsTest&)> Effect;
    // Enter in the focused field confirms (not in a multi-line text, where it is a new line).
    bool EnterConfirms = true;
};

class DialogButtonsTest : public MainWindowTest {
public:
    // The window keeps its own copy of the runner: this one calls the case's.
    DialogButtonsTest() {
        modal = [this](QDialog& dialog) {
            return answer(dialog);
        };
    }

    using MainWindowTest::Key;
    using MainWindowTest::Layout;
    using MainWindowTest::main;
    using MainWindowTest::MessageLines;
    using MainWindowTest::settings;
    using MainWindowTest::Trigger;

    // Runs the case on a new document; `closing` closes the dialog under test.
    void Run(const TDialogCase& test, TClosing closing) {
        Trigger(TCommand::New);
        Layout().SetSelection({2, 3, 2, 3});
        SelectedKey().SetKeyType(ktMacros);
        Key(Layout(), 0, 1, 1)->SetKeyType(ktMacros);
        Key(Layout(), 0, 1, 1)->PressCodes()->SetText(QStringLiteral("+ENTER -ENTER"));
        main->MessageWindow().ClearMessages();
        // The key dialog shows the new document's key, as the codes editor's field.
        Trigger(TCommand::EditKey);
        main->Editors().KeyDialog().hide();
        QStringList opened;
        answer = [&](QDialog& dialog) {
            const QString type = QString::fromLatin1(dialog.metaObject()->className());
            opened << type;
            DialogButtons::Show(dialog);
            if (const auto edit = test.Edits.value(type))
                edit(dialog);
            const bool underTest = type == QLatin1String(test.Dialog);
            const int result = CloseDialog(dialog, underTest ? closing : TClosing::OkButton);
            EXPECT_FALSE(dialog.isVisible()) << type.toStdString() << " still open";
            dialog.hide();
            return result;
        };
        const QString before = test.Effect(*this);
        test.Open(*this);
        EXPECT_TRUE(opened.contains(QLatin1String(test.Dialog))) << opened.join(u' ').toStdString();
        const bool confirms = closing == TClosing::OkButton || closing == TClosing::Enter;
        if (confirms)
            EXPECT_NE(test.Effect(*this), before);
        else
            EXPECT_EQ(test.Effect(*this), before);
        answer = Unexpected;
    }

    static int Unexpected(QDialog& dialog) {
        ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
        return QDialog::Rejected;
    }
    TModalRunner answer = Unexpected;

    TKey& SelectedKey() const { return *Key(Layout(), 0, 2, 3); }
    const TLayer& FirstLayer() const { return *Layout().Layers()->Items(0); }
    void OpenFromKeyDialog(QToolButton* Ui::KeyDialog::*button) {
        Trigger(TCommand::EditKey);
        TfmKeyDlg& keyDialog = main->Editors().KeyDialog();
        QTest::mouseClick(keyDialog.Form().*button, Qt::LeftButton);
        keyDialog.hide();
    }
};

template <typename T>
std::pair<QString, std::function<void(QDialog&)>> Edit(std::function<void(T&)> edit) {
    return {QString::fromLatin1(T::staticMetaObject.className()), [edit](QDialog& dialog) {
                edit(dynamic_cast<T&>(dialog));
            }};
}

// Edits on the way click as the user does; a check box only takes a click on its box or text.
void Click(QAbstractButton* button) {
    button->click();
}

std::function<void(DialogButtonsTest&)> Command(TCommand command) {
    return [command](DialogButtonsTest& test) {
        test.Trigger(command);
    };
}

// The scan-code editor as the key dialog's "..." opens it, recording off so that Enter and
// Escape reach the dialog; `then` adds codes.
auto CodesEdit(void (*then)(Ui::CodesDialog&)) {
    return Edit<TfmCodes>([then](TfmCodes& dialog) {
        Click(dialog.Form().recordButton);
        then(dialog.Form());
    });
}

QString Text(bool value) {
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

const std::vector<TDialogCase>& Cases() {
    static const std::vector<TDialogCase> cases = {
        {"reader",
         "TfmMSR",
         Command(TCommand::EditReader),
         {Edit<TfmMSR>([](TfmMSR& dialog) { Click(dialog.Form().sendEnterCheck); })},
         [](DialogButtonsTest& test) {
             return Text(test.FirstLayer().MSR()->SendEnter());
         }},
        {"key lock",
         "TfmKeyLock",
         Command(TCommand::EditKeyLock),
         {Edit<TfmKeyLock>([](TfmKeyLock& dialog) { Click(dialog.Form().lockCheck); })},
         [](DialogButtonsTest& test) {
             return Text(test.FirstLayer().KeyLock()->Items(0)->LockEnabled());
         }},
        {"iButton",
         "TfmIButton",
         Command(TCommand::EditIButton),
         {Edit<TfmIButton>([](TfmIButton& dialog) { Click(dialog.Form().searchRadio); })},
         [](DialogButtonsTest& test) {
             return Text(test.FirstLayer().IButton()->SendCode());
         }},
        {"iButton key",
         "TfmIButtonKey",
         Command(TCommand::EditIButton),
         {Edit<TfmIButton>([](TfmIButton& dialog) { Click(dialog.Form().addButton); }),
          Edit<TfmIButtonKey>([](TfmIButtonKey& dialog) {
              QTest::keyClicks(dialog.Form().numberEdit, QStringLiteral("0A"));
          })},
         [](DialogButtonsTest& test) {
             return QString::number(test.FirstLayer().IButton()->RegKeys()->Count());
         }},
        {"scroll wheel",
         "TfmScrollWheel",
         Command(TCommand::EditScrollWheel),
         {Edit<TfmScrollWheel>([](TfmScrollWheel& dialog) {
             QTest::keyClicks(dialog.Form().scrollUpCodesEdit, QStringLiteral("+Up -Up"));
         })},
         [](DialogButtonsTest& test) {
             return test.FirstLayer().ScrollWheel()->ScrollUp()->Codes()->GetText();
         }},
        {"scan-code editor",
         "TfmCodes",
         [](DialogButtonsTest& test) { test.OpenFromKeyDialog(&Ui::KeyDialog::pressButton); },
         {CodesEdit([](Ui::CodesDialog& form) { Click(form.selectButton); })},
         [](DialogButtonsTest& test) {
             return test.SelectedKey().PressCodes()->GetText();
         }},
        {"standard key",
         "TfmStdKey",
         [](DialogButtonsTest& test) { test.OpenFromKeyDialog(&Ui::KeyDialog::pressButton); },
         {CodesEdit([](Ui::CodesDialog& form) { Click(form.selectButton); }),
          Edit<TfmStdKey>([](TfmStdKey& dialog) { dialog.Form().keyList->setCurrentRow(2); })},
         [](DialogButtonsTest& test) {
             return test.SelectedKey().PressCodes()->GetText();
         }},
        // Raw bytes have no text form a key takes: they reach the key dialog's field only.
        {"custom key",
         "TfmCstKey",
         [](DialogButtonsTest& test) { test.OpenFromKeyDialog(&Ui::KeyDialog::pressButton); },
         {CodesEdit([](Ui::CodesDialog& form) { Click(form.addButton); }),
          Edit<TfmCstKey>([](TfmCstKey& dialog) {
              QTest::keyClicks(dialog.Form().codeEdit, QStringLiteral("1C"));
          })},
         [](DialogButtonsTest& test) {
             return test.main->Editors().KeyDialog().Form().pressEdit->text();
         }},
        {"notes",
         "TfmNotes",
         [](DialogButtonsTest& test) { test.OpenFromKeyDialog(&Ui::KeyDialog::notesButton); },
         {Edit<TfmNotes>([](TfmNotes& dialog) {
             dialog.Form().notesText->setPlainText(QStringLiteral("C1;10;5"));
         })},
         [](DialogButtonsTest& test) { return test.SelectedKey().Notes()->GetText(); },
         false},
        {"keyboard model",
         "TfmKeyboard",
         Command(TCommand::LayoutProperties),
         {Edit<TfmKeyboard>([](TfmKeyboard& dialog) {
             QListWidget& list = *dialog.Form().modelList;
             for (int row = 0; row < list.count(); ++row) {
                 if (list.item(row)->data(Qt::UserRole).toInt() == 5) // KB-128, as many layers
                     list.setCurrentRow(row);
             }
         })},
         [](DialogButtonsTest& test) {
             return QString::number(test.Layout().KeyboardID());
         }},
        {"settings",
         "TfmSettings",
         Command(TCommand::Settings),
         {{QStringLiteral("TfmSettings"),
           [](QDialog& dialog) {
               Click(dialog.findChild<QCheckBox*>(QStringLiteral("saveBeforeUpload")));
           }}},
         [](DialogButtonsTest& test) {
             return Text(test.settings->SaveBeforeUpload());
         }},
        {"find",
         "TfmFind",
         Command(TCommand::Find),
         {Edit<TfmFind>([](TfmFind& dialog) {
             dialog.Form().findList->setEditText(QStringLiteral("enter"));
         })},
         [](DialogButtonsTest& test) {
             return test.MessageLines().join(u'\n');
         }},
        {"replace",
         "TfmReplace",
         Command(TCommand::Replace),
         {Edit<TfmReplace>([](TfmReplace& dialog) {
             dialog.Form().findList->setEditText(QStringLiteral("ENTER"));
             dialog.Form().replaceList->setEditText(QStringLiteral("TAB"));
             dialog.Form().findList->setFocus();
         })},
         [](DialogButtonsTest& test) {
             return test.Key(test.Layout(), 0, 1, 1)->PressCodes()->GetText();
         }},
    };
    return cases;
}

} // namespace

// Every dialog with OK and Cancel, closed as the user closes it: OK and Enter apply what was
// edited, Cancel and Escape leave the layout and the settings as they were.
TEST_F(DialogButtonsTest, OkAndEnterApplyCancelAndEscapeDiscard) {
    CreateMain(1);
    for (const TDialogCase& test : Cases()) {
        for (TClosing closing :
             {TClosing::OkButton, TClosing::CancelButton, TClosing::Enter, TClosing::Escape}) {
            if (closing == TClosing::Enter && !test.EnterConfirms)
                continue;
            SCOPED_TRACE(std::string(test.Name) + ", " + ClosingName(closing));
            Run(test, closing);
        }
    }
}
