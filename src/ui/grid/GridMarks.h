#pragma once

#include <QHash>
#include <QPoint>
#include <QSet>
#include <QString>

// What the grid marks on its key cells besides the selection, in palette colours.
struct TGridMarks {
    // Keys that differ from the keyboard: outlined in the link colour, the notes in the cell's
    // tool tip.
    QHash<QPoint, QString> Differences;
    // Keys of the shown layer that match the last search: tinted with the highlight.
    QSet<QPoint> Found;
    // Keys changed since the layout was last saved or read: a highlight triangle in the top
    // right corner.
    QSet<QPoint> Changed;

    bool operator==(const TGridMarks&) const = default;
};
