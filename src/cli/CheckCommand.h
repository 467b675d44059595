#pragma once

#include "cli/CliCommand.h"
#include "common/Result.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace lf {
class StringTable;
}

namespace lf::cli {

// One project file of a configuration that `check` inspects.
class ConfigurationChecker {
public:
    virtual ~ConfigurationChecker() = default;
    // The faults found, in the order the configurator reports them; a failure
    // when the file cannot be used at all (unreadable, malformed XML).
    virtual Result<QStringList> check(const QString &configurationFolder,
                                      const StringTable &strings) const = 0;
    // What may be intended and never blocks a save: printed after every
    // fault, each line prefixed "warning: ", and without effect on the exit
    // code. Asked only when every check could read its file.
    virtual Result<QStringList> warnings(const QString &configurationFolder,
                                         const StringTable &strings) const;
};

// ParGen.xml, read as the parameter window reads it (missing file: defaults),
// checked with the window's validation rules.
class ParameterFileChecker : public ConfigurationChecker {
public:
    Result<QStringList> check(const QString &configurationFolder,
                              const StringTable &strings) const override;
};

// Checks a configuration folder and prints every fault, one per line: the
// parameter faults first, then those of the checkers that follow; then the
// warnings.
class CheckCommand : public CliCommand {
public:
    CheckCommand();
    QString name() const override { return QStringLiteral("check"); }
    QString synopsis() const override {
        return QStringLiteral("check CONFIG_DIR [--language-file FILE]");
    }
    QString summary() const override {
        return QStringLiteral("print every fault of the configuration in CONFIG_DIR, in the "
                              "language of FILE (English by default)");
    }
    int run(const QStringList &arguments, CliStreams &io) override;

private:
    std::vector<std::unique_ptr<ConfigurationChecker>> m_checkers;
};

} // namespace lf::cli
