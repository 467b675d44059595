/*
 * Tests compileConfiguration, which checks a configuration's ParGen.xml and LoRaWAN_SetAccess.xml,
 * runs BankCompiler, and writes bank1.bin (2048 bytes) and bank2.bin (8192 bytes) into a bin
 * folder. Each test builds a throwaway home with the Configuration helper, writes XML made by
 * parGenXml and ruleXml, and checks the outcome kind. The kind is CheckFailed with a list of
 * faults, PayloadCheckFailed, Error with a message, or Written with both paths. Refusals leave
 * earlier bank files unchanged, and where there were none they create no bin folder. Some tests
 * call BankCompiler directly to reach limits that the check would otherwise refuse first.
 */
#include "image/CompileConfiguration.h"

#include "image/BankCompiler.h"
#include "lang/LanguageFile.h"
#include "lang/StringTable.h"
#include "session/AppContext.h"

#include "support/core/Fakes.h"
#include "support/core/ProjectFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace lf::test {
namespace {

// A configuration folder with both project files and old bank files, so that
// a refused step shows it wrote nothing.
struct Configuration {
    // Each Configuration gets its own TempHome, so the cases do not see one another's files.
    TempHome home;
    QString folder() const { return home.file(QStringLiteral("PROJECTS/Plant")); }
    QString parameterFile() const { return home.file(QStringLiteral("PROJECTS/Plant/ParGen.xml")); }
    QString ruleFile() const {
        return home.file(QStringLiteral("PROJECTS/Plant/LoRaWAN_SetAccess.xml"));
    }
    QString binFolder() const { return home.file(QStringLiteral("PROJECTS/Plant/bin")); }
    void write(const char *name, const QByteArray &bytes) const {
        home.write(QStringLiteral("PROJECTS/Plant/") + QLatin1String(name), bytes);
    }
    // Four-byte contents that no real bank can have, so any rewrite of either file makes
    // oldBanksUntouched false.
    void writeOldBanks() const {
        write("bin/bank1.bin", "old1");
        write("bin/bank2.bin", "old2");
    }
    bool oldBanksUntouched() const {
        return home.read(QStringLiteral("PROJECTS/Plant/bin/bank1.bin")) == "old1" &&
               home.read(QStringLiteral("PROJECTS/Plant/bin/bank2.bin")) == "old2";
    }
    // Fills a fresh table with the default texts on each call, because the tests match messages
    // against their English wording.
    CompileOutcome compile() const {
        StringTable english;
        Load_Default_Texts(english);
        return compileConfiguration(parameterFile(), ruleFile(), binFolder(), english);
    }
};

// ParGen elements that set only LoRa_Payload_Size, to 51.
Elements payload51() {
    return {{QStringLiteral("LoRa_Payload_Size"), QStringLiteral("51")}};
}

// Every row is enabled with "Y" and takes its loop index as its second value, so all count rows
// count toward the 256 limit.
QList<Row> enabledRows(int count, bool uplink) {
    QList<Row> rows;
    for (int i = 0; i < count; ++i)
        rows << (uplink
                     ? uplinkRow(QStringLiteral("Y"), QString::number(i), QStringLiteral("1"))
                     : downlinkRow(QStringLiteral("Y"), QString::number(i), QStringLiteral("1")));
    return rows;
}

// An empty parGen or rules array means that file is not written at all, which is how the
// missing-file cases are made.
struct RefusalCase {
    const char *name;
    QByteArray parGen;
    QByteArray rules;
    QStringList messageParts;
    // The check's refusal (every fault) or the compiler's (error).
    CompileOutcome::Kind kind = CompileOutcome::Kind::Error;
};

TEST(CompileConfiguration, RefusalsNameTheCauseAndWriteNothing) {
    // Thirty-three digits, one more than the 32 that the expected message names for the session
    // key.
    const QString key33 = QString(33, u'A');
    // Cases that leave out the kind expect Error, that is, a refusal from the compiler and not
    // from the check.
    const RefusalCase cases[] = {
        // The rule window cannot show them: saving drops the 257th, so the
        // check refuses before the compiler's own limit is reached.
        {"257 enabled uplink rules",
         parGenXml(payload51()),
         ruleXml(enabledRows(257, true)),
         {QStringLiteral("LoRaWAN Uplink"), QStringLiteral("257 rows")},
         CompileOutcome::Kind::CheckFailed},
        {"257 enabled downlink rules",
         parGenXml(payload51()),
         ruleXml(QList<Row>(), enabledRows(257, false)),
         {QStringLiteral("LoRaWAN Downlink"), QStringLiteral("257 rows")},
         CompileOutcome::Kind::CheckFailed},
        {"a parameter fault",
         parGenXml({{QStringLiteral("Ethernet_IP4"), QStringLiteral("300")}}),
         QByteArray(),
         {QStringLiteral("IP Address 4 must be between 0 and 255")},
         CompileOutcome::Kind::CheckFailed},
        {"no ParGen.xml",
         QByteArray(),
         QByteArray(),
         {QStringLiteral("ParGen.xml is missing"), QStringLiteral("Step 2"),
          QStringLiteral("\"Set Communication\"")},
         CompileOutcome::Kind::CheckFailed},
        {"ABP session key of 33 digits",
         parGenXml({{QStringLiteral("LoRa_Payload_Size"), QStringLiteral("51")},
                    {QStringLiteral("LoRa_Network_Session_Key"), key33}}),
         ruleXml(QList<Row>()),
         {QStringLiteral("LoRa_Network_Session_Key"), QStringLiteral("32"),
          QStringLiteral("ParGen.xml")}},
        {"JoinEUI of 17 digits",
         parGenXml({{QStringLiteral("LoRa_JoinEUI"), QString(17, u'1')}}),
         QByteArray(),
         {QStringLiteral("LoRa_JoinEUI"), QStringLiteral("16")}},
        {"device address of 9 digits",
         parGenXml({{QStringLiteral("LoRa_Device_Address"), QStringLiteral("123456789")}}),
         QByteArray(),
         {QStringLiteral("LoRa_Device_Address"), QStringLiteral("8")}},
        {"malformed ParGen.xml",
         "<Par_Gen>\n<LoRa_Payload_Size>51\n</Par_Gen>",
         ruleXml(QList<Row>()),
         {QStringLiteral("ParGen.xml"), QStringLiteral("line 3")}},
        {"malformed rule file",
         parGenXml(payload51()),
         "<LoRaWAN_Set_Access>\n<LoRaWAN_Uplink>",
         {QStringLiteral("LoRaWAN_SetAccess.xml"), QStringLiteral("line")}},
    };
    // Each case gets a fresh folder. It writes only the non-empty files and the old banks, then
    // expects the message to contain every listed part and the old banks to be unchanged. For a
    // check failure the message is the faults joined by newlines, otherwise it is the error text.
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        Configuration config;
        if (!c.parGen.isEmpty())
            config.write("ParGen.xml", c.parGen);
        if (!c.rules.isEmpty())
            config.write("LoRaWAN_SetAccess.xml", c.rules);
        config.writeOldBanks();
        const CompileOutcome outcome = config.compile();
        EXPECT_EQ(outcome.kind, c.kind);
        const QString told = c.kind == CompileOutcome::Kind::CheckFailed
                                 ? outcome.faults.join(u'\n')
                                 : outcome.error;
        for (const QString &part : c.messageParts)
            EXPECT_TRUE(told.contains(part))
                << told.toStdString() << " lacks " << part.toStdString();
        EXPECT_TRUE(config.oldBanksUntouched());
    }
}

