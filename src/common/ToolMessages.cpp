/*
 * Supplies every message the tool shows the user, in English from a built-in table or from a
 * translation installed at run time, and fills in its placeholders. A message is looked up by its
 * enum value: toolMessage prefers a non-empty translated text and otherwise uses the English one,
 * which is decoded from UTF-8 only once. Filling first resolves plural choices written
 * {%N|one|other} by the value of argument N, then replaces each %1..%9 with its argument in one
 * pass. ToolMessageFiller does the lookup once and splits a text without choices into literal and
 * argument pieces, so that later fills only copy. The translation is an immutable shared list,
 * replaced whole under a mutex, and each message's name maps to and from its enum value.
 */
#include "common/ToolMessages.h"

#include "common/ToolMessageNames.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace lf {

// One message a line, in enum order.
// clang-format off
const ToolMessageText kToolMessages[] = {
    {ToolMessage::CannotRead, "Cannot read \"%1\": %2"},
    {ToolMessage::CannotWrite, "Cannot write \"%1\": %2"},
    {ToolMessage::CannotCreateFolder, "Cannot create the folder \"%1\": %2"},
    {ToolMessage::FileInTheWay, "a file of that name is in the way"},
    {ToolMessage::FolderNotCreated, "it was not created"},
    {ToolMessage::NotWellFormedXml, "\"%1\" is not well-formed XML: %2 (line %3, column %4)"},
    {ToolMessage::XmlRefused, "\"%1\" is refused: %2 (line %3, column %4)"},
    {ToolMessage::ReplaceUnreadable, "\"%1\" could not be read when this window opened. Replace it with the values shown?"},
    {ToolMessage::FolderAdvice, "Start the configurator with --home DIR, or set LINKFORGER_HOME, to work in a folder where it may write."},
    {ToolMessage::SettingsUnreadable, "The settings could not be read, so the defaults are used; the file is written anew when the configurator closes.\n%1"},
    {ToolMessage::LanguageUnreadable, "The language file could not be read, so the English texts are used.\n%1"},
    {ToolMessage::ShowsDefaults, "%1\n\nThe window shows the default values: OK replaces the file with them, Cancel leaves it unchanged."},
    {ToolMessage::TextsTooLong, "\"%1\" holds texts longer than their fields:\n%2\nOK saves them shortened; Cancel leaves the file unchanged."},
    {ToolMessage::TextTooLong, "%1: {%2|%2 character|%2 characters}, the field holds %3"},
    {ToolMessage::RowsBeyondGrid, "%1: the file holds {%2|%2 row|%2 rows} but the table can show only %3 with the present port setting. {%4|The row beyond (N %5) is not shown and saving the table with OK drops it.|The %4 rows beyond (N %5 to %6) are not shown and saving the table with OK drops them.}"},
    {ToolMessage::RowsBeyondWarning, "Warning!! %1"},
    {ToolMessage::HexTextTooLong, "\"%1\": the element %2 holds {%3|%3 character|%3 characters}; its field takes at most %4 hexadecimal digits ({%5|%5 byte|%5 bytes})"},
    {ToolMessage::TooManyRules, "\"%1\": the list %2 holds more than %3 enabled rules; the device's table has room for %3"},
    {ToolMessage::NothingCompiled, "No bank has been compiled; nothing was written"},
    {ToolMessage::NoConfigurationOpen, "No configuration is open"},
    {ToolMessage::ConfigurationGone, "The configuration folder \"%1\" no longer exists; nothing was written"},
    {ToolMessage::CannotStart, "Cannot start \"%1\": %2"},
    {ToolMessage::StillRunningBefore, "the program started before is still running"},
    {ToolMessage::FileToSendMissing, "\"%1\" is missing, so nothing was sent to the device"},
    {ToolMessage::BankSizeWrong, "\"%1\" holds {%2|%2 byte|%2 bytes} instead of %3, so nothing was sent to the device"},
    {ToolMessage::Pinging, "Pinging %1 ..."},
    {ToolMessage::UpdaterRunning, "The updater is running (%1 s) ..."},
    {ToolMessage::UpdaterEnded, "The updater ended with exit code %1."},
    {ToolMessage::UpdaterNotStarted, "The updater did not start: %1"},
    {ToolMessage::UpdaterStillRunning, "The updater is still running after %1 s; the configurator no longer waits for it."},
    {ToolMessage::UpdateLogUnwritable, "The update was not recorded in the update log: %1"},
    {ToolMessage::PingUnavailable, "No way to send an ICMP echo here: %1"},
    {ToolMessage::PingDatagramRefused, "ICMP datagram sockets are refused because net.ipv4.ping_group_range does not include this user's groups (an administrator can widen it)"},
    {ToolMessage::PingRawRefused, "raw sockets need CAP_NET_RAW (an administrator can grant it with setcap cap_net_raw+ep on this program's executable)"},
    {ToolMessage::PingSocketsMissing, "the system offers no %1 sockets: %2"},
    {ToolMessage::PingNoProgram, "no ping program was found in %1 (an administrator can install one)"},
    {ToolMessage::PingSocketNotOpened, "No ICMP socket could be opened: %1"},
    {ToolMessage::PingNotSent, "The echo request to %1 could not be sent: %2"},
    {ToolMessage::PingNotStarted, "The ping program \"%1\" could not be started: %2"},
    {ToolMessage::NoLanguageFile, "No language file is installed: put <language>.lng files into \"%1\"."},
    {ToolMessage::CheckingForUpdate, "Checking ..."},
    {ToolMessage::RulesBelowGap, "%1: rule %2 has no Start Byte, but {%3|1 rule follows|%3 rules follow} it, and saving ends the table at the first row without Start Byte. Fill in its Start Byte or delete the row."},
    {ToolMessage::PayloadMisfit, "Uplink rule %1: Num. Byte \"%2\", the limit is %3."},
    {ToolMessage::DiscardEdits, "The changes made in this window are not saved. Discard them?"},
    {ToolMessage::KeyShort, "%1 has %2 of its %3 hexadecimal digits: the device receives it with zeros in front."},
    {ToolMessage::KeyNotHex, "%1 holds characters that are not hexadecimal digits: the device receives a zero byte for each pair that holds one."},
    {ToolMessage::KeysAskBeforeSave, "%1\n\nSave anyway?"},
    {ToolMessage::PasteNotHex, "The text pasted into %1 is not hexadecimal: only the digits 0-9 and A-F may stand in it (blanks, \":\", \"-\" and a leading \"0x\" are removed)."},
    {ToolMessage::PasteTooLong, "The text pasted into %1 has {%2|%2 hexadecimal digit|%2 hexadecimal digits}, but only {%3|%3 fits|%3 fit}."},
    {ToolMessage::GenerateRandomKey, "Generate a Random Key"},
    {ToolMessage::MapOverlap, "%1: bytes %2 to %3 are covered by more than one rule: N %4"},
    {ToolMessage::MapPastEnd, "%1: rule %2 reaches past byte %3, the buffer's last (bytes %4 to %5)"},
    {ToolMessage::MapByte, "Byte %1"},
    {ToolMessage::MapRuleAt, "%1 rule %2: bytes %3 to %4 %5"},
    {ToolMessage::MapNoRuleAt, "%1: no rule"},
    {ToolMessage::MapUplink, "Uplink"},
    {ToolMessage::MapDownlink, "Downlink"},
    {ToolMessage::MapNoRules, "No enabled rule with a byte range"},
    {ToolMessage::MapWarnings, "Warning!! %1"},
    {ToolMessage::CsvNotWellFormed, "\"%1\" is not a well-formed CSV file: %2 (record %3)"},
    {ToolMessage::CsvNotUtf8, "\"%1\" is not UTF-8 text; save it as CSV UTF-8"},
    {ToolMessage::CsvNoHeader, "\"%1\" holds no header row"},
    {ToolMessage::CsvRecordWidth, "\"%1\": row %2 has {%3|%3 field|%3 fields}, the header has %4"},
    {ToolMessage::BatchNoNameColumn, "\"%1\" has no column %2, which names each configuration's folder"},
    {ToolMessage::BatchUnknownColumn, "\"%1\": the column \"%2\" is neither an element of ParGen.xml nor name, device_ip or dev_eui"},
    {ToolMessage::BatchColumnTwice, "\"%1\": the column \"%2\" is given twice"},
    {ToolMessage::BatchColumnComputed, "\"%1\": the column \"%2\" cannot be given: the configurator sets that element itself"},
    {ToolMessage::BatchSameNameAsRow, "%1 (the same name as row %2)"},
    {ToolMessage::BatchNotHex, "%1: only hexadecimal digits, at most %2"},
    {ToolMessage::WorkFolderNotMade, "Cannot create a temporary folder in \"%1\": %2"},
    {ToolMessage::BatchNotMoved, "\"%1\" could not be renamed to \"%2\"; nothing was kept"},
    {ToolMessage::NotARegularFile, "it is not a regular file"},
    {ToolMessage::IsAFolder, "it is a folder"},
    {ToolMessage::FileTooLarge, "it holds %1 bytes, more than the %2 bytes that a file of its kind may hold"},
    {ToolMessage::NotRestored, "\"%1\" already holds its new content and could not be given back the old one: %2"},
    {ToolMessage::CliUsage, "usage: linkforger-cli %1"},
    {ToolMessage::CliNeedsValue, "--%1 needs a value"},
    {ToolMessage::CliUnknownOption, "unknown option %1"},
    {ToolMessage::CliGivenTwice, "--%1 given twice"},
    {ToolMessage::CliRequired, "--%1 is required"},
    {ToolMessage::CliGoesWith, "--%1 goes with --%2"},
    {ToolMessage::CliOneOf, "%1 takes one of %2"},
    {ToolMessage::CliTakesValues, "--%1 takes %2"},
    {ToolMessage::CliAnd, "%1 and %2"},
    {ToolMessage::CliOr, "%1 or %2"},
    {ToolMessage::CliTakesNoArguments, "%1 takes no arguments"},
    {ToolMessage::CliUnknownCommand, "unknown command %1"},
    {ToolMessage::CliCannotWriteOutput, "Cannot write the output: %1"},
    {ToolMessage::CliHelpTitle, "linkforger-cli: the configurator of the %1 (%2) without windows"},
    {ToolMessage::CliHelpUsage, "usage: linkforger-cli COMMAND [ARGUMENTS]\n       linkforger-cli COMMAND --help\n       linkforger-cli --help | --version"},
    {ToolMessage::CliHelpCommands, "commands:"},
    {ToolMessage::CliHelpExitCodes, "exit codes: 0 done, 1 faults found, 2 input or arguments cannot be used; check-update: 1 a newer version exists, 3 the version service could not be asked"},
    {ToolMessage::CliHelpOptions, "options:"},
    {ToolMessage::CliHelpNoOptions, "no options"},
    {ToolMessage::CliHelpRequired, "required"},
    {ToolMessage::CliHelpWith, "only with --%1"},
    {ToolMessage::CliNotConfigurationFolder, "\"%1\" is not a configuration folder"},
    {ToolMessage::CliCannotCheckNotFolder, "\"%1\" cannot be checked: it is not a folder"},
    {ToolMessage::CliCannotCheckNoFolder, "\"%1\" cannot be checked: no such folder"},
    {ToolMessage::CliWritten, "written %1"},
    {ToolMessage::CliWarning, "warning: %1"},
    {ToolMessage::CliFileFault, "\"%1\": %2"},
    {ToolMessage::CliChecksumMismatch, "\"%1\": the checksum does not match"},
    {ToolMessage::CliTextsMissing, "%1 of %2 shown texts missing in %3"},
    {ToolMessage::CliSetToEnglish, "; %1 set to the English text, counted as translated"},
    {ToolMessage::CliNeverShown, "{%1|%1 entry|%1 entries} of %2 {%1|is|are} never shown"},
    {ToolMessage::CliBatchNeedsIpColumn, "--update needs a column %1 in \"%2\""},
    {ToolMessage::CliBatchKeysNotKept, "\"%1\" asks for {%2|%2 generated key|%2 generated keys}; give --keys-out FILE so that {%2|it is|they are} kept"},
    {ToolMessage::CliBatchKeysWritten, "keys written to \"%1\""},
    {ToolMessage::CliBatchRowLine, "row %1: %2"},
    {ToolMessage::CliBatchRow, "row %1 \"%2\": %3"},
    {ToolMessage::CliBatchNotCreated, "not created: %1"},
    {ToolMessage::CliBatchOneFault, "not created, 1 fault: %1"},
    {ToolMessage::CliBatchFaults, "not created, %1 faults: %2"},
    {ToolMessage::CliBatchMoreFaults, "%1 and %2 more"},
    {ToolMessage::CliBatchCreated, "created, compiled"},
    {ToolMessage::CliBatchNoAddress, "created, compiled, not updated: no device_ip"},
    {ToolMessage::CliBatchStopped, "created, compiled, not updated: the update of row %1 failed (--keep-going goes on)"},
    {ToolMessage::CliBatchNotUpdated, "created, compiled, not updated: %1"},
    {ToolMessage::CliBatchUpdated, "created, compiled, updated"},
    {ToolMessage::CliNotProjectsFolder, "\"%1\" is not a folder of configurations"},
    {ToolMessage::StartHomeTwice, "--home given twice"},
    {ToolMessage::StartHomeEmpty, "--home needs a value"},
    {ToolMessage::WorkingFolder, "Working folder: %1"},
    {ToolMessage::StartHelp, "linkforger: the configurator of the %1 (%2)\n\nusage: linkforger [--home DIR] [--exit-when-shown]\n       linkforger --help | --version\n\noptions:\n  --home DIR         work in DIR, made with its parents when missing\n  --exit-when-shown  end once the main window has painted (to time the start-up)\n  --help             show this text\n  --version          show the software code, the version and the working folder\n\nThe working folder holds PROJECTS, LANGUAGE, MASTER and the settings file\nLinkforger.xml. It is, in this order: the folder of --home; the folder of the\nenvironment variable LINKFORGER_HOME; the folder of the executable when it holds\na PROJECTS folder or a file named portable; otherwise the user's data folder (on\nLinux ~/.local/share/linkforger), made at the first start. Language files and\nthe firmware image installed with the tool are also read from the installed data\nfolders (for example /usr/share/linkforger); a file of the same name in the\nworking folder wins.\n"},
    {ToolMessage::XmlEncodingUnsupported, "the encoding \"%1\" is not supported"},
    {ToolMessage::XmlEncodingInvalid, "the text is not valid in its encoding"},
    {ToolMessage::XmlCharacterNotAllowed, "the character U+%1 is not allowed in XML"},
    {ToolMessage::XmlNotUtf8, "the text is not valid UTF-8"},
    {ToolMessage::XmlNestedTooDeep, "elements nested deeper than %1 levels"},
    {ToolMessage::XmlDeclarationNotAtStart, "an XML declaration may stand only at the start"},
    {ToolMessage::XmlDoctypeRefused, "a document type declaration (DOCTYPE) is not accepted"},
    {ToolMessage::XmlTextOutsideRoot, "text outside the root element"},
    {ToolMessage::XmlSecondRoot, "a second root element"},
    {ToolMessage::XmlNoRoot, "no root element"},
    {ToolMessage::XmlTooManyAttributes, "an element with more than %1 attributes"},
    {ToolMessage::XmlAttributeTwice, "the attribute %1 is given twice"},
    {ToolMessage::XmlLessThanInAttribute, "\"<\" in an attribute value"},
    {ToolMessage::XmlBadReference, "an undefined or malformed reference"},
    {ToolMessage::XmlEndsEarly, "the text ends before the document is complete"},
    {ToolMessage::OutOfMemory, "out of memory"},
    {ToolMessage::BankSizeUnknown, "{%1|%1 byte|%1 bytes}: neither a parameter bank (%2 bytes) nor an access-table bank (%3 bytes)"},
    {ToolMessage::BankCountBeyondTable, "more than the %1 records of the table"},
    {ToolMessage::MapDrawingTitle, "Buffer map, bytes 0 to %1"},
    {ToolMessage::PingDatagramSockets, "ICMP datagram"},
    {ToolMessage::PingRawSockets, "raw ICMP"},
    {ToolMessage::AddressMissing, "No device address was given"},
    {ToolMessage::AddressNotFourNumbers, "\"%1\" is not a dotted IPv4 address: the device's address is four whole numbers from 0 to 255 with a dot between them, such as 192.168.2.205 (host names are not looked up)"},
    {ToolMessage::AddressPartNotANumber, "\"%1\" is not a dotted IPv4 address: part %2, \"%3\", is not a whole number from 0 to 255"},
    {ToolMessage::ParameterFileMissing, "%1 is missing: the device would get no communication parameters. Set them in %2 (\"%3\") and save them with OK first."},
    {ToolMessage::UpdaterCrashed, "The updater ended abnormally (it crashed or was killed)."},
    {ToolMessage::UpdateRecordedIn, "The update is recorded in \"%1\"."},
    {ToolMessage::FirmwareImageMissing, "\"%1\" is missing, so nothing was sent to the device: the firmware image %2 comes with the device from its maker; put it into MASTER in the working folder or in the installed data folder, or choose option 2 (Configuration), which needs no firmware."},
    {ToolMessage::UpdaterMissing, "The updater \"%1\" is missing: it comes with the device from its maker and belongs in the working folder, where it is started without arguments and reads Ethernet_Update.xml."},
    {ToolMessage::UpdaterThroughWine, "Where only the maker's Windows updater %1 is there, it is started through wine when wine is on the PATH."},
    // Version check
    {ToolMessage::HttpErrorStatus, "the server answered %1"},
    {ToolMessage::HttpNoAnswer, "the server gave no HTTP answer"},
    {ToolMessage::VersionCheckTimedOut, "no answer within %1 s"},
    {ToolMessage::VersionCheckCancelled, "the check was cancelled"},
    {ToolMessage::VersionAnswerUnreadable, "the answer is no version: \"%1\""},
    {ToolMessage::VersionServiceUnreachable, "cannot ask the version service at %1: %2"},
    {ToolMessage::UpdateUrlRefused, "LINKFORGER_UPDATE_URL \"%1\" is no http://HOST[:PORT] address"},

    // Batch: CSV cells taken whole, names kept off the tool's own files, the
    // keys file never replaced and published once the rows are done
    {ToolMessage::CsvCellNotUtf8, "\"%1\": row %2, column %3 is not UTF-8 text; save it as CSV UTF-8"},
    {ToolMessage::CsvCellControlByte, "\"%1\": row %2, column %3 holds the control character 0x%4, which no configuration can keep"},
    {ToolMessage::WorkFolderContentNotMade, "its folder \"%1\" could not be made"},
    {ToolMessage::FileNotReplaced, "\"%1\" already exists and is never replaced; name a file that does not exist yet"},
    {ToolMessage::CliBatchNoKeysFile, "no keys file written: no configuration was created"},
    {ToolMessage::CliBatchKeysNotPublished, "The keys file \"%1\" was not written: %2\nThe keys of the created configurations are in \"%3\"."},
    {ToolMessage::CliBatchKeysPending, "The keys file \"%1\" was not written: %2\nThe keys of the created configurations are in \"%3\", with those of the rows that were not created."},
    {ToolMessage::CliBatchNotUpdatedKeys, "No device was updated, since the keys file was not written."},

    // What a file or folder given is, when it cannot be used
    {ToolMessage::FileToSendUnusable, "%1; nothing was sent to the device"},
    {ToolMessage::NameTooLong, "name too long (%1 bytes, the limit is %2)"},
    {ToolMessage::PathNotSearchable, "the folder \"%1\" on its way may not be searched"},
    {ToolMessage::PathPartNotAFolder, "\"%1\" on its way is not a folder"},
    {ToolMessage::CliCannotCheckBecause, "\"%1\" cannot be checked: %2"},
    {ToolMessage::CliFolderUnusable, "\"%1\" cannot be used: %2"},
    {ToolMessage::CliNameTooLong, "\"%1\": %2"},
    {ToolMessage::CliBothToStandardOutput, "%1 and %2 cannot both be written to standard output"},
    {ToolMessage::CliKeysNotToStandardOutput, "--%1 - is refused: the keys are kept in a file, and standard output carries the rows' lines"},
    {ToolMessage::StartUnknownOption, "unknown option %1"},
    {ToolMessage::StartUnexpectedArgument, "unexpected argument %1"},
    {ToolMessage::SettingsNotKept, "The settings could not be read, so the defaults are used; they are not kept when the configurator closes, since only a regular file is replaced by them.\n%1"},

    // Files replaced as one set (the bank pair)
    {ToolMessage::FileSetRecordForeign, "\"%1\" is in the way: the tool keeps its record of files replaced together under that name. Move it elsewhere."},

    // One updater at a time; an update that is not recorded; a killed updater
    {ToolMessage::UpdaterBusy, "The updater of a previous update is still running: no other updater is started, and Ethernet_Update.xml is not written, until it ends."},
    {ToolMessage::UpdaterLockFailed, "Cannot lock \"%1\", which keeps a second updater from starting while one runs: %2"},
    {ToolMessage::UpdatedNotRecorded, "%1 The device was updated, but the update was not recorded in the update log: %2"},
    {ToolMessage::UpdaterEndedBySignal, "The updater ended by signal %1: it was killed or crashed."},
    {ToolMessage::CliBatchUpdatedNotRecorded, "created, compiled, updated, not recorded: %1"},

    // Bounded HTTP answers of the version service
    {ToolMessage::HttpHeadTooLong, "the answer's headers are longer than %1 bytes"},
    {ToolMessage::HttpBodyTooLong, "the answer is longer than %1 bytes"},
    {ToolMessage::HttpAnswerMalformed, "the server's answer is no HTTP/1.x answer"},
    {ToolMessage::HttpRedirectRefused, "the server answered %1, a redirect, which is not followed"},
    {ToolMessage::HttpAddressUnusable, "\"%1\" is no http:// address"},
    {ToolMessage::HttpHostNotFound, "cannot find the host %1: %2"},

    // The windows' own texts beyond the string table
    {ToolMessage::MainWindowTitle, "%1 - Configurator %2 Serial / LoRaWAN "},
    {ToolMessage::SoftwareDescription, "Serial / LoRaWAN - Converter"},
    {ToolMessage::AboutTitle, "About..."},
    {ToolMessage::AboutSoftware, "Software %1 "},
    {ToolMessage::AboutSoftwareCode, "Software Code : "},
    {ToolMessage::AboutVersion, "Version :"},
    {ToolMessage::AboutDocumentCode, "Document Code :"},
    {ToolMessage::AboutOk, "OK"},

    // The rule window by keyboard: no rule lost without a word
    {ToolMessage::InsertRowLastRowInUse, "%1: the last row (N %2) is in use, and Insert Row would push its rule off the table. Delete a row first."},

    // GNU-style command line: arguments named, the way to the help
    {ToolMessage::CliTryHelp, "Try '%1 --help'."},
    {ToolMessage::CliMissingArgument, "missing argument %1"},
    {ToolMessage::CliUnexpectedArgument, "unexpected argument %1"},
    {ToolMessage::SoftwareCodeLine, "Software code: %1"},

    // The device's DevEUI, kept beside ParGen.xml for the network server
    {ToolMessage::DevEuiInvalid, "The DevEUI must be %2 hexadecimal digits, not \"%1\"."},
    // One import file for a network server from the configurations
    {ToolMessage::ExportNoDevEui, "it has no DevEUI: give the device's DevEUI (16 hexadecimal digits) first."},
    {ToolMessage::ExportDevEuiUnreadable, "its DevEUI cannot be used: %1"},
    {ToolMessage::ExportNoFrequencyPlan, "its band %1 (sub-band %2) has no frequency plan of The Things Stack in the table: give one with --frequency-plan."},
    {ToolMessage::ExportIdentifierTooShort, "its device identifier \"%1\" is shorter than %2 characters: the server refuses it. Rename the configuration."},
    {ToolMessage::ExportIdentifierShared, "its device identifier \"%1\" is also that of %2: the server takes only one of them. Rename one configuration."},
    {ToolMessage::ExportDevEuiShared, "its DevEUI %1 is also that of %2: the server takes only one of them."},
    {ToolMessage::ExportMixedActivation, "%1 holds devices of one activation method only, and this ABP device is exported with OTAA ones: export the ABP devices on their own (--only) or as tts-json."},
    {ToolMessage::ExportNoConfiguration, "there is no configuration of this name."},
    {ToolMessage::ExportUnusableFile, "%1"},
    {ToolMessage::ExportOptionNeeded, "%2 needs %1."},
    {ToolMessage::ExportNotUuid, "%1 must be a UUID (8-4-4-4-12 hexadecimal digits), not \"%2\"."},
    {ToolMessage::ExportUnknownVersion, "unknown version \"%1\"; known: %2"},
    {ToolMessage::ExportRefused, "cannot export %1: %2"},
    {ToolMessage::ExportWritten, "%1 written: {%2|one device|%2 devices}"},
    {ToolMessage::ExportNoProjectsFolder, "cannot export from %1: no such folder"},
    {ToolMessage::ExportNoConfigurations, "cannot export from %1: it holds no configuration"},
    {ToolMessage::ExportStandardOutputJson, "%1 and %2 cannot share standard output: give --out FILE."},

    // Export: one ABP session per device
    {ToolMessage::ExportSessionShared, "its DevAddr %1 and network session key are also those of %2: the server cannot tell their messages apart. Give each device its own session keys (in a batch, the generate value of the key columns)."},
    // Batch: one DevEUI per device
    {ToolMessage::BatchDevEuiOfRow, "%1: %2 is already the DevEUI of row %3"},

    // The DevEUI in the batch, the check and the parameter window
    {ToolMessage::BatchDevEuiDigits, "%1: exactly %2 hexadecimal digits, or nothing"},
    {ToolMessage::BatchDevEuiNotGenerated, "%1: a DevEUI is the device's own identity and is never generated; give its 16 hexadecimal digits"},
    {ToolMessage::DevEuiMissing, "No DevEUI is given: the configuration cannot be exported to a network server until one is. Type it in the DevEUI field of the parameter window, give batch a dev_eui column, or write its %2 hexadecimal digits into \"%1\"."},
    {ToolMessage::DevEuiUnusable, "%1 (the configuration cannot be exported to a network server until the file holds its DevEUI; the device receives the same)"},
    {ToolMessage::DevEuiCaption, "DevEUI"},
    {ToolMessage::DevEuiHint, "The device's own identity for the network server: 16 hexadecimal digits, as its label shows them. Kept in DevEUI.txt beside ParGen.xml; the device does not receive it. Empty: none given yet"},

    // The export of the open configuration in the window
    {ToolMessage::ExportWindowTitle, "Export for network server"},
    {ToolMessage::ExportFormatTtsCsv, "The Things Stack: CSV import"},
    {ToolMessage::ExportFormatTtsJson, "The Things Stack: JSON end devices"},
    {ToolMessage::ExportFormatChirpStack, "ChirpStack v4: REST API requests (JSON)"},
    {ToolMessage::ExportFormatCaption, "Format"},
    {ToolMessage::ExportApplicationIdCaption, "Application ID"},
    {ToolMessage::ExportDeviceProfileCaption, "Device profile ID"},
    {ToolMessage::ExportIdHint, "ChirpStack's identifier (a UUID such as 0f6a2b1c-...), as its web interface shows it"},
    {ToolMessage::ExportDevEuiKept, "The DevEUI of the configuration (changed in the parameter window)."},
    {ToolMessage::ExportDevEuiAsked, "The configuration has no DevEUI yet: type the device's 16 hexadecimal digits; they are kept in DevEUI.txt."},
    {ToolMessage::ExportButtonCaption, "Export..."},
    {ToolMessage::ExportCancelCaption, "Cancel"},
    {ToolMessage::ExportFileTitle, "Save the import file"},
    {ToolMessage::MainExportButton, "Export for Server..."},
    {ToolMessage::MainExportButtonHint, "Write the open configuration as an import file for a LoRaWAN network server (The Things Stack, ChirpStack)"},
};
// clang-format on

