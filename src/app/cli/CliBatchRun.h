#pragma once

#include "manager/KeyboardBatch.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <vector>

// Runs a job on every keyboard of a batch at once; on a terminal, one progress line per
// keyboard, redrawn in place. Ctrl+C cancels every keyboard's job. True when interrupted.
bool RunCliBatch(TKeyboardBatch& batch, const TKeyboardBatch::TJob& job, QTextStream& err,
                 bool showProgress);

// One row of the final table.
struct TCliBatchRow {
    TKeyboardBatch::TResult Result;
    QString ModelText; // "1 (KB-64)"
    QString Outcome;   // "written and verified", "failed: ..."
    bool Succeeded = false;
};

// The model number the keyboard reported, with the name of its definition when there is one.
TCliBatchRow MakeCliBatchRow(const TKeyboardBatch& batch, int index);
// Device, model reported, program version, result and time, in aligned columns.
void PrintCliBatchTable(QTextStream& out, const std::vector<TCliBatchRow>& rows);
QJsonObject CliBatchRowJson(const TCliBatchRow& row);
