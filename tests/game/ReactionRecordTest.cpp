/*
 * Checks the value types behind reactions and elements: the sorted name lists used as keys and
 * results, the set that looks reactions up by their sources, and the XML form of an element
 * record. The name lists come first because the lookups rest on their equality and order. The
 * later tests cover copying, where time and flags must survive, and a save and load of an element
 * through TinyXML.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "game/LogicElementInfo.h"
#include "game/LogicReactionInfo.h"

namespace {

// Inserts the names one by one, keeping repeats, so the result can be compared with what the
// two-name constructor builds.
ReactionSource sourceOf(const std::vector<std::string>& names) {
    ReactionSource source;
    for (const std::string& name : names) source.insert(name);
    return source;
}

ReactionResult resultOf(const std::vector<std::string>& names) {
    ReactionResult result;
    for (const std::string& name : names) result.insert(name);
    return result;
}

std::string printed(const TiXmlElement& element) {
    TiXmlPrinter printer;
    // Stream printing leaves out indentation and line breaks, so the expected XML can be written
    // as one line.
    printer.SetStreamPrinting();
    element.Accept(&printer);
    return printer.CStr();
}

}  // namespace

TEST(ReactionNames, ToStringJoinsTheSortedNames) {
    struct Case {
        std::vector<std::string> names;
        std::string text;
    };
    // Repeated names are kept, since water with water is a reaction of its own, and the order of
    // insertion leaves no trace in the text.
    const std::vector<Case> cases = {
        {{}, ""},
        {{"water", "fire"}, "fire,water"},
        {{"water", "water"}, "water,water"},
        {{"fire", "Fire"}, "Fire,fire"},  // upper case sorts first
        {{"b", "a", "c"}, "a,b,c"},
        {{"ab", "a"}, "a,ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(sourceOf(c.names).toString(), c.text);
}

TEST(ReactionNames, PairConstructorAndInsertGiveTheSameKey) {
    EXPECT_EQ(ReactionSource("water", "fire"), sourceOf({"fire", "water"}));
    EXPECT_EQ(ReactionSource("fire", "water"), ReactionSource("water", "fire"));
    // Two waters and one water are different keys, otherwise a single element would match the
    // reaction of a pair.
    EXPECT_FALSE(ReactionSource("water", "water") == sourceOf({"water"}));
    EXPECT_FALSE(ReactionSource("fire", "Fire") == ReactionSource("fire", "fire"));
}

// The bytes have to be compared as unsigned values. As signed ones, 0xC3 would be negative and
// sort before 'z', which is 0x7A.
TEST(ReactionNames, OrderIsByteWiseWithAPrefixFirst) {
    EXPECT_TRUE(sourceOf({"a"}) < sourceOf({"a", "a"}));
    EXPECT_FALSE(sourceOf({"a", "a"}) < sourceOf({"a"}));
    EXPECT_TRUE(sourceOf({"Z"}) < sourceOf({"a"}));
    // Bytes above 127 sort after ASCII.
    EXPECT_TRUE(sourceOf({"z"}) < sourceOf({"\xc3\xa9"}));
    // Equal lists are not less than each other, which an ordered set needs in order to recognise a
    // duplicate.
    EXPECT_FALSE(sourceOf({"x", "y"}) < sourceOf({"x", "y"}));
}

TEST(ReactionSet, PairFindsItsReactionInEitherOrder) {
    LogicReactionSet set;
    set.insert(LogicReactionInfo(ReactionSource("fire", "water"), resultOf({"steam"})));
    set.insert(LogicReactionInfo(ReactionSource("water", "water"), resultOf({"sea"})));

    for (const ReactionSource& probe : {ReactionSource("fire", "water"), ReactionSource("water", "fire")}) {
        // The probe has sources but no results and still finds the full record, so the set
        // compares by sources alone.
        auto found = set.find(LogicReactionInfo(probe));
        ASSERT_NE(found, set.end());
        EXPECT_EQ(found->results.toString(), "steam");
    }
    auto self = set.find(LogicReactionInfo(ReactionSource("water", "water")));
    ASSERT_NE(self, set.end());
    EXPECT_EQ(self->results.toString(), "sea");
    EXPECT_EQ(set.find(LogicReactionInfo(sourceOf({"water"}))), set.end());
}

TEST(ReactionSet, FirstOfEqualSourcesStays) {
    LogicReactionSet set;
    set.insert(LogicReactionInfo(ReactionSource("fire", "water"), resultOf({"steam"})));
    LogicReactionInfo later(ReactionSource("water", "fire"), resultOf({"mist"}));
    // Gives the rejected record a time of its own, so the 0 checked below shows that neither its
    // time nor its results replaced the first entry.
    later.setTime(99);
    EXPECT_FALSE(set.insert(later).second);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set.begin()->results.toString(), "steam");
    EXPECT_EQ(set.begin()->getTime(), 0);
}

TEST(ReactionRecord, ToStringShowsSourcesAndResults) {
    LogicReactionInfo reaction(ReactionSource("water", "fire"), resultOf({"steam", "smoke"}));
    EXPECT_EQ(reaction.toString(), "fire,water = smoke,steam");
    // The separator is printed even when both sides are empty.
    EXPECT_EQ(LogicReactionInfo().toString(), " = ");
    const TimeHolder& holder = reaction;
    // The call goes through a reference to the base class and still reaches the reaction's own
    // text, whereas a plain TimeHolder gives an empty one.
    EXPECT_EQ(holder.toString(), "fire,water = smoke,steam");
    EXPECT_EQ(TimeHolder().toString(), "");
}

namespace {

// A record whose time comes from elsewhere: copies must ask getTime, not read the field.
class ShiftedTime : public LogicReactionInfo {
  public:
    using LogicReactionInfo::LogicReactionInfo;
    // The offset makes the two ways of reading differ: after setTime(5) the field holds 5, but
    // getTime answers 1005.
    int64_t getTime() const override { return time + 1000; }
};

}  // namespace

TEST(ReactionRecord, CopyAndAssignmentTakeTheTimeThroughGetTime) {
    ShiftedTime source(ReactionSource("a", "b"), resultOf({"c"}));
    source.setTime(5);
    source.results.flags["c"] = true;

    LogicReactionInfo copy(source);
    // The copy is a plain LogicReactionInfo that stores the 1005 it was told. It no longer adds
    // the offset, so the answer is neither 5 nor 2005.
    EXPECT_EQ(copy.getTime(), 1005);
    EXPECT_EQ(copy.sources, ReactionSource("a", "b"));
    EXPECT_TRUE(copy.results.isFlagged("c"));

    LogicReactionInfo assigned;
    // Assignment goes into an existing record and must follow the same rule as the copy
    // constructor, flags included.
    assigned = source;
    EXPECT_EQ(assigned.getTime(), 1005);
    EXPECT_EQ(assigned.toString(), "a,b = c");
    EXPECT_TRUE(assigned.results.isFlagged("c"));

    assigned = assigned;  // self-assignment keeps everything
    EXPECT_EQ(assigned.toString(), "a,b = c");
}

TEST(ReactionRecord, ProbeAndDefaultHaveNoResultsAndTimeZero) {
    LogicReactionInfo probe(ReactionSource("a", "b"));
    EXPECT_TRUE(probe.results.names.empty());
    EXPECT_EQ(probe.getTime(), 0);
    EXPECT_EQ(LogicReactionInfo().getTime(), 0);
}

TEST(ReactionResult, FlagsTravelWithTheNames) {
    ReactionResult result = resultOf({"steam", "smoke"});
    result.flags["steam"] = true;
    result.flags["smoke"] = false;
    EXPECT_TRUE(result.isFlagged("steam"));
    EXPECT_FALSE(result.isFlagged("smoke"));
    // A name that has no flag counts as not flagged, the same as one whose flag is false.
    EXPECT_FALSE(result.isFlagged("never"));

    ReactionResult copy(result);
    ReactionResult assigned;
    assigned = result;
    // Checks the copy constructor and the assignment alike, since losing the flags in either would
    // go unnoticed in the text.
    for (const ReactionResult* r : {&copy, &assigned}) {
        EXPECT_EQ(r->toString(), "smoke,steam");
        EXPECT_TRUE(r->isFlagged("steam"));
    }
}

TEST(ElementRecord, SaveWritesAttributesAndChildrenInOrder) {
    LogicElementInfo info;
    info.name = "Steam";
    info.group = "Vapours";
    info.Adult = true;
    info.AsLast = true;
    // The count does not appear in the expected text, because saveXml leaves it out.
    info.count = 7;
    TiXmlElement element("Element");
    EXPECT_TRUE(info.saveXml(&element));
    EXPECT_EQ(printed(element),
              "<Element name=\"Steam\" tags=\"\" jsondata=\"\"><Adult>1</Adult><Quest>0</Quest>"
              "<AsLast>1</AsLast><Group>Vapours</Group></Element>");

    // A default record still writes every attribute and child. The empty group becomes a Group
    // element without text instead of being omitted.
    LogicElementInfo noGroup;
    TiXmlElement bare("Element");
    noGroup.saveXml(&bare);
    EXPECT_EQ(printed(bare),
              "<Element name=\"\" tags=\"\" jsondata=\"\"><Adult>0</Adult><Quest>0</Quest>"
              "<AsLast>0</AsLast><Group /></Element>");
}

TEST(ElementRecord, SavedRecordLoadsBackAndKeepsTheCount) {
    LogicElementInfo info;
    info.name = "Mist";
    info.group = "Air things";
    info.tags = "soft,grey";
    // The quotes inside this value have to be escaped in the attribute and restored on loading.
    info.jsondata = "{\"a\":1}";
    info.Quest = true;
    TiXmlElement element("Element");
    info.saveXml(&element);

    LogicElementInfo back;
    // loadXml fills in the other fields but has no count to read, so the 3 set beforehand must
    // still be there afterwards.
    back.count = 3;
    EXPECT_TRUE(back.loadXml(&element));
    EXPECT_EQ(back.name, "Mist");
    EXPECT_EQ(back.group, "Air things");
    EXPECT_EQ(back.tags, "soft,grey");
    EXPECT_EQ(back.jsondata, "{\"a\":1}");
    EXPECT_TRUE(back.Quest);
    EXPECT_FALSE(back.Adult);
    EXPECT_FALSE(back.AsLast);
    EXPECT_EQ(back.count, 3u);
}

TEST(ElementRecord, LoadReadsFlagTextsAsDecimalIntegers) {
    struct Case {
        const char* xml;
        bool adult;
    };
    // Any number other than 0 is true, including -1. A missing child, an empty one and a word like
    // "yes" are false.
    const std::vector<Case> cases = {
        {"<Element/>", false},
        {"<Element><Adult/></Element>", false},
        {"<Element><Adult>2</Adult></Element>", true},
        {"<Element><Adult>yes</Adult></Element>", false},
        {"<Element><Adult>0</Adult></Element>", false},
        {"<Element><Adult>-1</Adult></Element>", true},
    };
    for (const Case& c : cases) {
        TiXmlDocument doc;
        doc.Parse(c.xml);
        LogicElementInfo info;
        // Starts from the opposite of the expected value, so a load that leaves the flag untouched
        // fails.
        info.Adult = !c.adult;
        // None of the cases has a Group child, so the old text must be cleared and not kept.
        info.group = "old";
        EXPECT_TRUE(info.loadXml(doc.RootElement()));
        EXPECT_EQ(info.Adult, c.adult) << c.xml;
        EXPECT_FALSE(info.Quest);
        EXPECT_FALSE(info.AsLast);
        EXPECT_EQ(info.group, "");
    }
}
