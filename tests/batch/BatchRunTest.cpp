/*
 * Tests the whole batch path: planning a device table, creating one configuration folder per row
 * from a template, and updating the created devices. Fleet builds a home with a template and an
 * existing configuration. It turns CSV bytes into a BatchPlan, runs creation and reads back single
 * elements of a configuration's ParGen.xml. The creation tests check each row's stage and first
 * fault, the folders left under PROJECTS and the values written. The update tests feed the
 * creation outcomes to updateBatchDevices, with scripted pings, a fake clock and a recording
 * starter. There they check how failures, an updater that is still running, and an unwritable log
 * decide the fate of the later rows.
 */
#include "batch/BatchRun.h"
#include "batch/BatchPlan.h"

#include "common/CsvFile.h"
#include "lang/LanguageFile.h"
#include "lang/StringTable.h"
#include "platform/DocumentFiles.h"
#include "support/core/Fakes.h"
#include "support/core/ProjectFiles.h"
#include "support/core/StandInPrograms.h"
#include "update/DeviceUpdate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

namespace lf::test {
namespace {

using Stage = BatchRowOutcome::Stage;
using Update = BatchRowOutcome::Update;

// Element checks compare this text verbatim, so it must match the template's value exactly.
const QString kOtaa = QStringLiteral("Over-the-Air Activation [OTAA]");

// A home with a template configuration "Template" (AS923 at 230 bytes, OTAA,
// one uplink rule of 100 bytes) and an existing configuration "Existing".
struct Fleet {
    TempHome home;
    StringTable strings;
    Fleet() {
        Load_Default_Texts(strings);
        // The update settings point masterFolder at this MASTER folder.
        home.write("MASTER/SimQ8N31.sim", "image");
        home.write("PROJECTS/Template/ParGen.xml",
                   parGenXml({{"Eth_Conn_Device_Name", "template"},
                              {"LoRa_RF_Band", "AS923"},
                              {"LoRa_DataRate", "6\t- LoRa: SF7/250kHz 11000 [bit/s]"},
                              {"LoRa_Activation_Method", kOtaa},
                              {"LoRa_Application_Key", "00000000000000000000000000000001"},
                              {"LoRa_Transmit_Interval", "77"}}));
        // A single uplink rule of 100 bytes passes under the AS923 template band but fails for
        // EU868, as the per-row rule tests show.
        home.write("PROJECTS/Template/LoRaWAN_SetAccess.xml",
                   ruleXml({uplinkRow("Y", "0", "100", "Y")}));
        home.makeFolder("PROJECTS/Existing");
    }
    QString projects() const { return home.file("PROJECTS"); }

