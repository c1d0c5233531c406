#pragma once

#include <QApplication>

class TExceptionHandler;

// The application object of the windowed program: an error that escapes an event handler
// goes to the exception handler instead of ending the program.
class TGuardedApplication : public QApplication {
public:
    TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    // Not owned; none (the default) lets errors pass as Qt would.
    void SetExceptionHandler(TExceptionHandler* handler) { handler_ = handler; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    TExceptionHandler* handler_ = nullptr;
};
