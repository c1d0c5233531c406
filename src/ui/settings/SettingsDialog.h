#pragma once

#include "support/FontValue.h"
#include "ui/settings/SettingsChoices.h"

#include <QDialog>
#include <memory>

class IPrompt;
class TAppSettings;
namespace Ui {
class TfmSettings;
}

// The preferences: switches, device, keyboard model for new layouts, the program's font and
// the log file. Opening reads the settings; OK stores them, applies the font to every window
// and saves the settings file at once; Cancel changes nothing.
class TfmSettings : public QDialog {
    Q_OBJECT

public:
    TfmSettings(TAppSettings& settings, ISettingsDevices& devices, QList<TSettingsChoice> keyboards,
                IPrompt& prompt, QWidget* parent = nullptr);
    ~TfmSettings() override;

    // Fills the pages from the settings and the device list; called before each showing.
    void Load();

    // The font as the dialog holds it; it reaches the settings only on OK.
    const TFontValue& Font() const { return font_; }

public slots:
    void accept() override;

private:
    void FillDevices();
    void UpdateDevices();
    void ChooseFont();
    void ShowFont();
    void BrowseLogFile();
    void ResetLogPage();
    void Store();

    std::unique_ptr<Ui::TfmSettings> ui_;
    TAppSettings& settings_;
    ISettingsDevices& devices_;
    QList<TSettingsChoice> keyboards_;
    IPrompt& prompt_;
    TFontValue font_;
};