    // Parse errors are turned into plan failures, so the tests of bad tables see both kinds
    // through one path. "devices.csv" is the name that error messages quote.
    Result<BatchPlan> plan(const QByteArray &csv) const {
        const Result<CsvTable> table = parseCsv(csv, "devices.csv");
        if (!table)
            return Result<BatchPlan>::failure(table.error());
        return planBatch(table.value(), "devices.csv");
    }
    // The template is loaded again on every call. A failed load is only flagged, and value() is
    // still used.
    QList<BatchRowOutcome> create(const BatchPlan &plan) const {
        const Result<BatchTemplate> files = loadBatchTemplate(home.file("PROJECTS/Template"));
        EXPECT_TRUE(files.ok());
        return createBatchConfigurations(plan, files.value(), projects(), strings);
    }
    // "<missing>" and "<unreadable>" tell an absent element and a broken file apart from any real
    // value.
    QString element(const QString &configuration, const QString &name) const {
        const Result<XmlDocument> document =
            loadXmlDocument(home.file("PROJECTS/" + configuration + "/ParGen.xml"));
        return document ? xml::childText(document->root(), QLatin1String(name.toLatin1()))
                              .value_or("<missing>")
                        : "<unreadable>";
    }
    // Every folder under PROJECTS, hidden ones too.
    QStringList folders() const {
        // Hidden entries are included so that dot-named work folders are seen.
        return QDir(projects())
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
};

// Sixteen rows, each judged on its own. The first mention of a name is created. A second spelling
// of it, a clash with an existing folder, and names with a slash, a line break, blanks, a trailing
// space or dot, or a work-folder form are all refused. Bad cell values (IP 300, non-hex or
// over-long keys, a rule too long for EU868) give faults. Short hex keys such as "00" pass.
TEST(BatchRun, EachRowCreatedOrRefusedOnItsOwn) {
    Fleet fleet;
    const QByteArray templateParGen = fleet.home.read("PROJECTS/Template/ParGen.xml");
    const QByteArray templateRules = fleet.home.read("PROJECTS/Template/LoRaWAN_SetAccess.xml");
    // The quoted cell in row 2 holds a comma and a CRLF line break, and still stays a single
    // field.
    const Result<BatchPlan> plan = fleet.plan(
        "\xEF\xBB\xBFname,Eth_Conn_Device_Name,Ethernet_IP4,LoRa_Application_Key,LoRa_RF_Band\r\n"
        "Pump-01,\"Pump, north\r\nhall 2\",21,00112233445566778899aabbccddeeff,AS923\r\n"
        "pump-01,other case,22,00112233445566778899AABBCCDDEEFF,AS923\r\n"
        "existing,in the way,23,00,AS923\r\n"
        "a/b,bad name,24,00,AS923\r\n"
        ",no name,25,00,AS923\r\n"
        "Pump-06,octet,300,00,AS923\r\n"
        "Pump-07,not hex,26,00GG,AS923\r\n"
        "Pump-08,too long a key,27,00112233445566778899AABBCCDDEEFF00,AS923\r\n"
        "Pump-09,rule too long for the band,28,00,EU868\r\n"
        "Pump-10,\"quoted \"\"name\"\"\",29,01,AS923\r\n"
        "\"Pump\n11\",line break in the name,30,01,AS923\r\n"
        " ,blank name,31,01,AS923\r\n"
        "Pump-01 ,looks like row 2,32,01,AS923\r\n"
        "Pump-14.,ends in a dot,33,01,AS923\r\n"
        ".batch-0123456789AC,a work folder's name,34,01,AS923\r\n");
    ASSERT_TRUE(plan.ok()) << plan.error().toStdString();
    // A killed batch's work folder goes; one without the tool's marker stays.
    fleet.home.write("PROJECTS/.batch-0123456789AB/.linkforger-work", "");
    fleet.home.write("PROJECTS/.batch-0123456789AB/content/ParGen.xml", "a killed batch's");
    fleet.home.write("PROJECTS/.batch-0123456789AD/content/ParGen.xml", "not the tool's");
    const QList<BatchRowOutcome> outcomes = fleet.create(plan.value());

    // String 106 is the refusal for a name that already exists. Row 3 adds which row holds the
    // name.
    const QString exists = fleet.strings[106];
    struct Expected {
        Stage stage;
        QString fault; // a part of the first fault
    } expected[] = {
        {Stage::Created, {}},
        {Stage::Refused, exists + " (the same name as row 2)"},
        {Stage::Refused, exists},
        {Stage::Refused, fleet.strings[105]},
        {Stage::Refused, fleet.strings[107]},
        {Stage::Faults, "IP Address 4 must be between 0 and 255"},
        {Stage::Faults, "LoRa_Application_Key: only hexadecimal digits, at most 32"},
        {Stage::Faults, "LoRa_Application_Key: only hexadecimal digits, at most 32"},
        {Stage::Faults, "Uplink"},
        {Stage::Created, {}},
        {Stage::Refused, fleet.strings[105]},
        {Stage::Refused, fleet.strings[105]},
        {Stage::Refused, fleet.strings[105]},
        {Stage::Refused, fleet.strings[105]},
        {Stage::Refused, fleet.strings[105]},
    };
    // There is one outcome per data row, in table order, whatever the row's result.
    ASSERT_EQ(outcomes.size(), int(std::size(expected)));
    for (int i = 0; i < outcomes.size(); ++i) {
        const BatchRowOutcome &o = outcomes.at(i);
        EXPECT_EQ(o.row, i + 2);
        EXPECT_EQ(o.stage, expected[i].stage)
            << "row " << o.row << ": " << o.faults.join(" | ").toStdString();
        if (!expected[i].fault.isEmpty()) {
            ASSERT_FALSE(o.faults.isEmpty()) << "row " << o.row;
            EXPECT_TRUE(o.faults.first().contains(expected[i].fault))
                << "row " << o.row << ": " << o.faults.first().toStdString();
        }
        // No update has run yet, so failed() matches "not created" exactly.
        EXPECT_EQ(o.failed(), o.stage != Stage::Created);
    }

    // Only the created rows left folders; no temporary folder stays behind,
    // nor one of a killed batch; a folder the tool did not mark stays.
    EXPECT_EQ(fleet.folders(),
              QStringList({".batch-0123456789AD", "Existing", "Pump-01", "Pump-10", "Template"}));
    // The values are put into a copy of the template, which stays as it was.
    EXPECT_EQ(fleet.element("Pump-01", "Eth_Conn_Device_Name"), "Pump, north\r\nhall 2");
    EXPECT_EQ(fleet.element("Pump-01", "Ethernet_IP4"), "21");
    EXPECT_EQ(fleet.element("Pump-01", "LoRa_Application_Key"), "00112233445566778899aabbccddeeff");
    EXPECT_EQ(fleet.element("Pump-01", "LoRa_Activation_Method"), kOtaa);
    // The table has no interval column, so the template's value 77 stays in the copy.
    EXPECT_EQ(fleet.element("Pump-01", "LoRa_Transmit_Interval"), "77");
    EXPECT_EQ(fleet.element("Pump-10", "Eth_Conn_Device_Name"), "quoted \"name\"");
    EXPECT_EQ(fleet.home.read("PROJECTS/Pump-01/LoRaWAN_SetAccess.xml"), templateRules);
    EXPECT_EQ(fleet.home.read("PROJECTS/Pump-01/bin/bank1.bin").size(), 2048);
    EXPECT_EQ(fleet.home.read("PROJECTS/Pump-01/bin/bank2.bin").size(), 8192);
    // The new folder ends up with the same permissions as a folder made in the ordinary way.
    EXPECT_EQ(QFileInfo(fleet.home.file("PROJECTS/Pump-01")).permissions(),
              QFileInfo(fleet.home.file("PROJECTS/Existing")).permissions());
    EXPECT_EQ(fleet.home.read("PROJECTS/Template/ParGen.xml"), templateParGen);
    EXPECT_EQ(fleet.home.read("PROJECTS/Template/LoRaWAN_SetAccess.xml"), templateRules);
    // The template folder gains no file from the copying.
    EXPECT_EQ(QDir(fleet.home.file("PROJECTS/Template"))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"LoRaWAN_SetAccess.xml", "ParGen.xml"}));
}

// The rule file's check depends on each row's band and port mode: rows that
// alternate between values that pass and values that fail are each checked
// with their own.
TEST(BatchRun, EachRowsRulesCheckedWithItsOwnPortSettings) {
    Fleet fleet;
    const Result<BatchPlan> plan = fleet.plan("name,LoRa_RF_Band\n"
                                              "One,EU868\n"
                                              "Two,AS923\n"
                                              "Three,EU868\n"
                                              "Four,AS923\n");
    ASSERT_TRUE(plan.ok()) << plan.error().toStdString();
    const QList<BatchRowOutcome> outcomes = fleet.create(plan.value());
    ASSERT_EQ(outcomes.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(outcomes[i].name.toStdString());
        const bool eu868 = i % 2 == 0;
        EXPECT_EQ(outcomes[i].stage,
                  eu868 ? BatchRowOutcome::Stage::Faults : BatchRowOutcome::Stage::Created);
        EXPECT_EQ(outcomes[i].faults.isEmpty(), !eu868);
    }
    EXPECT_EQ(outcomes[0].faults, outcomes[2].faults);
}

// "generate" is matched without regard to case in the key column. Each matching cell is replaced
// in plan->table with 32 uppercase hex digits. The written-back table is also what the
// configuration receives.
TEST(BatchRun, GeneratedKeysAreFreshAndWrittenBack) {
    Fleet fleet;
    const Result<BatchPlan> plan = fleet.plan("name,LoRa_Application_Key,Eth_Conn_Device_Name\n"
                                              "A,generate,a\n"
                                              "B,GENERATE,b\n"
                                              "C,generate,c\n"
                                              "D,0102,generate\n");
    ASSERT_TRUE(plan.ok()) << plan.error().toStdString();
    EXPECT_EQ(plan->generatedKeys, 3);
    const QList<BatchRowOutcome> outcomes = fleet.create(plan.value());
    QSet<QString> keys;
    // Records 1 to 3 are rows A, B and C; column 1 is the key column.
    for (int r = 1; r <= 3; ++r) {
        const QString key = plan->table.records.at(r).at(1);
        EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(key).hasMatch())
            << key.toStdString();
        keys.insert(key);
        const QString name = plan->table.records.at(r).at(0);
        EXPECT_EQ(fleet.element(name, "LoRa_Application_Key"), key);
    }
    // Three distinct keys means no two rows received the same generated key.
    EXPECT_EQ(keys.size(), 3);
    // Only key columns generate; elsewhere the word is a value like any other.
    EXPECT_EQ(plan->table.records.at(4), QStringList({"D", "0102", "generate"}));
    EXPECT_EQ(fleet.element("D", "Eth_Conn_Device_Name"), "generate");
    for (const BatchRowOutcome &o : outcomes)
        EXPECT_EQ(o.stage, Stage::Created) << o.faults.join(" | ").toStdString();
    // The written-back table reads as the same records.
    const Result<CsvTable> back =
        parseCsv(csvText(plan->table, CsvReader::Spreadsheet), "keys.csv");
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->records, plan->table.records);
}

