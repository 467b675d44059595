#include "image/PayloadCheck.h"

#include "common/TextUtil.h"
#include "common/ToolMessages.h"
#include "lorawan/PortSettings.h"
#include "lorawan/RuleFileNames.h"

namespace lf {

namespace {

// The payload size as the rule window reads it: 0 when not set.
int payloadSize(const ProjectDocuments &documents) {
    return documents.parameters ? portSettingsOf(documents.parameterValues).maxPayloadSize : 0;
}

} // namespace

std::optional<PayloadMisfit> firstPayloadMisfit(const ProjectDocuments &documents) {
    const qint64 payload = payloadSize(documents);
    if (!documents.rules)
        return std::nullopt;
    const xml::Node uplink = xml::childElement(documents.rules->root(), rulefile::kUplinkList);
    int rule = -1;
    for (xml::Node row = uplink.firstChild(); !row.isNull(); row = row.nextSibling()) {
        // The grid numbers the row elements; comments are no rows.
        if (row.isElement())
            ++rule;
        // The rules that the compiler puts into the device, not only those
        // whose Enable reads exactly "Y": a hand-edited " y " or a missing
        // Enable compiles too and must fit the payload as well.
        // Read from the values' bytes: a text is made only for the message.
        static constexpr QLatin1String names[] = {rulefile::kEnable, rulefile::kNumByte};
        std::optional<std::string_view> values[std::size(names)];
        xml::attributeBytes(row, names, values);
        if (!compilesAsRule(row, values[0]))
            continue;
        const std::optional<std::string_view> &numByte = values[1];
        const qint64 count = numByte ? decimalUtf8Or(*numByte, -1) : -1;
        // 64-bit so that P - 2 cannot wrap for an extreme payload text.
        if (count < 0 || count > payload - 2) {
            return PayloadMisfit{
                rule,
                numByte ? QString::fromUtf8(numByte->data(), qsizetype(numByte->size()))
                        : QString(),
                payload - 2};
        }
    }
    return std::nullopt;
}

bool Check_Config_LoraWAN(const ProjectDocuments &documents) {
    return !firstPayloadMisfit(documents);
}

QString payloadMisfitMessage(const PayloadMisfit &misfit) {
    return toolMessage(ToolMessage::PayloadMisfit,
                       {argument(misfit.rule), misfit.numByte, argument(misfit.limit)});
}

Result<bool> Check_Config_LoraWAN(const QString &parameterFilePath, const QString &ruleFilePath) {
    Result<ProjectDocuments> documents = loadProjectDocuments(parameterFilePath, ruleFilePath);
    if (!documents)
        return Result<bool>::failure(documents.error());
    return Check_Config_LoraWAN(documents.value());
}

} // namespace lf
