#pragma once

// The tool's own messages: what the string table has no text for (start-up
// notices, file errors, refusals, warnings), all in one list so that a
// translator finds them together and a language switch has one place to look.
// Each text is English with %1, %2 ... for the paths, reasons and numbers the
// caller supplies. A text that counts says so with a choice of two forms,
// {%N|one|other}: the first when argument N is 1, the second otherwise
// ("{%1|%1 entry|%1 entries}"); a form may hold placeholders of its own.
//
// A language file translates a message by its id's name (MSG.CannotRead); the
// process uses one language's texts at a time (setToolMessageTexts), and a
// message the language lacks stays English.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <iterator>
#include <optional>
#include <vector>

namespace lf {

enum class ToolMessage {
    // Files and folders
    CannotRead,         // path, reason
    CannotWrite,        // path, reason
    CannotCreateFolder, // folder, reason
    FileInTheWay,       //
    FolderNotCreated,   //
    NotWellFormedXml,   // path, parser's reason, line, column
    XmlRefused,         // path, reason, line, column
    ReplaceUnreadable,  // path
    // Start-up
    FolderAdvice,       //
    SettingsUnreadable, // problem
    LanguageUnreadable, // problem
    // Parameter window
    ShowsDefaults, // problem
    TextsTooLong,  // path, one TextTooLong line per text
    TextTooLong,   // element, characters, field length
    // Rule window and its check
    RowsBeyondGrid,    // list name, file rows, capacity, rows beyond, first N, last N
    RowsBeyondWarning, // the RowsBeyondGrid messages, one a line
    // Compile
    HexTextTooLong,      // path, element, characters, digits, bytes
    TooManyRules,        // path, list, records
    NothingCompiled,     //
    NoConfigurationOpen, //
    ConfigurationGone,   // folder
    // Update
    CannotStart,         // program, reason
    StillRunningBefore,  // program
    FileToSendMissing,   // path
    BankSizeWrong,       // path, size, expected size
    Pinging,             // address
    UpdaterRunning,      // seconds
    UpdaterEnded,        // exit code
    UpdaterNotStarted,   // reason
    UpdaterStillRunning, // seconds waited
    UpdateLogUnwritable, // problem
    // Ping
    PingUnavailable,     // the refused ways, "; " between them
    PingDatagramRefused, //
    PingRawRefused,      //
    PingSocketsMissing,  // kind of socket, system's reason
    PingNoProgram,       // where it was looked for
    PingSocketNotOpened, // system's reason
    PingNotSent,         // address, system's reason
    PingNotStarted,      // program, reason
    // Options
    NoLanguageFile,    // folder
    CheckingForUpdate, //
    // Rule window and its check
    RulesBelowGap, // list name, N of the blank row, rules below it
    PayloadMisfit, // N of the uplink rule, its Num. Byte, the limit
    DiscardEdits,  //
    // Hexadecimal identifiers and keys
    KeyShort,          // field caption, digits, digits of the field
    KeyNotHex,         // field caption
    KeysAskBeforeSave, // the lines of the shortfalls
    PasteNotHex,       // field caption
    PasteTooLong,      // field caption, digits pasted, digits free
    GenerateRandomKey, // the context-menu action of the key fields
    // Buffer map
    MapOverlap,  // list name, first byte, last byte, the rules' N
    MapPastEnd,  // list name, N, the buffer's last byte, first and last byte past it
    MapByte,     // byte
    MapRuleAt,   // list name, N, first byte, last byte, mnemonic
    MapNoRuleAt, // list name
    MapUplink,   //
    MapDownlink, //
    MapNoRules,  //
    MapWarnings, // the warnings, one a line

    // Batch of configurations from a template and a CSV file
    CsvNotWellFormed,    // path, reason, record
    CsvNotUtf8,          // path
    CsvNoHeader,         // path
    CsvRecordWidth,      // path, row, fields, header fields
    BatchNoNameColumn,   // path, name column
    BatchUnknownColumn,  // path, column
    BatchColumnTwice,    // path, column
    BatchColumnComputed, // path, column
    BatchSameNameAsRow,  // message, row
    BatchNotHex,         // element, digits
    WorkFolderNotMade,   // folder, reason
    BatchNotMoved,       // temporary folder, target folder

