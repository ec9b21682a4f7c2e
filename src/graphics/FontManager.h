#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "graphics/GlyphMap.h"
#include "graphics/ScalingFont.h"

// One font of the configuration.
struct FontInfo {
    std::string name;
    std::string path;  // relative to the data root
    float size = 0.0f;
    float lineHeight = 0.0f;  // 0: none given
};

// Owns every font of the running game, made anew for the current language from the font list of
// the resolution set ("fontconfig.xml"). Widgets look fonts up by name and must look them up again
// after a language change. Main thread only.
class FontManager {
  public:
    // Language name ("common" or upper case) to font name to entry.
    using FontSet = std::map<std::string, FontInfo>;
    using LanguageTable = std::map<std::string, FontSet>;
    // Turns a path relative to the data root into the path of the resource.
    using ResourcePath = std::function<std::string(const std::string&)>;

    explicit FontManager(float rasterScale = 1.0f);
    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // Replaces the language table with the file's contents (read through the device); makes no fonts.
    void readConfig(const std::string& path);
    // Deletes every font and makes those of the language (the common set with the language's entries
    // over it); the fonts whose names are listed keep their glyph images.
    void loadFonts(const std::string& language, const std::set<std::string>& namesKeepingImages);
    // Makes and registers one font; null (and nothing registered) when it does not load.
    ScalingFont* createFont(const std::string& name, const std::string& path, float size, unsigned lineHeight,
                            bool keepGlyphImages, GlyphMap* glyphMap);
    ScalingFont* findFont(const std::string& name) const;
    void removeFont(const std::string& name);
    void clear();

    // Where fonts' files lie; by default paths are taken as they stand.
    void setResourcePath(ResourcePath resourcePath) { resourcePath_ = std::move(resourcePath); }
    // Null before readConfig.
    const LanguageTable* getLanguageTable() const { return languages_.get(); }
    float getRasterScale() const { return rasterScale_; }
    void setRasterScale(float scale) { rasterScale_ = scale; }

  private:
    std::unique_ptr<LanguageTable> languages_;
    std::map<std::string, std::unique_ptr<ScalingFont>> fonts_;
    float rasterScale_;
    ResourcePath resourcePath_;
};
