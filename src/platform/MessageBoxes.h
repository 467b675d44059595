#pragma once

#include <QString>

namespace lf {

// The button that Enter presses in a question. No where Yes saves values that
// may be wrong or throws edits away, so that a reflex Enter keeps them.
enum class DefaultAnswer { Yes, No };

// The standard message boxes of the platform: error and warning with OK, a
// question with Yes and No, and a plain notice with OK.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void error(const QString &text) = 0;
    virtual void warning(const QString &text) = 0;
    virtual void information(const QString &text) = 0;
    // True for Yes.
    virtual bool confirm(const QString &text, DefaultAnswer byDefault) = 0;
};

} // namespace lf