    // Files and folders
    NotARegularFile, //
    IsAFolder,       //
    FileTooLarge,    // size, limit
    NotRestored,     // path, reason

    // The command line
    CliUsage,                  // synopsis
    CliNeedsValue,             // option
    CliUnknownOption,          // the word given
    CliGivenTwice,             // option
    CliRequired,               // option
    CliGoesWith,               // option, the option it goes with
    CliOneOf,                  // command, the options joined by CliAnd
    CliTakesValues,            // option, the words joined by CliOr
    CliAnd,                    // the list but its last, the last
    CliOr,                     // the list but its last, the last
    CliTakesNoArguments,       // --help or --version
    CliUnknownCommand,         // the word given
    CliCannotWriteOutput,      // reason
    CliHelpTitle,              // software description, software code
    CliHelpUsage,              //
    CliHelpCommands,           //
    CliHelpExitCodes,          //
    CliHelpOptions,            //
    CliHelpNoOptions,          //
    CliHelpRequired,           //
    CliHelpWith,               // option
    CliNotConfigurationFolder, // path
    CliCannotCheckNotFolder,   // path
    CliCannotCheckNoFolder,    // path
    CliWritten,                // path
    CliWarning,                // warning
    CliFileFault,              // path, fault
    CliChecksumMismatch,       // path
    CliTextsMissing,           // missing, shown, path
    CliSetToEnglish,           // count
    CliNeverShown,             // count, path
    CliBatchNeedsIpColumn,     // column, path
    CliBatchKeysNotKept,       // path, count
    CliBatchKeysWritten,       // path
    CliBatchRowLine,           // row, text
    CliBatchRow,               // row, name, outcome
    CliBatchNotCreated,        // faults
    CliBatchOneFault,          // fault
    CliBatchFaults,            // count, faults
    CliBatchMoreFaults,        // faults shown, count of the others
    CliBatchCreated,           //
    CliBatchNoAddress,         //
    CliBatchStopped,           // row
    CliBatchNotUpdated,        // reason
    CliBatchUpdated,           //
    CliNotProjectsFolder,      // path
    // Start-up of the configurator
    StartHomeTwice, //
    StartHomeEmpty, //
    WorkingFolder,  // folder
    StartHelp,      // software description, software code

    // Reasons and notes that the layers below worded in place: the XML
    // reader's refusals, the bank decoder, the buffer map drawing, the ping
    XmlEncodingUnsupported,   // encoding name
    XmlEncodingInvalid,       //
    XmlCharacterNotAllowed,   // code point, four hexadecimal digits
    XmlNotUtf8,               //
    XmlNestedTooDeep,         // levels
    XmlDeclarationNotAtStart, //
    XmlDoctypeRefused,        //
    XmlTextOutsideRoot,       //
    XmlSecondRoot,            //
    XmlNoRoot,                //
    XmlTooManyAttributes,     // attributes
    XmlAttributeTwice,        // attribute
    XmlLessThanInAttribute,   //
    XmlBadReference,          //
    XmlEndsEarly,             //
    OutOfMemory,              //
    BankSizeUnknown,          // size, size of a parameter bank, size of an access-table bank
    BankCountBeyondTable,     // records of the table
    MapDrawingTitle,          // the buffer's last byte
    PingDatagramSockets,      // the kind of socket of PingSocketsMissing
    PingRawSockets,           // the kind of socket of PingSocketsMissing
    // Device addresses: dotted IPv4 only, never looked up
    AddressMissing,        //
    AddressNotFourNumbers, // text
    AddressPartNotANumber, // text, which part (1 to 4), the part

    // What is sent was checked: the whole check before a compile
    ParameterFileMissing, // path, "Step 2", the button of Step 2

    // The updater's outcome and what an update needs from outside the tool
    UpdaterCrashed,       //
    UpdateRecordedIn,     // path of update.log
    FirmwareImageMissing, // path, file name of the image
    UpdaterMissing,       // path
    UpdaterThroughWine,   // name of the Windows updater

