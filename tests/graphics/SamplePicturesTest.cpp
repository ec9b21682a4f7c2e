#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "graphics/LayeredImage.h"
#include "graphics/ScalingImage.h"
#include "platform/FileAccess.h"

// The committed sample pictures decode as the game decodes them, every cell that the element and
// group descriptions name is drawn, and the half-size image set matches the full one.
namespace {

const std::filesystem::path kResolution = std::filesystem::path(ZENTRI_DATA_DIR) / "resolution";

// The decoded picture of a sheet name below an image set (null when it does not decode).
std::unique_ptr<ScalingImage> decode(const std::string& set, const std::string& name) {
    auto image = std::make_unique<ScalingImage>();
    const std::string path = std::filesystem::relative(kResolution / set / name).string();
    if (image->decodeImage(path) != 0) return nullptr;
    return image;
}

int alphaAt(ScalingImage& image, int x, int y) {
    const int bytes = image.getBitsPerPixel() / 8;
    return image.getPixels()[(static_cast<size_t>(y) * image.getPixelWidth() + x) * bytes + 3];
}

TEST(SamplePictures, EveryNamedCellIsDrawn) {
    struct Description {
        const char* file;
        bool groups;  // group sheets are "groups/" + path; element sheets lie beside the file
    };
    for (const char* set : {"1366x768", "683x384"}) {
        for (const Description& d :
             {Description{"elements/elements.xml", false}, {"groups/groups.xml", true}}) {
            SCOPED_TRACE(std::string(set) + "/" + d.file);
            std::string text;
            ASSERT_TRUE(fileaccess::readWhole((kResolution / set / d.file).string(), text));
            TiXmlDocument document;
            document.Parse(text.c_str());
            ASSERT_FALSE(document.Error());
            const LayerMap layers = readLayeredImage(document);
            ASSERT_FALSE(layers.empty());
            size_t cells = 0;
            for (const auto& [path, named] : layers) {
                const std::string sheet = d.groups ? "groups/" + path : normalizePath(d.file, path);
                auto image = decode(set, sheet);
                ASSERT_NE(image, nullptr) << sheet;
                EXPECT_EQ(image->getBitsPerPixel(), 32) << sheet;
                for (const auto& [name, layer] : named) {
                    const ofRectangle& r = layer.rect;
                    ASSERT_LE(r.x + r.width, static_cast<float>(image->getPixelWidth())) << name;
                    ASSERT_LE(r.y + r.height, static_cast<float>(image->getPixelHeight())) << name;
                    // The badge covers the cell's centre and leaves its corner clear.
                    const int cx = static_cast<int>(r.x + r.width / 2);
                    const int cy = static_cast<int>(r.y + r.height / 2);
                    EXPECT_EQ(alphaAt(*image, cx, cy), 255) << name;
                    EXPECT_EQ(alphaAt(*image, static_cast<int>(r.x), static_cast<int>(r.y)), 0) << name;
                    ++cells;
                }
            }
            EXPECT_GT(cells, 10u);
        }
    }
}

TEST(SamplePictures, HalfSizeSetHalvesEveryPicture) {
    size_t pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kResolution / "1366x768")) {
        if (entry.path().extension() != ".png") continue;
        const std::string name = std::filesystem::relative(entry.path(), kResolution / "1366x768").string();
        SCOPED_TRACE(name);
        auto full = decode("1366x768", name);
        auto half = decode("683x384", name);
        ASSERT_NE(full, nullptr);
        ASSERT_NE(half, nullptr);
        EXPECT_EQ(half->getPixelWidth() * 2, full->getPixelWidth());
        EXPECT_EQ(half->getPixelHeight() * 2, full->getPixelHeight());
        ++pictures;
    }
    EXPECT_GT(pictures, 10u);
}

}  // namespace