const int kToolMessagesCount = int(std::size(kToolMessages));
// Both tables are indexed by the enum value, so each must hold exactly ToolMessage::Count entries;
// a message added to the enum without a text or a name stops the build.
static_assert(std::size(kToolMessages) == std::size_t(ToolMessage::Count),
              "every message has its text");
static_assert(std::size(kToolMessageNames) == std::size_t(ToolMessage::Count),
              "every message has its name");

namespace {

// The language's texts: swapped whole, so a message being filled keeps the
// list it started with.
std::mutex translationMutex;
// Null until setToolMessageTexts installs a non-empty list, and null means every message is
// English. The list is const behind a shared pointer and is never changed in place: a new language
// replaces the pointer, and a caller still holding the old list keeps it alive.
std::shared_ptr<const std::vector<QString>> translation;

// Copies the pointer under the lock and returns the copy, so the caller reads the list without
// holding the mutex, and a concurrent setToolMessageTexts cannot free it in the meantime.
std::shared_ptr<const std::vector<QString>> currentTranslation() {
    const std::lock_guard lock(translationMutex);
    return translation;
}

// The placeholder number at text[i] ("%3" gives 3), or 0.
int placeholderAt(const QString &text, qsizetype i) {
    // Only one digit is read, so at most nine arguments can be named: "%12" is placeholder 1
    // followed by the text "2". "%0", a "%" at the end of the text and a "%" before a non-digit
    // all give 0, which callers treat as no placeholder.
    if (i + 1 >= text.size() || text.at(i) != u'%' || !text.at(i + 1).isDigit())
        return 0;
    return text.at(i + 1).digitValue();
}

// Whether the argument counts exactly one.
bool isOne(const QString &argument) {
    // Blanks around the number are ignored and any decimal form of one counts, so "1", " 1" and
    // "01" choose the singular form, while "1.0", "one" or an empty argument choose the other.
    bool ok = false;
    const qlonglong value = argument.trimmed().toLongLong(&ok);
    return ok && value == 1;
}

// The text with each choice {%N|one|other} replaced by the form that
// argument N asks for. A brace that opens no such choice stays as it is.
QString choosePluralForms(const QString &text, const QStringList &arguments) {
    // Most texts hold no brace at all; that is quicker to see.
    if (!text.contains(u'{') || !text.contains(QLatin1String("{%")))
        return text;
    // copied marks how much of text has already gone into result, so each unchanged stretch
    // between choices is appended as one slice.
    QString result;
    qsizetype copied = 0;
    // The scan stops three characters before the end, because a choice needs at least "{%N|" to
    // begin; a shorter tail cannot open one and is appended after the loop.
    for (qsizetype i = 0; i + 3 < text.size(); ++i) {
        if (text.at(i) != u'{')
            continue;
        // Reads the "%N" just after the brace. Together with the "|" behind it, this marks the
        // start of a choice such as "{%2|%2 row|%2 rows}", where n is 2.
        const int n = placeholderAt(text, i + 1);
        if (n < 1 || text.at(i + 3) != u'|')
            continue;
        // The forms hold no brace: a choice ends at the first "}" after its
        // second "|".
        const qsizetype bar = text.indexOf(u'|', i + 4);
        // bar is the second "|", which separates the singular form from the other one, and end is
        // the first "}" after it; when either is missing, the brace is left as text.
        const qsizetype end = bar < 0 ? -1 : text.indexOf(u'}', bar + 1);
        // A "}" before the second "|" means the first form closed early, so this brace opens no
        // choice and stays in the text; the scan goes on from the next character.
        if (end < 0 || text.indexOf(u'}', i + 4) < bar)
            continue;
        // A choice whose argument was not passed takes the other form. For "{%2|%2 row|%2 rows}"
        // with arguments ("f", "1"), argument 2 counts one, so "%2 row" is kept; with "3" it would
        // be "%2 rows". The %2 left inside is replaced later by fillToolMessage.
        const bool one = n <= arguments.size() && isOne(arguments.at(n - 1));
        result += QStringView(text).sliced(copied, i - copied);
        result += one ? QStringView(text).sliced(i + 4, bar - i - 4)
                      : QStringView(text).sliced(bar + 1, end - bar - 1);
        copied = end + 1;
        // Jumping to end means the text of both forms is not scanned again, so a "{%" inside a
        // form cannot start a nested choice.
        i = end;
    }
    // Appends the tail after the last choice, or the whole text when no choice was well formed.
    result += QStringView(text).sliced(copied);
    return result;
}

} // namespace