    // Version check
    HttpErrorStatus,           // status code and reason phrase
    HttpNoAnswer,              //
    VersionCheckTimedOut,      // seconds
    VersionCheckCancelled,     //
    VersionAnswerUnreadable,   // the answer, shortened
    VersionServiceUnreachable, // URL, reason
    UpdateUrlRefused,          // the variable's value

    // Batch: CSV cells taken whole, names kept off the tool's own files, the
    // keys file never replaced and published once the rows are done
    CsvCellNotUtf8,           // path, row, column
    CsvCellControlByte,       // path, row, column, the byte in hexadecimal
    WorkFolderContentNotMade, // folder
    FileNotReplaced,          // path
    CliBatchNoKeysFile,       //
    CliBatchKeysNotPublished, // path of the keys file, reason, path where the keys are
    CliBatchKeysPending,      // path of the keys file, reason, path where the keys are
    CliBatchNotUpdatedKeys,   //

    // What a file or folder given is, when it cannot be used
    FileToSendUnusable,         // the reason, with the path (a CannotRead message)
    NameTooLong,                // bytes, the limit
    PathNotSearchable,          // the folder on the way
    PathPartNotAFolder,         // the file on the way
    CliCannotCheckBecause,      // path, reason
    CliFolderUnusable,          // path, reason
    CliNameTooLong,             // path, the NameTooLong reason
    CliBothToStandardOutput,    // an option, another option
    CliKeysNotToStandardOutput, // option
    StartUnknownOption,         // the word given
    StartUnexpectedArgument,    // the word given
    SettingsNotKept,            // problem

    // Files replaced as one set (the bank pair)
    FileSetRecordForeign, // path of the record

    // One updater at a time; an update that is not recorded; a killed updater
    UpdaterBusy,                //
    UpdaterLockFailed,          // path of the lock file, reason
    UpdatedNotRecorded,         // the updater's outcome, why update.log was not written
    UpdaterEndedBySignal,       // "15 (SIGTERM)"
    CliBatchUpdatedNotRecorded, // why update.log was not written

    // Bounded HTTP answers of the version service
    HttpHeadTooLong,      // bytes
    HttpBodyTooLong,      // bytes
    HttpAnswerMalformed,  //
    HttpRedirectRefused,  // status code and reason phrase
    HttpAddressUnusable,  // the address
    HttpHostNotFound,     // host, reason

    // The windows' own texts beyond the string table
    MainWindowTitle,     // site name, software code
    SoftwareDescription, // the main window's subtitle and the About box's
    AboutTitle,          //
    AboutSoftware,       // site name
    AboutSoftwareCode,   //
    AboutVersion,        //
    AboutDocumentCode,   //
    AboutOk,             //

    // The rule window by keyboard: no rule lost without a word
    InsertRowLastRowInUse, // the table's name, N of its last row

    // GNU-style command line: arguments named, the way to the help
    CliTryHelp,            // the program, or the program and the command
    CliMissingArgument,    // the value name of the argument
    CliUnexpectedArgument, // the word given
    SoftwareCodeLine,      // software code (the line after the version)

    // The device's DevEUI, kept beside ParGen.xml for the network server
    DevEuiInvalid, // the text given, the digits it needs

    // One import file for a network server from the configurations
    ExportNoDevEui,             //
    ExportDevEuiUnreadable,     // the reason
    ExportNoFrequencyPlan,      // the band, the sub-band
    ExportIdentifierTooShort,   // the identifier, the fewest characters
    ExportIdentifierShared,     // the identifier, the other configuration
    ExportDevEuiShared,         // the DevEUI, the other configuration
    ExportMixedActivation,      // the format
    ExportNoConfiguration,      //
    ExportUnusableFile,         // the reason
    ExportOptionNeeded,         // the option, the format
    ExportNotUuid,              // the option, the text given
    ExportUnknownVersion,       // the text given, the versions known
    ExportRefused,              // the configuration, the reason
    ExportWritten,              // the file, N devices
    ExportNoProjectsFolder,     // the folder
    ExportNoConfigurations,     // the folder
    ExportStandardOutputJson,   // the option for standard output, --json

