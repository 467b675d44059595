#pragma once

// The physical floor of a compile: both project files read and parsed by the
// XML parser alone, every element and attribute walked, the numbers read from
// their bytes and both banks' bytes written. Nothing of ours and no Qt: what
// any compile of these files must at least do. Used by floor_pugixml (a
// whole process) and compile_bench (in process).

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace lf::bench {

inline constexpr std::size_t kFloorParameterBankSize = 2048;
inline constexpr std::size_t kFloorAccessBankSize = 8192;

struct FloorBanks {
    std::uint8_t parameters[kFloorParameterBankSize];
    std::uint8_t access[kFloorAccessBankSize];
};

namespace floor_detail {

inline bool readFile(const std::string &path, std::vector<char> &bytes) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bytes.clear();
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return true;
}

inline std::uint32_t number(const char *text) {
    std::uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + std::uint32_t(*text - '0');
    return value;
}

inline bool parse(const std::string &path, pugi::xml_document &document) {
    std::vector<char> bytes;
    if (!readFile(path, bytes))
        return false;
    return bool(document.load_buffer(bytes.data(), bytes.size(),
                                     pugi::parse_default | pugi::parse_comments));
}

} // namespace floor_detail

// False when a file cannot be read or parsed.
inline bool floorCompile(const std::string &parameterFile, const std::string &ruleFile,
                         FloorBanks &banks) {
    std::memset(&banks, 0, sizeof banks);
    pugi::xml_document parameters;
    pugi::xml_document rules;
    if (!floor_detail::parse(parameterFile, parameters) || !floor_detail::parse(ruleFile, rules))
        return false;
    // One byte per parameter element: the element's number, or its text's
    // first bytes.
    std::size_t at = 16;
    for (pugi::xml_node node = parameters.first_child().first_child(); node;
         node = node.next_sibling()) {
        if (node.type() != pugi::node_element)
            continue;
        const char *text = node.child_value();
        banks.parameters[at++ % kFloorParameterBankSize] =
            std::uint8_t(text[0] >= '0' && text[0] <= '9' ? floor_detail::number(text) : text[0]);
    }
    // Eight bytes per rule, from its attributes.
    std::size_t record = 64;
    for (pugi::xml_node list = rules.first_child().first_child(); list;
         list = list.next_sibling()) {
        for (pugi::xml_node row = list.first_child(); row; row = row.next_sibling()) {
            if (row.type() != pugi::node_element)
                continue;
            std::uint8_t *out = banks.access + record % (kFloorAccessBankSize - 8);
            for (pugi::xml_attribute a = row.first_attribute(); a; a = a.next_attribute()) {
                const char *value = a.value();
                const std::uint32_t n = value[0] >= '0' && value[0] <= '9'
                                            ? floor_detail::number(value)
                                            : std::uint32_t(value[0] == 'Y' || value[0] == 'y');
                out[std::strlen(a.name()) % 8] ^= std::uint8_t(n);
            }
            record += 16;
        }
    }
    return true;
}

// Both banks written as two files of the folder (which must exist).
inline bool writeFloorBanks(const std::string &folder, const FloorBanks &banks) {
    const auto write = [](const std::string &path, const std::uint8_t *bytes, std::size_t size) {
        std::FILE *file = std::fopen(path.c_str(), "wb");
        if (!file)
            return false;
        const bool written = std::fwrite(bytes, 1, size, file) == size;
        return std::fclose(file) == 0 && written;
    };
    return write(folder + "/floor_parameters.bin", banks.parameters, sizeof banks.parameters) &&
           write(folder + "/floor_access.bin", banks.access, sizeof banks.access);
}

} // namespace lf::bench
