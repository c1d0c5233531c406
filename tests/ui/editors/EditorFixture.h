#pragma once

#include "GridFixture.h"
#include "ScriptedPrompt.h"
#include "model/CodeTable.h"
#include "support/Error.h"
#include "ui/editors/EditorServices.h"

#include <QDialog>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

// Editor services for tests: errors are collected instead of shown, melodies are recorded
// instead of played, and modal dialogs are answered by scripted steps that act on the
// dialog and return its result, so no test waits on a window.
class TEditorScript {
public:
    using TStep = std::function<int(QDialog& dialog)>;

    TEditorServices Services() {
        return TEditorServices{
            Prompt,
            [this](const std::function<void()>& command) {
                try {
                    command();
                    return true;
                } catch (const EError& error) {
                    Errors << error.Message();
                    return false;
                }
            },
            [this](QDialog& dialog) {
                Opened << dialog.windowTitle();
                if (steps_.empty()) {
                    Mistakes << QStringLiteral("no step for \"%1\"").arg(dialog.windowTitle());
                    return int(QDialog::Rejected);
                }
                const TStep step = steps_.front();
                steps_.pop_front();
                return step(dialog);
            },
            [this](const QString& notes, const std::function<void()>& ended) {
                if (!PlayError.isEmpty())
                    throw EError(PlayError);
                Played << notes;
                ended();
            }};
    }

    // The next modal dialog runs this step.
    void Then(TStep step) { steps_.push_back(std::move(step)); }
    // The next modal dialog, of type T, runs `act` and then closes with `result`.
    template <typename T> void Then(std::function<void(T&)> act, int result = QDialog::Accepted) {
        Then([act, result](QDialog& dialog) {
            auto* typed = dynamic_cast<T*>(&dialog);
            EXPECT_NE(typed, nullptr) << dialog.windowTitle().toStdString();
            if (typed && act)
                act(*typed);
            return result;
        });
    }
    void ThenCancel() {
        Then([](QDialog&) { return int(QDialog::Rejected); });
    }

    // Nothing left unanswered or unused.
    QStringList AllMistakes() const {
        QStringList all = Mistakes + Prompt.Mistakes();
        if (!steps_.empty())
            all << QStringLiteral("%1 dialog step(s) never used").arg(steps_.size());
        return all;
    }

    TScriptedPrompt Prompt;
    QStringList Errors;
    QStringList Played;
    QStringList Opened;
    QStringList Mistakes;
    QString PlayError;

private:
    std::deque<TStep> steps_;
};

// The built-in code tables, loaded before the dialogs that list them are made.
class TDefaultTables : public TCodeTables {
public:
    TDefaultTables() { LoadDefaults(); }
};

// Counts the calls of a layout's observers.
class TObserverCount {
public:
    explicit TObserverCount(TKBLayout& layout) : layout_(layout) {
        layout_.SetOnChange([this](TMComponent*) { ++Calls; });
    }
    ~TObserverCount() { layout_.SetOnChange({}); }
    TObserverCount(const TObserverCount&) = delete;
    TObserverCount& operator=(const TObserverCount&) = delete;

    int Calls = 0;

private:
    TKBLayout& layout_;
};
