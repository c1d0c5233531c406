#pragma once

#include <QDialog>
#include <QPixmap>
#include <memory>

namespace Ui {
class NewLayoutDialog;
}

class TKeyboard;
class TKeyboards;

// "New layout": the keyboard models, each with its size, layers, reader and scroll wheel, and
// a small picture of the chosen model's key grid. Enter or a double click takes the model.
class TfmNewLayout : public QDialog {
    Q_OBJECT

public:
    // The models are listed once; they outlive the dialog.
    explicit TfmNewLayout(const TKeyboards& keyboards, QWidget* parent = nullptr);
    ~TfmNewLayout() override;

    // Before each opening: the model with this ID chosen (the first one if none has it).
    void Open(int keyboardID);
    // The chosen model's ID; -1 without one.
    int ChosenID() const;

    // The key grid in small: one square per key position, in palette colours.
    static QPixmap GridPicture(const TKeyboard& keyboard, const QPalette& palette);

    Ui::NewLayoutDialog& Form() const { return *ui_; }

private:
    void ShowPicture();

    const TKeyboards& keyboards_;
    std::unique_ptr<Ui::NewLayoutDialog> ui_;
};