// The dev_eui column goes into the row's DevEUI.txt, never into ParGen.xml;
// a cell that is no DevEUI refuses its row, "generate" with its own reason.
TEST(BatchRun, TheDevEuiColumnGivesEachConfigurationItsDevEuiFile) {
    // DevEUI cells are normalised to uppercase hex, with ":" and "-" separators dropped, and
    // written with a trailing newline. An empty cell creates the row without a file. A wrong
    // length, non-hex digits, "Generate" and a repeat of row 2's DevEUI each refuse their row.
    Fleet fleet;
    struct Case {
        const char *name;
        const char *cell;
        const char *file;  // DevEUI.txt as written; nullptr: none
        const char *fault; // nullptr: created
    } cases[] = {
        {"Capitals", "70B3D57ED0001234", "70B3D57ED0001234\n", nullptr},
        {"Small", "70b3d57ed00012ab", "70B3D57ED00012AB\n", nullptr},
        {"Pasted", "70:B3:D5:7E:D0:00:12:35", "70B3D57ED0001235\n", nullptr},
        {"Empty", "", nullptr, nullptr},
        {"Short", "70B3D57ED00012", nullptr, "dev_eui: exactly 16 hexadecimal digits"},
        {"Long", "70B3D57ED000123400", nullptr, "dev_eui: exactly 16 hexadecimal digits"},
        {"NotHex", "70B3D57ED00012GG", nullptr, "dev_eui: exactly 16 hexadecimal digits"},
        {"Generated", "Generate", nullptr, "dev_eui: a DevEUI is the device's own identity"},
        // Row 2's, in other spelling; a refused row's is no one's.
        {"Again", "70-b3-d5-7e-d0-00-12-34", nullptr,
         "dev_eui: 70B3D57ED0001234 is already the DevEUI of row 2"},
        {"AfterShort", "70B3D57ED0012", nullptr, "dev_eui: exactly 16 hexadecimal digits"},
    };
    // Every row asks for a generated key, so generatedKeys equals the case count. The dev_eui cell
    // "Generate" in record 8 (the "Generated" row) is left as written.
    QByteArray csv = "name,dev_eui,LoRa_Application_Key\n";
    for (const Case &c : cases)
        csv += QByteArray(c.name) + ',' + c.cell + ",generate\n";
    const Result<BatchPlan> plan = fleet.plan(csv);
    ASSERT_TRUE(plan.ok()) << plan.error().toStdString();
    // Only the key column generates.
    EXPECT_EQ(plan->generatedKeys, int(std::size(cases)));
    EXPECT_EQ(plan->table.records.at(8).at(1), "Generate");
    const QList<BatchRowOutcome> outcomes = fleet.create(plan.value());
    ASSERT_EQ(outcomes.size(), int(std::size(cases)));
    for (int i = 0; i < outcomes.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        const BatchRowOutcome &o = outcomes.at(i);
        const QString devEuiFile = fleet.home.file(QString("PROJECTS/%1/DevEUI.txt").arg(c.name));
        // A faulted row must have exactly one fault and leave no configuration folder.
        if (c.fault) {
            EXPECT_EQ(o.stage, Stage::Faults);
            ASSERT_EQ(o.faults.size(), 1) << o.faults.join(" | ").toStdString();
            EXPECT_TRUE(o.faults.first().startsWith(c.fault)) << o.faults.first().toStdString();
            EXPECT_FALSE(QFileInfo::exists(fleet.home.file(QString("PROJECTS/") + c.name)));
            continue;
        }
        EXPECT_EQ(o.stage, Stage::Created) << o.faults.join(" | ").toStdString();
        // dev_eui never becomes a ParGen.xml element.
        EXPECT_EQ(fleet.element(c.name, "dev_eui"), "<missing>");
        if (c.file)
            EXPECT_EQ(fleet.home.read(QString("PROJECTS/%1/DevEUI.txt").arg(c.name)), c.file);
        else
            EXPECT_FALSE(QFileInfo::exists(devEuiFile));
    }
}

