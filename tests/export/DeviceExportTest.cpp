/*
 * Tests exportDevices, which reads saved configurations through exportSources and writes one file
 * for a network server: a The Things Stack CSV, a The Things Stack JSON stream, or a list of
 * ChirpStack API requests. It gives an ExportOutcome with the content, the accepted devices and
 * the refusals. Each test builds configurations in a temporary folder with makeConfiguration, runs
 * the export, and reads the result back with the format's own reader to check every field, key and
 * identifier. Refusals are worded with the built-in English texts, and they must match
 * checkConfiguration's own findings. A single refusal leaves the content empty.
 */
#include "export/DeviceExport.h"
#include "image/ConfigurationCheck.h"
#include "image/ProjectDocuments.h"
#include "support/core/ExportFiles.h"

#include "lang/LanguageFile.h"
#include "lang/StringTable.h"
#include "platform/FileWriting.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lf {
namespace {

using namespace test;

// A 16-digit hexadecimal DevEUI used for the first configuration. Tests with more devices give the
// others their own values so that none are shared.
const QString kDevEui = QStringLiteral("70B3D57ED0000001");

// Each test's configurations are made in their own temporary folder, which QTemporaryDir removes
// when the object goes out of scope.
struct Projects {
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
};

// The built-in English texts, which word the check's faults.
StringTable englishTexts() {
    StringTable strings;
    // Fills the table with the built-in English texts that the check's faults are worded in.
    Load_Default_Texts(strings);
    return strings;
}

ExportOutcome exportAll(const QString &projects, const ExportOptions &options) {
    const StringTable strings = englishTexts();
    // Exports every configuration found under the folder, since no names are given to
    // exportSources.
    return exportDevices(exportSources(projects), options, strings);
}

ExportOptions optionsFor(ExportFormat format, const QString &mac, const QString &phy) {
    ExportOptions options;
    options.format = format;
    options.macVersion = mac;
    options.phyVersion = phy;
    // Both ids are in UUID form, which ChirpStack's options require (see
    // OptionsAreCheckedBeforeAnyConfiguration); the other formats do not read them.
    options.applicationId = QStringLiteral("0f6a37b8-77a3-4a5c-8c35-6f7c1e0d2b11");
    options.deviceProfileId = QStringLiteral("a1b2c3d4-0000-4000-8000-123456789abc");
    return options;
}

// Every identifier and key in the field its server's documentation names,
// for each format, activation method and LoRaWAN version.
TEST(DeviceExport, EveryKeyLandsInTheFieldTheServerReads) {
    const struct {
        const char *mac;
        const char *phy;
    } versions[] = {{"MAC_V1_0_2", "PHY_V1_0_2_REV_B"}, {"MAC_V1_0_4", "RP002_V1_0_3"}};
    // Three formats, OTAA and ABP, and two LoRaWAN versions make twelve exports, each from a fresh
    // folder.
    for (const ExportFormat format :
         {ExportFormat::TtsCsv, ExportFormat::TtsJson, ExportFormat::ChirpStackJson}) {
        for (const bool otaa : {true, false}) {
            for (const auto &version : versions) {
                SCOPED_TRACE(exportFormatName(format).toStdString() + (otaa ? " OTAA " : " ABP ") +
                             version.mac);
                Projects projects;
                // The name has capitals and spaces, so the server's identifier "boiler-house-3"
                // differs from the displayed name.
                makeConfiguration(projects.path(), QStringLiteral("Boiler House 3"),
                                  exportableParameters(otaa), kDevEui);
                const ExportOptions options = optionsFor(format, QString::fromLatin1(version.mac),
                                                         QString::fromLatin1(version.phy));
                const ExportOutcome outcome = exportAll(projects.path(), options);
                // On failure the first refusal's reason is printed. value(0) gives an empty
                // refusal if there is none.
                ASSERT_TRUE(outcome.ok()) << outcome.refusals.value(0).reason.toStdString();

                if (format == ExportFormat::TtsCsv) {
                    // readTtsCsv turns each data row into a map from the header's column names to
                    // the row's values.
                    const QList<QMap<QString, QString>> rows = readTtsCsv(outcome.content);
                    ASSERT_EQ(rows.size(), 1);
                    const QMap<QString, QString> &row = rows.first();
                    EXPECT_EQ(row.value("id"), "boiler-house-3");
                    EXPECT_EQ(row.value("dev_eui"), kDevEui);
                    EXPECT_EQ(row.value("join_eui"), kJoinEui);
                    EXPECT_EQ(row.value("name"), "Boiler House 3");
                    // exportableParameters gives the band and sub-band that
                    // BandAndSubBandGiveTheFrequencyPlan maps to EU_863_870.
                    EXPECT_EQ(row.value("frequency_plan_id"), "EU_863_870");
                    EXPECT_EQ(row.value("lorawan_version"), version.mac);
                    EXPECT_EQ(row.value("lorawan_phy_version"), version.phy);
                    // A column the import sees makes the row OTAA or ABP.
                    EXPECT_EQ(row.contains("app_key"), otaa);
                    EXPECT_EQ(row.contains("dev_addr"), !otaa);
                    if (otaa) {
                        EXPECT_EQ(row.value("app_key"), kAppKey);
                    } else {
                        EXPECT_EQ(row.value("dev_addr"), kDevAddr);
                        EXPECT_EQ(row.value("app_s_key"), kAppSKey);
                        // With LoRaWAN 1.0.x's single network session key, the key goes into The
                        // Things Stack's f_nwk_s_int_key.
                        EXPECT_EQ(row.value("f_nwk_s_int_key"), kNwkSKey);
                    }
                } else if (format == ExportFormat::TtsJson) {
                    // The JSON export is a stream of EndDevice objects, one per device, which
                    // readJsonStream splits apart.
                    const QList<QJsonObject> devices = readJsonStream(outcome.content);
                    ASSERT_EQ(devices.size(), 1);
                    const QJsonObject &d = devices.first();
                    EXPECT_EQ(d["ids"]["device_id"].toString(), "boiler-house-3");
                    EXPECT_EQ(d["ids"]["dev_eui"].toString(), kDevEui);
                    EXPECT_EQ(d["ids"]["join_eui"].toString(), kJoinEui);
                    EXPECT_EQ(d["name"].toString(), "Boiler House 3");
                    EXPECT_EQ(d["lorawan_version"].toString(), version.mac);
                    EXPECT_EQ(d["lorawan_phy_version"].toString(), version.phy);
                    EXPECT_EQ(d["frequency_plan_id"].toString(), "EU_863_870");
                    // supports_join is a JSON boolean that says whether the device joins by OTAA.
                    EXPECT_EQ(d["supports_join"], QJsonValue(otaa));
                    EXPECT_EQ(d.contains("root_keys"), otaa);
                    EXPECT_EQ(d.contains("session"), !otaa);
                    if (otaa) {
                        EXPECT_EQ(d["root_keys"]["app_key"]["key"].toString(), kAppKey);
                    } else {
                        EXPECT_EQ(d["session"]["dev_addr"].toString(), kDevAddr);
                        EXPECT_EQ(d["session"]["keys"]["app_s_key"]["key"].toString(), kAppSKey);
                        EXPECT_EQ(d["session"]["keys"]["f_nwk_s_int_key"]["key"].toString(),
                                  kNwkSKey);
                    }
                } else {
                    QJsonParseError error{};
                    const QJsonArray requests =
                        QJsonDocument::fromJson(outcome.content, &error).array();
                    ASSERT_EQ(error.error, QJsonParseError::NoError);
                    // Each device takes two requests: the first creates it, and the second sets
                    // its OTAA keys or its ABP activation.
                    ASSERT_EQ(requests.size(), 2);
                    const QJsonObject create = requests[0].toObject();
                    EXPECT_EQ(create["method"].toString(), "POST");
                    EXPECT_EQ(create["path"].toString(), "/api/devices");
                    const QJsonObject device = create["body"]["device"].toObject();
                    EXPECT_EQ(device["devEui"].toString(), kDevEui);
                    EXPECT_EQ(device["name"].toString(), "Boiler House 3");
                    EXPECT_EQ(device["applicationId"].toString(), options.applicationId);
                    EXPECT_EQ(device["deviceProfileId"].toString(), options.deviceProfileId);
                    const QJsonObject second = requests[1].toObject();
                    EXPECT_EQ(second["method"].toString(), "POST");
                    if (otaa) {
                        // The DevEUI is part of the request path as well as the body.
                        EXPECT_EQ(second["path"].toString(), "/api/devices/" + kDevEui + "/keys");
                        const QJsonObject keys = second["body"]["deviceKeys"].toObject();
                        EXPECT_EQ(keys["devEui"].toString(), kDevEui);
                        // LoRaWAN 1.0.x: the AppKey is ChirpStack's nwkKey.
                        EXPECT_EQ(keys["nwkKey"].toString(), kAppKey);
                        EXPECT_FALSE(keys.contains("appKey"));
                    } else {
                        EXPECT_EQ(second["path"].toString(),
                                  "/api/devices/" + kDevEui + "/activate");
                        const QJsonObject a = second["body"]["deviceActivation"].toObject();
                        EXPECT_EQ(a["devEui"].toString(), kDevEui);
                        EXPECT_EQ(a["devAddr"].toString(), kDevAddr);
                        EXPECT_EQ(a["appSKey"].toString(), kAppSKey);
                        // The single LoRaWAN 1.0.x network session key fills all three network key
                        // fields that ChirpStack's activation asks for.
                        for (const char *field : {"nwkSEncKey", "sNwkSIntKey", "fNwkSIntKey"})
                            EXPECT_EQ(a[field].toString(), kNwkSKey) << field;
                    }
                }
            }
        }
    }
}

TEST(DeviceExport, CsvQuotesANameWithSeparatorOrQuote) {
    Projects projects;
    // The name holds the CSV separator ";" and double quotes, so the field has to be quoted.
    const QString name = QStringLiteral("Hall; \"North\" 2");
    makeConfiguration(projects.path(), name, exportableParameters(true), kDevEui);
    const ExportOutcome outcome = exportAll(
        projects.path(), optionsFor(ExportFormat::TtsCsv, kDefaultMacVersion, kDefaultPhyVersion));
    ASSERT_TRUE(outcome.ok());
    // The whole field is quoted and each inner quote is doubled, with ";" before and after it as
    // the separator.
    EXPECT_TRUE(outcome.content.contains(";\"Hall; \"\"North\"\" 2\";"));
    // An OTAA device's CSV has app_key as its only key column; the ABP columns are absent.
    EXPECT_EQ(ttsCsvHeader(outcome.content),
              QStringList({"id", "dev_eui", "join_eui", "name", "frequency_plan_id",
                           "lorawan_version", "lorawan_phy_version", "app_key"}));
    const QList<QMap<QString, QString>> rows = readTtsCsv(outcome.content);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value("name"), name);
    // The identifier drops the ";", the quotes and the spaces and joins the words with single
    // hyphens.
    EXPECT_EQ(rows.first().value("id"), "hall-north-2");
}

