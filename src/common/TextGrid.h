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
};

} // namespace lf
