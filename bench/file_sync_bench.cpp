// What syncing costs: the bank pair (2048 + 8192 bytes) and a settings-sized
#include "platform/FileWriting.h"
// file replaced atomically, synced to the disk or left to the system's cache.
// The figure is about the disk, so the files go where LF_BENCH_DIR says (by
// default the system's temporary folder), never to a tmpfs unless asked.

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString benchFolder() {
    const QByteArray chosen = qgetenv("LF_BENCH_DIR");
    return chosen.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(chosen);
}

void bankPair(benchmark::State &state) {
    QTemporaryDir dir(QDir(benchFolder()).filePath(QStringLiteral("file_sync_bench-XXXXXX")));
    const QList<lf::FileContent> banks{
        {dir.filePath(QStringLiteral("bank1.bin")), QByteArray(2048, '\1')},
        {dir.filePath(QStringLiteral("bank2.bin")), QByteArray(8192, '\2'),
         lf::FileAccess::OwnerOnly}};
    const auto durability = lf::Durability(state.range(0));
    for (auto _ : state) {
        if (!lf::writeFilesAtomically(banks, durability))
            state.SkipWithError("the banks could not be written");
    }
    state.SetLabel(durability == lf::Durability::Synced ? "synced" : "not synced");
}
BENCHMARK(bankPair)
    ->Arg(int(lf::Durability::Rebuildable))
    ->Arg(int(lf::Durability::Synced))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void settingsFile(benchmark::State &state) {
    QTemporaryDir dir(QDir(benchFolder()).filePath(QStringLiteral("file_sync_bench-XXXXXX")));
    const QString path = dir.filePath(QStringLiteral("Linkforger.xml"));
    const QByteArray data(400, 'x');
    const auto durability = lf::Durability(state.range(0));
    for (auto _ : state) {
        if (!lf::writeFileAtomically(path, data, durability))
            state.SkipWithError("the file could not be written");
    }
    state.SetLabel(durability == lf::Durability::Synced ? "synced" : "not synced");
}
BENCHMARK(settingsFile)
    ->Arg(int(lf::Durability::Rebuildable))
    ->Arg(int(lf::Durability::Synced))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    std::printf("files in %s\n", qPrintable(benchFolder()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
