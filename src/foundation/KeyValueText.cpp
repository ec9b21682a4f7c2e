/*
 * Reads a text of "key = value;" pieces into a map of strings and writes the map back. Values stay
 * text: the getters convert on each call, and the setters store formatted text that replaces the
 * old value.
 */
#include "foundation/KeyValueText.h"

#include <cstdint>
#include <cstdlib>

#include "foundation/StringUtils.h"
#include "kit/ofUtils.h"

namespace {

std::string trimBlanks(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t");
    // Text of blanks only ends here, because substr would throw for the position npos.
    if (begin == std::string::npos) return std::string();
    const size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

KeyValueText::KeyValueText(const std::string& text) {
    parse(text);
}

void KeyValueText::parse(const std::string& text) {
    entries_.clear();
    forEachSplitPiece(text, ";", [this](const std::string& piece) {
        const size_t equals = piece.find('=');
        if (equals == std::string::npos) {
            // Clearing also empties a value met earlier: "a=1;a" leaves "a" with an empty value.
            entries_[trimBlanks(piece)].clear();
            return;
        }
        // Cut at the first "=", so "a = b=c" gives the value "b=c".
        entries_[trimBlanks(piece.substr(0, equals))] = trimBlanks(piece.substr(equals + 1));
    });
}

void KeyValueText::write(std::string& output) const {
    output.clear();
    for (const auto& [key, value] : entries_) {
        output += key;
        output += " = ";
        output += value;
        output += ';';
    }
}

const std::string& KeyValueText::getString(const std::string& key, const std::string& fallback) const {
    // The result may refer to fallback itself, so a temporary passed as fallback must not outlive
    // its expression.
    auto it = entries_.find(key);
    return it == entries_.end() ? fallback : it->second;
}

int KeyValueText::getInt(const std::string& key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return 0;
    // atoi's reading without its undefined overflow: the digits saturate at the int range.
    const long long value = std::strtoll(it->second.c_str(), nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int>(value);
}

float KeyValueText::getFloat(const std::string& key, float fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    // The fallback covers a missing key only; a value that is not a number gives 0.
    return static_cast<float>(std::strtod(it->second.c_str(), nullptr));
}

void KeyValueText::getList(const std::string& key, std::vector<std::string>& list,
                           const std::string& separators) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    splitString(list, it->second, separators, false);
}

void KeyValueText::setInt(const std::string& key, int value) {
    entries_[key] = stringFormat("%d", value);
}

void KeyValueText::setFloat(const std::string& key, float value) {
    entries_[key] = stringFormat("%9.9f", static_cast<double>(value));
}

void KeyValueText::setList(const std::string& key, const std::vector<std::string>& list, char separator) {
    std::string value;
    for (const std::string& element : list) {
        value += element;
        value += separator;
    }
    // Drops the separator after the last element. An empty list has none to drop, and it stores
    // the same empty value as a list of one empty element.
    if (!value.empty()) value.pop_back();
    entries_[key] = value;
}
