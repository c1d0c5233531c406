#pragma once

#include <QDialog>
#include <QList>

class QPushButton;
class QTreeWidget;
struct TRecoveryCopy;

// Offers the recovery copies left by a program that did not end normally: their names, files
// and times, with "Recover" and "Discard". Closing it otherwise decides nothing: the copies
// are offered again at the next start.
class TfmRecovery : public QDialog {
    Q_OBJECT

public:
    enum TAnswer { Recover = QDialog::Accepted, Discard = QDialog::Accepted + 1 };

    explicit TfmRecovery(const QList<TRecoveryCopy>& copies, QWidget* parent = nullptr);

    QTreeWidget* List() const { return list_; }
    QPushButton* RecoverButton() const { return recover_; }
    QPushButton* DiscardButton() const { return discard_; }

private:
    QTreeWidget* list_;
    QPushButton* recover_;
    QPushButton* discard_;
};
