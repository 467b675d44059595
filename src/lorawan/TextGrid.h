#pragma once

#include <QString>

namespace lf {

// A rule grid as the row operations see it: a fixed header row 0 and a fixed
// row-number column 0, then data columns 1 .. gridColumnCount() - 1. Hidden
// columns are counted like visible ones, so a row operation moves them too.
class TextGrid {
public:
    virtual ~TextGrid() = default;
    virtual int gridRowCount() const = 0;
    // Every column, hidden ones and column 0 included.
    virtual int gridColumnCount() const = 0;
    virtual QString cellText(int row, int column) const = 0;
    virtual void setCellText(int row, int column, const QString &text) = 0;
    // Whether the cells of the column are edited as a check box ("Y"/"N").
    virtual bool isCheckBoxColumn(int column) const = 0;

    // Many cells change at once between these two calls (they nest): a grid
    // may hold its change notices and give one for all at the end.
    virtual void beginChanges() {}
    virtual void endChanges() {}
};

// Holds a grid's change notices for the life of the object.
class TextGridChanges {
public:
    explicit TextGridChanges(TextGrid &grid) : m_grid(grid) { m_grid.beginChanges(); }
    ~TextGridChanges() { m_grid.endChanges(); }
    TextGridChanges(const TextGridChanges &) = delete;
    TextGridChanges &operator=(const TextGridChanges &) = delete;

private:
    TextGrid &m_grid;
};

} // namespace lf
