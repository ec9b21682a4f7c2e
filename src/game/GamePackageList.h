#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/GameXml.h"
#include "game/LogicEpisode.h"

class SymbolResolver;

// The table of contents of the element game: every package, its episode, the order in which
// episodes follow one another ("next"), and the progress chains that this order forms.
class GamePackageList {
  public:
    using EpisodeMap = std::map<std::string, std::unique_ptr<LogicEpisode>>;
    using Chain = std::vector<std::string>;

    // reader reads the data files (the program's data-file reader when empty); resolver gives the
    // values of "$" symbols in "create_if" and "unlocked_if" (not owned; when null, only
    // "$device." queries have values).
    explicit GamePackageList(FileTextReader reader = {}, SymbolResolver* resolver = nullptr);
    ~GamePackageList();
    GamePackageList(const GamePackageList&) = delete;
    GamePackageList& operator=(const GamePackageList&) = delete;

    void setSymbolResolver(SymbolResolver* resolver) { resolver_ = resolver; }

    // Clears the list and reads the list file at listPath with every episode it names. An
    // unreadable or malformed file leaves the list empty.
    void load(const std::string& listPath);
    void clear();

    std::set<std::string> getPackageNames() const;
    // Null for a name that is not in the list. Valid until the next load or clear.
    LogicEpisode* findEpisode(const std::string& packageName) const;
    // The package's "next" value; empty for a name that is not in the list.
    std::string getNext(const std::string& packageName) const;
    // The package whose next is packageName; empty when there is none.
    std::string getPrevious(const std::string& packageName) const;
    // The chain that holds packageName: whole, or from its head up to packageName. Empty when no
    // chain holds the name.
    Chain getProgressGroup(const std::string& packageName, bool whole) const;

    const std::string& getPath() const { return path_; }
    const std::string& getFirstPackage() const { return firstPackage_; }
    const std::vector<Chain>& getChains() const { return chains_; }
    const EpisodeMap& getEpisodes() const { return episodes_; }

  private:
    bool evaluate(const std::string& expression) const;
    void buildChains();
    void countChains();

    FileTextReader reader_;
    SymbolResolver* resolver_ = nullptr;

    std::string path_;
    EpisodeMap episodes_;
    std::map<std::string, std::string> nextOf_;
    std::map<std::string, std::string> previousOf_;
    std::vector<Chain> chains_;
    std::string firstPackage_;
};
