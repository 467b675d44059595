#pragma once

class QDialog;

namespace lf {

// Shows a window modally and returns its result (QDialog::Accepted or
// Rejected). Tests put a runner in its place that acts on the window instead
// of waiting for a user.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    virtual int run(QDialog &dialog) = 0;
};

class ModalDialogRunner : public DialogRunner {
public:
    int run(QDialog &dialog) override;
};

} // namespace lf
