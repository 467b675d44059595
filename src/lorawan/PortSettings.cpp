/*
 * Reads the payload size and the port mode from the parameter file into PortSettings. Each value
 * falls back to its default on its own. A missing file gives all defaults, and only a file that
 * fails to load is an error.
 */
#include "lorawan/PortSettings.h"

#include "common/TextUtil.h"
#include "common/XmlDocument.h"
#include "params/ParameterFileNames.h"
#include "platform/DocumentFiles.h"

namespace lf {

bool isVariablePortText(const QString &text) {
    return asciiUpper(trimControl(text)) == QLatin1String("VARIABLE");
}

PortSettings portSettingsOf(const xml::ChildIndex &parameterValues) {
    PortSettings settings;
    // Each value on its own: a fault in one leaves the other at its default.
    if (const std::optional<QString> size = parameterValues.text(pargen::kPayloadSize))
        settings.maxPayloadSize = decimalOr(*size, 0);
    // Any port text other than the variable keyword, an empty one included, means one fixed port.
    if (const std::optional<QString> port = parameterValues.text(pargen::kFPort))
        settings.fPortFixed = !isVariablePortText(*port);
    return settings;
}

Result<PortSettings> readPortSettings(const QString &parameterFilePath) {
    const Result<std::optional<XmlDocument>> document = loadXmlDocumentIfPresent(parameterFilePath);
    if (!document)
        return Result<PortSettings>::failure(document.error());
    // An absent document is not an error: it yields the defaults.
    return document.value() ? portSettingsOf(xml::ChildIndex(document.value()->root()))
                            : PortSettings{};
}

} // namespace lf
