#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "foundation/ObjectFactory.h"

namespace {

// Shared by the Counted objects of all tests and reset before each one. It shows deletions that a
// null result alone would not reveal.
int liveObjects = 0;

// Copying is deleted because an implicit copy would skip the increment yet still decrement on
// destruction, driving the count below zero. The destructor is not virtual, so objects are to be
// deleted through their widget, interface or factory root type, not through this one.
class Counted {
  public:
    Counted() { ++liveObjects; }
    Counted(const Counted&) = delete;
    ~Counted() { --liveObjects; }
};

class TestWidget : public im::FactoryObject, public Counted {};
class TestButton : public TestWidget {};
class TestLayout : public im::FactoryObject, public Counted {};

// An interface that does not derive from the factory root; the class puts the root second.
class ITestGame {
  public:
    virtual ~ITestGame() = default;
    virtual int kind() const = 0;
};
// With the interface as first base, the root is a separate subobject, normally at another address.
// A root pointer therefore can't simply be reinterpreted as ITestGame; reaching it takes a cast
// that knows the dynamic type.
class TestTitle : public ITestGame, public im::FactoryObject, public Counted {
  public:
    int kind() const override { return 3; }
};

// A creator that is registered yet yields no object, to tell that case from an unknown name.
im::FactoryObject* makeNothing() {
    return nullptr;
}

// Makes a child by name while it is being made.
class TestPanel : public TestWidget {
  public:
    // Calls the factory again while the outer create is still inside this constructor, so the
    // factory must allow nested calls. "of_button" has to be registered before a panel is made, or
    // child is null.
    TestPanel() : child(ObjectFactory::instance()->create<TestWidget>("of_button")) {}
    std::unique_ptr<TestWidget> child;
};

// Registered during static initialisation, before the factory is otherwise used.
const ObjectFactory::Registration staticRegistration("of_static_layout", &ObjectFactory::make<TestLayout>);

class ObjectFactoryTest : public ::testing::Test {
  protected:
    // GoogleTest runs this once before the first test of the suite, not before each test.
    static void SetUpTestSuite() {
        factory().registerClass<TestButton>("of_button");
        factory().registerClass<TestTitle>("of_current_game");
        factory().registerClass<TestLayout>("of_layout");
        factory().registerClass<TestWidget>("of_widget");
        factory().registerClass<TestWidget>("of_clip");  // shares the creator of "of_widget"
        factory().registerCreator("of_nothing", &makeNothing);
        factory().registerClass<TestPanel>("of_panel");
    }
    void SetUp() override { liveObjects = 0; }
    // Smart pointers local to a test body are already destroyed here, so a count other than 0
    // means an object leaked or was deleted twice.
    void TearDown() override { EXPECT_EQ(liveObjects, 0) << "an object was left behind"; }

    static ObjectFactory& factory() { return *ObjectFactory::instance(); }
};

}  // namespace

TEST_F(ObjectFactoryTest, InstanceIsOneFactory) {
    EXPECT_EQ(ObjectFactory::instance(), ObjectFactory::instance());
}

