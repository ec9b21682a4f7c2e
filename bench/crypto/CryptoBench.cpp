// Throughput of our AES-192-CBC, MD5 and SHA-1 beside OpenSSL's libcrypto on the same buffers, with
// the ratio (ours / OpenSSL) printed after the runs.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/Aes.h"
#include "foundation/Digest.h"

namespace {

// Each benchmark fills a buffer of the size in its argument, works over it again and again, and
// reports the bytes handled so that the library derives a bytes_per_second counter. The generator
// has a fixed seed, so both sides start from identical data. RatioReporter stores that counter
// under the benchmark's name while the runs go on, and main prints the table once they are over.
// Pairing goes by name alone: a function called Ours plus a suffix needs a peer called OpenSsl
// plus the same suffix.
std::vector<uint8_t> buffer(size_t n) {
    std::mt19937 rng(42);
    std::vector<uint8_t> b(n);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

// 24 bytes make the 192-bit key that both aesExpandKey and EVP_aes_192_cbc take here.
const uint8_t kKey[24] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                          12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
const uint8_t kIv[16] = {};

void OursAes192CbcEncrypt(benchmark::State& state) {
    auto data = buffer(state.range(0));
    AesKeySchedule s;
    // The key is expanded before the loop, so the rate covers the block work only. The OpenSSL
    // side also sets its key outside the loop.
    aesExpandKey(192, kKey, s);
    for (auto _ : state) {
        // Encryption runs in place, so each iteration works on the output of the one before, while
        // the chain starts again from kIv.
        aesEncryptCbc(kIv, s, data.data(), data.data(), data.size());
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    // The reporter looks up the rate derived from this figure; a benchmark without it gets no row
    // in the ratio table.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void OursAes192CbcDecrypt(benchmark::State& state) {
    auto data = buffer(state.range(0));
    AesKeySchedule s;
    aesExpandKey(192, kKey, s);
    for (auto _ : state) {
        // The schedule comes before the vector here, the reverse of aesEncryptCbc.
        aesDecryptCbc(s, kIv, data.data(), data.data(), data.size());
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void opensslAes(benchmark::State& state, int encrypt) {
    auto data = buffer(state.range(0));
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    EVP_CipherInit_ex(ctx.get(), EVP_aes_192_cbc(), nullptr, kKey, kIv, encrypt);
    // The sizes are multiples of 16, so whole blocks go in and come out. With padding on,
    // decryption would hold back the last block until a final call, which this loop does not make.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    int n = 0;
    for (auto _ : state) {
        // Same work as ours: a fresh chain from the vector each time.
        EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, nullptr, kIv, encrypt);
        // The length parameter is an int; the largest size, 1 << 20, fits.
        EVP_CipherUpdate(ctx.get(), data.data(), &n, data.data(), static_cast<int>(data.size()));
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void OpenSslAes192CbcEncrypt(benchmark::State& state) {
    opensslAes(state, 1);
}
void OpenSslAes192CbcDecrypt(benchmark::State& state) {
    opensslAes(state, 0);
}

void OursMd5(benchmark::State& state) {
    auto data = buffer(state.range(0));
    for (auto _ : state) {
        // A finished digest cannot take more data, so each iteration starts a new context and its
        // setup is part of the time.
        Md5Context c;
        c.update(data.data(), data.size());
        c.finalize();
        benchmark::DoNotOptimize(c);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void OursSha1(benchmark::State& state) {
    auto data = buffer(state.range(0));
    for (auto _ : state) {
        Sha1Context c;
        c.update(data.data(), data.size());
        c.final();
        benchmark::DoNotOptimize(c.digest()[0]);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void opensslDigest(benchmark::State& state, const EVP_MD* md) {
    auto data = buffer(state.range(0));
    // EVP_MAX_MD_SIZE has room for either digest, so one buffer serves MD5 and SHA-1.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    for (auto _ : state) {
        EVP_Digest(data.data(), data.size(), out, &n, md, nullptr);
        benchmark::DoNotOptimize(out[0]);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void OpenSslMd5(benchmark::State& state) {
    opensslDigest(state, EVP_md5());
}
void OpenSslSha1(benchmark::State& state) {
    opensslDigest(state, EVP_sha1());
}

// The macro continues the chain after the arrow. Each size also becomes part of the run name, as
// in OursMd5/4096, so both sides of a pair must use the same list.
#define SIZES Arg(64)->Arg(4096)->Arg(1 << 20)
BENCHMARK(OursAes192CbcEncrypt)->SIZES;
BENCHMARK(OpenSslAes192CbcEncrypt)->SIZES;
BENCHMARK(OursAes192CbcDecrypt)->SIZES;
BENCHMARK(OpenSslAes192CbcDecrypt)->SIZES;
BENCHMARK(OursMd5)->SIZES;
BENCHMARK(OpenSslMd5)->SIZES;
BENCHMARK(OursSha1)->SIZES;
BENCHMARK(OpenSslSha1)->SIZES;

// Console output plus a table of ours / OpenSSL throughput per case.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            // Failed runs and aggregates such as mean or stddev stay out of the table.
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            auto it = run.counters.find("bytes_per_second");
            // A later run with the same name replaces the earlier rate, so with repetitions the
            // last one counts.
            if (it != run.counters.end()) rates_[run.benchmark_name()] = it->second.value;
        }
    }
    void printRatios() const {
        std::printf("\n%-32s %12s %12s %8s\n", "case", "ours MB/s", "OpenSSL MB/s", "ratio");
        for (const auto& [name, rate] : rates_) {
            if (name.rfind("Ours", 0) != 0) continue;
            // OursMd5/4096 loses its first four characters and becomes OpenSslMd5/4096. A case
            // whose peer was filtered out on the command line is skipped.
            auto peer = rates_.find("OpenSsl" + name.substr(4));
            if (peer == rates_.end()) continue;
            // Dividing by 1e6 gives decimal megabytes. A ratio above 1 means ours is faster: 500
            // against 1000 MB/s prints 0.50.
            std::printf("%-32s %12.1f %12.1f %8.2f\n", name.substr(4).c_str(), rate / 1e6, peer->second / 1e6,
                        rate / peer->second);
        }
    }

  private:
    std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
