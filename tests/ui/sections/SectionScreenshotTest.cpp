/*
 * Fills the sections of one layer with sample data, opens a dialog on each, then shows, saves and
 * hides the dialogs one at a time. The data goes in before the Open calls, and the scroll wheel
 * dialog is saved twice, once for each of two pages.
 */
#include "Screenshots.h"
#include "SectionFixture.h"
#include "ui/sections/fmuIButton.h"
#include "ui/sections/fmuIButtonKey.h"
#include "ui/sections/fmuKeyLock.h"
#include "ui/sections/fmuMSR.h"
#include "ui/sections/fmuScrollWheel.h"
#include "ui_ScrollWheelDialog.h"

// Pictures of the section dialogs for people to look at; they check nothing themselves.
TEST_F(SectionDialogsTest, Screenshots) {
    // An empty value counts the same as an unset one, and the skip comes before any layer data is
    // changed.
    if (qEnvironmentVariableIsEmpty("TASTIX_SCREENSHOT_DIR"))
        GTEST_SKIP() << "TASTIX_SCREENSHOT_DIR is not set";
    TLayer& layer = Layer();
    TMSR& msr = *layer.MSR();
    msr.Tracks()->Items(0)->Prefix()->SetText(QStringLiteral("+LShift +5 -5 -LShift"));
    msr.Tracks()->Items(0)->Suffix()->SetText(QStringLiteral("+ENTER -ENTER"));
    msr.Tracks()->Items(2)->SetEnabled(false);
    msr.Notes()->SetText(QStringLiteral("C1;10;5;E1;10;5;G1;20;5"));
    TKeyPosition& position = *layer.KeyLock()->Items(1);
    position.Codes()->SetText(QStringLiteral("+F9 -F9"));
    position.SetLockEnabled(true);
    TIButton& reader = *layer.IButton();
    reader.Prefix()->SetText(QStringLiteral("+LCtrl +I -I -LCtrl"));
    for (const char* number : {"01A2B3C4D5E6F708", "0102030405060708"})
        reader.RegKeys()->Add()->SetNumberHex(QString::fromLatin1(number));
    TScrollWheel& wheel = *layer.ScrollWheel();
    wheel.ScrollUp()->Codes()->SetText(QStringLiteral("+Up -Up"));
    wheel.ScrollDown()->Codes()->SetText(QStringLiteral("+Down -Down"));

    sections.MSR().Open(msr);
    sections.KeyLock().Open(*layer.KeyLock());
    // Must match the index filled in above, Items(1), for the picture to show the F9 codes and the
    // enabled lock.
    sections.KeyLock().ChoosePosition(1);
    sections.IButton().Open(reader);
    // Items(0) relies on the loop above having added keys to the reader.
    sections.IButtonKey().Open(*reader.RegKeys()->Items(0));
    sections.ScrollWheel().Open(wheel);
    const std::pair<QDialog*, const char*> dialogs[] = {
        {&sections.MSR(), "section-msr"},
        {&sections.KeyLock(), "section-keylock"},
        {&sections.IButton(), "section-ibutton"},
        {&sections.IButtonKey(), "section-ibutton-key"},
        {&sections.ScrollWheel(), "section-scrollwheel"},
    };
    for (const auto& [dialog, name] : dialogs) {
        dialog->show();
        SaveScreenshot(*dialog, QString::fromLatin1(name));
        dialog->hide();
    }
    // Page indexes start at 0, so this selects the second page; the different name keeps its
    // picture apart from the one saved in the loop.
    sections.ScrollWheel().Form().pages->setCurrentIndex(1);
    sections.ScrollWheel().show();
    SaveScreenshot(sections.ScrollWheel(), QStringLiteral("section-scrollwheel-click"));
}
