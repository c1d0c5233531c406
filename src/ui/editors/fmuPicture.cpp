/*
 * Shows the key cap of the selected keys and writes changes to them. A command updates the preview
 * first and then the keys through editor_; changes to the layout come back through link_, and
 * Refresh reloads the fields from editor_. The flag writing_ is shared by both directions and
 * keeps the text and orientation writes from triggering that reload. editor_ and link_ must refer
 * to the same layout, which is why SetLayout switches them together.
 */
#include "ui/editors/fmuPicture.h"

#include "model/KBLayout.h"
#include "model/KeyPicture.h"
#include "support/Error.h"
#include "ui/common/DialogOwner.h"
#include "ui/common/FieldHistoryKeys.h"
#include "ui/common/Prompt.h"
#include "ui/common/QtValues.h"
#include "ui/editors/EditorCaption.h"
#include "ui/editors/PictureFile.h"
#include "ui/editors/PicturePreview.h"
#include "ui/editors/TypingSteps.h"
#include "ui_PictureDialog.h"

#include <QFileInfo>

// steps_ is built from the member services_, since the parameter has been moved from by then. This
// relies on services_ being declared before steps_.
TfmPicture::TfmPicture(TEditorServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)), steps_(new TTypingSteps(services_, this)),
      ui_(std::make_unique<Ui::PictureDialog>()) {
    ui_->setupUi(this);
    MakeToolWindow(*this);
    PassEmptyFieldHistoryKeys(*ui_->textEdit);
    const auto run = [this](void (TfmPicture::*action)()) {
        return [this, action] {
            services_.Run([this, action] { (this->*action)(); });
        };
    };
    connect(ui_->loadButton, &QPushButton::clicked, this, run(&TfmPicture::LoadPicture));
    connect(ui_->saveButton, &QPushButton::clicked, this, run(&TfmPicture::SavePicture));
    connect(ui_->clearButton, &QPushButton::clicked, this, run(&TfmPicture::ClearPicture));
    connect(ui_->fontButton, &QPushButton::clicked, this, run(&TfmPicture::ChooseFont));
    connect(ui_->backgroundButton, &QPushButton::clicked, this, run(&TfmPicture::ChooseBackground));
    // textEdited fires for the user's typing but not for setText, so Refresh can fill the field
    // without writing the text back to the keys. The radio buttons use clicked for the same
    // reason: setChecked does not emit it.
    connect(ui_->textEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        Preview().SetText(text);
        Write([this, text] { editor_.SetText(text); }, ui_->textEdit);
    });
    connect(ui_->horizontalButton, &QRadioButton::clicked, this, [this] {
        Preview().SetVertical(false);
        Write([this] { editor_.SetVertical(false); });
    });
    connect(ui_->verticalButton, &QRadioButton::clicked, this, [this] {
        Preview().SetVertical(true);
        Write([this] { editor_.SetVertical(true); });
    });
    // A hidden window ignores changes, as showEvent reloads everything later. During a write of
    // its own the window already shows the new value, and a reload would call setText and move the
    // cursor while the user types.
    link_.SetOnChange([this](TKBLayoutLink*) {
        if (isVisible() && !writing_)
            Refresh();
    });
    ClearFields();
}

TfmPicture::~TfmPicture() = default;

TPicturePreview& TfmPicture::Preview() const {
    return *ui_->preview;
}

void TfmPicture::SetLayout(TKBLayout* layout) {
    if (layout == link_.Layout())
        return;
    // editor_ is switched first, so a Refresh set off by link_ would already read the new layout.
    // A null layout is accepted; Refresh then clears and disables the window.
    editor_.SetLayout(layout);
    link_.SetLayout(layout);
    if (isVisible())
        Refresh();
}

void TfmPicture::Refresh() {
    TKBLayout* layout = link_.Layout();
    // Without a document there is nothing to show or edit.
    setEnabled(layout != nullptr);
    if (!layout) {
        ClearFields();
        return;
    }
    const TFontValue font = editor_.Font();
    const QString text = editor_.Text();
    ui_->textEdit->setText(text);
    Preview().SetTextFont(ToQFont(font), ToQColor(font.Color));
    Preview().SetText(text);
    Preview().SetBackground(ToQColor(editor_.BackgroundColor()));
    const bool vertical = editor_.Vertical();
    (vertical ? ui_->verticalButton : ui_->horizontalButton)->setChecked(true);
    Preview().SetVertical(vertical);
    Preview().SetPicture(editor_.Picture());
    setWindowTitle(EditorCaption(tr("Picture"), *layout));
}

