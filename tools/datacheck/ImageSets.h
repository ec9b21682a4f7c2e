#pragma once

#include <string>
#include <vector>

#include "foundation/FileTextReader.h"

// Image sets as the image cache walks them: the set's own folder, then the folders its
// "fallback.xml" names, each with the factor by which its pictures are enlarged.
namespace datacheck {

struct ChainLevel {
    std::string folder;
    float scale = 1.0f;
};

// The chain of the folder under "resolution": the folder itself at 1.0, then the "Resolution" entries
// of its "fallback.xml" in order (just the folder when that file is missing or has no "Fallback").
std::vector<ChainLevel> readChain(const std::string& set, const FileTextReader& reader);

// The first "resolution/<folder>/<file>" along the chain that the reader reads; empty when none does.
std::string findInChain(const std::string& file, const std::vector<ChainLevel>& chain, const FileTextReader& reader);

struct FoundPicture {
    bool found = false;
    std::string file;     // below the data root, as found
    float factor = 1.0f;  // file pixels to the set's pixels: the variant's factor times the folder's scale
    bool sized = false;   // false when the file is not a PNG
    int width = 0;
    int height = 0;
};

// The picture of a name in the first folder of the chain that holds it or its _2 or _4 variant;
// ".png" is added to a name whose last part has no dot.
FoundPicture findPicture(const std::string& name, const std::vector<ChainLevel>& chain,
                         const FileTextReader& reader);

// A picture's pixels as 8-bit RGBA, top row first.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// False for bytes that are no picture the image library reads.
bool decodePicture(const std::string& bytes, DecodedPicture& out);

// The MD5 of the pixels of the rectangle (in the picture's pixels); empty when it does not lie
// inside the picture or is empty.
std::string cellDigest(const DecodedPicture& picture, int x, int y, int width, int height);

}  // namespace datacheck