// Calls Compile_Banks directly and so skips the check. Here 257 enabled rows in either list fail,
// with a message that names the list, 256 and the rule file.
TEST(CompileConfiguration, TheCompilerLimitsEnabledRulesTo256OfItsOwn) {
    // Behind the check, which refuses a 257th row of any kind first.
    Configuration config;
    config.write("ParGen.xml", parGenXml(payload51()));
    for (const bool uplink : {true, false}) {
        SCOPED_TRACE(uplink ? "uplink" : "downlink");
        // The same folder is reused, and each write replaces the rule file of the round before.
        config.write("LoRaWAN_SetAccess.xml", uplink
                                                  ? ruleXml(enabledRows(257, true))
                                                  : ruleXml(QList<Row>(), enabledRows(257, false)));
        // A fresh compiler for each round, so no state carries over from the previous compile.
        BankCompiler compiler;
        const Status compiled = compiler.Compile_Banks(config.parameterFile(), config.ruleFile());
        ASSERT_FALSE(compiled.ok());
        for (const char *part :
             {uplink ? "LoRaWAN_Uplink" : "LoRaWAN_Downlink", "256", "LoRaWAN_SetAccess.xml"})
            EXPECT_TRUE(compiled.error().contains(QLatin1String(part)))
                << compiled.error().toStdString() << " lacks " << part;
    }
    // A disabled 257th rule does not count.
    QList<Row> rows = enabledRows(256, true);
    // A 257th row marked "N" leaves 256 enabled rows in each list, which must still compile.
    rows << uplinkRow(QStringLiteral("N"), QStringLiteral("0"), QStringLiteral("1"));
    config.write("LoRaWAN_SetAccess.xml", ruleXml(rows, enabledRows(256, false)));
    BankCompiler compiler;
    EXPECT_TRUE(compiler.Compile_Banks(config.parameterFile(), config.ruleFile()).ok());
}

