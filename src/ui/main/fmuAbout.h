#pragma once

#include <QDialog>

class QListWidget;

// "About": the application title, the program's and the PS/2 driver's versions, and where
// to find the product and its support.
class TfmAbout : public QDialog {
    Q_OBJECT

public:
    TfmAbout(const QString& driverVersion, const QString& supportAddress, QWidget* parent);

    QListWidget* Versions() const { return versions_; }

    static constexpr QLatin1String WebSite{"https://tastix.org"};

private:
    QListWidget* versions_;
};
