#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The bytes of one archive in memory; reads and writes happen at the position.
struct ZipMemoryBuffer {
    uint8_t* data = nullptr;
    size_t length = 0;
    size_t capacity = 0;
    size_t position = 0;
};

// One zip archive held in memory, either being written or being read, over minizip with its file
// access redirected to a registered memory buffer: no archive touches the disk. Each archive is
// used by one thread at a time; archives on different threads are independent.
//
// Reading is capped: an entry larger than kMaxEntryBytes, or entries adding up to more than
// kMaxTotalBytes, stop the reading as a damaged archive. The data is read in pieces, so a false
// size in the archive never decides how much memory is taken.
class ZipArchive {
  public:
    static constexpr size_t kMaxEntryBytes = 8u << 20;
    static constexpr size_t kMaxTotalBytes = 64u << 20;

    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Registers an empty buffer and opens the writer on it; closed at once when that fails.
    void openForWrite();
    // Registers a copy of the bytes and moves to the first entry; closed at once when the bytes are
    // no archive or it has no entry.
    void openForRead(const uint8_t* bytes, size_t length);

    // The calendar time (seconds since 1970) stamped on entries written from now on.
    void setEntryTime(int64_t seconds) { entryTime_ = seconds; }
    // Entries written from now on are deflated at the fastest level instead of the default one.
    void setFastest(bool fastest) { fastest_ = fastest; }
    // True when the entry was added (deflated, ZIP64); false when not open for writing or a step failed.
    bool writeEntry(const std::string& name, const uint8_t* data, size_t length);
    bool writeEntry(const std::string& name, const std::string& data) {
        return writeEntry(name, reinterpret_cast<const uint8_t*>(data.data()), data.size());
    }
    // The data of the current entry with its name (cut to 255 bytes), then moves to the next one;
    // after the last entry the archive is closed. Nothing when closed, not reading, or the entry
    // cannot be read whole (the archive is then closed and damaged() answers true).
    std::optional<std::string> readNextEntry(std::string& name);
    // True once reading stopped on an error rather than after the last entry.
    bool damaged() const { return damaged_; }

    // Closes the writer, which writes the central directory; the buffer then holds the archive.
    void finish();
    // The buffer's bytes; the buffer is left empty.
    std::string takeBytes();
    // Closes the reader or writer when still open, then frees and unregisters the buffer.
    void close();

    bool isClosed() const { return closed_; }
    const std::string& name() const { return name_; }

  private:
    void registerBuffer(const uint8_t* bytes, size_t length);
    void fail();

    std::string name_;
    bool closed_ = true;
    bool damaged_ = false;
    size_t totalRead_ = 0;
    int64_t entryTime_ = 0;
    bool fastest_ = false;
    void* writer_ = nullptr;
    void* reader_ = nullptr;
    ZipMemoryBuffer* buffer_ = nullptr;
};

// The number of archive buffers registered now (archives opened and not yet closed).
size_t zipRegisteredBuffers();
