#pragma once

namespace lf {

class MessageBoxes;
class DialogRunner;
class UrlOpener;

// What the operating system provides, behind interfaces so that tests answer
// in its place. The front end fills these in; none is owned here.
struct Services {
    MessageBoxes *messages = nullptr;
    DialogRunner *dialogs = nullptr;
    UrlOpener *urls = nullptr;
};

} // namespace lf
