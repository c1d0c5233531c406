#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// "About": the application title, the program's and the PS/2 driver's versions, and where
// to find the product and its support.
class TfmAbout : public QDialog {
    Q_OBJECT

public:
    TfmAbout(const QString& driverVersion, const QString& supportAddress, QWidget* parent);

    QListWidget* Versions() const { return versions_; }
    QPushButton* CheckButton() const { return checkButton_; }

    // What exec() returns when the user asked for an update check.
    static constexpr int CheckForUpdates = 2;

    static constexpr QLatin1String WebSite{"https://tastix.org"};

private:
    QListWidget* versions_;
    QPushButton* checkButton_;
};
