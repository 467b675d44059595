#include "lorawan/PortSettings.h"

#include "common/AtomicFile.h"
#include "common/TextUtil.h"
#include "common/XmlDocument.h"
#include "params/ParameterFileNames.h"

namespace lf {

bool isVariablePortText(const QString &text) {
    return asciiUpper(trimControl(text)) == QLatin1String("VARIABLE");
}

PortSettings portSettingsOf(const QDomNode &parameterRoot) {
    PortSettings settings;
    // Each value on its own: a fault in one leaves the other at its default.
    if (const std::optional<QString> size = xml::childText(parameterRoot, pargen::kPayloadSize))
        settings.maxPayloadSize = decimalOr(*size, 0);
    if (const std::optional<QString> port = xml::childText(parameterRoot, pargen::kFPort))
        settings.fPortFixed = !isVariablePortText(*port);
    return settings;
}

Result<PortSettings> readPortSettings(const QString &parameterFilePath) {
    const Result<bool> present = fileIsPresent(parameterFilePath);
    if (!present)
        return Result<PortSettings>::failure(present.error());
    if (!present.value())
        return PortSettings{};
    const Result<XmlDocument> document = XmlDocument::load(parameterFilePath);
    if (!document)
        return Result<PortSettings>::failure(document.error());
    return portSettingsOf(document->root());
}

} // namespace lf
