/*
 * Writes and reads zip archives in memory by giving minizip a set of file callbacks that work on a
 * ZipMemoryBuffer. An open call registers a buffer under a fresh number in a shared, locked
 * registry and hands it to minizip as the stream itself. Writing runs openForWrite, writeEntry for
 * the entries, finish, then takeBytes; reading runs openForRead, then readNextEntry until it gives
 * nothing. Errors and the normal end of reading both pass through fail(), which shuts minizip's
 * handle but keeps the buffer, and close() frees that buffer and its registration.
 */
#include "foundation/ZipArchive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace {

// Archive name to buffer, for naming and counting only: minizip's stream handle is the buffer
// itself, so the callbacks never look anything up. Archives on different threads only share this.
struct Registry {
    std::mutex lock;
    // A std::map keeps its elements in place while others are added or erased, so the pointer an
    // archive holds in buffer_ stays valid until its own entry is erased.
    std::map<std::string, ZipMemoryBuffer> buffers;
};

Registry& registry() {
    static Registry shared;
    return shared;
}

ZipMemoryBuffer* bufferOf(voidpf stream) { return static_cast<ZipMemoryBuffer*>(stream); }

voidpf ZCALLBACK openBuffer(voidpf opaque, const char* filename, int) {
    // What is returned here comes back as the stream argument of the other callbacks, which is how
    // they reach the buffer without a lookup.
    return filename == nullptr ? nullptr : opaque;
}

uLong ZCALLBACK readBuffer(voidpf, voidpf stream, void* out, uLong size) {
    ZipMemoryBuffer* buffer = bufferOf(stream);
    if (buffer == nullptr || out == nullptr || buffer->position >= buffer->length) return 0;
    // A read near the end is cut short: with length 10 and position 8, a request for 5 bytes
    // copies 2. At or past the end the result is 0.
    const size_t count = std::min<size_t>(size, buffer->length - buffer->position);
    std::memcpy(out, buffer->data + buffer->position, count);
    buffer->position += count;
    return static_cast<uLong>(count);
}

uLong ZCALLBACK writeBuffer(voidpf, voidpf stream, const void* in, uLong size) {
    ZipMemoryBuffer* buffer = bufferOf(stream);
    if (buffer == nullptr || in == nullptr || size == 0) return 0;
    const size_t end = buffer->position + size;
    // An empty buffer asked for 30 bytes gets 4096; once that is full, the next small write raises
    // it to 4096 + 2048 + 4096 = 10240.
    if (end > buffer->capacity) {
        // Grown by half again at least, so that many small writes copy the archive a few times only.
        const size_t capacity = std::max(end, buffer->capacity + buffer->capacity / 2 + 4096);
        auto* grown = new uint8_t[capacity];
        if (buffer->data != nullptr) std::memcpy(grown, buffer->data, buffer->length);
        delete[] buffer->data;
        buffer->data = grown;
        buffer->capacity = capacity;
    }
    // A seek may have gone past the end. The gap is zeroed because the storage from new is
    // uninitialised and would otherwise end up in the archive.
    if (buffer->position > buffer->length)
        std::memset(buffer->data + buffer->length, 0, buffer->position - buffer->length);
    std::memcpy(buffer->data + buffer->position, in, size);
    buffer->position = end;
    // The length is a high-water mark: minizip goes back to fill in an entry's sizes and CRC, and
    // such a rewrite must not shorten the archive.
    buffer->length = std::max(buffer->length, end);
    return size;
}

long ZCALLBACK tellBuffer(voidpf, voidpf stream) {
    ZipMemoryBuffer* buffer = bufferOf(stream);
    return buffer == nullptr ? -1 : static_cast<long>(buffer->position);
}

long ZCALLBACK seekBuffer(voidpf, voidpf stream, uLong offset, int origin) {
    ZipMemoryBuffer* buffer = bufferOf(stream);
    if (buffer == nullptr) return -1;
    // The offset is signed for the current and end origins; a seek before the start is refused.
    long long base = 0;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            base = 0;
            break;
        case ZLIB_FILEFUNC_SEEK_CUR:
            base = static_cast<long long>(buffer->position);
            break;
        case ZLIB_FILEFUNC_SEEK_END:
            base = static_cast<long long>(buffer->length);
            break;
        default:
            return -1;
    }
    // An absolute offset is taken unsigned as it stands, so it skips the signed arithmetic below.
    if (origin == ZLIB_FILEFUNC_SEEK_SET) {
        buffer->position = offset;
        return 0;
    }
    long long target = 0;
    // The cast recovers a negative offset from the unsigned parameter: 22 bytes before the end of
    // a 100-byte buffer gives 78. A target beyond the length is allowed, since reads there return
    // 0 and writes fill the gap.
    if (__builtin_add_overflow(base, static_cast<long>(offset), &target) || target < 0) return -1;
    buffer->position = static_cast<size_t>(target);
    return 0;
}

