#pragma once

#include "device/KeyboardTypes.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

class TKeyboardManager;

// What the device information window shows about the current keyboard: its program and
// loader, memory, model and peripherals, short circuits on the key matrix and whether the
// stored layout is intact. The command line prints the same lines.
class TKeyboardReport {
public:
    using TRow = QPair<QString, QString>;

    explicit TKeyboardReport(TKeyboardManager& manager) : manager_(manager) {}

    // The loader's own information; switches the keyboard to its loader.
    void ReadLoaderReport();
    // Program and loader; a keyboard that runs its program is left running it. A program that
    // cannot be queried gives the loader report.
    void ReadFullReport();

    // Caption and value, in order; rows with an empty value are left out.
    const QList<TRow>& Rows() const { return rows_; }
    const QString& ShortingsCaption() const { return shortingsCaption_; }
    // "yes", "no", or empty when the keyboard cannot be tested for short circuits.
    const QString& ShortingsValue() const { return shortingsValue_; }
    bool Shorted() const { return shorted_; }
    bool LayoutError() const { return layoutError_; }
    const QString& StatusText() const { return statusText_; }

    // The text form, one item a line: what the clipboard gets (with CR LF).
    QStringList Lines() const;
    QString Text() const { return Lines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

private:
    void FillLoaderReport(const TDeviceInfo& loader);
    void FillFullReport(const TDeviceInfo& program, const TDeviceInfo& loader,
                        const TKeyboardMode& mode);
    void CheckShortings(const TDeviceInfo& loader);
    void AddRow(const QString& caption, const QString& value);

    TKeyboardManager& manager_;
    QList<TRow> rows_;
    QString shortingsCaption_;
    QString shortingsValue_;
    bool shorted_ = false;
    bool layoutError_ = false;
    QString statusText_;
};