// Identifiers are lowercase a-z and 0-9 joined by single hyphens, with no hyphen at either end and
// at most kMaxDeviceIdentifier characters. Ä and Ö turn into hyphens that are then trimmed, which
// leaves "".
TEST(DeviceExport, IdentifierFollowsTheServersRule) {
    const struct {
        const char *name;
        const char *id;
    } cases[] = {
        {"Boiler House 3", "boiler-house-3"},
        {"--A__b--", "a-b"},          // runs one hyphen, none at the ends
        {"Kühlhaus 7", "k-hlhaus-7"}, // a letter outside a-z is a hyphen
        {"ab", "ab"},                 // too short: refused by the export
        {"ÄÖ", ""},
        {"abcdefghij-abcdefghij-abcdefghij-abcdefghij", "abcdefghij-abcdefghij-abcdefghij-abc"},
        {"abcdefghij-abcdefghij-abcdefghij-ab-cd", "abcdefghij-abcdefghij-abcdefghij-ab"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = deviceIdentifier(QString::fromUtf8(c.name));
        EXPECT_EQ(id, QString::fromUtf8(c.id));
        EXPECT_LE(id.size(), kMaxDeviceIdentifier);
    }
}

// Only some bands read the sub-band index, and their plan name ends with FSB and the index plus
// one: 7 gives FSB_8, 0 gives FSB_1. Other bands ignore it.
TEST(DeviceExport, BandAndSubBandGiveTheFrequencyPlan) {
    const struct {
        int band;
        int subBand;      // index: 0 is sub-band 1, -1 none
        const char *plan; // empty: none
    } cases[] = {
        {0, 0, "AS_923"},           {1, 1, "AU_915_928_FSB_2"}, {1, -1, ""},
        {2, 4, "EU_863_870"},       {3, 0, "KR_920_923_TTN"},   {4, 0, "IN_865_867"},
        {5, 7, "US_902_928_FSB_8"}, {6, 0, "US_902_928_FSB_1"}, {-1, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.band);
        ParameterSet p;
        p.rfBand = c.band;
        p.frequencySubBand = c.subBand;
        const std::optional<QString> plan = frequencyPlanFor(p);
        // nullopt is compared as an empty string, which the table uses for "no plan".
        EXPECT_EQ(plan.value_or(QString()), QString::fromLatin1(c.plan));
    }
}

// Each refusal names the configuration, gives its reason and leaves no file.
TEST(DeviceExport, RefusalsNameEveryConfigurationAndGiveNoFile) {
    ParameterSet shortKey = exportableParameters(true);
    // Four hexadecimal digits are far too short for a key, so the reason names the length 4.
    shortKey.applicationKey = QStringLiteral("0011");
    ParameterSet fault = exportableParameters(true);
    // An address part of 300 is outside 0 to 255, which is the wording the reason must hold.
    fault.ipAddress[0] = QStringLiteral("300");
    ParameterSet noPlan = exportableParameters(true);
    noPlan.selectBand(5); // US915
    // Sub-band -1 means none, and this band needs one to pick its plan, so no frequency plan
    // exists.
    noPlan.frequencySubBand = -1;
    const struct {
        const char *what;
        QList<std::pair<QString, ParameterSet>> configurations;
        QStringList devEuis;
        ExportFormat format;
        // The configurations that must be refused, in sorted order because refusals are compared
        // after sorting.
        QStringList refused; // names
        const char *reasonPart;
    } cases[] = {
        {"no DevEUI",
         {{"Alpha", exportableParameters(true)}},
         {""},
         ExportFormat::TtsJson,
         {"Alpha"},
         "no DevEUI"},
        {"short key", {{"Alpha", shortKey}}, {kDevEui}, ExportFormat::TtsJson, {"Alpha"}, "4"},
        {"fault",
         {{"Alpha", fault}},
         {kDevEui},
         ExportFormat::ChirpStackJson,
         {"Alpha"},
         "between 0 and 255"},
        {"no plan",
         {{"Alpha", noPlan}},
         {kDevEui},
         ExportFormat::TtsCsv,
         {"Alpha"},
         "frequency plan"},
        {"colliding identifiers",
         {{"Site A", exportableParameters(true)}, {"site_a", exportableParameters(true)}},
         {kDevEui, "70B3D57ED0000002"},
         ExportFormat::TtsJson,
         {"Site A", "site_a"},
         "site-a"},
        {"identifier too short",
         {{"x1", exportableParameters(true)}},
         {kDevEui},
         ExportFormat::TtsCsv,
         {"x1"},
         "shorter than 3"},
        {"shared DevEUI",
         {{"Alpha", exportableParameters(true)}, {"Beta", exportableParameters(false)}},
         {kDevEui, kDevEui},
         ExportFormat::ChirpStackJson,
         {"Alpha", "Beta"},
         "70B3D57ED0000001"},
        {"one ABP session for two devices",
         {{"Alpha", exportableParameters(false)}, {"Beta", exportableParameters(false)}},
         {kDevEui, "70B3D57ED0000002"},
         ExportFormat::TtsJson,
         {"Alpha", "Beta"},
         "session keys"},
        {"ABP beside OTAA in one CSV",
         {{"Alpha", exportableParameters(true)}, {"Beta", exportableParameters(false)}},
         {kDevEui, "70B3D57ED0000002"},
         ExportFormat::TtsCsv,
         {"Beta"},
         "tts-json"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Projects projects;
        // devEuis.value(i) gives an empty DevEUI for any configuration beyond the list.
        for (int i = 0; i < c.configurations.size(); ++i)
            makeConfiguration(projects.path(), c.configurations[i].first,
                              c.configurations[i].second, c.devEuis.value(i));
        const ExportOutcome outcome = exportAll(
            projects.path(), optionsFor(c.format, kDefaultMacVersion, kDefaultPhyVersion));
        EXPECT_FALSE(outcome.ok());
        // Content stays empty whenever anything is refused, even when other configurations in the
        // same export were fine (see the CSV case).
        EXPECT_TRUE(outcome.content.isEmpty());
        QStringList names;
        for (const ExportRefusal &refusal : outcome.refusals) {
            names << refusal.name;
            EXPECT_TRUE(refusal.reason.contains(QString::fromUtf8(c.reasonPart)))
                << refusal.reason.toStdString();
        }
        // Refusals are compared as a sorted list, so their order in the outcome does not matter.
        names.sort();
        EXPECT_EQ(names, c.refused);
    }
}

// A fleet made from one template shares its rule file; its check depends on
// each configuration's own payload size and port mode, so a result is never
// taken from a configuration whose values differ. The fleet gives the bytes
// of its configurations exported one by one, and each is refused or taken on
// its own values wherever it stands among the others.
TEST(DeviceExport, FleetSharingOneRuleFileIsCheckedOnEachOnesValues) {
    // A rule of 100 bytes fits the payload of EU868 DR5 (242) but not DR0 (51).
    const QByteArray sharedRules =
        "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\" StartByte=\"0\" NumByte=\"100\" "
        "OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" Time=\"60\" FPort=\"2\" Mnemonic=\"m\"/>"
        "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>";
    QByteArray smallRules = sharedRules;
    // With NumByte 10 the rule fits even the 51-byte payload of data rate 0, so Epsilon passes
    // where Beta fails.
    smallRules.replace("NumByte=\"100\"", "NumByte=\"10\"");
    const struct {
        const char *name;
        int dataRate; // EU868: 0 is SF12 (51 bytes), 5 is SF7 (242 bytes)
        bool variablePorts;
        QByteArray rules;
        bool refused;
    } fleet[] = {
        {"Alpha", 5, false, sharedRules, false},     {"Beta", 0, false, sharedRules, true},
        {"Gamma", 5, true, sharedRules, false},      {"Delta", 5, false, sharedRules, false},
        {"Epsilon", 0, false, smallRules, false},    {"Zeta", 0, true, sharedRules, true},
        {"Eta", 5, false, sharedRules + "\n", false}};
    Projects projects;
    for (int i = 0; i < int(std::size(fleet)); ++i) {
        // Even positions are OTAA and odd ones ABP, so both activation methods are in the fleet.
        ParameterSet parameters = exportableParameters(i % 2 == 0);
        parameters.dataRate = fleet[i].dataRate;
        // The payload size follows from the data rate, so it is recomputed after the rate changes.
        parameters.recomputePayload();
        parameters.fPort = fleet[i].variablePorts ? 1 : 0;
        // Each device gets its own DevAddr, because ABP devices with the same session are refused
        // (see RefusalsNameEveryConfigurationAndGiveNoFile).
        parameters.deviceAddress = QStringLiteral("2601%1").arg(i, 4, 10, QLatin1Char('0'));
        const QString name = QString::fromLatin1(fleet[i].name);
        makeConfiguration(projects.path(), name, parameters,
                          QStringLiteral("70B3D57ED00000%1").arg(i + 10));
        ASSERT_TRUE(
            writeFileAtomically(ruleFileIn(QDir(projects.path()).filePath(name)), fleet[i].rules));
    }
    const StringTable strings = englishTexts();
    const ExportOptions options =
        optionsFor(ExportFormat::TtsJson, kDefaultMacVersion, kDefaultPhyVersion);

    QStringList accepted;
    QByteArray oneByOne;
    QMap<QString, QString> reasons;
    for (const auto &configuration : fleet) {
        SCOPED_TRACE(configuration.name);
        const QString name = QString::fromLatin1(configuration.name);
        const ExportOutcome alone =
            exportDevices(exportSources(projects.path(), {name}), options, strings);
        ASSERT_EQ(alone.ok(), !configuration.refused);
        if (configuration.refused) {
            EXPECT_TRUE(alone.refusals.first().reason.contains(QStringLiteral("49")))
                << alone.refusals.first().reason.toStdString(); // the bound of NumByte
            reasons.insert(name, alone.refusals.first().reason);
        } else {
            accepted << name;
        }
    }
    // In the fleet, the same refusals with the same reasons.
    const ExportOutcome all = exportDevices(exportSources(projects.path()), options, strings);
    QMap<QString, QString> fleetReasons;
    for (const ExportRefusal &refusal : all.refusals)
        fleetReasons.insert(refusal.name, refusal.reason);
    // Exported together, the same configurations are refused with the same reasons as when each
    // was alone.
    EXPECT_EQ(fleetReasons, reasons);

    // Without the refused ones, the fleet's file is the single files one
    // after another, in the fleet's order.
    const QList<ExportSource> sources = exportSources(projects.path(), accepted);
    // Each accepted configuration exported alone, its content appended in the fleet's order.
    for (const ExportSource &source : sources)
        oneByOne += exportDevices({source}, options, strings).content;
    const ExportOutcome taken = exportDevices(sources, options, strings);
    ASSERT_TRUE(taken.ok());
    EXPECT_EQ(taken.devices.size(), accepted.size());
    // The fleet's file is those single files joined one after another, with nothing added between
    // them.
    EXPECT_EQ(taken.content, oneByOne);
}

// The JSON stream exactly as Qt's JSON writer writes each EndDevice (keys
// sorted, indented, escapes), whatever a configuration's name holds: every
// object written again by QJsonDocument gives the same bytes, and reads back
// with the name and plan as they were.
TEST(DeviceExport, TtsJsonIsWhatTheJsonWriterWrites) {
    const QString names[] = {QStringLiteral("Boiler House 3"),
                             QStringLiteral("Hall \"7\"; east"),
                             QStringLiteral("back\\slash"),
                             QStringLiteral("tab\there"),
                             QStringLiteral("K\u00fchlhaus \u2116 4"),
                             QString(QChar(0x01)) + QStringLiteral("x\x7f"),
                             QStringLiteral("lone ") + QChar(0xD800)};
    const QString plans[] = {QStringLiteral("EU_863_870"), QStringLiteral("plan \"b\"\\")};
    for (const QString &name : names) {
        for (const QString &plan : plans) {
            for (const bool otaa : {true, false}) {
                SCOPED_TRACE(name.toStdString() + " " + plan.toStdString() +
                             (otaa ? " OTAA" : " ABP"));
                ExportDevice device;
                device.name = name;
                device.deviceId = deviceIdentifier(name);
                device.devEui = kDevEui;
                device.joinEui = kJoinEui;
                device.otaa = otaa;
                device.frequencyPlan = plan;
                if (otaa) {
                    device.applicationKey = kAppKey;
                } else {
                    device.deviceAddress = kDevAddr;
                    device.networkSessionKey = kNwkSKey;
                    device.applicationSessionKey = kAppSKey;
                }
                const QByteArray written =
                    ttsJsonFile({device}, optionsFor(ExportFormat::TtsJson, kDefaultMacVersion,
                                                     kDefaultPhyVersion));
                QJsonParseError error{};
                const QJsonObject object = QJsonDocument::fromJson(written, &error).object();
                ASSERT_EQ(error.error, QJsonParseError::NoError);
                // Writing the parsed object again with QJsonDocument's indented form gives the
                // same bytes as the export.
                EXPECT_EQ(QJsonDocument(object).toJson(QJsonDocument::Indented), written);
                if (!name.contains(QChar(0xD800))) { // JSON holds no lone surrogate
                    EXPECT_EQ(object["name"].toString(), name);
                }
                EXPECT_EQ(object["frequency_plan_id"].toString(), plan);
                EXPECT_EQ(object["supports_join"].toBool(), otaa);
            }
        }
    }
}

// The export refuses exactly what `check` refuses, in its words, also when
// the configurations stand together in one export: rule files of the same
// bytes that cannot be read are each told with their own path.
TEST(DeviceExport, RefusesWhatTheCheckRefusesInItsWords) {
    const QByteArray goodRules =
        "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\" StartByte=\"0\" NumByte=\"100\" "
        "OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" Time=\"60\" FPort=\"2\" Mnemonic=\"m\"/>"
        "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>";
    // The rule file is cut off inside an element, so it cannot be read at all.
    const QByteArray brokenRules = "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row";
    // EU868: data rate 5 gives 242 bytes, which the rule of 100 fits; 0
    // gives 51, which it does not.
    const auto withDataRate = [](ParameterSet p, int dataRate) {
        p.dataRate = dataRate;
        p.recomputePayload();
        return p;
    };
    // fits and smallPayload differ only in data rate, so any refusal of the second comes from the
    // payload size alone.
    const ParameterSet fits = withDataRate(exportableParameters(true), 5);
    const ParameterSet smallPayload = withDataRate(exportableParameters(true), 0);
    ParameterSet badAddress = fits;
    badAddress.ipAddress[0] = QStringLiteral("300");
    const struct {
        const char *name;
        ParameterSet parameters;
        std::optional<QByteArray> parameterFile; // instead of the parameters
        std::optional<QByteArray> rules;         // nothing: no rule file
    } cases[] = {
        {"A parameter fault", badAddress, std::nullopt, goodRules},
        {"B rule fault", smallPayload, std::nullopt, goodRules},
        {"C rules broken", fits, std::nullopt, brokenRules},
        {"D rules broken too", fits, std::nullopt, brokenRules},
        {"E parameters broken", fits, QByteArray("<Par_Gen><x"), goodRules},
        {"F parameter file missing", fits, QByteArray(), goodRules},
        {"G fault and broken rules", badAddress, std::nullopt, brokenRules},
        {"H no rule file", smallPayload, std::nullopt, std::nullopt},
        {"I fits", fits, std::nullopt, goodRules},
    };
    Projects projects;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto &c = cases[i];
        const QString name = QString::fromLatin1(c.name);
        const QString folder = QDir(projects.path()).filePath(name);
        makeConfiguration(projects.path(), name, c.parameters,
                          QStringLiteral("70B3D57ED00000%1").arg(i + 10));
        if (c.parameterFile) {
            // The parameter file makeConfiguration wrote is removed. An empty replacement means
            // the file stays missing, as in case F.
            QFile::remove(parameterFileIn(folder));
            if (!c.parameterFile->isEmpty()) {
                ASSERT_TRUE(writeFileAtomically(parameterFileIn(folder), *c.parameterFile));
            }
        }
        if (c.rules) {
            ASSERT_TRUE(writeFileAtomically(ruleFileIn(folder), *c.rules));
        }
    }
    const StringTable strings = englishTexts();
    // All nine configurations go into one export, so the reasons given to the ones that share
    // bytes (C and D) can be compared.
    const ExportOutcome outcome = exportDevices(
        exportSources(projects.path()),
        optionsFor(ExportFormat::TtsJson, kDefaultMacVersion, kDefaultPhyVersion), strings);
    QMap<QString, QString> reasons;
    for (const ExportRefusal &refusal : outcome.refusals)
        reasons.insert(refusal.name, refusal.reason);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QDir(projects.path()).filePath(QString::fromLatin1(c.name));
        const ConfigurationFindings findings =
            checkConfiguration(readProjectDocuments(parameterFileIn(folder), ruleFileIn(folder)),
                               strings, CheckScope::FaultsOnly);
        const QString reason = reasons.value(QString::fromLatin1(c.name));
        if (!findings.faults.isEmpty()) {
            // Several faults are joined with a single space into the refusal's reason.
            EXPECT_EQ(reason, findings.faults.join(QLatin1Char(' ')));
        } else if (!findings.usable) {
            // A configuration that cannot be read is refused with the check's own error message.
            EXPECT_EQ(reason, findings.usable.error());
            // C and D have the same broken bytes, but each reason names its own folder's path.
            EXPECT_TRUE(reason.contains(folder)) << reason.toStdString();
        } else {
            EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
        }
    }
    // No rules, nothing to exceed the payload: only H and I are taken.
    EXPECT_EQ(outcome.refusals.size(), int(std::size(cases)) - 2);
    EXPECT_FALSE(reasons.contains(QStringLiteral("H no rule file")));
    EXPECT_FALSE(reasons.contains(QStringLiteral("I fits")));
}