int ZCALLBACK closeBuffer(voidpf, voidpf) {
    // Nothing is freed here, because the buffer must outlive minizip's handle: takeBytes() reads
    // it after finish() has closed the writer.
    return 0;
}
int ZCALLBACK testErrorBuffer(voidpf, voidpf) {
    return 0;
}

zlib_filefunc_def memoryFunctions(ZipMemoryBuffer* buffer) {
    zlib_filefunc_def functions{};
    functions.zopen_file = openBuffer;
    functions.zread_file = readBuffer;
    functions.zwrite_file = writeBuffer;
    functions.ztell_file = tellBuffer;
    functions.zseek_file = seekBuffer;
    functions.zclose_file = closeBuffer;
    functions.zerror_file = testErrorBuffer;
    // minizip passes this pointer to every callback as the first argument, and openBuffer turns it
    // into the stream.
    functions.opaque = buffer;
    return functions;
}

}  // namespace

size_t zipRegisteredBuffers() {
    Registry& shared = registry();
    std::lock_guard<std::mutex> guard(shared.lock);
    return shared.buffers.size();
}

ZipArchive::~ZipArchive() {
    close();
}

void ZipArchive::registerBuffer(const uint8_t* bytes, size_t length) {
    // Reopening the same object first releases its former handle and buffer, which would otherwise
    // leak when name_ and buffer_ are overwritten.
    close();
    Registry& shared = registry();
    {
        std::lock_guard<std::mutex> guard(shared.lock);
        // The count is a good first guess, but a number may still be taken after others were
        // released: with "0" and "2" registered, the search starts at 2 and settles on 3. The lock
        // covers both the search and the insertion, so two threads cannot pick the same name.
        size_t number = shared.buffers.size();
        while (shared.buffers.count(std::to_string(number)) != 0) ++number;
        name_ = std::to_string(number);
        buffer_ = &shared.buffers[name_];
    }
    if (bytes != nullptr && length > 0) {
        // The bytes are copied, so the caller's may go away after the call. No lock is needed
        // here, as this entry is used by its own archive alone.
        buffer_->data = new uint8_t[length];
        std::memcpy(buffer_->data, bytes, length);
        buffer_->length = length;
        buffer_->capacity = length;
    }
    closed_ = false;
    damaged_ = false;
    totalRead_ = 0;
}