TEST(CompileConfiguration, LimitsThatStillCompile) {
    // 256 enabled rules in each list, which a fixed port lets the rule window
    // show; an over-long key of the method that is not used is never read.
    Configuration config;
    // The fixed FPort goes with the 256 rows of the comment above. Under OTAA the 40-digit network
    // session key is not read, so it causes no refusal.
    config.write("ParGen.xml",
                 parGenXml({{QStringLiteral("LoRa_Payload_Size"), QStringLiteral("51")},
                            {QStringLiteral("LoRa_FPort"), QStringLiteral("Fixed")},
                            {QStringLiteral("LoRa_Activation_Method"),
                             QStringLiteral("Over-the-Air Activation [OTAA]")},
                            {QStringLiteral("LoRa_Network_Session_Key"), QString(40, u'F')}}));
    config.write("LoRaWAN_SetAccess.xml", ruleXml(enabledRows(256, true), enabledRows(256, false)));
    const CompileOutcome outcome = config.compile();
    ASSERT_EQ(outcome.kind, CompileOutcome::Kind::Written) << outcome.error.toStdString();
    // Both files have their full bank sizes, just as after a compile with no rules.
    EXPECT_EQ(QFileInfo(outcome.bank1Path).size(), 2048);
    EXPECT_EQ(QFileInfo(outcome.bank2Path).size(), 8192);
}

TEST(CompileConfiguration, PayloadCheckFailureWritesNothing) {
    Configuration config;
    config.write("ParGen.xml", parGenXml(payload51()));
    // A single enabled uplink row that the payload check refuses against a payload size of 51. It
    // yields its own kind, distinct from CheckFailed and Error.
    config.write(
        "LoRaWAN_SetAccess.xml",
        ruleXml({uplinkRow(QStringLiteral("Y"), QStringLiteral("0"), QStringLiteral("50"))}));
    config.writeOldBanks();
    EXPECT_EQ(config.compile().kind, CompileOutcome::Kind::PayloadCheckFailed);
    EXPECT_TRUE(config.oldBanksUntouched());
}

// No bin folder exists beforehand. A ParGen.xml without elements and no rule file at all still
// compile, and bin is created for the output.
TEST(CompileConfiguration, CreatesTheMissingBinFolder) {
    Configuration config;
    config.write("ParGen.xml", parGenXml({}));
    const CompileOutcome outcome = config.compile();
    ASSERT_EQ(outcome.kind, CompileOutcome::Kind::Written) << outcome.error.toStdString();
    EXPECT_EQ(outcome.bank1Path, QDir(config.binFolder()).filePath(QStringLiteral("bank1.bin")));
    EXPECT_EQ(config.home.read(QStringLiteral("PROJECTS/Plant/bin/bank1.bin")).size(), 2048);
    EXPECT_EQ(config.home.read(QStringLiteral("PROJECTS/Plant/bin/bank2.bin")).size(), 8192);
}

