// The bank compiler's whole compile and its files; the banks themselves are
// built in ParameterBank.cpp and AccessBank.cpp.

#include "image/BankCompiler.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "image/BankBytes.h"
#include "platform/FileWriting.h"

#include <QDir>

namespace lf {

namespace {
namespace P = bank::param;
namespace A = bank::access;
} // namespace

Status BankCompiler::Compile_Banks(const QString &parameterFilePath, const QString &ruleFilePath) {
    const Result<ProjectDocuments> documents =
        loadProjectDocuments(parameterFilePath, ruleFilePath);
    if (!documents) {
        m_parameterImage.clear();
        m_accessImage.clear();
        return Status::failure(documents.error());
    }
    return Compile_Banks(documents.value());
}

Status BankCompiler::Compile_Banks(const ProjectDocuments &documents) {
    // Nothing of an earlier compile may be saved after a refused one.
    m_parameterImage.clear();
    m_accessImage.clear();

    Default_Parameter_Bank();
    Default_LoRaWAN_Block();
    if (documents.parameters) {
        Fill_Parameter_Bank(documents.parameterValues);
        if (Status s = readLoRaWANSettings(documents.parameterValues, documents.parameterFilePath);
            !s)
            return s;
    }
    bank::put32(m_parameterBank.data() + P::kLoadAddress, A::kLoadAddress);
    if (Status s = Read_Access_Table(A::kLoadAddress,
                                     documents.rules ? documents.rules->root() : xml::Node(),
                                     documents.ruleFilePath);
        !s)
        return s;
    Image_Parameter_Bank();
    Image_Access_Bank();
    return {};
}

Status BankCompiler::writeBankFiles(const QString &folder) const {
    if (m_parameterImage.size() != P::kSize || m_accessImage.size() != A::kSize)
        return Status::failure(toolMessage(ToolMessage::NothingCompiled));
    if (Status s = ensureFolder(folder, true); !s)
        return s;
    const QDir dir(folder);
    // Replaced as a pair, never one without the other. Not synced: the banks
    // are compiled anew before every update. The access bank carries the
    // LoRaWAN keys.
    return writeFilesAtomically({{dir.filePath(QLatin1String(bank::kParameterBankFileName)),
                                  m_parameterImage, FileAccess::Ordinary},
                                 {dir.filePath(QLatin1String(bank::kAccessBankFileName)),
                                  m_accessImage, FileAccess::OwnerOnly}},
                                Durability::Rebuildable);
}

} // namespace lf
