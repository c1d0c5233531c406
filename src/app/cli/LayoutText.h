#pragma once

#include <QString>
#include <QStringList>

class TKBLayout;
class TKey;
class TLayer;

// A layout as plain text for a terminal of a given width: a header, then for each layer a
// grid with one cell per key and the settings of its reader, key lock, iButton reader and
// scroll wheel. No line is wider than the terminal.
class TLayoutText {
public:
    explicit TLayoutText(int width = 120) : width_(width) {}

    QStringList Header(const TKBLayout& layout, const QString& fileName) const;
    QStringList Legend() const;
    // The layer with the 0-based index.
    QStringList Layer(const TKBLayout& layout, int layerIndex) const;

    // What a key's cell shows: the short form of a macro's codes ("^" before the release
    // codes), arrows for layer switches, nothing for an unassigned key.
    static QString KeyCell(const TKey& key);

private:
    QStringList Grid(const TKBLayout& layout, const TLayer& layer) const;
    QStringList Sections(const TKBLayout& layout, const TLayer& layer) const;
    // Appends text broken at blanks; continuation lines are indented four more places.
    void Add(QStringList& lines, int indent, const QString& text) const;
    // Appends short entries side by side in columns.
    void AddColumns(QStringList& lines, const QStringList& entries) const;
    int CellWidth(int columns) const;

    int width_;
};
