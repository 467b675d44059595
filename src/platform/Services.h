#pragma once

namespace lf {

class Clock;
class DialogRunner;
class HttpGetter;
class MessageBoxes;
class Pinger;
class ProgramStarter;
class UrlOpener;

// What the operating system provides, behind interfaces so that tests answer
// in its place. The front end fills these in; none is owned here.
struct Services {
    MessageBoxes *messages = nullptr;
    DialogRunner *dialogs = nullptr;
    UrlOpener *urls = nullptr;
    Pinger *pinger = nullptr;
    Clock *clock = nullptr;
    ProgramStarter *programs = nullptr;
    HttpGetter *http = nullptr;
};

} // namespace lf
