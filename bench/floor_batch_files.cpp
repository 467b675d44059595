// The floor of a batch: the file work alone, without Qt or anything of ours.
// Per row a folder with a bin folder, the four files of a configuration of the
// given sizes, the folder renamed into place; with --sync, the rows written
// unsynced, one syncfs, the renames, an fsync of the folder that holds them
// (as the batch does). Prints the milliseconds taken: the CPU time (user and
// system) without --sync, the wall time with it.
//
//   floor_batch_files DIR ROWS PARGEN RULES BANK1 BANK2 [--sync]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeFile(const std::string &path, const std::vector<char> &data, mode_t mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, data.data(), data.size()) == ssize_t(data.size());
    return ::close(fd) == 0 && written;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: %s DIR ROWS PARGEN RULES BANK1 BANK2 [--sync]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const int rows = std::atoi(argv[2]);
    const std::vector<char> files[] = {
        std::vector<char>(std::size_t(std::atol(argv[3])), 'p'),
        std::vector<char>(std::size_t(std::atol(argv[4])), 'r'),
        std::vector<char>(std::size_t(std::atol(argv[5])), '1'),
        std::vector<char>(std::size_t(std::atol(argv[6])), '2'),
    };
    const bool sync = argc > 7 && std::strcmp(argv[7], "--sync") == 0;
    const std::string work = dir + "/.work";
    const auto start = std::chrono::steady_clock::now();
    timespec cpuStart{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
    if (::mkdir(work.c_str(), 0777) != 0) {
        std::perror(work.c_str());
        return 1;
    }
    const int workFd = ::open(work.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool ok = workFd >= 0;
    for (int i = 0; ok && i < rows; ++i) {
        const std::string row = work + "/" + std::to_string(i);
        ok = ::mkdir(row.c_str(), 0777) == 0 && writeFile(row + "/ParGen.xml", files[0], 0600) &&
             writeFile(row + "/LoRaWAN_SetAccess.xml", files[1], 0666) &&
             ::mkdir((row + "/bin").c_str(), 0777) == 0 &&
             writeFile(row + "/bin/bank1.bin", files[2], 0666) &&
             writeFile(row + "/bin/bank2.bin", files[3], 0600);
        if (ok && !sync)
            ok = ::rename(row.c_str(), (dir + "/Row-" + std::to_string(i)).c_str()) == 0;
    }
    if (ok && sync) {
        ok = ::syncfs(workFd) == 0;
        for (int i = 0; ok && i < rows; ++i)
            ok = ::rename((work + "/" + std::to_string(i)).c_str(),
                          (dir + "/Row-" + std::to_string(i)).c_str()) == 0;
        const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = ok && dirFd >= 0 && ::fsync(dirFd) == 0;
        if (dirFd >= 0)
            ::close(dirFd);
    }
    if (workFd >= 0)
        ::close(workFd);
    ::rmdir(work.c_str());
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    timespec cpuEnd{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
    const double cpu = double(cpuEnd.tv_sec - cpuStart.tv_sec) * 1e3 +
                       double(cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e6;
    if (!ok) {
        std::perror("floor_batch_files");
        return 1;
    }
    std::printf("%.3f\n", sync ? wall.count() : cpu);
    return 0;
}
