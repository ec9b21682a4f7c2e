// The cloud copy of a 2 MB save folder: packing it into the entity (zip, Base64, chunks) and
// unpacking a downloaded entity into the staging folder with its checks and the swap. Goals:
// under 60 ms and 80 ms. The packing and the staging run on the cloud manager's worker; the parts
// left on the main thread (reading the answer, the swap) are measured on their own: goal 16 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/SaveArchive.h"
#include "foundation/Base64.h"
#include "game/GameServices.h"
#include "game/SaveFolderRestore.h"
#include "online/CloudEntity.h"

namespace fs = std::filesystem;

namespace {

class MemoryFiles : public SaveFileStore {
  public:
    bool loadFile(const std::string& path, std::string& text) override {
        const auto found = files.find(path);
        if (found == files.end()) return false;
        text = found->second;
        return true;
    }
    bool saveFile(const std::string& path, const std::string& text) override {
        files[path] = text;
        return true;
    }
    bool fileExists(const std::string& path) override { return files.count(path) != 0; }
    std::string setAside(const std::string&) override { return {}; }
    std::map<std::string, std::string> files;
};

// Twenty game saves of about 100 KB of reaction records each.
MemoryFiles& folder(std::vector<std::string>& names) {
    static MemoryFiles files;
    static std::vector<std::string> made;
    if (made.empty()) {
        std::mt19937 random(11);
        for (int f = 0; f < 20; ++f) {
            std::string text = "<Game>";
            while (text.size() < 100000)
                text += "<Reaction a=\"" + std::to_string(random() % 400) + "\" b=\"" +
                        std::to_string(random() % 400) + "\" t=\"" + std::to_string(random()) + "\"/>";
            text += "</Game>";
            const std::string name = "game_" + std::to_string(f) + ".xml";
            files.files["/saves/" + name] = text;
            made.push_back(name);
        }
    }
    names = made;
    return files;
}

std::string packedEntity() {
    std::vector<std::string> names;
    MemoryFiles& files = folder(names);
    const auto archive = packSaveFiles(names, false, files, "/saves", 0, true);
    cloud::EntityFields fields;
    fields.keys = cloud::keysOf("1000237");
    fields.progress = {120, 4, 9};
    fields.base64Saves = base64Encode(reinterpret_cast<const uint8_t*>(archive->data()), archive->size());
    return cloud::buildEntity("store.test", cloud::entityAddress("ZentriAltoFacebookSaves", fields.keys), fields);
}

void BM_PackFolderIntoEntity(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string entity = packedEntity();
        bytes = entity.size();
        benchmark::DoNotOptimize(entity.data());
    }
    state.counters["entity_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PackFolderIntoEntity)->Unit(benchmark::kMillisecond);

void BM_UnpackEntityIntoFolder(benchmark::State& state) {
    const std::string entity = packedEntity();
    const fs::path root = fs::temp_directory_path() / ("zentri-bench-cloud-" + std::to_string(::getpid()));
    const std::string user = (root / "user").string();
    fs::create_directories(user);
    DeviceSaveFileStore files;
    for (auto _ : state) {
        const auto read = cloud::readEntity(entity);
        const auto archive = cloud::decodeBase64(read->base64Saves);
        if (restoreSaveFolder(reinterpret_cast<const uint8_t*>(archive->data()), archive->size(), files, user) !=
            RestoreResult::Restored)
            state.SkipWithError("the restore failed");
    }
    fs::remove_all(root);
}
BENCHMARK(BM_UnpackEntityIntoFolder)->Unit(benchmark::kMillisecond);

// The worker's part of a download: the kept archive checked, parsed and staged beside the folder.
void BM_WorkerStagesTheArchive(benchmark::State& state) {
    const std::string entity = packedEntity();
    const auto read = cloud::readEntity(entity);
    const auto archive = cloud::decodeBase64(read->base64Saves);
    const fs::path root = fs::temp_directory_path() / ("zentri-bench-stage-" + std::to_string(::getpid()));
    const std::string user = (root / "user").string();
    fs::create_directories(user);
    DeviceSaveFileStore files;
    for (auto _ : state) {
        if (stageSaveFolder(reinterpret_cast<const uint8_t*>(archive->data()), archive->size(), files, user) !=
            RestoreResult::Restored)
            state.SkipWithError("the staging failed");
    }
    fs::remove_all(root);
}
BENCHMARK(BM_WorkerStagesTheArchive)->Unit(benchmark::kMillisecond);

// The main thread's part of a download: the entity read and its archive decoded.
void BM_MainThreadReadsTheAnswer(benchmark::State& state) {
    const std::string entity = packedEntity();
    for (auto _ : state) {
        const auto read = cloud::readEntity(entity);
        const auto archive = cloud::decodeBase64(read->base64Saves);
        benchmark::DoNotOptimize(archive->data());
    }
}
BENCHMARK(BM_MainThreadReadsTheAnswer)->Unit(benchmark::kMillisecond);

// The main thread's part of a restore: the staged set swapped in (the staging is not timed).
void BM_MainThreadSwapsTheStagedSet(benchmark::State& state) {
    const std::string entity = packedEntity();
    const auto read = cloud::readEntity(entity);
    const auto archive = cloud::decodeBase64(read->base64Saves);
    const fs::path root = fs::temp_directory_path() / ("zentri-bench-swap-" + std::to_string(::getpid()));
    const std::string user = (root / "user").string();
    fs::create_directories(user);
    DeviceSaveFileStore files;
    for (auto _ : state) {
        state.PauseTiming();
        const bool clean = recoverSaveFolder(user);
        const RestoreResult staged =
            stageSaveFolder(reinterpret_cast<const uint8_t*>(archive->data()), archive->size(), files, user);
        state.ResumeTiming();
        if (!clean || staged != RestoreResult::Restored || !swapStagedSaveFolder(user))
            state.SkipWithError("the swap failed");
    }
    fs::remove_all(root);
}
BENCHMARK(BM_MainThreadSwapsTheStagedSet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
