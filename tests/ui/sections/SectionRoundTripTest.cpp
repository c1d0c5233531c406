/*
 * Fills the sections of two layers through their dialogs, saves the layout to an XML file and to a
 * 3.0 binary image, and reads each file into a new layout. CompareLayouts then does the checking:
 * the XML copy in the scope of a layout file and the image copy in the scope of an image must show
 * no section differences. A last comparison, of the image copy in the wider file scope, must give
 * exactly the listed losses. The values are built from layer, position and field numbers, so that
 * many a value stored in the wrong place would show up as a difference.
 */
#include "QtPrinters.h"
#include "SectionFixture.h"
#include "model/LayoutDiff.h"
#include "ui/sections/fmuIButton.h"
#include "ui/sections/fmuIButtonKey.h"
#include "ui/sections/fmuKeyLock.h"
#include "ui/sections/fmuMSR.h"
#include "ui/sections/fmuScrollWheel.h"
#include "ui_IButtonDialog.h"
#include "ui_IButtonKeyDialog.h"
#include "ui_KeyLockDialog.h"
#include "ui_MSRDialog.h"
#include "ui_ScrollWheelDialog.h"

namespace {

// Comparing texts with an empty list makes a failed check print the differences themselves.
QStringList Texts(const std::vector<TLayoutDifference>& differences) {
    QStringList texts;
    for (const TLayoutDifference& difference : differences)
        texts << difference.Text();
    return texts;
}

// What is left of a comparison once the keys are set aside (this test edits no key).
std::vector<TLayoutDifference> SectionDifferences(const TKBLayout& first, const TKBLayout& second,
                                                  TDiffScope scope) {
    std::vector<TLayoutDifference> sections;
    for (const TLayoutDifference& difference : CompareLayouts(first, second, scope)) {
        // Only places that begin with "Button (" are keys. The test is case-sensitive and made at
        // the start of the text, so "iButton reader" is kept.
        if (!difference.Place.startsWith(QLatin1String("Button (")))
            sections.push_back(difference);
    }
    return sections;
}

} // namespace