TEST(CompileConfiguration, WriteFailuresNameThePathAndStop) {
    {
        SCOPED_TRACE("bin is a file");
        Configuration config;
        config.write("ParGen.xml", parGenXml({}));
        // A plain file named bin keeps the folder from being made, and the error names the bin
        // path with native separators.
        config.write("bin", "not a folder");
        const CompileOutcome outcome = config.compile();
        EXPECT_EQ(outcome.kind, CompileOutcome::Kind::Error);
        EXPECT_TRUE(outcome.error.contains(QDir::toNativeSeparators(config.binFolder())))
            << outcome.error.toStdString();
    }
    {
        SCOPED_TRACE("bank1.bin cannot be replaced: bank2.bin is not attempted");
        Configuration config;
        config.write("ParGen.xml", parGenXml({}));
        // A folder sitting at the bank1.bin path cannot be replaced by a file. Writing stops
        // there, so bank2.bin never appears.
        config.home.makeFolder(QStringLiteral("PROJECTS/Plant/bin/bank1.bin"));
        const CompileOutcome outcome = config.compile();
        EXPECT_EQ(outcome.kind, CompileOutcome::Kind::Error);
        EXPECT_TRUE(outcome.error.contains(QStringLiteral("bank1.bin")))
            << outcome.error.toStdString();
        EXPECT_FALSE(
            QFileInfo::exists(QDir(config.binFolder()).filePath(QStringLiteral("bank2.bin"))));
    }
}

TEST(CompileConfiguration, FromTheContextWritesIntoTheConfigurationsBin) {
    Configuration config;
    config.write("ParGen.xml", parGenXml({}));
    AppContext context;
    // A context with no active configuration folder is refused with Error.
    EXPECT_EQ(compileConfiguration(context).kind, CompileOutcome::Kind::Error); // nothing open
    context.activeConfigurationFolder = config.folder();
    const CompileOutcome outcome = compileConfiguration(context);
    ASSERT_EQ(outcome.kind, CompileOutcome::Kind::Written) << outcome.error.toStdString();
    EXPECT_EQ(outcome.bank2Path, QDir(config.binFolder()).filePath(QStringLiteral("bank2.bin")));

    // Deleted meanwhile: refused, and the folder is not made up again.
    QDir(config.folder()).removeRecursively();
    // Once the configuration folder has been removed, compiling is refused with "no longer
    // exists", and the folder is not recreated. Compare this with the missing bin folder, which is
    // created.
    const CompileOutcome gone = compileConfiguration(context);
    EXPECT_EQ(gone.kind, CompileOutcome::Kind::Error);
    EXPECT_TRUE(gone.error.contains(QStringLiteral("no longer exists")))
        << gone.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(config.folder()));
}

TEST(CompileConfiguration, NothingIsSavedAfterARefusedCompile) {
    Configuration config;
    config.write("ParGen.xml", parGenXml({}));
    // A configuration without bank files gets no bin folder from a refusal.
    config.write("LoRaWAN_SetAccess.xml", "<broken>");
    // The broken rule file gives Error, and no bin folder is made.
    EXPECT_EQ(config.compile().kind, CompileOutcome::Kind::Error);
    EXPECT_FALSE(QFileInfo::exists(config.binFolder()));
    // A compiler refused after a good compile has dropped the earlier banks.
    QFile::remove(config.ruleFile());
    BankCompiler compiler;
    ASSERT_TRUE(compiler.Compile_Banks(config.parameterFile(), config.ruleFile()).ok());
    config.write("LoRaWAN_SetAccess.xml", "<broken>");
    // A failed Compile_Banks on the same compiler drops the banks of its earlier success. That is
    // why writeBankFiles then fails and still creates no bin folder.
    EXPECT_FALSE(compiler.Compile_Banks(config.parameterFile(), config.ruleFile()).ok());
    EXPECT_FALSE(compiler.writeBankFiles(config.binFolder()).ok());
    EXPECT_FALSE(QFileInfo::exists(config.binFolder()));
}

} // namespace
} // namespace lf::test