// Resets only the widgets, to the dialog's own font and palette colours. editor_ is not touched,
// so no key changes, and the constructor can call this before a layout is set.
void TfmPicture::ClearFields() {
    ui_->textEdit->clear();
    Preview().SetPicture({});
    Preview().SetText({});
    Preview().SetBackground(palette().color(QPalette::Base));
    Preview().SetTextFont(font(), palette().color(QPalette::Text));
    ui_->horizontalButton->setChecked(true);
    Preview().SetVertical(false);
    setWindowTitle(tr("Picture"));
}

bool TfmPicture::Write(const std::function<void()>& write, QWidget* typedField) {
    // The earlier value is restored instead of false, so a nested Write does not lift the guard
    // while the outer one is still running. With a typedField the change goes to steps_ as typing
    // in that field, without one as a separate kind of step.
    const bool wasWriting = writing_;
    writing_ = true;
    const bool done = typedField ? steps_->Typed(*typedField, write) : steps_->Other(write);
    writing_ = wasWriting;
    return done;
}

void TfmPicture::LoadPicture() {
    const auto choice = services_.Prompt.OpenFile(this, tr("Load picture"),
                                                  PictureFile::OpenFilters(), 1, QString());
    if (!choice)
        return;
    // Loading comes before both changes, so if it throws, the preview and the keys keep their old
    // picture.
    const TPicture picture = PictureFile::Load(choice->FileName);
    Preview().SetPicture(picture);
    editor_.SetPicture(picture);
}

void TfmPicture::SavePicture() {
    SavePictureAs(Preview().Picture());
}

void TfmPicture::SaveSelectedPicture() {
    TKBLayout* layout = link_.Layout();
    // Read from the layout and not from the preview, which may be out of date because it is not
    // refreshed while the window is hidden. Without a layout or a selected picture, the empty
    // picture makes SavePictureAs throw.
    const TKeyPicture* picture = layout ? layout->SelectedPicture() : nullptr;
    SavePictureAs(picture ? picture->Picture() : TPicture{});
}

void TfmPicture::SavePictureAs(const TPicture& picture) {
    // Checked before the prompt, so the user is not asked for a file name when there is nothing to
    // save.
    if (picture.IsEmpty())
        throw EError(QStringLiteral("There is no picture to save"));
    const auto choice = services_.Prompt.SaveFile(this, tr("Save picture"),
                                                  PictureFile::SaveFilters(picture), 1, QString());
    if (!choice)
        return;
    QString fileName = choice->FileName;
    const QString kind = PictureFile::Kind(picture);
    // The picture's own kind is added only under the first filter and only to a name without a
    // suffix: with kind "png", "key" becomes "key.png", while "key.bmp" stays as typed. An unknown
    // kind adds nothing.
    if (choice->FilterIndex == 1 && QFileInfo(fileName).suffix().isEmpty() && !kind.isEmpty())
        fileName += QLatin1Char('.') + kind;
    PictureFile::Save(picture, fileName);
}

void TfmPicture::ClearPicture() {
    Preview().SetPicture({});
    editor_.ClearPicture();
}

void TfmPicture::ChooseFont() {
    const TFontValue current = editor_.Font();
    const auto font = services_.Prompt.ChooseFont(this, tr("Font"), ToQFont(current));
    if (!font)
        return;
    // A QFont carries no colour, so the current value is passed along with it for the conversion.
    const TFontValue chosen = ToFontValue(*font, current);
    Preview().SetTextFont(ToQFont(chosen), ToQColor(chosen.Color));
    editor_.SetFont(chosen);
}

void TfmPicture::ChooseBackground() {
    const auto color =
        services_.Prompt.ChooseColor(this, tr("Background"), ToQColor(editor_.BackgroundColor()));
    if (!color)
        return;
    Preview().SetBackground(*color);
    editor_.SetBackgroundColor(ToColorValue(*color));
}

void TfmPicture::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Catches up on layout and selection changes that were skipped while the window was hidden.
    Refresh();
}
