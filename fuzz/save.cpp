// Enciphered save reader: any bytes give a text (or a clean failure), and what is read saves and
// reads back to the same text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/linux/EncipheredSave.h"
#include "platform/linux/LinuxDevice.h"

namespace {

LinuxDevice& device() {
    static LinuxDevice instance;
    return instance;
}

// One scratch file per process, removed at exit.
struct ScratchFile {
    ScratchFile() {
        char pattern[] = "/tmp/zentri-fuzz-save-XXXXXX";
        const int fd = ::mkstemp(pattern);
        if (fd >= 0) ::close(fd);
        path = pattern;
    }
    ~ScratchFile() { ::unlink(path.c_str()); }
    bool write(const std::string& bytes) const {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) return false;
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return std::fclose(file) == 0 && ok;
    }
    std::string path;
};

const ScratchFile& scratchFile() {
    static const ScratchFile file;
    return file;
}

AesKeySchedule& key() {
    static AesKeySchedule schedule = [] {
        AesKeySchedule s{};
        const std::string text = saveKeyText(nullptr);
        aesExpandKey(192, reinterpret_cast<const uint8_t*>(text.data()), s);
        return s;
    }();
    return schedule;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = enciphered_save::decode(key(), bytes);
    if (text.size() > bytes.size()) __builtin_trap();
    if (enciphered_save::decode(key(), enciphered_save::encode(key(), text)) != text) __builtin_trap();

    // The device's own path through a file.
    if (!scratchFile().write(bytes)) return 0;
    std::string loaded;
    if (!device().loadFile(scratchFile().path, loaded) || loaded != text) __builtin_trap();
    return 0;
}
