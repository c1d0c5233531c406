/*
 * Shows the program's settings on pages of controls and puts them into effect on OK. The
 * constructor fills the fixed lists, and Load, needed before each showing, copies the current
 * settings into the controls and into font_. The page actions change just the controls and font_,
 * except that the device update also rescans through devices_. accept runs Store, which hands the
 * values to the settings and the device manager and applies theme and font, and then saves the
 * settings file.
 */
#include "ui/settings/SettingsDialog.h"

#include "support/AppSettings.h"
#include "ui/common/AccessibleNames.h"
#include "ui/common/Prompt.h"
#include "ui/common/QtValues.h"
#include "ui/common/Theme.h"
#include "ui/common/Translations.h"
#include "ui_SettingsDialog.h"

#include <QApplication>
#include <QScopeGuard>

TfmSettings::TfmSettings(TAppSettings& settings, ISettingsDevices& devices,
                         QList<TSettingsChoice> keyboards, IPrompt& prompt, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfmSettings>()), settings_(settings),
      devices_(devices), keyboards_(std::move(keyboards)), prompt_(prompt) {
    ui_->setupUi(this);
    ui_->updateDevices->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
    ui_->chooseFont->setIcon(QIcon::fromTheme(QStringLiteral("preferences-desktop-font")));
    ui_->browseLogFile->setIcon(QIcon::fromTheme(QStringLiteral("document-open")));
    NameByToolTip(*ui_->browseLogFile);
    connect(ui_->buttons, &QDialogButtonBox::accepted, this, &TfmSettings::accept);
    connect(ui_->buttons, &QDialogButtonBox::rejected, this, &TfmSettings::reject);
    connect(ui_->updateDevices, &QPushButton::clicked, this, &TfmSettings::UpdateDevices);
    connect(ui_->chooseFont, &QPushButton::clicked, this, &TfmSettings::ChooseFont);
    connect(ui_->browseLogFile, &QToolButton::clicked, this, &TfmSettings::BrowseLogFile);
    connect(ui_->logDefaults, &QPushButton::clicked, this, &TfmSettings::ResetLogPage);
    // Reads the member, because the parameter keyboards was moved from in the initializer list.
    for (const TSettingsChoice& keyboard : keyboards_)
        ui_->keyboardList->addItem(keyboard.Text, keyboard.ID);
    // Each language by its own name, so a user who cannot read the current one finds theirs.
    ui_->languageList->addItem(tr("System"), Translations::SystemLanguage);
    ui_->languageList->addItem(QStringLiteral("English"), Translations::English);
    ui_->languageList->addItem(QStringLiteral("Русский"), Translations::Russian);
    // The data strings are what the settings store, so they stay untranslated while the captions
    // follow the language.
    ui_->themeList->addItem(tr("System"), QStringLiteral("system"));
    ui_->themeList->addItem(tr("Light"), QStringLiteral("light"));
    ui_->themeList->addItem(tr("Dark"), QStringLiteral("dark"));
}

TfmSettings::~TfmSettings() = default;

void TfmSettings::Load() {
    ui_->pages->setCurrentIndex(0);
    ui_->saveBeforeUpload->setChecked(settings_.SaveBeforeUpload());
    ui_->checkUpdateOnLoad->setChecked(settings_.CheckUpdateOnLoad());
    ui_->verifyAfterWrite->setChecked(settings_.VerifyAfterWrite());
    ui_->backupBeforeWrite->setChecked(settings_.BackupBeforeWrite());
    FillDevices();
    // An identifier with no entry gives -1, an empty selection, and Store then keeps the stored
    // identifier.
    ui_->keyboardList->setCurrentIndex(ui_->keyboardList->findData(settings_.KeyboardID()));
    font_ = settings_.Font();
    ShowFont();
    ui_->logEnabled->setChecked(settings_.LogEnabled());
    ui_->logFileName->setText(settings_.LogFileName());
    // An unknown stored language selects entry 0, System, and so does an unknown theme below; OK
    // then stores that choice.
    const int language = ui_->languageList->findData(settings_.Language());
    ui_->languageList->setCurrentIndex(language >= 0 ? language : 0);
    const int theme = ui_->themeList->findData(settings_.Theme());
    ui_->themeList->setCurrentIndex(theme >= 0 ? theme : 0);
}