void ZipArchive::openForWrite() {
    registerBuffer(nullptr, 0);
    zlib_filefunc_def functions = memoryFunctions(buffer_);
    writer_ = zipOpen2(name_.c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
    // The buffer stays registered after a failed open until close() or the destructor removes it.
    if (writer_ == nullptr) closed_ = true;
}

void ZipArchive::openForRead(const uint8_t* bytes, size_t length) {
    registerBuffer(bytes, length);
    zlib_filefunc_def functions = memoryFunctions(buffer_);
    reader_ = unzOpen2(name_.c_str(), &functions);
    if (reader_ == nullptr) {
        closed_ = true;
        return;
    }
    // A failure at this point shows in isClosed(); damaged_ stays false because no entry has been
    // read yet.
    if (unzGoToFirstFile(reader_) != UNZ_OK) fail();
}

void ZipArchive::fail() {
    // Ends minizip's side without judging why: callers that met an error while reading set
    // damaged_ themselves. The handles are cleared so that a later close() does not close them
    // twice.
    if (reader_ != nullptr) unzClose(reader_);
    if (writer_ != nullptr) zipClose(writer_, nullptr);
    reader_ = nullptr;
    writer_ = nullptr;
    closed_ = true;
}

bool ZipArchive::writeEntry(const std::string& name, const uint8_t* data, size_t length) {
    if (closed_ || writer_ == nullptr) return false;
    zip_fileinfo info{};
    const time_t seconds = static_cast<time_t>(entryTime_);
    std::tm local{};
    // localtime_r fills a caller's struct instead of a shared one, which matters as archives may
    // be written on several threads. If it fails, the date fields stay zero.
    if (localtime_r(&seconds, &local) != nullptr) {
        info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
        info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
        info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
        info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
        info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
        // tm_year counts from 1900, so 100 is stored as 2000.
        info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    }
    // Negative window bits ask for raw deflate without the zlib header, the form zip entries use.
    // The final 1 turns on ZIP64.
    if (zipOpenNewFileInZip3_64(writer_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                fastest_ ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0,
                                1) != ZIP_OK) {
        fail();
        return false;
    }
    // minizip takes at most an unsigned int per call.
    size_t done = 0;
    // An entry of 2.5 GiB goes out in three pieces; an empty one skips the loop and is still
    // added. A failed piece closes the whole archive, not just this entry.
    while (done < length) {
        const unsigned piece = static_cast<unsigned>(std::min<size_t>(length - done, 1u << 30));
        if (zipWriteInFileInZip(writer_, data + done, piece) != ZIP_OK) {
            fail();
            return false;
        }
        done += piece;
    }
    if (zipCloseFileInZip(writer_) != ZIP_OK) {
        fail();
        return false;
    }
    return true;
}

std::optional<std::string> ZipArchive::readNextEntry(std::string& name) {
    name.clear();
    if (closed_ || reader_ == nullptr) return std::nullopt;
    // One byte less than the array is offered below, so the last stays zero and a longer name is
    // still terminated.
    char nameBuffer[256] = {};
    unz_file_info info{};
    if (unzGetCurrentFileInfo(reader_, &info, nameBuffer, sizeof nameBuffer - 1, nullptr, 0, nullptr, 0) !=
            UNZ_OK ||
        info.uncompressed_size > kMaxEntryBytes || unzOpenCurrentFile(reader_) != UNZ_OK) {
        damaged_ = true;
        fail();
        return std::nullopt;
    }
    std::string data;
    std::vector<char> piece(64 * 1024);
    bool good = true;
    for (;;) {
        const int count = unzReadCurrentFile(reader_, piece.data(), static_cast<unsigned>(piece.size()));
        if (count < 0) {
            good = false;
            break;
        }
        if (count == 0) break;
        // Counts the bytes really unpacked, whatever size the archive declares, and tests before
        // appending. With 60 MiB already read, an entry stops as soon as it would pass 4 MiB;
        // reaching a limit exactly is allowed.
        if (data.size() + count > kMaxEntryBytes || totalRead_ + data.size() + count > kMaxTotalBytes) {
            good = false;
            break;
        }
        data.append(piece.data(), static_cast<size_t>(count));
    }
    // Closing checks the CRC once the whole entry was read.
    if (unzCloseCurrentFile(reader_) != UNZ_OK) good = false;
    if (!good || data.size() != info.uncompressed_size) {
        damaged_ = true;
        fail();
        return std::nullopt;
    }
    totalRead_ += data.size();
    name = nameBuffer;
    // Moving on happens before returning, so the archive closes together with the last entry. If
    // the move fails for another reason, this entry is still returned whole, and damaged() tells
    // the caller that more should have followed.
    const int next = unzGoToNextFile(reader_);
    if (next != UNZ_OK) {
        if (next != UNZ_END_OF_LIST_OF_FILE) damaged_ = true;
        fail();
    }
    return data;
}

void ZipArchive::finish() {
    if (writer_ == nullptr) return;
    // The central directory goes out through writeBuffer during this call, so takeBytes() must
    // come after it to give a readable archive.
    const bool closed = zipClose(writer_, nullptr) == ZIP_OK;
    writer_ = nullptr;
    // Marks the handle as dealt with, so close() does not go through fail() again.
    closed_ = true;
    if (!closed) damaged_ = true;
}

std::string ZipArchive::takeBytes() {
    if (buffer_ == nullptr) return {};
    std::string bytes;
    if (buffer_->data != nullptr) bytes.assign(reinterpret_cast<const char*>(buffer_->data), buffer_->length);
    // The buffer stays registered, but resetting it clears the data pointer, so close() later
    // deletes null rather than the freed bytes.
    delete[] buffer_->data;
    *buffer_ = ZipMemoryBuffer{};
    return bytes;
}

void ZipArchive::close() {
    // This must precede the release of the buffer: closing a writer still writes through the
    // callbacks into it. An empty name_ means nothing is registered, which makes repeated calls
    // harmless.
    if (!closed_) fail();
    if (name_.empty()) return;
    Registry& shared = registry();
    std::lock_guard<std::mutex> guard(shared.lock);
    auto it = shared.buffers.find(name_);
    if (it != shared.buffers.end()) {
        delete[] it->second.data;
        shared.buffers.erase(it);
    }
    buffer_ = nullptr;
    name_.clear();
}
