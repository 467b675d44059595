#pragma once

#include <QString>

namespace lf {

// The standard message boxes of the platform: error and warning with OK, a
// question with Yes and No, and a plain notice with OK.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void error(const QString &text) = 0;
    virtual void warning(const QString &text) = 0;
    virtual void information(const QString &text) = 0;
    // True for Yes.
    virtual bool confirm(const QString &text) = 0;
};

} // namespace lf
