#pragma once

// The bank compiler: turns the two project files of a configuration into the
// parameter bank (bank1.bin, 2048 bytes) and the access-table bank (bank2.bin,
// 8192 bytes) that the updater writes into the device. Layout: BankLayout.h;
// the settings texts become codes by BankCodes.h.

#include "common/Result.h"
#include "image/BankCodes.h"
#include "image/BankLayout.h"
#include "image/ProjectDocuments.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace lf {

// The LoRaWAN settings block at the start of bank 2, field by field.
struct LoRaWANSettings {
    std::uint8_t rfBand = 0;
    std::uint8_t networkType = 0;
    std::uint8_t activationMethod = 0;
    std::uint8_t dataRate = bank::access::settings::kDefaultDataRate;
    std::array<std::uint8_t, 4> deviceAddress{};
    std::array<std::uint8_t, 8> joinEui{};
    std::array<std::uint8_t, 16> networkSessionKey{};
    std::array<std::uint8_t, 16> applicationSessionKey{};
    std::array<std::uint8_t, 16> applicationKey{};
    std::uint8_t adaptiveDataRate = 0;
    std::uint8_t transmissionType = 0;
    std::uint8_t payloadSize = bank::access::settings::kDefaultPayloadSize;
    std::uint8_t portMode = 0;
    std::uint32_t transmitInterval = bank::access::settings::kDefaultTransmitInterval;
    std::uint32_t uplinkTableAddress = 0;
    std::uint32_t downlinkTableAddress = 0;
    std::uint16_t uplinkCount = 0;
    std::uint16_t downlinkCount = 0;
    std::uint8_t frequencySubBand = 0;
    std::uint8_t linkCheckPeriod = bank::access::settings::kDefaultLinkCheckPeriod;
};

// One 12-byte rule record of the uplink or downlink table.
struct RuleRecord {
    std::uint16_t startByte = 0;
    std::uint16_t numByte = 0;
    std::uint8_t triggers = 0;
    std::uint8_t port = 0;
    std::uint32_t time = 0;
    bool operator==(const RuleRecord &) const = default;
};

using RuleTable = std::array<RuleRecord, bank::access::kTableRecords>;

// Holds one compile's data: the parameter bank, the LoRaWAN settings block,
// the two rule tables and the two bank images. Every compile starts from the
// defaults, so the images depend only on the project files of that moment.
class BankCompiler {
public:
    // Runs the whole compile in its order:
    // Default_Parameter_Bank, Default_LoRaWAN_Block, (with a parameter file)
    // Fill_Parameter_Bank and the LoRaWAN settings, the load address at 1628,
    // Read_Access_Table, Image_Parameter_Bank, Image_Access_Bank.
    //
    // Refuses (and leaves both images empty) when a file is not well-formed XML,
    // when a list holds more than 256 enabled rules, or when a hex text that is
    // read is longer than its field; the message names the file and the list
    // or element.
    Status Compile_Banks(const QString &parameterFilePath, const QString &ruleFilePath);
    Status Compile_Banks(const ProjectDocuments &documents);

    // Writes bank1.bin and bank2.bin into folder (a configuration's bin, or
    // any other), creating it when it is missing. The two are replaced
    // together (writeFilesAtomically): a failure leaves both old files and
    // names the path and the system's reason. Fails when nothing has been
    // compiled.
    Status writeBankFiles(const QString &folder) const;

    // The steps, public so that each can be checked by itself.
    void Default_Parameter_Bank();
    // values are the root's children of the parameter file (ProjectDocuments).
    void Fill_Parameter_Bank(const xml::ChildIndex &values);
    void Image_Parameter_Bank();
    void Default_LoRaWAN_Block();
    // The LoRaWAN settings from the parameter file, in the same pass as
    // Fill_Parameter_Bank. Fails on a hex text longer than its field.
    Status readLoRaWANSettings(const xml::ChildIndex &values, const QString &pathForMessages);
    // ruleRoot is the first node of the rule file; null without a rule file.
    Status Read_Access_Table(std::uint32_t loadAddress, const xml::Node &ruleRoot,
                             const QString &pathForMessages);
    int Image_Access_Bank();

    const std::array<std::uint8_t, bank::param::kSize> &parameterBank() const {
        return m_parameterBank;
    }
    const LoRaWANSettings &settings() const { return m_settings; }
    const RuleTable &uplinkTable() const { return m_uplink; }
    const RuleTable &downlinkTable() const { return m_downlink; }

    // The compiled images: 2048 and 8192 bytes after a successful compile,
    // empty before and after a refused one.
    const QByteArray &parameterImage() const { return m_parameterImage; }
    const QByteArray &accessImage() const { return m_accessImage; }

private:
    Status readTable(const xml::Node &list, bool uplink, const QString &pathForMessages);

    std::array<std::uint8_t, bank::param::kSize> m_parameterBank{};
    LoRaWANSettings m_settings;
    RuleTable m_uplink{};
    RuleTable m_downlink{};
    QByteArray m_parameterImage;
    QByteArray m_accessImage;
};

// The byte sum of offsets 0 .. 2043 of a parameter bank, as stored at 2044.
std::uint32_t parameterBankChecksum(const std::uint8_t *bank);

} // namespace lf
