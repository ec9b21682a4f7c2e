#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

// The two sides of a reaction and the reaction record. A reaction is keyed by the sorted names of
// its sources, so a pair of elements finds its reaction with one ordered lookup whatever the order
// in which the player combined them.

// A sorted multiset of element names. Names compare byte by byte (case-sensitive, no locale); an
// element combined with itself occurs twice.
class ReactionInfoBase {
  public:
    ReactionInfoBase() = default;
    // The key {a, b}.
    ReactionInfoBase(const std::string& a, const std::string& b);
    virtual ~ReactionInfoBase() = default;
    ReactionInfoBase(const ReactionInfoBase&) = default;
    ReactionInfoBase& operator=(const ReactionInfoBase&) = default;

    // Adds one occurrence of name.
    void insert(const std::string& name);
    // The names in order joined by "," without blanks; empty for no names.
    std::string toString() const;

    std::multiset<std::string> names;
};

// Same count and every name equal in order.
bool operator==(const ReactionInfoBase& a, const ReactionInfoBase& b);
// Lexicographic over the names; a proper prefix is smaller.
bool operator<(const ReactionInfoBase& a, const ReactionInfoBase& b);

// The names that are combined; the lookup key of a reaction.
class ReactionSource : public ReactionInfoBase {
  public:
    using ReactionInfoBase::ReactionInfoBase;
    ~ReactionSource() override = default;
};

// The names that come out, each with a flag. The flags travel with the names when copied.
class ReactionResult : public ReactionInfoBase {
  public:
    using ReactionInfoBase::ReactionInfoBase;
    ReactionResult() = default;
    ReactionResult(const ReactionResult& other) = default;
    ReactionResult& operator=(const ReactionResult& other);
    ~ReactionResult() override = default;

    // The flag stored under name; false when there is none.
    bool isFlagged(const std::string& name) const;

    std::map<std::string, bool> flags;
};

// A time stamp: seconds since 1970 as the game writes it, 0 when unset.
class TimeHolder {
  public:
    TimeHolder() = default;
    TimeHolder(const TimeHolder&) = default;
    TimeHolder& operator=(const TimeHolder&) = default;
    virtual ~TimeHolder() = default;

    virtual void setTime(int64_t value) { time = value; }
    virtual int64_t getTime() const { return time; }
    virtual std::string toString() const { return std::string(); }

    int64_t time = 0;
};

// One reaction: sources, results and the time it was made.
class LogicReactionInfo : public TimeHolder {
  public:
    LogicReactionInfo() = default;
    // Sources and results copied; the time through other.getTime().
    LogicReactionInfo(const LogicReactionInfo& other);
    // The probe that looks the sources up in a reaction set: no results, time 0.
    explicit LogicReactionInfo(const ReactionSource& source);
    LogicReactionInfo(const ReactionSource& source, const ReactionResult& result);
    LogicReactionInfo& operator=(const LogicReactionInfo& other);
    ~LogicReactionInfo() override = default;

    // "fire,water = steam".
    std::string toString() const override;

    ReactionSource sources;
    ReactionResult results;
};

// Reactions are ordered by their sources alone; results and time play no part.
bool operator<(const LogicReactionInfo& a, const LogicReactionInfo& b);

// A reaction table: a later record with the sources of an earlier one is not inserted.
using LogicReactionSet = std::set<LogicReactionInfo>;