// A translated entry is used only when the installed list reaches this id and the entry is
// non-empty. A shorter list or an empty entry falls back to the English text, so a partly
// translated language still shows every message.
QString toolMessage(ToolMessage id, const QStringList &arguments) {
    if (const auto texts = currentTranslation();
        texts && std::size_t(id) < texts->size() && !(*texts)[std::size_t(id)].isEmpty())
        return fillToolMessage((*texts)[std::size_t(id)], arguments);
    return fillToolMessage(englishToolMessage(id), arguments);
}

QString fillToolMessage(const QString &message, const QStringList &arguments) {
    // Plural choices are resolved first, so the placeholders inside the chosen forms are filled in
    // by the loop below.
    const QString text = choosePluralForms(message, arguments);
    QString result;
    // Room for every argument once, so that a long one (the rules of an
    // overlap) is copied once.
    qsizetype room = text.size();
    for (const QString &argument : arguments)
        room += argument.size();
    // The reserve counts each argument once and still includes the placeholder characters, so it
    // is an estimate: an argument that stands twice can still make the string grow.
    result.reserve(room);
    // The text between placeholders goes in whole; a long report (check's
    // warnings) builds hundreds of these.
    qsizetype copied = 0;
    // Only the message text is scanned, never an inserted argument, so an argument that itself
    // holds "%1", such as a file name, is copied as it is. A "%N" whose N is above the argument
    // count stays in the result as text. Example: "Cannot read \"%1\": %2" with ("a.xml",
    // "denied") gives Cannot read "a.xml": denied.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const int n = placeholderAt(text, i);
        if (n < 1 || n > arguments.size())
            continue;
        result += QStringView(text).sliced(copied, i - copied);
        result += arguments.at(n - 1);
        // Moving both copied and i past the two characters of "%N" keeps the digit out of the
        // output and out of the scan.
        copied = i + 2;
        ++i;
    }
    result += QStringView(text).sliced(copied);
    return result;
}

