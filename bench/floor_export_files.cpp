// The floor of an export: the file work and the parse alone, without Qt or
// anything of ours. The configuration folders of PROJECTS in name order
// (case ignored), per folder ParGen.xml, LoRaWAN_SetAccess.xml and DevEUI.txt
// read and the two XML files parsed with pugixml as the compile's floor
// parses them (bench/PugixmlFloor.h), the device's values taken
// from ParGen.xml, and OUT written as The Things Stack's JSON stream
// (tts-json, the bytes `linkforger-cli export --format tts-json` writes for
// plain ASCII names): a temporary beside it, mode 0600, synced and renamed.
// Prints the CPU time (user and system) in milliseconds. With
// --same-rules-once, a rule file of the same bytes as the one before is read
// but not parsed again (the shortcut the export takes for a fleet that shares
// its rule file).
//
//   floor_export_files PROJECTS OUT [--same-rules-once]

#include "bench/PugixmlFloor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool readFile(const std::string &path, std::string &out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    out.resize(ok ? std::size_t(info.st_size) : 0);
    ok = ok && ::read(fd, out.data(), out.size()) == ssize_t(out.size());
    ::close(fd);
    return ok;
}

std::string trimmed(std::string text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && blank(text[first]))
        ++first;
    return text.substr(first);
}

std::string deviceId(const std::string &name) {
    std::string id;
    for (const char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            id += c;
        else if (c >= 'A' && c <= 'Z')
            id += char(c - 'A' + 'a');
        else if (!id.empty() && id.back() != '-')
            id += '-';
    }
    while (!id.empty() && id.back() == '-')
        id.pop_back();
    if (id.size() > 36)
        id.resize(36);
    while (!id.empty() && id.back() == '-')
        id.pop_back();
    return id;
}

std::string frequencyPlan(const std::string &band, const std::string &subBand) {
    if (band == "AS923")
        return "AS_923";
    if (band == "EU868")
        return "EU_863_870";
    if (band == "KR920")
        return "KR_920_923_TTN";
    if (band == "IN865")
        return "IN_865_867";
    if (band == "AU915")
        return "AU_915_928_FSB_" + subBand;
    if (band == "US915" || band == "US915-Hybrid")
        return "US_902_928_FSB_" + subBand;
    return {};
}

std::string key(const std::string &indent, const std::string &value) {
    return "{\n" + indent + "    \"key\": \"" + value + "\"\n" + indent + "}";
}

} // namespace

int main(int argc, char **argv) {
    const bool sameRulesOnce = argc == 4 && std::strcmp(argv[3], "--same-rules-once") == 0;
    if (argc != 3 && !sameRulesOnce) {
        std::fprintf(stderr, "usage: %s PROJECTS OUT [--same-rules-once]\n", argv[0]);
        return 2;
    }
    const std::string projects = argv[1];
    const std::string out = argv[2];
    timespec cpuStart{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);

    std::vector<std::string> names;
    DIR *dir = ::opendir(projects.c_str());
    if (!dir) {
        std::perror(projects.c_str());
        return 1;
    }
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.' && entry->d_type == DT_DIR)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        return ::strcasecmp(a.c_str(), b.c_str()) < 0;
    });

    std::string file;
    std::string devEui, ruleBytes, lastRuleBytes;
    for (const std::string &name : names) {
        const std::string folder = projects + "/" + name + "/";
        pugi::xml_document parameters, rules;
        const std::string ruleFile = folder + "LoRaWAN_SetAccess.xml";
        bool read = lf::bench::floor_detail::parse(folder + "ParGen.xml", parameters) &&
                    readFile(folder + "DevEUI.txt", devEui);
        if (!sameRulesOnce) {
            read = read && lf::bench::floor_detail::parse(ruleFile, rules);
        } else if (read && readFile(ruleFile, ruleBytes) && ruleBytes != lastRuleBytes) {
            read = bool(rules.load_buffer(ruleBytes.data(), ruleBytes.size(),
                                          pugi::parse_default | pugi::parse_comments));
            lastRuleBytes = ruleBytes;
        }
        if (!read) {
            std::fprintf(stderr, "%s: unreadable\n", folder.c_str());
            return 1;
        }
        const pugi::xml_node root = parameters.first_child();
        const auto value = [&](const char *element) {
            return trimmed(root.child(element).text().as_string());
        };
        const bool otaa = value("LoRa_Activation_Method").find("[OTAA]") != std::string::npos;
        file += "{\n    \"frequency_plan_id\": \"" +
                frequencyPlan(value("LoRa_RF_Band"), value("LoRa_Frequency_SubBand")) +
                "\",\n    \"ids\": {\n        \"dev_eui\": \"" + trimmed(devEui) +
                "\",\n        \"device_id\": \"" + deviceId(name) +
                "\",\n        \"join_eui\": \"" + value("LoRa_JoinEUI") +
                "\"\n    },\n    \"lorawan_phy_version\": \"PHY_V1_0_2_REV_B\",\n"
                "    \"lorawan_version\": \"MAC_V1_0_2\",\n    \"name\": \"" +
                name + "\",\n";
        if (otaa)
            file += "    \"root_keys\": {\n        \"app_key\": " +
                    key("        ", value("LoRa_Application_Key")) + "\n    },\n";
        else
            file += "    \"session\": {\n        \"dev_addr\": \"" + value("LoRa_Device_Address") +
                    "\",\n        \"keys\": {\n            \"app_s_key\": " +
                    key("            ", value("LoRa_Application_Session_Key")) +
                    ",\n            \"f_nwk_s_int_key\": " +
                    key("            ", value("LoRa_Network_Session_Key")) +
                    "\n        }\n    },\n";
        file += std::string("    \"supports_join\": ") + (otaa ? "true" : "false") + "\n}\n";
    }

    const std::string temporary = out + ".floor-tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && ::write(fd, file.data(), file.size()) == ssize_t(file.size()) &&
              ::fsync(fd) == 0;
    if (fd >= 0)
        ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), out.c_str()) == 0;
    timespec cpuEnd{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
    if (!ok) {
        std::perror(out.c_str());
        return 1;
    }
    std::printf("%.3f\n", double(cpuEnd.tv_sec - cpuStart.tv_sec) * 1e3 +
                              double(cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e6);
    return 0;
}
