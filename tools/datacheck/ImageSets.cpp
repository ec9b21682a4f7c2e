/*
 * Resolves picture and file names against an image set's chain of fallback folders, and turns
 * pictures into pixels that can be compared by digest. readChain builds the chain that findPicture
 * and findInChain walk front to back, so an earlier folder hides a later one. These three reach
 * files through the reader they are given and take a file it cannot read as absent. decodePicture
 * and cellDigest work on data already in memory: the first fills the gapless, top-down RGBA buffer
 * whose layout the second needs to find its rows.
 */
#include "datacheck/ImageSets.h"

#include <FreeImage.h>
#include <tinyxml.h>

#include <cstdint>

#include "foundation/Digest.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"

namespace datacheck {

namespace {

// The pixel size of a PNG from its header; false for anything else.
bool pngSize(const std::string& bytes, int& width, int& height) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // The 24 bytes are the signature (8), the chunk length (4), "IHDR" (4), the width (4) and the
    // height (4), so the reads at 16 and 20 below stay inside the string.
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    // Big-endian: the bytes 00 00 04 00 give 1024. The cast to unsigned char keeps bytes above
    // 0x7F from being sign-extended into the sum.
    auto word = [&bytes](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    // Keeps both casts to int from turning negative.
    if (word(16) > 1u << 30 || word(20) > 1u << 30) return false;
    width = static_cast<int>(word(16));
    height = static_cast<int>(word(20));
    return true;
}

// The file the image decoder opens for a picture name: ".png" added when the last part has no dot.
std::string pictureFile(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    // Only the last part counts, so a dot in a folder name does not stop the suffix: "a.b/c"
    // becomes "a.b/c.png".
    const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    return last.find('.') == std::string::npos ? name + ".png" : name;
}

}  // namespace

std::string findInChain(const std::string& file, const std::vector<ChainLevel>& chain, const FileTextReader& reader) {
    for (const ChainLevel& level : chain) {
        const std::string path = "resolution/" + level.folder + "/" + file;
        std::string text;
        if (reader(path, text)) return path;
    }
    return std::string();
}

std::vector<ChainLevel> readChain(const std::string& set, const FileTextReader& reader) {
    std::vector<ChainLevel> chain{{set, 1.0f}};
    TiXmlDocument fallback;
    // Only the set's own fallback file is read: a folder it names does not bring in fallbacks of
    // its own.
    if (!loadXmlDocument(&fallback, "resolution/" + set + "/fallback.xml", reader)) return chain;
    if (const TiXmlElement* list = fallback.FirstChildElement("Fallback")) {
        for (const TiXmlElement* level = list->FirstChildElement("Resolution"); level != nullptr;
             level = level->NextSiblingElement("Resolution")) {
            chain.push_back({getXmlString(level, "value"), getXmlFloat(level, "upscale", 1.0f)});
        }
    }
    return chain;
}

FoundPicture findPicture(const std::string& name, const std::vector<ChainLevel>& chain,
                         const FileTextReader& reader) {
    FoundPicture result;
    for (const ChainLevel& level : chain) {
        // An entry without a "value" has an empty folder and would otherwise be looked up directly
        // below "resolution".
        if (level.folder.empty()) continue;
        // All three variants of a folder are tried before the next folder, so a _4 file here wins
        // over a plain one further down the chain. A _2 file in a folder with scale 1.5 gives the
        // factor 3.
        for (int n : {1, 2, 4}) {
            const std::string variant = n == 1 ? name : stringFormat("%s_%d", name.c_str(), n);
            std::string bytes;
            if (!reader("resolution/" + level.folder + "/" + pictureFile(variant), bytes)) continue;
            result.found = true;
            result.file = "resolution/" + level.folder + "/" + pictureFile(variant);
            result.factor = static_cast<float>(n) * level.scale;
            result.sized = pngSize(bytes, result.width, result.height);
            return result;
        }
    }
    return result;
}

bool decodePicture(const std::string& bytes, DecodedPicture& out) {
    out = DecodedPicture();
    if (bytes.empty()) return false;
    FIMEMORY* memory =
        FreeImage_OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), static_cast<DWORD>(bytes.size()));
    if (memory == nullptr) return false;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory, 0);
    FIBITMAP* image = format == FIF_UNKNOWN ? nullptr : FreeImage_LoadFromMemory(format, memory, 0);
    // The loaded bitmap holds its own pixels, so the stream can be closed before the null test,
    // which covers both ways of failing.
    FreeImage_CloseMemory(memory);
    if (image == nullptr) return false;
    // The conversion returns a new bitmap, so the source and the result are each unloaded once.
    FIBITMAP* rgba = FreeImage_ConvertTo32Bits(image);
    FreeImage_Unload(image);
    if (rgba == nullptr) return false;
    out.width = static_cast<int>(FreeImage_GetWidth(rgba));
    out.height = static_cast<int>(FreeImage_GetHeight(rgba));
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        // The library keeps the bottom row first.
        const BYTE* row = FreeImage_GetScanLine(rgba, out.height - 1 - y);
        for (int x = 0; x < out.width; ++x) {
            // The channel offsets in the library's rows depend on the platform, so they are read
            // through the FI_RGBA constants and stored in a fixed order.
            unsigned char* pixel = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            pixel[0] = row[x * 4 + FI_RGBA_RED];
            pixel[1] = row[x * 4 + FI_RGBA_GREEN];
            pixel[2] = row[x * 4 + FI_RGBA_BLUE];
            pixel[3] = row[x * 4 + FI_RGBA_ALPHA];
        }
    }
    FreeImage_Unload(rgba);
    return true;
}

std::string cellDigest(const DecodedPicture& picture, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > picture.width || y + height > picture.height)
        return std::string();
    Md5Context digest;
    for (int row = y; row < y + height; ++row) {
        // Hashed row by row, as the rectangle's rows are not adjacent in the buffer. The size is
        // not part of the digest: 4x1 and 2x2 cells with the same pixel sequence give the same
        // text.
        const size_t at = (static_cast<size_t>(row) * picture.width + x) * 4;
        digest.update(&picture.rgba[at], static_cast<size_t>(width) * 4);
    }
    digest.finalize();
    return digest.hexDigest();
}

}  // namespace datacheck