// Each case is a table that cannot be planned. The cases are: empty input, no name column, an
// unknown column (Ethernet_Ip1 differs from Ethernet_IP1 only by case), a repeated column, columns
// that cannot be set, and a short row. Every message must quote the table's name.
TEST(BatchRun, ATableThatCannotBePlanned) {
    Fleet fleet;
    struct Case {
        QByteArray csv;
        const char *message;
    } cases[] = {
        {"", "holds no header row"},
        {"Eth_Conn_Device_Name\nx\n", "has no column name"},
        {"name,Ethernet_Ip1\nx,1\n", "the column \"Ethernet_Ip1\" is neither an element"},
        {"name,name\nx,y\n", "the column \"name\" is given twice"},
        {"name,LoRa_Payload_Size\nx,51\n", "\"LoRa_Payload_Size\" cannot be given"},
        {"name,Eth_Conn_DHCP_WiFi\nx,1\n", "\"Eth_Conn_DHCP_WiFi\" cannot be given"},
        {"name,Ethernet_IP1\nx,1\ny\n", "row 3 has 1 field, the header has 2"},
    };
    for (const Case &c : cases) {
        const Result<BatchPlan> plan = fleet.plan(c.csv);
        ASSERT_FALSE(plan.ok()) << c.message;
        EXPECT_TRUE(plan.error().contains(c.message)) << plan.error().toStdString();
        EXPECT_TRUE(plan.error().contains("\"devices.csv\"")) << plan.error().toStdString();
    }
}