// Chooses the text by the same rule as toolMessage, but only once, so later fills skip both the
// lookup and the lock; a language installed after construction is not seen by this filler.
ToolMessageFiller::ToolMessageFiller(ToolMessage id, int argumentCount) {
    if (const auto texts = currentTranslation();
        texts && std::size_t(id) < texts->size() && !(*texts)[std::size_t(id)].isEmpty())
        m_text = (*texts)[std::size_t(id)];
    else
        m_text = englishToolMessage(id);
    // A text with a plural choice cannot be split in advance, because the form that stands depends
    // on the values each fill passes; such a filler keeps only the text and builds every fill
    // through fillToolMessage.
    m_choices = m_text.contains(QLatin1String("{%"));
    if (m_choices)
        return;
    // The split fillToolMessage makes at each fill: a placeholder past the
    // arguments stays text.
    qsizetype copied = 0;
    // A literal piece names a stretch of m_text by its start and length, with argument 0; an
    // argument piece carries only the argument's number. argumentCount stands in for the argument
    // list, so a "%N" above it stays inside a literal piece. Example: "Pinging %1 ..." with one
    // argument gives the literal "Pinging ", argument 1 and the literal " ...".
    for (qsizetype i = 0; i + 1 < m_text.size(); ++i) {
        const int n = placeholderAt(m_text, i);
        if (n < 1 || n > argumentCount)
            continue;
        // No empty literal piece is stored when the text begins with a placeholder or two
        // placeholders touch.
        if (i > copied)
            m_pieces.push_back(Piece{copied, i - copied, 0});
        // An argument piece refers to no stretch of m_text, so its start and length stay 0.
        m_pieces.push_back(Piece{0, 0, n});
        copied = i + 2;
        ++i;
    }
    // Adds the text after the last placeholder; when no placeholder was found, this single piece
    // holds the whole text.
    if (copied < m_text.size())
        m_pieces.push_back(Piece{copied, m_text.size() - copied, 0});
}

