#pragma once

#include "device/KeyboardTypes.h"
#include "support/Error.h"

#include <QList>
#include <QString>

// A reason not to write a layout into a keyboard. Every writer asks the manager for them
// (WriteRefusals); the window asks the user about each, the command line refuses unless forced.
struct TWriteRefusal {
    enum TKind {
        rkLayoutErrors,   // the layout check found errors
        rkOldProgram,     // the keyboard runs a program older than 2.8
        rkOtherModel,     // the keyboard reports another known model
        rkFewerKeys,      // the keyboard has fewer keys than the layout's model
        rkFewerPositions, // the layout uses key lock positions the keyboard does not have
    };
    TKind Kind;
    QString Text;
};

// What the keyboard told about itself before a write.
struct TWriteTarget {
    bool ProgramValid = false;
    // The program's report; the loader's when there is no valid program.
    TDeviceInfo Info;
    // The keys the keyboard has, when it says (the program's count, else the loader's); 0 when
    // unknown.
    int KeyCount = 0;
};

// The refusals' texts, one a line.
QString WriteRefusalText(const QList<TWriteRefusal>& refusals);

// A write refused before anything was written; the message is WriteRefusalText.
class EWriteRefused : public EError {
public:
    explicit EWriteRefused(QList<TWriteRefusal> refusals)
        : EError(WriteRefusalText(refusals)), refusals_(std::move(refusals)) {}
    const QList<TWriteRefusal>& Refusals() const { return refusals_; }

private:
    QList<TWriteRefusal> refusals_;
};
