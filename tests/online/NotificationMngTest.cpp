/*
 * Runs the notification log on an in-memory save, dictionary and clock, all supplied as lambdas
 * over one Log struct. The tests add entries, examine the text the log wrote, and build a second
 * log on the same services to see what survives a reload. One test compares the saved text byte
 * for byte with the same document printed by TinyXML, so layout and escaping are fixed along with
 * the content. The last tests cover the text built from a message and its values, and the
 * dictionary lookup in both directions.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <map>
#include <string>

#include "foundation/Utf8.h"
#include "foundation/XmlValues.h"
#include "online/NotificationMng.h"

namespace {

// The element name is the key written to the save and its text is the screen name held in
// clickParam: artifacts in the save stands for ArtifactsMenu in the log.
constexpr const char* kDictionary =
    "<Layouts><achievements>Achievements</achievements><artifacts>ArtifactsMenu</artifacts></Layouts>";

// The log over an in-memory save and dictionary, with a clock the test moves.
struct Log {
    std::string save;
    // The result of readSave. It stays false until the first write, so a fresh Log acts like a
    // first start without a save; a test that presets the save text has to set this as well.
    bool saveReadable = false;
    std::string dictionary = kDictionary;
    // Compared before and after a call, this tells whether the call saved.
    int writes = 0;
    // Stamped on entries added with time 0 and on loaded entries without a time, which is why 1000
    // turns up in the expectations.
    int64_t now = 1000;

    // The lambdas hold this, so the Log must stay in place and outlive each NotificationMng built
    // on it; the tests declare it first for that reason. Two logs built from one Log share the
    // save, and that is how a reload is played through.
    NotificationMngServices services() {
        NotificationMngServices s;
        s.readSave = [this](std::string& text) {
            text = save;
            return saveReadable;
        };
        s.writeSave = [this](const std::string& text) {
            save = text;
            // From here on readSave succeeds, as with a file that has just come into being.
            saveReadable = true;
            ++writes;
            return true;
        };
        // An empty dictionary reports failure, so clearing the field is enough to play a missing
        // file.
        s.readDictionary = [this](std::string& text) {
            text = dictionary;
            return !dictionary.empty();
        };
        s.clock = [this] { return now; };
        return s;
    }
};

// The icon path follows from the message, A giving /icons/A.png, so two calls with the same
// arguments build records equal in each field.
NotificationInfo entry(const std::string& message, int64_t time) {
    NotificationInfo info(message, "/icons/" + message + ".png", "", "");
    info.setTime(time);
    return info;
}

// The two calls pass separate temporaries, so the repeat has to be recognised by its contents. It
// must raise neither the size nor the count of new entries.
TEST(NotificationMng, SameRecordTwiceKeepsOneEntryAndCountsOnce) {
    Log files;
    NotificationMng log(files.services());
    log.addNotification(entry("HINT_RECHARGED", 5));
    log.addNotification(entry("HINT_RECHARGED", 5));
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(log.newNotificationCount(), 1u);
    // The same message at another time is another record.
    log.addNotification(entry("HINT_RECHARGED", 6));
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(log.newNotificationCount(), 2u);
}

TEST(NotificationMng, OnlyTheThreeNewestUnshownWaitForTheBanner) {
    Log files;
    NotificationMng log(files.services());
    // The times 1 to 5 rise with the order of adding, so N5 is the newest by either measure.
    for (int i = 1; i <= 5; ++i) log.addNotification(entry("N" + std::to_string(i), i));
    const std::vector<NotificationInfo> all = log.getNotifications();
    ASSERT_EQ(all.size(), 5u);
    // Five entries less the three that may wait leaves two: N1 and N2 are flagged shown without
    // having been on a banner, and the first unshown one is N3, the oldest of those waiting.
    const bool shown[] = {true, true, false, false, false};
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].shown, shown[i]) << all[i].message;
    ASSERT_NE(log.getFirstUnshown(), nullptr);
    EXPECT_EQ(log.getFirstUnshown()->message, "N3");
    EXPECT_EQ(log.newNotificationCount(), 5u) << "the badge counts every new entry, shown or not";
}

TEST(NotificationMng, MarkShownAndOpeningTheLogAreSaved) {
    Log files;
    NotificationMng log(files.services());
    log.addNotification(entry("A", 1));
    log.addNotification(entry("B", 2));
    // Adding entries saves too, so the number of writes so far is the baseline and the checks
    // below look at the difference.
    const int before = files.writes;
    const NotificationInfo* first = log.getFirstUnshown();
    ASSERT_NE(first, nullptr);
    log.markShown(first);
    EXPECT_EQ(files.writes, before + 1);
    EXPECT_EQ(log.getFirstUnshown()->message, "B");
    // Equal to the logged B in its fields, yet another object. markShown goes by the identity of
    // the entry, so it needs a pointer obtained from the log, as first was.
    NotificationInfo stranger = entry("B", 2);
    log.markShown(&stranger);
    EXPECT_EQ(files.writes, before + 1) << "a record not in the log changes nothing";
    log.markLogSeen();
    EXPECT_EQ(log.newNotificationCount(), 0u);
    // The second log knows only what was saved. A comes back shown and B unshown, so opening the
    // log clears the count of new entries without touching the shown flags.
    NotificationMng again(files.services());
    EXPECT_EQ(again.newNotificationCount(), 0u);
    EXPECT_TRUE(again.getNotifications()[0].shown);
    EXPECT_FALSE(again.getNotifications()[1].shown);
}

TEST(NotificationMng, SaveRoundTripKeepsEveryKindAndField) {
    Log files;
    {
        // This log ends with the inner scope, before the save is examined, so the one built
        // further down can draw on nothing but the saved text and the dictionary.
        NotificationMng log(files.services());
        NotificationInfo achievement("ACH_FIRST", "/achievements/first.png", "layout", "Achievements");
        achievement.clickHandler = "cur_layout";
        achievement.setTime(int64_t{5'000'000'000});  // beyond 32 bits
        log.addNotification(achievement);
        // Neither this entry nor the next has a time of its own, so the log stamps both with its
        // clock.
        log.addNotification(NotificationInfo2("EPISODE_OPEN", "winter", "/episodes/winter.png"));
        log.addNotification(NotificationInfo3("PRESENT_GOT", "2", "hint1", "/present.png"));
    }
    EXPECT_NE(files.save.find("<ClickParam>achievements</ClickParam>"), std::string::npos)
        << "a screen of the dictionary is saved under its key\n" << files.save;
    EXPECT_NE(files.save.find("<Time>5000000000</Time>"), std::string::npos) << files.save;
    // Msg lies two levels below the root, inside an entry inside Notifications, hence two tabs.
    EXPECT_NE(files.save.find("\t\t<Msg>"), std::string::npos) << "one tab per level";
    NotificationMng log(files.services());
    const std::vector<NotificationInfo> all = log.getNotifications();
    ASSERT_EQ(all.size(), 3u);
    // The element name is what tells the kinds apart in the save, and with the kind goes the
    // number of values: none, one and two for these three entries.
    EXPECT_EQ(all[0].getElementName(), "Notification");
    EXPECT_EQ(all[0].clickParam, "Achievements");
    // The key is kept beside the resolved screen name, so that the next save can write
    // achievements again instead of Achievements.
    EXPECT_EQ(all[0].clickKey, "achievements");
    EXPECT_EQ(all[0].clickHandler, "cur_layout");
    EXPECT_EQ(all[0].time, int64_t{5'000'000'000});
    EXPECT_EQ(all[1].getElementName(), "Notification2");
    EXPECT_EQ(all[1].values, (std::vector<std::string>{"winter"}));
    EXPECT_EQ(all[1].time, 1000);
    EXPECT_EQ(all[2].getElementName(), "Notification3");
    EXPECT_EQ(all[2].values, (std::vector<std::string>{"2", "hint1"}));
    EXPECT_EQ(log.newNotificationCount(), 3u);
}

// The log's document built node by node and laid out by the XML library's printer.
std::string printedByTheLibrary(int32_t newInLog, const std::vector<NotificationInfo>& entries) {
    TiXmlDocument document;
    TiXmlElement* root = appendXmlElement(&document, "Notifications");
    appendXmlText(appendXmlElement(root, "NewInLogCount"), std::to_string(newInLog));
    for (const NotificationInfo& info : entries) {
        TiXmlElement* element = appendXmlElement(root, info.getElementName());
        // An empty text gets no text node at all, which makes the printer emit a self-closing
        // element. The log's own writer has to produce the same form for an empty icon or command.
        auto add = [element](const char* name, const std::string& text) {
            TiXmlElement* child = appendXmlElement(element, name);
            if (!text.empty()) appendXmlText(child, text);
        };
        // The order of the children is part of the comparison: values first, then Msg, and Time at
        // the end. An entry may hold at most three values, as many as a NotificationInfo4 takes,
        // since the names are indexed by position.
        const char* values[] = {"Val1", "Val2", "Val3"};
        for (size_t i = 0; i < info.values.size(); ++i) add(values[i], info.values[i]);
        add("Msg", info.message);
        add("Icon", info.icon);
        add("Shown", info.shown ? "1" : "0");
        add("ClickCmd", info.clickCommand);
        // Unlike Icon and ClickCmd, which stay as empty elements, the parameter and the handler
        // are left out when empty. The key wins over the screen name: Achievements goes out as
        // achievements, while Shop, which the dictionary lacks, goes out as Shop.
        if (!info.clickParam.empty()) add("ClickParam", info.clickKey.empty() ? info.clickParam : info.clickKey);
        if (!info.clickHandler.empty()) add("ClickHandler", info.clickHandler);
        add("Time", std::to_string(info.time));
    }
    std::string text = printXmlDocument(document);
    // The printer copies bytes above 127 as they are, so malformed UTF-8 has to be dealt with on
    // the finished text. Without this step a stray byte in an icon path would make the two texts
    // differ.
    keepWellFormedUtf8(text);
    return text;
}

TEST(NotificationMng, TheSaveIsLaidOutAsTheXmlPrinterLaysOutItsDocument) {
    struct Case {
        const char* what;
        NotificationInfo info;
        // False where loading does not give back an equal record. A hexadecimal character
        // reference is saved unescaped, so the one for 41 is read back as the letter A, and a
        // stray byte is altered on saving.
        bool readsBack;
    };
    NotificationInfo handled("ACH_FIRST", "/achievements/first.png", "layout", "Achievements");
    handled.clickHandler = "cur_layout";
    NotificationInfo old("OLD", "", "", "");
    old.setTime(-7);
    NotificationInfo far("FAR", "/far.png", "layout", "Shop");
    far.setTime(int64_t{5'000'000'000});
    const Case cases[] = {
        {"a screen of the dictionary and a handler", handled, true},
        {"one value", NotificationInfo2("EPISODE_OPEN", "winter", "/episodes/winter.png"), true},
        {"two values", NotificationInfo3("PRESENT_GOT", "2", "hint1", "/present.png"), true},
        {"three values, one empty", NotificationInfo4("%s-%s-%s", "1", "", "3", ""), true},
        {"empty texts", NotificationInfo("", "", "", ""), true},
        {"markup", NotificationInfo("<b>\"A\" & 'B'</b>", "/a&b.png", "layout", "x<y>z"), true},
        {"control characters", NotificationInfo("line\none\ttab\x01", "", "", ""), true},
        {"UTF-8", NotificationInfo("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\x8D", "", "", ""), true},
        {"a character reference passes as it is", NotificationInfo("&#x41; and &#x", "", "", ""), false},
        {"a stray byte", NotificationInfo("bad\xd9byte", "/i\xff.png", "", ""), false},
        {"a time before 1970", old, true},
        {"a time beyond 32 bits", far, true},
    };
    Log files;
    {
        NotificationMng log(files.services());
        for (const Case& c : cases) log.addNotification(c.info);
        const NotificationInfo* first = log.getFirstUnshown();
        ASSERT_NE(first, nullptr);
        // Marking an entry shown saves again, so the text compared below includes a flag changed
        // after the last entry was added.
        log.markShown(first);
        const std::vector<NotificationInfo> all = log.getNotifications();
        ASSERT_EQ(all.size(), std::size(cases));
        // A byte for byte comparison: a differing tab, line end or escape is enough to fail it.
        EXPECT_EQ(files.save, printedByTheLibrary(log.getNewInLogCount(), all));
        EXPECT_EQ(log.saveText(), files.save);
    }
    NotificationMng again(files.services());
    const std::vector<NotificationInfo> back = again.getNotifications();
    ASSERT_EQ(back.size(), std::size(cases));
    for (size_t i = 0; i < back.size(); ++i) {
        if (!cases[i].readsBack) continue;
        NotificationInfo expected = cases[i].info;
        // The log stamped its own copy, while the const record in the table still has time 0, so
        // the expected time is filled in here. The times -7 and 5000000000 are not 0 and stay as
        // set.
        if (expected.time == 0) expected.time = 1000;
        // sameRecord passes over the shown flag: the log has set it on the entries beyond the
        // three that may wait, whereas the records of the table still have it clear.
        EXPECT_TRUE(back[i].sameRecord(expected)) << cases[i].what << "\n" << files.save;
    }
}

TEST(NotificationMng, LoadingFollowsTheDictionaryOfNow) {
    Log files;
    files.saveReadable = true;
    // Written by hand to hold what a regular save would not: a count that is no number, an entry
    // without Shown and Time, and an element of no known kind.
    files.save =
        "<Notifications><NewInLogCount>x</NewInLogCount>"
        "<Notification><Msg>A</Msg><Shown>1</Shown><ClickCmd>layout</ClickCmd><ClickParam>artifacts</ClickParam>"
        "<Time>-7</Time></Notification>"
        "<Notification><Msg>B</Msg><ClickCmd>layout</ClickCmd><ClickParam>Shop</ClickParam></Notification>"
        "<Notification4><Val1>a</Val1><Val2>b</Val2><Val3>c</Val3><Msg>%s %s %s</Msg><Time>9</Time></Notification4>"
        "<Other/></Notifications>";
    NotificationMng log(files.services());
    const std::vector<NotificationInfo> all = log.getNotifications();
    // The unknown element Other is passed over and does not stop the loading of the entries before
    // it.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(log.newNotificationCount(), 0u) << "a count that is no number reads 0";
    EXPECT_EQ(all[0].clickParam, "ArtifactsMenu");
    EXPECT_EQ(all[0].clickKey, "artifacts");
    EXPECT_TRUE(all[0].shown);
    // A negative time is a valid value and keeps its sign; it is the missing element that falls
    // back to the clock.
    EXPECT_EQ(all[0].time, -7);
    // With clickKey left empty the next save writes Shop once more, so an unknown screen survives
    // any number of round trips.
    EXPECT_EQ(all[1].clickParam, "Shop") << "no key of the dictionary: the parameter itself";
    EXPECT_TRUE(all[1].clickKey.empty());
    EXPECT_EQ(all[1].time, 1000) << "no time: now";
    EXPECT_EQ(all[2].values, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(all[2].getText(), "a b c") << "without localization the key is the format";
}

TEST(NotificationMng, UnreadableSaveLeavesAnEmptyLog) {
    for (const char* text : {"", "<Notifications", "not xml at all", "<Other><Notification><Msg>A</Msg></Notification></Other>"}) {
        Log files;
        files.save = text;
        // The empty text doubles as the missing file: readSave returns false for it and true for
        // the others, whose contents are at fault.
        files.saveReadable = std::string(text) != "";
        NotificationMng log(files.services());
        // With a start position of 0, rfind can match at the very beginning only, so this is a
        // test for the prefix. It picks out the one text that is well-formed XML.
        if (std::string(text).rfind("<Other>", 0) == 0) {
            // Any root is read; only the children's names count.
            EXPECT_EQ(log.size(), 1u);
            continue;
        }
        EXPECT_EQ(log.size(), 0u) << text;
        EXPECT_EQ(log.newNotificationCount(), 0u) << text;
    }
}

TEST(NotificationMng, AStrayByteLosesNoEntryAndIsSavedAsText) {
    Log files;
    files.saveReadable = true;
    // In UTF-8, 0xD9 announces a sequence of two bytes. A reader that relies on it takes the next
    // byte, here the opening bracket of the closing Icon tag, as part of the character; the tag is
    // then no longer seen and the entry B is lost with it.
    files.save = "<Notifications><Notification><Msg>A</Msg><Icon>/a\xd9</Icon><Time>1</Time></Notification>"
                 "<Notification><Msg>B</Msg><Time>2</Time></Notification></Notifications>";
    NotificationMng log(files.services());
    ASSERT_EQ(log.size(), 2u) << "the byte swallowed the markup behind it";
    EXPECT_EQ(log.getNotifications()[1].message, "B");
    // Saving outright replaces the hand-written text, so the search below examines the log's own
    // output.
    log.save();
    EXPECT_EQ(files.save.find('\xd9'), std::string::npos) << files.save;
    NotificationMng again(files.services());
    // Equal texts show that the repair is stable: loading the repaired text and writing it again
    // alters nothing further.
    EXPECT_EQ(again.saveText(), log.saveText()) << "the saved file reads back as it is";
}

TEST(NotificationMng, MissingDictionarySavesTheScreenName) {
    Log files;
    // With the dictionary gone no key can be found. The parameter must not be dropped then: the
    // screen name itself is saved in its place.
    files.dictionary.clear();
    NotificationMng log(files.services());
    log.addNotification(NotificationInfo("ACH", "", "layout", "Achievements"));
    EXPECT_TRUE(log.getNotifications()[0].clickKey.empty());
    EXPECT_NE(files.save.find("<ClickParam>Achievements</ClickParam>"), std::string::npos) << files.save;
}

// Given to printf, such a message could make it read arguments that were not passed, and %n would
// even write through one. getText therefore has to treat the message as plain text with places to
// fill.
TEST(NotificationMng, VariantTextIsNeverAPrintfFormat) {
    struct Case {
        NotificationInfo info;
        std::string text;
    };
    // Values fill the %s places from left to right and other conversions stay as text. In the
    // third row %n%x remains, the first %s becomes a, and the second has no value left and stays.
    // In the fourth, 2 goes to the only %s and hint is unused. In the last, %% shrinks to a single
    // percent sign.
    const Case cases[] = {
        {NotificationInfo("PLAIN %s", "", "", ""), "PLAIN %s"},
        {NotificationInfo2("%s opened", "winter", ""), "winter opened"},
        {NotificationInfo2("%n%x %s %s", "a", ""), "%n%x a %s"},
        {NotificationInfo3("%d of %s", "2", "hint", ""), "%d of 2"},
        {NotificationInfo4("%s-%s-%s%%", "1", "2", "3", ""), "1-2-3%"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.info.getText(), c.text) << c.info.message;
}

TEST(LayoutsDictionary, LooksUpBothWays) {
    const std::string dictionary = kDictionary;
    NotificationFileReader read = [&](std::string& text) {
        text = dictionary;
        return true;
    };
    NotificationFileReader missing = [](std::string&) { return false; };
    // A key given twice: saving the second screen under it would load the first one back.
    NotificationFileReader twice = [](std::string& text) {
        text = "<L><achievements>Achievements</achievements><achievements>Shop</achievements></L>";
        return true;
    };
    struct Case {
        // Points at one of the readers above, which are local to the test and outlive the table.
        const NotificationFileReader* reader;
        std::string layout;
        std::string key;
    };
    // For the doubled key the first element counts: Achievements still finds it, while Shop gets
    // no key and would be saved under its own name. An empty screen name finds nothing either.
    const Case cases[] = {
        {&read, "Achievements", "achievements"},
        {&read, "ArtifactsMenu", "artifacts"},
        {&read, "Shop", ""},
        {&read, "", ""},
        {&missing, "Achievements", ""},
        {&twice, "Shop", ""},
        {&twice, "Achievements", "achievements"},
    };
    for (const Case& c : cases) EXPECT_EQ(findLayoutKey(*c.reader, c.layout), c.key) << c.layout;
    EXPECT_EQ(findLayoutByKey(read, "artifacts"), "ArtifactsMenu");
    // An empty result means not found, be it for an unknown key, an empty key or a dictionary that
    // cannot be read.
    EXPECT_EQ(findLayoutByKey(read, "shop"), "");
    EXPECT_EQ(findLayoutByKey(read, ""), "");
    EXPECT_EQ(findLayoutByKey(missing, "artifacts"), "");
}

}  // namespace
