#pragma once

#include <QObject>
#include <functional>

// F1 anywhere but in the main window (whose "Help topics..." command has it): opens the
// topic of the window that has the focus. Installed on the application.
class THelpKey : public QObject {
    Q_OBJECT

public:
    using TShowTopic = std::function<void(const QString& topic)>;

    THelpKey(TShowTopic show, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TShowTopic show_;
};
