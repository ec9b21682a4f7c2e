/*
 * Implements the sorted name lists on both sides of a reaction, and the record that joins them
 * with a time. Because the lists sort themselves and records compare by sources alone, a record
 * built from just the sources finds the full reaction in a LogicReactionSet. Changing the sources
 * of a record changes its place in that order.
 */
#include "game/LogicReactionInfo.h"

#include <algorithm>

// The multiset sorts the pair and keeps repeats: ("water", "fire") gives the same key as ("fire",
// "water"), and ("fire", "fire") holds two names.
ReactionInfoBase::ReactionInfoBase(const std::string& a, const std::string& b) : names{a, b} {}

void ReactionInfoBase::insert(const std::string& name) {
    names.insert(name);
}

std::string ReactionInfoBase::toString() const {
    std::string text;
    for (auto it = names.begin(); it != names.end(); ++it) {
        if (it != names.begin()) text += ',';
        text += *it;
    }
    return text;
}

bool operator==(const ReactionInfoBase& a, const ReactionInfoBase& b) {
    return a.names == b.names;
}

bool operator<(const ReactionInfoBase& a, const ReactionInfoBase& b) {
    return std::lexicographical_compare(a.names.begin(), a.names.end(), b.names.begin(), b.names.end());
}

ReactionResult& ReactionResult::operator=(const ReactionResult& other) {
    if (this != &other) {
        names = other.names;
        flags = other.flags;
    }
    return *this;
}

// insert adds to names only, so a result has no flag until one is put into flags. Asking does not
// create an entry.
bool ReactionResult::isFlagged(const std::string& name) const {
    auto found = flags.find(name);
    return found != flags.end() && found->second;
}

LogicReactionInfo::LogicReactionInfo(const LogicReactionInfo& other)
    : TimeHolder(), sources(other.sources), results(other.results) {
    // getTime is virtual, so a derived record that overrides it decides which time is copied.
    time = other.getTime();
}

LogicReactionInfo::LogicReactionInfo(const ReactionSource& source) : sources(source) {}

LogicReactionInfo::LogicReactionInfo(const ReactionSource& source, const ReactionResult& result)
    : sources(source), results(result) {}

LogicReactionInfo& LogicReactionInfo::operator=(const LogicReactionInfo& other) {
    // Assigning a record to itself is handled here for the sources and inside ReactionResult's own
    // operator for the results.
    if (&sources != &other.sources) sources = other.sources;
    results = other.results;
    time = other.getTime();
    return *this;
}

std::string LogicReactionInfo::toString() const {
    return sources.toString() + " = " + results.toString();
}

bool operator<(const LogicReactionInfo& a, const LogicReactionInfo& b) {
    return a.sources < b.sources;
}
