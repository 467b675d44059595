#pragma once

#include <QUrl>

namespace lf {

// Opens a web address in the user's default browser; the outcome is not
// looked at.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QUrl &url) = 0;
};

} // namespace lf
