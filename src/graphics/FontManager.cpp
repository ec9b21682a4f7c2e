/*
 * Reads a font list from XML into a table of font sets, one per language plus a common one, and
 * turns those sets into loaded fonts held by name. These are two steps: readConfig fills the table
 * alone, and loadFonts has to follow it, since without a table it only clears. loadFonts lays the
 * language's set over the common one and passes each entry to createFont, which registers a font
 * only once it has loaded. Removing or clearing destroys the font objects, so pointers obtained
 * earlier end with them.
 */
#include "graphics/FontManager.h"

#include <cmath>
#include <cstdint>

#include <tinyxml.h>

#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"
#include "platform/Device.h"

namespace {

FontManager::FontSet readFontSet(const TiXmlElement* parent, const std::string& configPath) {
    FontManager::FontSet fonts;
    for (const TiXmlElement* font = parent->FirstChildElement("Font"); font != nullptr;
         font = font->NextSiblingElement("Font")) {
        FontInfo info;
        info.name = getXmlString(font, "name");
        info.path = getXmlString(font, "path");
        info.size = getXmlFloat(font, "size", 0.0f);
        info.lineHeight = getXmlFloat(font, "line_height", 0.0f);
        // An entry lacking its name, path or size is skipped alone; the rest of the set still
        // loads. A missing line height is allowed and stays 0.
        if (info.name.empty() || info.path.empty() || info.size == 0.0f) continue;
        info.path = normalizePath(configPath, info.path);
        // A name repeated within one set keeps its last entry.
        fonts[info.name] = info;
    }
    return fonts;
}

bool readThroughDevice(const std::string& path, std::string& text) {
    text.clear();
    return gDevice != nullptr && gDevice->readFile(path, text);
}

// Toward zero, then as an unsigned 32-bit number (a negative value wraps as it would in C).
unsigned lineHeightOf(float value) {
    // The range check has to precede the casts: converting NaN or a value beyond int64_t to an
    // integer is undefined.
    if (!std::isfinite(value) || std::fabs(value) >= 4294967296.0f) return 0;
    // 18.9 gives 18, and -1.5 gives 4294967295.
    return static_cast<unsigned>(static_cast<uint32_t>(static_cast<int64_t>(std::trunc(value))));
}

}  // namespace

FontManager::FontManager(float rasterScale) : rasterScale_(rasterScale) {}

FontManager::~FontManager() {
    clear();
    languages_.reset();
}

void FontManager::readConfig(const std::string& path) {
    // The new table is in place before the file is read, so a file that fails to load leaves an
    // empty table, not the former one.
    languages_ = std::make_unique<LanguageTable>();
    TiXmlDocument document;
    if (!loadXmlDocument(&document, path, readThroughDevice)) return;
    const TiXmlElement* fonts = document.FirstChildElement("Fonts");
    if (fonts == nullptr) return;
    (*languages_)["common"] = readFontSet(fonts, path);
    for (const TiXmlElement* language = fonts->FirstChildElement("Language"); language != nullptr;
         language = language->NextSiblingElement("Language")) {
        // Upper case keeps a language from colliding with the lower-case "common" key. loadFonts
        // compares exactly, so its caller passes the name in upper case.
        const std::string name = toUpper(getXmlString(language, "name"));
        if (name.empty()) continue;
        (*languages_)[name] = readFontSet(language, path);
    }
}

void FontManager::loadFonts(const std::string& language, const std::set<std::string>& namesKeepingImages) {
    GlyphMap* glyphMap = GlyphMap::getDefault();
    clear();
    if (!languages_) return;
    FontSet merged;
    auto common = languages_->find("common");
    if (common != languages_->end()) merged = common->second;
    auto own = languages_->find(language);
    if (own != languages_->end()) {
        // An entry replaces the common one whole: a line height left out here is 0, not inherited.
        for (const auto& [name, info] : own->second) merged[name] = info;
    }
    for (const auto& [name, info] : merged) {
        const bool keep = namesKeepingImages.count(name) != 0;
        const std::string path = resourcePath_ ? resourcePath_(info.path) : info.path;
        createFont(name, path, info.size, lineHeightOf(info.lineHeight), keep, glyphMap);
    }
}

ScalingFont* FontManager::createFont(const std::string& name, const std::string& path, float size,
                                     unsigned lineHeight, bool keepGlyphImages, GlyphMap* glyphMap) {
    auto font = std::make_unique<ScalingFont>();
    // The old font goes before the new one is loaded, so a failed load leaves the name
    // unregistered.
    removeFont(name);
    font->setGlyphMap(glyphMap);
    font->setScale(rasterScale_);
    font->loadScaled(path, size, keepGlyphImages);
    if (!font->isLoaded()) {
        ofLog(OF_LOG_FATAL_ERROR, "Font \"%s\" failed to load from file \"%s\"", name.c_str(), path.c_str());
        return nullptr;
    }
    font->setLineHeight(static_cast<float>(lineHeight));
    ScalingFont* made = font.get();
    fonts_[name] = std::move(font);
    return made;
}

ScalingFont* FontManager::findFont(const std::string& name) const {
    auto it = fonts_.find(name);
    return it != fonts_.end() ? it->second.get() : nullptr;
}

void FontManager::removeFont(const std::string& name) {
    fonts_.erase(name);
}

void FontManager::clear() {
    fonts_.clear();
}