TEST(BatchRun, UpdatesStopAtTheFirstFailureUnlessToldToGoOn) {
    using Try = ScriptedPinger::Try;
    // The scenario runs twice. Only keepGoing decides whether row E is updated after row D fails.
    for (const bool keepGoing : {false, true}) {
        Fleet fleet;
        // B has no device_ip, so its update is NoAddress. C's Ethernet_IP4 of 300 faults the row,
        // so its update is never asked for.
        const Result<BatchPlan> plan = fleet.plan("name,device_ip,Ethernet_IP4\n"
                                                  "A,127.0.0.2,1\n"
                                                  "B,,2\n"
                                                  "C,127.0.0.3,300\n"
                                                  "D,127.0.0.4,4\n"
                                                  "E,127.0.0.5,5\n");
        ASSERT_TRUE(plan.ok());
        QList<BatchRowOutcome> outcomes = fleet.create(plan.value());
        FakeClock clock;
        ScriptedPinger pinger(clock);
        // A answers; D cannot be pinged; E answers.
        pinger.tries = {Try(64), Try(64), Try(std::nullopt, 20, "no route"), Try(64), Try(64)};
        ScriptedStarter starter(clock);
        BatchUpdateSettings settings;
        settings.applicationFolder = fleet.home.path();
        settings.masterFolder = fleet.home.file("MASTER");
        settings.keepGoing = keepGoing;
        QStringList progress;
        // The callback gets each row's number and a progress line; here they are gathered as "row:
        // line".
        updateBatchDevices(outcomes, plan.value(), settings, pinger, clock, starter, fleet.strings,
                           [&progress](int row, const QString &line) {
                               progress << QString::number(row) + ": " + line;
                           });

        EXPECT_EQ(outcomes[0].update, Update::Updated);
        EXPECT_EQ(outcomes[1].update, Update::NoAddress);
        EXPECT_EQ(outcomes[2].update, Update::NotAsked); // not created
        EXPECT_EQ(outcomes[3].update, Update::Failed);
        EXPECT_TRUE(outcomes[3].updateMessage.contains("no route"));
        EXPECT_TRUE(outcomes[3].failed());
        EXPECT_EQ(outcomes[4].update, keepGoing ? Update::Updated : Update::Stopped);
        // stoppedBy holds the row number of the failure that stopped the updates: 5 for D, and 0
        // when nothing stopped them.
        EXPECT_EQ(outcomes[4].stoppedBy, keepGoing ? 0 : 5);
        // The starter ran once for A, plus once for E when keepGoing is set.
        EXPECT_EQ(starter.started.size(), keepGoing ? 2 : 1);
        EXPECT_TRUE(progress.contains("2: Pinging 127.0.0.2 ..."))
            << progress.join('\n').toStdString();
        // Each update is logged in its own configuration.
        EXPECT_TRUE(fleet.home.read("PROJECTS/A/update.log").contains("\t127.0.0.2\t"));
        // A failed update writes no log line.
        EXPECT_FALSE(QFileInfo::exists(fleet.home.file("PROJECTS/D/update.log")));
    }
}

