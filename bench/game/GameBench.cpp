// The game over a generated episode of 10,000 elements and 50,000 reactions: episode loading
// (XML and CSV reaction tables), reaction lookup, a reaction with its save at 1,000 opened
// elements, and the choice of a hint.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/Game.h"
#include "game/LogicEpisode.h"
#include "platform/FileAccess.h"

namespace {

constexpr int kElements = 10000;
constexpr int kReactions = 50000;
constexpr int kGroups = 100;
// The played game is opened up to this many elements before the timed benchmarks that use it run.
constexpr size_t kOpened = 1000;

// Pads the number with zeros to five digits, so 42 becomes "e00042" and the highest element is
// "e09999". All names therefore have the same length and sort as text in the same order as their
// numbers.
std::string elementName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "e%05d", i);
    return name;
}

// Writes one set of elements and one set of reactions to a temporary folder, with the reactions in
// both formats. The two episode files differ in the reaction table they name, so their loading
// times compare the formats on equal content. The folder lives as long as this object.
struct GeneratedEpisode {
    std::filesystem::path folder;
    std::string xmlEpisode;
    std::string csvEpisode;
    std::vector<std::pair<std::string, std::string>> pairs;  // the sources of every reaction

    GeneratedEpisode() {
        // The process id keeps two runs at the same time from writing to, or removing, each
        // other's folder.
        folder = std::filesystem::temp_directory_path() / ("zentri_game_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // A fixed seed gives the same episode on every run with the same standard library, so
        // times from different runs can be compared.
        std::mt19937 random(12345);
        std::uniform_int_distribution<int> element(0, kElements - 1);

        std::string elements = "<Elements>\n";
        for (int i = 0; i < kElements; ++i) {
            // Groups repeat every 100 elements, so each of them gets 100 members. Elements 5, 102,
            // 199 and so on carry the adult mark.
            elements += "<Element group=\"g" + std::to_string(i % kGroups) + "\"" +
                        (i % 97 == 5 ? " adult=\"true\"" : "") + ">" + elementName(i) + "</Element>\n";
        }
        elements += "</Elements>\n";

        std::set<std::pair<int, int>> seen;
        std::string xml = "<Reactions>\n";
        std::string csv;
        // Counts distinct pairs rather than attempts, so exactly 50,000 reactions are written
        // however many draws repeat a pair.
        while (static_cast<int>(seen.size()) < kReactions) {
            int a = element(random);
            int b = element(random);
            // Sources have no order here: drawing (7, 3) after (3, 7) gives the same key and is
            // skipped. An element paired with itself is allowed.
            if (a > b) std::swap(a, b);
            if (!seen.insert({a, b}).second) continue;
            const std::string r0 = elementName(element(random));
            // About one reaction in four gets a second result; the others leave out r1 in the XML
            // and the fourth column in the CSV.
            const bool two = random() % 4 == 0;
            const std::string r1 = two ? elementName(element(random)) : std::string();
            xml += "<Reaction e0=\"" + elementName(a) + "\" e1=\"" + elementName(b) + "\" r0=\"" + r0 + "\"" +
                   (two ? " r1=\"" + r1 + "\"" : std::string()) + "/>\n";
            csv += elementName(a) + "," + elementName(b) + "," + r0 + (two ? "," + r1 : std::string()) + "\n";
            pairs.emplace_back(elementName(a), elementName(b));
        }
        xml += "</Reactions>\n";

        write("elements.xml", elements);
        write("reactions.xml", xml);
        write("reactions.csv", csv);
        const std::string start =
            "<Start><Element>e00000</Element><Element>e00001</Element><Element>e00002</Element></Start>";
        write("episode_xml.xml",
              "<Episode version=\"1\"><Elements>elements.xml</Elements><Reactions>reactions.xml"
              "</Reactions><Save>bench_save.xml</Save>" +
                  start + "</Episode>");
        write("episode_csv.xml",
              "<Episode version=\"1\"><Elements>elements.xml</Elements><Reactions type=\"csv\">"
              "reactions.csv</Reactions><Save>bench_save.xml</Save>" +
                  start + "</Episode>");
        xmlEpisode = (folder / "episode_xml.xml").string();
        csvEpisode = (folder / "episode_csv.xml").string();
    }
    ~GeneratedEpisode() {
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    void write(const std::string& name, const std::string& text) const {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before a benchmark reads it.
        std::ofstream(folder / name, std::ios::binary) << text;
    }
};

// Built on the first call and shared by the benchmarks, so the files are generated once per
// process and removed at its exit.
GeneratedEpisode& generated() {
    static GeneratedEpisode episode;
    return episode;
}

FileTextReader fileReader() {
    return [](const std::string& path, std::string& text) { return fileaccess::readWhole(path, text); };
}

// A store that finds no earlier save and keeps just the size of the last one written, which leaves
// disk access out of the measured time.
class MemoryFiles : public SaveFileStore {
  public:
    bool loadFile(const std::string&, std::string& text) override {
        text.clear();
        return false;
    }
    bool saveFile(const std::string&, const std::string& text) override {
        bytes = text.size();
        return true;
    }
    bool fileExists(const std::string&) override { return false; }
    std::string setAside(const std::string&) override { return {}; }
    size_t bytes = 0;
};

// A loaded episode and a game on it with 1,000 opened elements.
struct PlayedGame {
    // Declared before the game so that it is destroyed after it: the game is given a raw pointer
    // to this episode.
    std::unique_ptr<LogicEpisode> episode;
    std::unique_ptr<Game> game;
    std::vector<ReactionSource> closedReactions;  // reactions whose results are all opened
    MemoryFiles memory;
    DeviceSaveFileStore disk;

    PlayedGame() {
        episode = std::make_unique<LogicEpisode>("bench", fileReader());
        episode->load(generated().xmlEpisode);
        game = std::make_unique<Game>();
        GameServices services;
        services.files = &memory;
        game->setServices(services);
        game->init(episode.get());
        game->saveFileName = (generated().folder / "bench_save.xml").string();
        game->reset(0);
        // Steps through elements 0, 7, 14 and so on. As 7 and 10,000 share no factor, the wrapped
        // index meets every element once before any repeats. The condition tests the map's size,
        // so elements already opened by the reset count towards the 1,000.
        for (int i = 0; game->openedMap.size() < kOpened; i += 7)
            game->openElement(elementName(i % kElements), 0, false);
        game->updateFinalFlags();
        for (const LogicReactionInfo& reaction : game->getAvailableReactions()) {
            // One unopened result rules a reaction out. With those left, the benchmark can react
            // again and again on results that are already in the opened map.
            bool closed = true;
            for (const std::string& name : reaction.results.names)
                closed = closed && game->openedMap.count(name) != 0;
            if (closed) closedReactions.push_back(reaction.sources);
        }
    }

    // Replaces the whole set of services, not just the file store, so anything added to the setup
    // in the constructor must be repeated here and in useMemory.
    void useDisk() {
        GameServices services;
        services.files = &disk;
        game->setServices(services);
    }
    void useMemory() {
        GameServices services;
        services.files = &memory;
        game->setServices(services);
    }
};

// The constructor calls generated(), so the episode files are finished first and outlive this game
// at exit.
PlayedGame& played() {
    static PlayedGame game;
    return game;
}

void BM_LoadEpisodeXml(benchmark::State& state) {
    const std::string path = generated().xmlEpisode;
    for (auto _ : state) {
        LogicEpisode episode("bench", fileReader());
        episode.load(path);
        // Turns a partial load into an error, which would otherwise show up as a good time.
        if (episode.reactions.size() != kReactions || episode.elements.elements.size() != kElements) {
            state.SkipWithError("episode not read whole");
        }
    }
}
BENCHMARK(BM_LoadEpisodeXml)->Unit(benchmark::kMillisecond);

void BM_LoadEpisodeCsv(benchmark::State& state) {
    const std::string path = generated().csvEpisode;
    for (auto _ : state) {
        LogicEpisode episode("bench", fileReader());
        episode.load(path);
        if (episode.reactions.size() != kReactions) state.SkipWithError("reactions not read whole");
    }
}
BENCHMARK(BM_LoadEpisodeCsv)->Unit(benchmark::kMillisecond);

// The game's first use of the episode: the records and the availability of every reaction.
void BM_GameStart(benchmark::State& state) {
    // Loaded once outside the loop, so reading the files is not timed; building and destroying a
    // Game is part of each iteration.
    LogicEpisode episode("bench", fileReader());
    episode.load(generated().xmlEpisode);
    MemoryFiles memory;
    for (auto _ : state) {
        Game game;
        GameServices services;
        services.files = &memory;
        game.setServices(services);
        game.init(&episode);
        game.reset(0);
        benchmark::DoNotOptimize(game.getAvailableReactions().size());
    }
}
BENCHMARK(BM_GameStart)->Unit(benchmark::kMillisecond);

void BM_FindReaction(benchmark::State& state) {
    Game& game = *played().game;
    const auto& pairs = generated().pairs;
    std::vector<ReactionSource> probes;
    std::mt19937 random(7);
    // The probes are built ahead so that making names is not timed. Their number is a power of
    // two, which lets the loop wrap with a mask: index 4096 becomes 0 again.
    for (int i = 0; i < 4096; ++i) {
        const auto& pair = pairs[random() % pairs.size()];
        // Half of the probes form no reaction.
        probes.emplace_back(pair.first,
                            i % 2 == 0 ? pair.second : elementName(static_cast<int>(random() % kElements)));
    }
    size_t i = 0;
    size_t found = 0;
    for (auto _ : state) {
        // Counting the hits uses each lookup's result, so the compiler cannot drop the call.
        found += !game.findReaction(probes[i++ & 4095]).names.empty();
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_FindReaction);

template <bool kDisk>
void BM_ReactWithSave(benchmark::State& state) {
    // This is the same game the lookup and hint benchmarks use, so its store is switched for the
    // loop and put back to memory afterwards.
    PlayedGame& game = played();
    if (kDisk) {
        game.useDisk();
    } else {
        game.useMemory();
    }
    size_t i = 0;
    // Cycles through the closed reactions; the modulo needs at least one of them.
    for (auto _ : state) game.game->react(game.closedReactions[i++ % game.closedReactions.size()]);
    state.counters["opened"] = static_cast<double>(game.game->openedMap.size());
    // The save text is built once more here, after the loop, so measuring its size adds nothing to
    // the time.
    state.counters["save_bytes"] = static_cast<double>(game.game->saveText().size());
    game.useMemory();
}
BENCHMARK(BM_ReactWithSave<false>)
    ->Name("BM_ReactWithSave/memory")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReactWithSave<true>)
    ->Name("BM_ReactWithSave/disk")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Runs on the shared game with its opened elements, without reacting to the hint, so each
// iteration chooses again from the same opened set.
void BM_ChooseHint(benchmark::State& state) {
    Game& game = *played().game;
    size_t reactions = 0;
    for (auto _ : state) reactions += game.chooseHintReaction().sources.names.size();
    benchmark::DoNotOptimize(reactions);
}
BENCHMARK(BM_ChooseHint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
