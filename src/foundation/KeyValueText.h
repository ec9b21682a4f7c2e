#pragma once

#include <map>
#include <string>
#include <vector>

// A packed text of entries "key = value;" (the mini-games' state in a game's "userData"), read into
// an ordered map and written back in key order. Keys hold neither "=" nor ";", values no ";".
class KeyValueText {
  public:
    using Map = std::map<std::string, std::string>;

    KeyValueText() = default;
    explicit KeyValueText(const std::string& text);

    // Replaces every entry with those of the text; a key met again keeps its last value, a piece
    // without "=" is a key with an empty value.
    void parse(const std::string& text);
    // Replaces output with key, " = ", value and ";" for each entry in key order.
    void write(std::string& output) const;

    const std::string& getString(const std::string& key, const std::string& fallback) const;
    // As atoi reads the value; 0 when the key is missing.
    int getInt(const std::string& key) const;
    // As atof reads the value, in single precision; fallback when the key is missing.
    float getFloat(const std::string& key, float fallback) const;
    bool has(const std::string& key) const { return entries_.count(key) != 0; }
    // When the key is present: list becomes the value cut at any of the separators, each piece
    // trimmed of blanks and tabs, empty pieces kept. Otherwise list is left as it is.
    void getList(const std::string& key, std::vector<std::string>& list, const std::string& separators) const;

    void setInt(const std::string& key, int value);
    // "%9.9f".
    void setFloat(const std::string& key, float value);
    // The elements joined by the separator.
    void setList(const std::string& key, const std::vector<std::string>& list, char separator);
    // The value of the key, inserted empty when missing.
    std::string& at(const std::string& key) { return entries_[key]; }
    Map::iterator find(const std::string& key) { return entries_.find(key); }
    Map::const_iterator find(const std::string& key) const { return entries_.find(key); }
    Map::const_iterator end() const { return entries_.end(); }
    const Map& entries() const { return entries_; }

  private:
    Map entries_;
};
