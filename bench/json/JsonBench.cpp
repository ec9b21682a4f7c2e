// Parse and write speed of our JSON reader against RapidJSON (in-situ) and nlohmann-json, over
// generated documents of about 10 KB and 1 MB. Prints MB/s and the ratios at the end; with
// --benchmark_repetitions the ratios use the medians.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "foundation/JsonDocument.h"

namespace {

// Nested objects and arrays, strings with escapes, integers and floats, flags and nulls.
class Generator {
  public:
    // A fixed seed makes the document repeatable: mt19937's sequence is set by the C++ standard,
    // and the draws are reduced with a plain modulo instead of a library distribution.
    explicit Generator(uint32_t seed) : random_(seed) {}

    // Length is checked only between sections, so the text overshoots: a target of 10240 gives at
    // least 10241 bytes with the closing brace. A target of 0 or 1 gives "{}".
    std::string document(size_t targetBytes) {
        std::string out = "{";
        for (int member = 0; out.size() < targetBytes; ++member) {
            if (member > 0) out += ',';
            out += "\"section_" + std::to_string(member) + "\":";
            object(out, 3);
        }
        out += '}';
        return out;
    }

  private:
    // Returns 0 to n - 1; n must be positive, since zero would divide by zero.
    int pick(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

    void string(std::string& out) {
        // Pieces are appended unescaped, so each must already be valid inside a JSON string. The
        // doubled backslashes leave real JSON escapes in the document for the readers to decode.
        // The table's length must match the pick(10) below.
        static const char* const kPieces[] = {
            "plain words",   "caf\\u00e9",        "line\\nbreak", "a \\\"quoted\\\" word", "tab\\there",
            "back\\\\slash", "\xC3\xA9t\xC3\xA9", "path\\/to",    "element_fire",          "\\u20ac 12"};
        out += '"';
        int pieces = 1 + pick(3);
        for (int i = 0; i < pieces; ++i) {
            if (i > 0) out += ' ';
            out += kPieces[pick(10)];
        }
        out += '"';
    }

    void scalar(std::string& out) {
        switch (pick(6)) {
            case 0:
            case 1:
                string(out);
                break;
            case 2:
                // The cast comes before the subtraction, so the result can go negative: -1000000
                // to 999999.
                out += std::to_string(static_cast<int32_t>(random_() % 2000000) - 1000000);
                break;
            case 3: {
                char buffer[32];
                // Dividing by 64 gives fractions that are then rounded to three decimals: a draw
                // of 100001 becomes 1/64 and prints as 0.016. The longest text, -1562.500, fits
                // the buffer easily.
                std::snprintf(buffer, sizeof buffer, "%.3f",
                              (static_cast<double>(random_() % 200000) - 100000) / 64.0);
                out += buffer;
                break;
            }
            case 4:
                out += pick(2) ? "true" : "false";
                break;
            default:
                // Three times in four a number from 0 to 99, otherwise null, so about one scalar
                // in 24 is null.
                out += pick(4) ? std::to_string(pick(100)) : "null";
                break;
        }
    }

    void value(std::string& out, int depth) {
        // At depth 0 the choice is forced to a scalar, which ends the recursion between value,
        // object and array. Above that, an object and an array each have one chance in five.
        int choice = depth > 0 ? pick(5) : 4;
        if (choice == 0) {
            object(out, depth - 1);
        } else if (choice == 1) {
            array(out, depth - 1);
        } else {
            scalar(out);
        }
    }

    void object(std::string& out, int depth) {
        out += '{';
        int members = 2 + pick(6);
        for (int i = 0; i < members; ++i) {
            if (i > 0) out += ',';
            // The index keeps keys unique within one object, while the same names recur across
            // objects.
            out += "\"key_" + std::to_string(i) + "\":";
            value(out, depth);
        }
        out += '}';
    }

    void array(std::string& out, int depth) {
        out += '[';
        int elements = 1 + pick(8);
        for (int i = 0; i < elements; ++i) {
            if (i > 0) out += ',';
            value(out, depth);
        }
        out += ']';
    }

    // Every choice draws from this one sequence, so adding or reordering a draw changes all the
    // text after it.
    std::mt19937 random_;
};

// Builds each size once and shares it, so all benchmarks of a size read identical text. The
// returned reference stays valid when another size is added, because map insertion doesn't move
// existing entries.
const std::string& sample(int64_t bytes) {
    static std::map<int64_t, std::string> samples;
    auto it = samples.find(bytes);
    if (it == samples.end())
        it = samples.emplace(bytes, Generator(12345).document(static_cast<size_t>(bytes))).first;
    return it->second;
}

void BM_ParseOurs(benchmark::State& state) {
    const std::string& text = sample(state.range(0));
    for (auto _ : state) {
        // The document is built and destroyed inside the loop, so the time includes its teardown.
        JsonDocument doc(text);
        benchmark::DoNotOptimize(doc.root());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ParseRapidJsonInsitu(benchmark::State& state) {
    const std::string& text = sample(state.range(0));
    // The extra byte holds the terminating null that marks the end of input for ParseInsitu.
    // Allocating here keeps the allocation out of the timing.
    std::vector<char> buffer(text.size() + 1);
    for (auto _ : state) {
        // In-situ parsing consumes its buffer; ours copies the text too.
        std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
        rapidjson::Document doc;
        doc.ParseInsitu(buffer.data());
        benchmark::DoNotOptimize(doc.HasParseError());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ParseNlohmann(benchmark::State& state) {
    const std::string& text = sample(state.range(0));
    for (auto _ : state) {
        // parse throws on bad input; main has already checked the samples with samplesAreValid.
        nlohmann::json doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_WriteOurs(benchmark::State& state) {
    // Parsed once before the loop, so only writing is timed.
    JsonDocument doc(sample(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = doc.toString("");
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    // The rate counts the bytes this writer produced, not the sample's length, as the output may
    // spell escapes and numbers differently.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_WriteRapidJson(benchmark::State& state) {
    rapidjson::Document doc;
    doc.Parse(sample(state.range(0)).c_str());
    size_t bytes = 0;
    for (auto _ : state) {
        // A fresh buffer each time charges its growth to the writer, as the other two write
        // benchmarks build a new string per iteration.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        bytes = buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_WriteNlohmann(benchmark::State& state) {
    nlohmann::json doc = nlohmann::json::parse(sample(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = doc.dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Registration, the ratio table and the sample check share these sizes; a size added to only one
// of them would miss the others.
constexpr int64_t kSmall = 10 * 1024;
constexpr int64_t kLarge = 1024 * 1024;

BENCHMARK(BM_ParseOurs)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_ParseRapidJsonInsitu)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_ParseNlohmann)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_WriteOurs)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_WriteRapidJson)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_WriteNlohmann)->Arg(kSmall)->Arg(kLarge);

// Keeps the time per iteration of every benchmark, to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // With repetitions the median stands for the benchmark.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Single repetitions are stored too, but the library reports aggregates after them, so
            // the median overwrites their entry. Mean and deviation rows are skipped.
            if (run.run_type != Run::RT_Iteration && !median) continue;
            // The key leaves out suffixes such as the repetition count, giving for example
            // "BM_ParseOurs/10240", which runName must reproduce exactly. The value is in the
            // benchmark's display unit, which cancels out in the ratios.
            seconds_[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
        }
    }

    void printRatios() const {
        std::printf("\nTime ratios (ours / peer; below 1 means ours is faster):\n");
        for (const char* operation : {"Parse", "Write"}) {
            for (int64_t size : {kSmall, kLarge}) {
                const bool parse = std::strcmp(operation, "Parse") == 0;
                const double ours = find(runName(operation, "Ours", size));
                const double rapidjson =
                    find(runName(operation, parse ? "RapidJsonInsitu" : "RapidJson", size));
                const double nlohmann = find(runName(operation, "Nlohmann", size));
                // Ours may be missing, for instance under a benchmark filter, and then the line is
                // dropped. A missing peer prints as 0.00 instead. With ours at 2 and nlohmann at
                // 6, the line shows 0.33 and 3.0x.
                if (ours <= 0) continue;
                std::printf(
                    "  %s %7lld bytes: vs RapidJSON %.2f, vs nlohmann %.2f (nlohmann takes %.1fx our time)\n",
                    operation, static_cast<long long>(size), rapidjson > 0 ? ours / rapidjson : 0.0,
                    nlohmann > 0 ? ours / nlohmann : 0.0, nlohmann > 0 ? nlohmann / ours : 0.0);
            }
        }
    }

  private:
    static std::string runName(const char* operation, const char* library, int64_t size) {
        std::string name = "BM_";
        name.append(operation).append(library).append("/").append(std::to_string(size));
        return name;
    }

    // Returns 0 for a benchmark with no stored time, which printRatios takes as "not run".
    double find(const std::string& name) const {
        auto it = seconds_.find(name);
        return it != seconds_.end() ? it->second : 0.0;
    }

    std::map<std::string, double> seconds_;
};

// The three readers must accept the samples, or the comparison is void.
bool samplesAreValid() {
    for (int64_t size : {kSmall, kLarge}) {
        const std::string& text = sample(size);
        JsonDocument ours(text);
        rapidjson::Document rapid;
        rapid.Parse(text.c_str());
        // accept reports bad input as false, where parse would throw.
        bool nlohmannOk = nlohmann::json::accept(text);
        if (ours.root() == nullptr || rapid.HasParseError() || !nlohmannOk) {
            std::fprintf(stderr, "sample of %lld bytes rejected\n", static_cast<long long>(size));
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so whatever remains is a mistyped or unknown
    // argument.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Also fills the sample cache before any benchmark starts.
    if (!samplesAreValid()) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Must follow the run, which fills the reporter's map through ReportRuns.
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