TEST_F(ObjectFactoryTest, CreatesTheRegisteredClassAsTheAskedType) {
    std::unique_ptr<TestWidget> button(factory().create<TestWidget>("of_button"));
    ASSERT_NE(button, nullptr);
    // typeid on a dereferenced polymorphic pointer gives the dynamic class, so a plain TestWidget
    // in place of the button would fail here.
    EXPECT_EQ(typeid(*button), typeid(TestButton));

    std::unique_ptr<TestWidget> clip(factory().create<TestWidget>("of_clip"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(typeid(*clip), typeid(TestWidget));

    std::unique_ptr<im::FactoryObject> root(factory().create<im::FactoryObject>("of_layout"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(typeid(*root), typeid(TestLayout));
}

TEST_F(ObjectFactoryTest, ReachesAnInterfaceBesideTheRoot) {
    std::unique_ptr<ITestGame> game(factory().create<ITestGame>("of_current_game"));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->kind(), 3);
    EXPECT_EQ(liveObjects, 1);
}

TEST_F(ObjectFactoryTest, ObjectOfAnotherTypeIsDeletedAndNoneGiven) {
    // The layout is built first and only then found not to be an ITestGame. Null alone would also
    // fit a leak, so the count has to be back at 0.
    EXPECT_EQ(factory().create<ITestGame>("of_layout"), nullptr);
    EXPECT_EQ(liveObjects, 0);
    EXPECT_EQ(factory().create<TestButton>("of_widget"), nullptr);  // a base is not the derived class
    EXPECT_EQ(liveObjects, 0);
}

TEST_F(ObjectFactoryTest, UnknownNamesAndEmptyCreatorsGiveNone) {
    // The name with a trailing space shows that names are not trimmed. "of_nothing" is found, but
    // its creator returns null, and the caller sees the same result as for an unknown name.
    for (const char* name : {"", "of_unknown", "of_button ", "of_nothing"}) {
        EXPECT_EQ(factory().create<TestWidget>(name), nullptr) << '"' << name << '"';
    }
    factory().registerCreator("of_null_creator", nullptr);
    EXPECT_EQ(factory().create<TestWidget>("of_null_creator"), nullptr);
}

TEST_F(ObjectFactoryTest, NamesMatchWhateverTheirCaseOfAsciiLetters) {
    struct Case {
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {"of_button", true},  {"OF_BUTTON", true},   {"Of_BuTtOn", true},
        {"of-button", false}, {"of_buttons", false}, {"of_butto", false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TestWidget> made(factory().create<TestWidget>(c.name));
        EXPECT_EQ(made != nullptr, c.found) << c.name;
        if (made) {
            EXPECT_EQ(typeid(*made), typeid(TestButton)) << c.name;
        }
    }

    // Bytes outside ASCII are compared as they are: "Ä" and "ä" in UTF-8 are two names.
    factory().registerClass<TestButton>("of_\xC3\x84");
    // The last bytes, 0x84 and 0xA4, differ by 0x20 just as 'A' and 'a' do. Folding that bit in
    // every byte would merge the names, and this layout would replace the button registered above.
    factory().registerClass<TestLayout>("of_\xC3\xA4");
    std::unique_ptr<TestWidget> upper(factory().create<TestWidget>("of_\xC3\x84"));
    EXPECT_NE(upper, nullptr);
    EXPECT_EQ(factory().create<TestWidget>("of_\xC3\xA4"), nullptr);
}

TEST_F(ObjectFactoryTest, LaterRegistrationReplacesTheCreatorWhateverTheCase) {
    factory().registerClass<TestButton>("of_replaced");
    factory().registerClass<TestLayout>("OF_REPLACED");
    // Null because the name now makes a layout, which is no TestWidget. Had the first registration
    // survived under its own spelling, a button would come back.
    EXPECT_EQ(factory().create<TestWidget>("of_replaced"), nullptr);
    std::unique_ptr<TestLayout> layout(factory().create<TestLayout>("Of_Replaced"));
    EXPECT_NE(layout, nullptr);
}

TEST_F(ObjectFactoryTest, CreateOrDefaultFallsBackToAPlainObject) {
    struct Case {
        const char* name;
        // A reference, since std::type_info can't be copied; typeid results live until the program
        // ends.
        const std::type_info& made;
    };
    const Case cases[] = {
        {"of_button", typeid(TestButton)},   // registered: the registered class
        {"of_unknown", typeid(TestWidget)},  // unknown: the default
        {"of_layout", typeid(TestWidget)},   // another type: the default, the other object deleted
        {"of_nothing", typeid(TestWidget)},  // creator gives none: the default
    };
    for (const Case& c : cases) {
        std::unique_ptr<TestWidget> made(factory().createOrDefault<TestWidget>(c.name));
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_EQ(typeid(*made), c.made) << c.name;
        // For "of_layout" the count goes to 1 with the layout, back to 0 when it is rejected, and
        // to 1 with the default widget. A 2 would mean the rejected object was kept.
        EXPECT_EQ(liveObjects, 1) << c.name;
    }
}

TEST_F(ObjectFactoryTest, CreatorMayCreateByNameItself) {
    std::unique_ptr<TestPanel> panel(factory().create<TestPanel>("of_panel"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->child, nullptr);
    EXPECT_EQ(typeid(*panel->child), typeid(TestButton));
}

// The suite setup does not register this name, so only the namespace-scope registration object can
// have put it in place.
TEST_F(ObjectFactoryTest, StaticRegistrationIsInPlaceBeforeTests) {
    std::unique_ptr<TestLayout> layout(factory().create<TestLayout>("of_static_layout"));
    EXPECT_NE(layout, nullptr);
}

namespace {

void registerTestRoutine() {
    IM_REGISTER_CLASS("of_routine_a", TestButton);
    IM_REGISTER_CLASS("of_routine_b", TestLayout);
}

}  // namespace

TEST_F(ObjectFactoryTest, RegistrationRoutineRegistersOnlyOnItsFirstRun) {
    // The name must still be unregistered here; otherwise the next call could not be shown to be
    // what registers it.
    EXPECT_EQ(factory().create<im::FactoryObject>("of_routine_a"), nullptr);
    registerTestRoutine();
    std::unique_ptr<TestButton> a(factory().create<TestButton>("of_routine_a"));
    std::unique_ptr<TestLayout> b(factory().create<TestLayout>("of_routine_b"));
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);

    // Replaced in between, the name keeps its new creator when the routine runs again.
    factory().registerClass<TestTitle>("of_routine_a");
    // If this second run registered again, "of_routine_a" would make a TestButton once more, and
    // both checks below would fail.
    registerTestRoutine();
    std::unique_ptr<ITestGame> title(factory().create<ITestGame>("of_routine_a"));
    EXPECT_NE(title, nullptr);
    EXPECT_EQ(factory().create<TestButton>("of_routine_a"), nullptr);
}
