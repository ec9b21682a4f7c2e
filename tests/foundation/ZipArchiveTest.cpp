// Zip archives in memory: written and read back, read from archives Python made, listed by unzip.
#include "foundation/ZipArchive.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A file that cannot be opened sets the fail bit, which the check below reports by name; the
// caller then gets an empty string.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(ZENTRI_FIXTURES_DIR) + "/zip/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(in.good() || in.eof()) << name;
    return text.str();
}

// Runs the full writing sequence: open, set the time, add the entries, finish, take the bytes.
// Finishing has to come before taking, because a zip's central directory follows the entries and
// readers depend on it.
std::string pack(const Entries& entries, int64_t entryTime = 0) {
    ZipArchive archive;
    archive.openForWrite();
    archive.setEntryTime(entryTime);
    for (const auto& [name, data] : entries) EXPECT_TRUE(archive.writeEntry(name, data)) << name;
    archive.finish();
    EXPECT_FALSE(archive.damaged());
    return archive.takeBytes();
}

// Every entry read, and whether the reading ended on damage.
std::pair<Entries, bool> unpack(const std::string& bytes) {
    ZipArchive archive;
    archive.openForRead(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    Entries entries;
    std::string name;
    while (auto data = archive.readNextEntry(name)) entries.emplace_back(name, *data);
    // Reading past the last entry, or into damage, closes the archive by itself, and asking again
    // just gives nothing.
    EXPECT_TRUE(archive.isClosed());
    EXPECT_FALSE(archive.readNextEntry(name).has_value());
    return {entries, archive.damaged()};
}

// Gives the same bytes for the same length, so written and read data can be compared. The i / 7
// term shifts the pattern, and zero bytes occur from the start: i = 7 gives 917 + 1 = 918, whose
// low byte is 150.
std::string binary(size_t length) {
    std::string data(length, '\0');
    for (size_t i = 0; i < length; ++i) data[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    return data;
}

}  // namespace

TEST(ZipArchiveTest, EntriesComeBackInOrderWithNamesAndData) {
    const Entries entries = {
        {"game_main.xml", "<Game name=\"main\"/>"}, {"empty.json", ""}, {"sub/binary.xml", binary(200000)}};
    const auto [read, damaged] = unpack(pack(entries));
    EXPECT_EQ(read, entries);
    EXPECT_FALSE(damaged);
    // Both archives, the writing and the reading one, are gone by now and must have given back
    // their buffers.
    EXPECT_EQ(zipRegisteredBuffers(), 0u);
}

TEST(ZipArchiveTest, NamesOfMoreThan255BytesAreCut) {
    const std::string longName(300, 'n');
    const auto [read, damaged] = unpack(pack({{longName, "x"}}));
    ASSERT_EQ(read.size(), 1u);
    // The cut name is still usable, and the entry is kept, not refused.
    EXPECT_EQ(read[0].first, longName.substr(0, 255));
}

TEST(ZipArchiveTest, NoBytesOrNoArchiveLeavesTheArchiveClosed) {
    // An archive packed without entries is treated like no archive: it is closed directly after
    // opening, as there is nothing to read.
    for (const std::string& bytes : {std::string(), std::string("not a zip archive at all"), pack({})}) {
        ZipArchive archive;
        archive.openForRead(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_TRUE(archive.isClosed()) << bytes.size();
        std::string name;
        EXPECT_FALSE(archive.readNextEntry(name).has_value());
    }
    ZipArchive archive;
    // The claimed length must not lead to a read through the null pointer.
    archive.openForRead(nullptr, 10);
    EXPECT_TRUE(archive.isClosed());
}

// Covers the three wrong states, open for reading, already finished and never opened. In each,
// writeEntry reports false.
TEST(ZipArchiveTest, WritingNeedsAnArchiveOpenForWriting) {
    const std::string bytes = pack({{"a.xml", "a"}});
    ZipArchive reading;
    reading.openForRead(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_FALSE(reading.writeEntry("b.xml", "b"));
    ZipArchive finished;
    finished.openForWrite();
    finished.finish();
    EXPECT_FALSE(finished.writeEntry("b.xml", "b"));
    ZipArchive never;
    EXPECT_FALSE(never.writeEntry("b.xml", "b"));
}

TEST(ZipArchiveTest, OpenArchivesTakeFreeNamesAndCloseReleasesThem) {
    ZipArchive first;
    ZipArchive second;
    first.openForWrite();
    second.openForWrite();
    // Open archives are registered together, so two of them sharing a name would reach the same
    // buffer.
    EXPECT_NE(first.name(), second.name());
    EXPECT_EQ(zipRegisteredBuffers(), 2u);
    first.close();
    ZipArchive third;
    third.openForWrite();
    // A name derived from the number of open archives would clash here: one is open now, just as
    // when second was opened.
    EXPECT_NE(third.name(), second.name());
    // Writing to both after first has closed shows that closing one archive leaves the others
    // working.
    EXPECT_TRUE(third.writeEntry("a.xml", "a"));
    EXPECT_TRUE(second.writeEntry("b.xml", "b"));
    third.close();
    second.close();
    EXPECT_EQ(zipRegisteredBuffers(), 0u);
}

TEST(ZipArchiveTest, ReadsAnArchiveThatPythonWrote) {
    const auto [read, damaged] = unpack(fixture("python_saves.zip"));
    const Entries expected = {{"game_main.xml", "<Game name=\"main\"/>\n"},
                              {"achievements.json", "{\"a\": [1, 2, 3]}"},
                              {"config.txt", ""}};
    EXPECT_EQ(read, expected);
    EXPECT_FALSE(damaged);
}

// Damaged and oversized archives: the entries before the damage, then a stop marked as damage.
struct DamagedCase {
    // Name of the archive in the fixture folder.
    const char* fixture;
    // Names of the entries that must still be handed out, in order; the entry on which reading
    // stops is not among them.
    std::vector<std::string> readBefore;
};

class ZipDamageTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(ZipDamageTest, ReadingStopsAndIsMarkedDamaged) {
    const auto [read, damaged] = unpack(fixture(GetParam().fixture));
    std::vector<std::string> names;
    for (const auto& entry : read) names.push_back(entry.first);
    EXPECT_EQ(names, GetParam().readBefore);
    EXPECT_TRUE(damaged);
}

// "huge_size.zip" opens but yields no entry, which differs from a failed opening: the reading has
// started and is marked damaged. In "bad_crc.zip" the data of the entry with the wrong checksum
// must not be handed out.
INSTANTIATE_TEST_SUITE_P(
    Archives, ZipDamageTest,
    ::testing::Values(DamagedCase{"huge_size.zip", {}}, DamagedCase{"bomb.zip", {"good.xml"}},
                      DamagedCase{"bomb_total.zip",
                                  {"good.xml", "part0.xml", "part1.xml", "part2.xml", "part3.xml",
                                   "part4.xml", "part5.xml", "part6.xml", "part7.xml", "part8.xml"}},
                      DamagedCase{"bad_crc.zip", {"good.xml"}}));

// Cutting the end off a zip removes the central directory, so opening fails and there are no
// earlier entries to hand out.
TEST(ZipArchiveTest, ATruncatedArchiveIsNoArchive) {
    ZipArchive archive;
    const std::string bytes = fixture("truncated.zip");
    archive.openForRead(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_TRUE(archive.isClosed());
}

TEST(ZipArchiveTest, UnzipListsOurArchiveAsDeflatedZip64EntriesOfTheLocalTime) {
    const time_t when = 1700000000;
    const std::string bytes =
        pack({{"game_main.xml", std::string(5000, 'g')}, {"achievements.json", "{}"}}, when);
    std::tm local{};
    // Zip entries store local time without a zone, and unzip prints it as stored, so the expected
    // stamp is built from local time too.
    ASSERT_NE(localtime_r(&when, &local), nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M", &local);
    // The first local header carries the ZIP64 extra field (tag 1).
    ASSERT_GT(bytes.size(), 32u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("PK\3\4"));
    // Bytes 28 and 29 of a local header hold the length of the extra field, low byte first.
    EXPECT_GT(static_cast<uint8_t>(bytes[28]) | static_cast<uint8_t>(bytes[29]) << 8, 0);
    // The fixed part of a local header takes 30 bytes and the 13-byte name follows, so the extra
    // field starts at 43.
    const size_t extra = 30 + std::string("game_main.xml").size();
    EXPECT_EQ(bytes.substr(extra, 2), std::string("\1\0", 2));
    // The process id keeps test runs at the same time from using the same file.
    const fs::path path = fs::temp_directory_path() / ("zentri-zip-" + std::to_string(getpid()) + ".zip");
    {
        // The inner block closes the stream, which flushes the bytes to disk before unzip reads
        // them.
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    // Error messages go into the listing as well, so a failed check prints them.
    const std::string command = "unzip -lv '" + path.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string listing;
    char line[512];
    while (fgets(line, sizeof line, pipe) != nullptr) listing += line;
    // pclose waits for unzip to end and returns its status, which is 0 only if the command ran and
    // found no fault.
    const int status = pclose(pipe);
    fs::remove(path);
    EXPECT_EQ(status, 0) << listing;
    EXPECT_NE(listing.find("game_main.xml"), std::string::npos) << listing;
    EXPECT_NE(listing.find("achievements.json"), std::string::npos) << listing;
    // unzip's label for an entry compressed with normal deflate.
    EXPECT_NE(listing.find("Defl:N"), std::string::npos) << listing;
    EXPECT_NE(listing.find("2 files"), std::string::npos) << listing;
    EXPECT_NE(listing.find(stamp), std::string::npos) << stamp << "\n" << listing;
}