// Appends to out rather than returning a new string, so a long report can collect many messages in
// one string.
void ToolMessageFiller::appendTo(QString &out, std::initializer_list<QStringView> arguments) const {
    if (m_choices) {
        // The path for texts with choices: the views are turned into a QStringList on every fill.
        QStringList list;
        list.reserve(qsizetype(arguments.size()));
        for (const QStringView argument : arguments)
            list << argument.toString();
        out += fillToolMessage(m_text, list);
        return;
    }
    // An argument piece whose number is above the count of arguments passed yields an empty view,
    // so callers should pass at least the argumentCount the filler was built with.
    const auto partOf = [&](const Piece &piece) {
        if (piece.argument == 0)
            return QStringView(m_text).sliced(piece.from, piece.length);
        // An initializer_list has no index operator, so the n-th argument is reached by stepping n
        // - 1 from begin().
        return std::size_t(piece.argument) <= arguments.size()
                   ? *(arguments.begin() + (piece.argument - 1))
                   : QStringView();
    };
    // Sized once (an argument may stand twice), then the pieces copied into
    // place.
    qsizetype room = 0;
    // The first pass sums the lengths of all parts, counting an argument that is named twice
    // twice, so out is resized exactly once.
    for (const Piece &piece : m_pieces)
        room += partOf(piece).size();
    const qsizetype before = out.size();
    // After the resize, the new characters are only room to write into. data() gives a writable
    // pointer, detaching a shared string first, and the second pass copies each part in order,
    // ending exactly at the new size.
    out.resize(before + room);
    QChar *at = out.data() + before;
    for (const Piece &piece : m_pieces) {
        const QStringView part = partOf(piece);
        at = std::copy(part.begin(), part.end(), at);
    }
}