    // Export: one ABP session per device
    ExportSessionShared, // the DevAddr, the other configuration
    // Batch: one DevEUI per device
    BatchDevEuiOfRow, // the column, the DevEUI, the row that has it
    // The DevEUI in the batch, the check and the parameter window
    BatchDevEuiDigits,       // the column, the digits it needs
    BatchDevEuiNotGenerated, // the column
    DevEuiMissing,           // the DevEUI file's path, the digits it needs
    DevEuiUnusable,          // why the DevEUI file cannot be used, with its path
    DevEuiCaption,           //
    DevEuiHint,              //

    // The export of the open configuration in the window
    ExportWindowTitle,          //
    ExportFormatTtsCsv,         //
    ExportFormatTtsJson,        //
    ExportFormatChirpStack,     //
    ExportFormatCaption,        //
    ExportApplicationIdCaption, //
    ExportDeviceProfileCaption, //
    ExportIdHint,               //
    ExportDevEuiKept,           //
    ExportDevEuiAsked,          //
    ExportButtonCaption,        //
    ExportCancelCaption,        //
    ExportFileTitle,            //
    MainExportButton,           //
    MainExportButtonHint,       //

    Count // not a message: how many there are
};

struct ToolMessageText {
    ToolMessage id;
    const char *text; // UTF-8
};

// Every message in enum order: the translator's list.
extern const ToolMessageText kToolMessages[];
extern const int kToolMessagesCount;

// The message in the language in use with its plural choices made and its
// placeholders filled in one pass, so that a path holding "%2" stays as it is.
QString toolMessage(ToolMessage id, const QStringList &arguments = {});

// The same for a text of the message list's form, in whatever language.
QString fillToolMessage(const QString &text, const QStringList &arguments);

// The id's name, the message's key in a language file ("CannotRead"), and the
// id of a key; nothing for a key that names no message.
QString toolMessageKey(ToolMessage id);
std::optional<ToolMessage> toolMessageByKey(const QString &key);

// The built-in English text of a message, plural choices and placeholders
// unfilled: what a translator translates.
QString englishToolMessage(ToolMessage id);

// The texts toolMessage uses from now on, one per id in enum order; an empty
// text or an id past the list's end keeps the English text. An empty list is
// English throughout.
void setToolMessageTexts(std::vector<QString> texts);

// Numbers as placeholders.
inline QString argument(qint64 number) {
    return QString::number(number);
}

// The decimal digits of number, written into digits; the view points there.
// What argument(number) gives, without a string of its own.
// Inline: a report writes thousands of rule numbers.
inline QStringView decimalArgument(qint64 number, char16_t (&digits)[20]) {
    char16_t *const end = digits + std::size(digits);
    char16_t *begin = end;
    quint64 magnitude = number < 0 ? 0u - quint64(number) : quint64(number);
    // Most numbers fit 32 bits, whose division by ten is cheaper.
    for (; magnitude > 0xFFFFFFFFu; magnitude /= 10)
        *--begin = char16_t(u'0' + magnitude % 10);
    auto small = quint32(magnitude);
    do {
        *--begin = char16_t(u'0' + small % 10);
        small /= 10;
    } while (small != 0);
    if (number < 0)
        *--begin = u'-';
    return QStringView(begin, end);
}

// One message filled many times (check's report holds hundreds of warnings
// of one kind): the text in the language in use is looked up and split at its
// placeholders once, and each fill writes its pieces straight into the
// caller's text, so an argument needs no string of its own. The same text as
// toolMessage(id, arguments) for arguments of argumentCount; an argument
// never points into out.
class ToolMessageFiller {
public:
    ToolMessageFiller(ToolMessage id, int argumentCount);

    void appendTo(QString &out, std::initializer_list<QStringView> arguments) const;
    QString fill(std::initializer_list<QStringView> arguments) const;

private:
    struct Piece {
        qsizetype from = 0;   // in m_text, for a piece of text
        qsizetype length = 0; // 0 with argument set
        int argument = 0;     // 1 and up: the argument placed here
    };
    QString m_text;
    // Plural choices depend on the arguments: such a text is filled whole
    // each time.
    bool m_choices = false;
    std::vector<Piece> m_pieces;
};


} // namespace lf
