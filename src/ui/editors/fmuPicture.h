#pragma once

#include "model/KBLayoutLink.h"
#include "ui/editors/EditorServices.h"
#include "ui/editors/KeyPictureEditor.h"

#include <QDialog>
#include <memory>

namespace Ui {
class PictureDialog;
}

class TPicturePreview;
class TTypingSteps;

// "Picture": the key cap of the selected keys (image, text, font, background, orientation).
// Not modal and kept on top; it follows the active document and its selection while it is
// visible. The picture view's menu of a document runs its commands here too.
class TfmPicture : public QDialog {
    Q_OBJECT

public:
    explicit TfmPicture(TEditorServices services, QWidget* parent = nullptr);
    ~TfmPicture() override;

    void SetLayout(TKBLayout* layout);
    TKBLayout* Layout() const { return link_.Layout(); }
    TKeyPictureEditor& Editor() { return editor_; }
    TPicturePreview& Preview() const;

    // Preview and fields from the selected keys (cleared without a layout).
    void Refresh();

    // The dialog's buttons; each writes to every selected key.
    void LoadPicture();
    void SavePicture();
    void ClearPicture();
    void ChooseFont();
    void ChooseBackground();
    // "Save picture..." of the picture view: the picture of the selection's top-left key.
    void SaveSelectedPicture();

    Ui::PictureDialog& Form() const { return *ui_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ClearFields();
    void SavePictureAs(const TPicture& picture);
    // As the key dialog's writes.
    bool Write(const std::function<void()>& write, QWidget* typedField = nullptr);

    TEditorServices services_;
    TTypingSteps* steps_;
    std::unique_ptr<Ui::PictureDialog> ui_;
    TKeyPictureEditor editor_;
    TKBLayoutLink link_;
    bool writing_ = false;
};