void TfmSettings::FillDevices() {
    const QList<TSettingsChoice> devices = devices_.DeviceList();
    ui_->deviceList->clear();
    for (const TSettingsChoice& device : devices)
        ui_->deviceList->addItem(device.Text, device.ID);
    // The selection goes back to the device in use, so a choice not yet confirmed by OK is lost on
    // a refill. If that device is not listed, nothing is selected.
    ui_->deviceList->setCurrentIndex(ui_->deviceList->findData(devices_.CurrentDeviceID()));
    // With fewer than two devices there is nothing to choose between.
    ui_->deviceList->setEnabled(devices.size() >= 2);
}

void TfmSettings::UpdateDevices() {
    ui_->updateDevices->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs on every way out of the function, an exception included, so the wait cursor and the
    // disabled button cannot stay behind.
    const auto restore = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        ui_->updateDevices->setEnabled(true);
    });
    devices_.UpdateDevices();
    FillDevices();
}

void TfmSettings::ChooseFont() {
    // An empty result means that no font was chosen, and font_ keeps its value.
    if (const auto chosen = prompt_.ChooseFont(this, tr("Font"), ToQFont(font_))) {
        font_ = ToFontValue(*chosen, font_);
        ShowFont();
    }
}

void TfmSettings::ShowFont() {
    const QFont shown = ToQFont(font_);
    ui_->fontText->setText(QStringLiteral("%1, %2").arg(shown.family()).arg(shown.pointSize()));
    ui_->fontPreview->setFont(shown);
}

void TfmSettings::BrowseLogFile() {
    const QStringList filters = {tr("Log file (*.log)"), tr("All files (*)")};
    const QString current = ui_->logFileName->text();
    // The file dialog starts at the name in the field, or at the default name when the field is
    // empty.
    const QString start = current.isEmpty() ? settings_.DefaultLogFileName() : current;
    if (const auto choice = prompt_.SaveFile(this, tr("Log file"), filters, 1, start))
        ui_->logFileName->setText(choice->FileName);
}

// Resets the controls alone; the settings follow on OK.
void TfmSettings::ResetLogPage() {
    ui_->logEnabled->setChecked(settings_.DefaultLogEnabled());
    ui_->logFileName->setText(settings_.DefaultLogFileName());
}

void TfmSettings::Store() {
    // The device is selected again only if the choice differs from the one in use, so OK without a
    // change leaves it alone.
    if (ui_->deviceList->currentIndex() >= 0 &&
        ui_->deviceList->currentData().toInt() != devices_.CurrentDeviceID())
        devices_.SelectDevice(ui_->deviceList->currentData().toInt());
    if (ui_->keyboardList->currentIndex() >= 0)
        settings_.SetKeyboardID(ui_->keyboardList->currentData().toInt());
    settings_.SetSaveBeforeUpload(ui_->saveBeforeUpload->isChecked());
    settings_.SetCheckUpdateOnLoad(ui_->checkUpdateOnLoad->isChecked());
    settings_.SetVerifyAfterWrite(ui_->verifyAfterWrite->isChecked());
    settings_.SetBackupBeforeWrite(ui_->backupBeforeWrite->isChecked());
    settings_.SetLanguage(ui_->languageList->currentData().toString());
    settings_.SetTheme(ui_->themeList->currentData().toString());
    Theme::Apply(settings_.Theme());
    settings_.SetFont(font_);
    QApplication::setFont(ToQFont(font_));
    settings_.SetLogEnabled(ui_->logEnabled->isChecked());
    // A name of blanks counts as empty: "  " is trimmed to nothing and the default log file name
    // is stored.
    const QString logFileName = ui_->logFileName->text().trimmed();
    settings_.SetLogFileName(logFileName.isEmpty() ? settings_.DefaultLogFileName() : logFileName);
}

void TfmSettings::accept() {
    Store();
    // A failed save is reported but does not keep the dialog open: Store has already put the
    // values into effect for the running program.
    if (!settings_.SaveSettings())
        prompt_.ShowError(
            this, tr("The settings could not be saved to \"%1\".").arg(settings_.FileName()));
    QDialog::accept();
}