// Every field of every section is set through the dialogs, on two layers (the iButton reader
// sending key data on one and looking keys up on the other), saved as XML and as a 3.0 image
// and read back from both. The XML file keeps everything; the image keeps all but what its
// format has no room for: the codes of key lock positions that switch layers, and the half
// of the iButton reader that its mode does not use.
TEST_F(SectionDialogsTest, EverySectionFieldSurvivesXmlAndTheBinaryImage) {
    for (int index : {0, 1}) {
        TLayer& layer = Layer(index);
        // Layer number as shown to the user, 1 or 2; put into several texts below to make the two
        // layers differ.
        const QString n = QString::number(index + 1);
        ThenOk<TfmMSR>([&](TfmMSR& dialog) {
            Ui::MSRDialog& form = dialog.Form();
            form.track1Check->setChecked(index == 1);
            form.track2Check->setChecked(false);
            form.stopOnErrorCheck->setChecked(true);
            form.sendEnterCheck->setChecked(true);
            form.flashLedsCheck->setChecked(false);
            // arg replaces both markers, giving +F1 -F1 on the first layer and +F2 -F2 on the
            // second.
            form.track1PrefixEdit->setText(QStringLiteral("+F%1 -F%1").arg(n));
            form.track1SuffixEdit->setText(QStringLiteral("+ENTER -ENTER"));
            form.track2PrefixEdit->setText(QStringLiteral("+A -A"));
            form.track2SuffixEdit->setText(QStringLiteral("+B -B"));
            form.track3PrefixEdit->setText(QStringLiteral("+C -C"));
            form.track3SuffixEdit->setText(QStringLiteral("+LShift +D -D -LShift"));
            form.notesEdit->setText(QStringLiteral("C1;10;5;E1;20;%1").arg(n));
        });
        ASSERT_TRUE(sections.MSR().Execute(*layer.MSR()));

        ThenOk<TfmKeyLock>([&](TfmKeyLock& dialog) {
            Ui::KeyLockDialog& form = dialog.Form();
            ASSERT_EQ(form.positionList->count(), 6);
            for (int i = 0; i < 6; ++i) {
                // Moving to the next row stores the one before it, and the final OK stores the
                // last row.
                form.positionList->setCurrentRow(i);
                // i % 5 goes through the indexes 0 to 4 and returns to 0 for the sixth position,
                // so that one ends as ptMacros while position index 2 becomes ptGo2.
                form.actionList->setCurrentIndex(i % 5);
                // For a position that switches layers this field is disabled by now, so the text
                // typed here is not stored and the position keeps the codes it had.
                form.codesEdit->setText(QStringLiteral("+%1 -%1").arg(i + 1));
                form.notesEdit->setText(QStringLiteral("G1;%1;%2").arg(i + 1).arg(n));
                // The three switches follow different patterns (lock on rows 0, 2 and 4, NCR on 0
                // and 3, Nixdorf on 5 alone), so mixing them up would be noticed.
                form.lockCheck->setChecked(i % 2 == 0);
                form.ncrCheck->setChecked(i % 3 == 0);
                form.nixdorfCheck->setChecked(i == 5);
            }
        });
        ASSERT_TRUE(sections.KeyLock().Execute(*layer.KeyLock()));

        ThenOk<TfmIButton>([&](TfmIButton& dialog) {
            // The first layer gets the search mode and the second the sending of data. This choice
            // decides which half of the reader the image can keep, and so the losses expected at
            // the end.
            Ui::IButtonDialog& form = dialog.Form();
            (index == 0 ? form.searchRadio : form.sendDataRadio)->setChecked(true);
            form.prefixEdit->setText(QStringLiteral("+HOME -HOME"));
            form.suffixEdit->setText(QStringLiteral("+END -END"));
            form.notesEdit->setText(QStringLiteral("A1;3;%1").arg(n));
            // The change button works on the selected row, and row 0 is the default key.
            form.keyList->setCurrentRow(0);
            ThenOk<TfmIButtonKey>([](TfmIButtonKey& key) {
                key.Form().actionList->setCurrentIndex(4);
                key.Form().codesEdit->setText(QStringLiteral("+ESC -ESC"));
                key.Form().notesEdit->setText(QStringLiteral("B1;1;1"));
            });
            form.changeButton->click();
            for (int k = 0; k < 2; ++k) {
                ThenOk<TfmIButtonKey>([k](TfmIButtonKey& key) {
                    // With the spaces dropped the two numbers are 01A200 and 01A201; they have to
                    // differ, as a second key with the same number would be refused.
                    key.Form().numberEdit->setText(QStringLiteral("01 A2 %1").arg(k));
                    key.Form().actionList->setCurrentIndex(k);
                    key.Form().codesEdit->setText(QStringLiteral("+%1 -%1").arg(k + 7));
                    key.Form().notesEdit->setText(QStringLiteral("D1;%1;2").arg(k + 1));
                });
                form.addButton->click();
            }
        });
        ASSERT_TRUE(sections.IButton().Execute(*layer.IButton()));

        ThenOk<TfmScrollWheel>([&](TfmScrollWheel& dialog) {
            QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>();
            // findChildren returns the fields in the order of the widget tree. Sorting by object
            // name ties each number to a name instead, so the values do not depend on how the form
            // is laid out.
            std::sort(fields.begin(), fields.end(), [](const QLineEdit* a, const QLineEdit* b) {
                return a->objectName() < b->objectName();
            });
            int i = 0;
            for (QLineEdit* field : fields) {
                ++i;
                // The object name tells notes from codes, which need different texts. i % 10 keeps
                // the key a single digit however many fields there are.
                field->setText(field->objectName().contains(QLatin1String("Notes"))
                                   ? QStringLiteral("F1;%1;%2").arg(i).arg(n)
                                   : QStringLiteral("+Up -Up +%1 -%1").arg(i % 10));
            }
        });
        ASSERT_TRUE(sections.ScrollWheel().Execute(*layer.ScrollWheel()));
    }
    // An error here means that a dialog refused a text, in which case the files would be compared
    // without some of the values.
    ASSERT_TRUE(script.Errors.isEmpty()) << script.Errors.join(QLatin1Char('\n')).toStdString();

    // The dialogs did write: a few values read straight from the model.
    const TLayer& first = Layer(0);
    EXPECT_FALSE(first.MSR()->Tracks()->Items(0)->Enabled());
    EXPECT_EQ(first.MSR()->Tracks()->Items(2)->Suffix()->GetText(),
              QStringLiteral("+LShift +D -D -LShift"));
    EXPECT_EQ(first.KeyLock()->Items(5)->PosType(), ptMacros);
    EXPECT_EQ(first.KeyLock()->Items(2)->PosType(), ptGo2);
    EXPECT_TRUE(first.KeyLock()->Items(5)->NixdorfEmulation());
    EXPECT_EQ(first.IButton()->RegKeys()->Items(1)->NumberHex(), QStringLiteral("01A201"));
    EXPECT_EQ(first.IButton()->DefKey()->CodeType(), ctGo4);
    EXPECT_FALSE(first.ScrollWheel()->DoubleClick()->Notes()->IsEmpty());

    const QString xml = data.FilePath(QStringLiteral("sections.xml"));
    const QString bin = data.FilePath(QStringLiteral("sections.bin"));
    data.Manager().SaveLayout(layout, TDataManager::XmlFormat, xml);
    data.Manager().SaveLayout(layout, TDataManager::Binary30Format, bin);
    TKBLayout& fromXml = *data.Manager().CreateLayout();
    data.Manager().OpenLayout(fromXml, TDataManager::XmlFormat, xml);
    TKBLayout& fromBin = *data.Manager().CreateLayout();
    data.Manager().OpenLayout(fromBin, TDataManager::Binary30Format, bin);

    EXPECT_EQ(Texts(SectionDifferences(layout, fromXml, dsLayoutFile)), QStringList());
    EXPECT_EQ(Texts(SectionDifferences(layout, fromBin, dsImage30)), QStringList());
    // What the image has no room for, and nothing else.
    QStringList lost;
    // The same pair of layouts as just before, now compared in the file's scope, which also covers
    // what the image leaves out.
    for (const TLayoutDifference& difference : SectionDifferences(layout, fromBin, dsLayoutFile))
        lost << QStringLiteral("%1 %2: %3")
                    .arg(difference.Layer)
                    .arg(difference.Place, difference.Field);
    // Several differences can produce the same line. Removing the repeats keeps the first of each,
    // so the order still matches the expected list.
    lost.removeDuplicates();
    // Layer 1 searches its keys and loses prefix, suffix and sound; layer 2 sends the data and
    // loses its default key's fields and the registered keys. The lists are compared in order,
    // layer by layer.
    const QStringList expected =
        Strings({"1 iButton reader: prefix", "1 iButton reader: suffix", "1 iButton reader: sound",
                 "2 iButton reader, default key: action", "2 iButton reader, default key: codes",
                 "2 iButton reader, default key: sound", "2 iButton reader: registered keys"});
    EXPECT_EQ(lost, expected);
}
