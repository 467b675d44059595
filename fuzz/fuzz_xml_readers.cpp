// One input, read as each of the tool's XML files: ParGen.xml,
// LoRaWAN_SetAccess.xml and Linkforger.xml through their readers, then what
// check and compile do with what was read, the bank compiler reading the same
// documents its own way.

#include "FuzzInput.h"

#include "common/XmlDocument.h"
#include "image/BankDecoder.h"
#include "image/PayloadCheck.h"
#include "image/ProjectDocuments.h"
#include "image/BankCompiler.h"
#include "lang/LanguageFile.h"
#include "lorawan/PortSettings.h"
#include "lorawan/RuleCheck.h"
#include "lorawan/RuleFile.h"
#include "params/ParameterFile.h"
#include "params/ParameterValidation.h"
#include "session/SettingsFile.h"

using namespace lf;

namespace {

const StringTable &englishTexts() {
    static const StringTable table = [] {
        StringTable t;
        Load_Default_Texts(t);
        return t;
    }();
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes = fuzz::inputBytes(data, size);
    const QString path = QStringLiteral("fuzz.xml");

    const Result<XmlDocument> document = XmlDocument::parse(bytes, path);
    const Result<ParameterSet> parameters = parseParameterFile(bytes, path);
    const Result<RuleTables> rules = parseRuleFile(bytes, path);
    const SettingsReading settings = parseSettingsFile(bytes, path);
    // One parser behind every reader: each refuses exactly what it refuses,
    // and says why.
    fuzz::require(parameters.ok() == document.ok(), "the parameter reader agrees with the parser");
    fuzz::require(rules.ok() == document.ok(), "the rule reader agrees with the parser");
    fuzz::require(settings.problem.isEmpty() == document.ok(),
                  "the settings reader agrees with the parser");
    if (!document) {
        fuzz::require(!document.error().isEmpty(), "a refusal says why");
        return 0;
    }

    const StringTable &strings = englishTexts();
    checkParameters(parameters.value(), strings);
    for (const PortSettings &ports : {PortSettings{}, PortSettings{11, false}}) {
        checkRuleTables(rules.value(), ports, strings);
        for (const RuleGap &gap : ruleGaps(rules.value()))
            ruleGapMessage(gap, strings);
    }

    // The same bytes as both files; a document is not copied, so each is parsed.
    const ProjectDocuments documents =
        projectDocumentsOf(path, path, std::move(XmlDocument::parse(bytes, path).value()),
                           std::move(XmlDocument::parse(bytes, path).value()));
    if (const auto misfit = firstPayloadMisfit(documents))
        payloadMisfitMessage(*misfit);
    BankCompiler compiler;
    if (compiler.Compile_Banks(documents)) {
        fuzz::require(decodeBank(compiler.parameterImage()).ok(), "bank 1 decodes");
        fuzz::require(decodeBank(compiler.accessImage()).ok(), "bank 2 decodes");
    }
    return 0;
}