#ifndef Q_OS_WIN
// An updater that outlives its limit (the test's clock passes the 150 s at
// once) may still read Ethernet_Update.xml: with --keep-going too, no later
// row writes it or starts another updater, and each says why.
TEST(BatchRun, AnUpdaterThatStillRunsStopsTheUpdatesEvenWhenGoingOn) {
    using Try = ScriptedPinger::Try;
    Fleet fleet;
    const Result<BatchPlan> plan = fleet.plan("name,device_ip,Ethernet_IP4\n"
                                              "A,127.0.0.2,1\n"
                                              "B,127.0.0.3,2\n"
                                              "C,127.0.0.4,3\n");
    ASSERT_TRUE(plan.ok());
    QList<BatchRowOutcome> outcomes = fleet.create(plan.value());
    // The updater program notes each start in runs.txt and runs for one second. With the fake
    // clock, the 150 s limit has already passed while it runs.
    writeShellProgram(updaterProgramPath(fleet.home.path()), "echo started >> runs.txt\n"
                                                             "sleep 1\n");
    FakeClock clock;
    ScriptedPinger pinger(clock);
    pinger.tries = {Try(64), Try(64), Try(64), Try(64), Try(64), Try(64)};
    ProcessStarter starter;
    BatchUpdateSettings settings;
    settings.applicationFolder = fleet.home.path();
    settings.masterFolder = fleet.home.file("MASTER");
    settings.keepGoing = true;
    updateBatchDevices(outcomes, plan.value(), settings, pinger, clock, starter, fleet.strings);

    // Row A fails with the process still alive. Rows B and C are then UpdaterBusy even though
    // keepGoing is set.
    EXPECT_EQ(outcomes[0].update, Update::Failed);
    EXPECT_TRUE(outcomes[0].updateMessage.contains("still running after 150 s"));
    for (const int i : {1, 2}) {
        EXPECT_EQ(outcomes[i].update, Update::UpdaterBusy) << i;
        EXPECT_TRUE(outcomes[i].failed()) << i;
        EXPECT_TRUE(outcomes[i].updateMessage.startsWith(
            "The updater of a previous update is still running"))
            << outcomes[i].updateMessage.toStdString();
    }
    // Ethernet_Update.xml still holds A's address, so no later row rewrote it.
    EXPECT_TRUE(fleet.home.read("Ethernet_Update.xml").contains(">127.0.0.2<"));
    EXPECT_FALSE(QFileInfo::exists(fleet.home.file("PROJECTS/B/update.log")));

    // The stand-in's end frees the lock (and the test's folder).
    const QDeadlineTimer deadline(20000);
    // The loop waits up to 20 s until the updater lock can be taken, which shows the process has
    // ended. processEvents lets its end be delivered.
    while (!lockUpdater(fleet.home.path()).held() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    // One line means the updater was started only once.
    EXPECT_EQ(fleet.home.read("runs.txt"), "started\n");
}
#endif

// The device was updated but its log line could not be written: not a plain
// success, and no reason to stop the updates of the rows after it.
TEST(BatchRun, AnUnrecordedUpdateFailsItsRowAndTheUpdatesGoOn) {
    using Try = ScriptedPinger::Try;
    Fleet fleet;
    const Result<BatchPlan> plan = fleet.plan("name,device_ip,Ethernet_IP4\n"
                                              "A,127.0.0.2,1\n"
                                              "B,127.0.0.3,2\n");
    ASSERT_TRUE(plan.ok());
    QList<BatchRowOutcome> outcomes = fleet.create(plan.value());
    // A folder in the place of update.log makes appending the log line fail.
    fleet.home.makeFolder("PROJECTS/A/update.log"); // a folder: no line can be added
    FakeClock clock;
    ScriptedPinger pinger(clock);
    pinger.tries = {Try(64), Try(64), Try(64), Try(64)};
    ScriptedStarter starter(clock);
    BatchUpdateSettings settings;
    settings.applicationFolder = fleet.home.path();
    settings.masterFolder = fleet.home.file("MASTER");
    // keepGoing stays at its default here, yet row B is still updated: an update that happened but
    // was not recorded does not stop the rows after it.
    updateBatchDevices(outcomes, plan.value(), settings, pinger, clock, starter, fleet.strings);
    EXPECT_EQ(outcomes[0].update, Update::UpdatedNotRecorded);
    EXPECT_TRUE(outcomes[0].failed());
    EXPECT_TRUE(outcomes[0].updateMessage.contains("The device was updated, but the update was "
                                                   "not recorded in the update log: Cannot write"))
        << outcomes[0].updateMessage.toStdString();
    EXPECT_EQ(outcomes[1].update, Update::Updated);
    EXPECT_EQ(starter.started.size(), 2);
}

} // namespace
} // namespace lf::test
