#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The entries of one folder: files and folders alike, without "." and "..". The file system gives
// entries in no fixed order, so the names are sorted byte-wise: a listing is the same on every run.
class ofDirectory {
  public:
    ofDirectory() = default;

    // Lists the folder as the path names it (resource names are resolved by the caller). Returns the
    // number of entries; 0 when the path is empty, is not a folder or cannot be read.
    size_t listDir(const std::string& path);

    size_t size() const { return names_.size(); }
    // The entry's name without its folder; empty past the last entry.
    std::string getName(size_t index) const;
    const std::vector<std::string>& getNames() const { return names_; }

  private:
    std::vector<std::string> names_;
};