// The same as appendTo into an empty string.
QString ToolMessageFiller::fill(std::initializer_list<QStringView> arguments) const {
    QString result;
    appendTo(result, arguments);
    return result;
}

// Takes the built-in text by its position in kToolMessages; the entry's own id field is not
// consulted, so the table must stay in enum order. id must be below ToolMessage::Count, and the
// static_assert above makes the table cover that range.
QString englishToolMessage(ToolMessage id) {
    // Decoded once: a long report (check's warnings) asks for the same texts
    // thousands of times.
    static const std::vector<QString> texts = [] {
        std::vector<QString> decoded;
        decoded.reserve(std::size(kToolMessages));
        // The English texts are stored as UTF-8 byte strings, and each one is decoded into a
        // QString only here.
        for (const ToolMessageText &message : kToolMessages)
            decoded.push_back(QString::fromUtf8(message.text));
        return decoded;
    }();
    // Returns a copy of the cached text. The vector is built once, even if several threads ask at
    // the same time, because C++ guarantees this for a function-local static.
    return texts[std::size_t(id)];
}

// The inverse of toolMessageByKey: the message's name from kToolMessageNames, read as Latin-1.
QString toolMessageKey(ToolMessage id) {
    return QString::fromLatin1(kToolMessageNames[int(id)]);
}