TEST(DeviceExport, OnlyNamedConfigurationsAreExported) {
    Projects projects;
    makeConfiguration(projects.path(), "Alpha", exportableParameters(true), kDevEui);
    makeConfiguration(projects.path(), "Beta", exportableParameters(true), QString());
    const StringTable strings = englishTexts();
    const ExportOptions options =
        optionsFor(ExportFormat::TtsJson, kDefaultMacVersion, kDefaultPhyVersion);
    const ExportOutcome alpha =
        exportDevices(exportSources(projects.path(), {"alpha"}), options, strings);
    ASSERT_TRUE(alpha.ok());
    ASSERT_EQ(alpha.devices.size(), 1);
    // The accepted device carries the name as spelled on disk, not as it was asked for.
    EXPECT_EQ(alpha.devices.first().name, "Alpha"); // its spelling on disk
    // Beta is never named, so its missing DevEUI does not refuse anything here.
    const ExportOutcome missing =
        exportDevices(exportSources(projects.path(), {"Gamma"}), options, strings);
    ASSERT_EQ(missing.refusals.size(), 1);
    // A name with no configuration behind it is itself refused under that name.
    EXPECT_EQ(missing.refusals.first().name, "Gamma");
}

// Options without the application and device-profile ids that optionsFor adds, so ChirpStack's
// need for them can be checked.
ExportOptions withVersions(ExportFormat format, const QString &mac, const QString &phy) {
    ExportOptions options;
    options.format = format;
    options.macVersion = mac;
    options.phyVersion = phy;
    return options;
}

