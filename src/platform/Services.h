#pragma once

namespace lf {

class Clock;
class DialogRunner;
class HttpClient;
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
    // Makes a getter for each version check.
    HttpClient *http = nullptr;
};

} // namespace lf