// Looks the name up in a hash built once from kToolMessageNames. The match is exact, letter case
// included, and a name that belongs to no message gives nullopt, so the caller decides what to do
// with an unknown key.
std::optional<ToolMessage> toolMessageByKey(const QString &key) {
    static const QHash<QString, int> ids = [] {
        QHash<QString, int> byName;
        for (int id = 0; id < int(ToolMessage::Count); ++id)
            byName.insert(QString::fromLatin1(kToolMessageNames[id]), id);
        return byName;
    }();
    const auto found = ids.constFind(key);
    if (found == ids.cend())
        return std::nullopt;
    // The stored int was a valid enum position when the hash was built, so the conversion back
    // always lands on a real message.
    return ToolMessage(found.value());
}

// An empty list clears the translation, so every message falls back to English; otherwise the list
// becomes shared and immutable. It is moved into its shared home before the lock is taken, so the
// lock guards only the pointer swap, and fills already running keep the list they obtained.
void setToolMessageTexts(std::vector<QString> texts) {
    auto shared =
        texts.empty() ? nullptr : std::make_shared<const std::vector<QString>>(std::move(texts));
    const std::lock_guard lock(translationMutex);
    // Assigning under the same lock that currentTranslation copies under means no reader sees the
    // pointer half replaced.
    translation = std::move(shared);
}

} // namespace lf