// checkExportOptions judges the options on their own, without reading any configuration.
TEST(DeviceExport, OptionsAreCheckedBeforeAnyConfiguration) {
    ExportOptions notUuids =
        withVersions(ExportFormat::ChirpStackJson, kDefaultMacVersion, kDefaultPhyVersion);
    notUuids.applicationId = QStringLiteral("app");
    notUuids.deviceProfileId = QStringLiteral("profile");
    const struct {
        const char *what;
        ExportOptions options;
        bool usable;
    } cases[] = {
        {"defaults", ExportOptions{}, true},
        {"MAC 1.1", withVersions(ExportFormat::TtsJson, "MAC_V1_1", kDefaultPhyVersion), false},
        {"unknown PHY", withVersions(ExportFormat::TtsJson, kDefaultMacVersion, "PHY_V9"), false},
        {"ChirpStack without ids",
         withVersions(ExportFormat::ChirpStackJson, kDefaultMacVersion, kDefaultPhyVersion), false},
        {"ChirpStack ids no UUIDs", notUuids, false},
        {"ChirpStack with ids",
         optionsFor(ExportFormat::ChirpStackJson, kDefaultMacVersion, kDefaultPhyVersion), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(checkExportOptions(c.options).ok(), c.usable);
    }
}

} // namespace
} // namespace lf
