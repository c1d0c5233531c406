#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

class TKeyboardParams;
class TKeyboards;
namespace Ui {
class TfmDevices;
}

// The supported keyboard models: their names sorted and, for the chosen one, its descriptive
// parameters; both lists are as wide as their contents.
class TfmDevices : public QDialog {
    Q_OBJECT

public:
    explicit TfmDevices(const TKeyboards& keyboards, QWidget* parent = nullptr);
    ~TfmDevices() override;

    // Lists the models with the given one chosen; the caller then shows the window.
    void Fill(int keyboardID);
    QStringList ParamLines() const;

private:
    void ShowParams(int keyboardID);

    std::unique_ptr<Ui::TfmDevices> ui_;
    const TKeyboards& keyboards_;
};

// A parameter tree as text: "[Group]" for a group, "  Name: Value" for any other parameter,
// nested parameters two blanks further in.
QStringList KeyboardParamLines(const TKeyboardParams& params, const QString& prefix = {});
