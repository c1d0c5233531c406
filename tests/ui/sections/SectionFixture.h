#pragma once

#include "DataManager.h"
#include "DialogButtons.h"
#include "EditorFixture.h"
#include "model/KBLayout.h"
#include "model/Layers.h"
#include "ui/editors/EditorDialogs.h"
#include "ui/sections/SectionDialogs.h"

#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

// Texts from plain literals, for comparing lists.
inline QStringList Strings(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// The section dialogs over the shipped data, on a new layout of the KB-64 model (a reader with
// three tracks, six key lock positions, four layers). Modal dialogs are answered by the script.
class SectionDialogsTest : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_TRUE(script.AllMistakes().isEmpty())
            << script.AllMistakes().join(QLatin1Char('\n')).toStdString();
    }

    // The next modal dialog, of type T: shown, `act` runs, then `closing` closes it; the
    // answer is the dialog's own (OK that finds an invalid text keeps it open: Rejected).
    template <typename T> void ThenClose(std::function<void(T&)> act, TClosing closing) {
        script.Then([act, closing](QDialog& dialog) {
            auto* typed = dynamic_cast<T*>(&dialog);
            EXPECT_NE(typed, nullptr) << dialog.windowTitle().toStdString();
            if (!typed)
                return int(QDialog::Rejected);
            DialogButtons::Show(*typed);
            act(*typed);
            const int result = CloseDialog(*typed, closing);
            typed->hide();
            return result;
        });
    }
    template <typename T> void ThenOk(std::function<void(T&)> act) {
        ThenClose(std::move(act), TClosing::OkButton);
    }
    template <typename T> void ThenCancel(std::function<void(T&)> act) {
        ThenClose(std::move(act), TClosing::CancelButton);
    }

    TLayer& Layer(int index = 0) const { return *layout.Layers()->Items(index); }
    QByteArray Xml() { return data.Manager().LayoutToText(layout); }
    // The captions of a codes field's context menu.
    static QStringList MenuCaptions(const QWidget& field) {
        QStringList captions;
        for (const QMenu* menu : field.findChildren<QMenu*>()) {
            for (const QAction* action : menu->actions()) {
                if (!action->isSeparator())
                    captions << action->text();
            }
        }
        return captions;
    }

    TDataManager data;
    TEditorScript script;
    QWidget owner;
    TEditorDialogs editors{data.Manager(), script.Services(), &owner};
    TSectionDialogs sections{editors, script.Services(), &owner};
    TKBLayout& layout = *data.Manager().CreateLayout();
};
