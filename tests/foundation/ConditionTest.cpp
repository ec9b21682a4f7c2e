/*
 * Checks the condition language from single relations up to groups, negation, nesting and symbols.
 * Most tests go through evaluate, which runs the context form of evaluateCondition, often over a
 * table of texts and expected results. The entry points differ in how they fail: the context form
 * gives false for an unclosed or too deeply nested group, the text form throws ParserException,
 * and evaluateConditionSafe gives false even when the resolver throws. TableResolver supplies
 * symbol values and keeps the order of lookups for comparison.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ExpressionContext.h"

namespace {

// Answers from a table ("" for unknown symbols) and records every request.
class TableResolver : public SymbolResolver {
  public:
    explicit TableResolver(std::map<std::string, std::string> values) : values_(std::move(values)) {}
    std::string resolve(const std::string& symbol) override {
        // Recorded before the lookup, so a request that throws or finds nothing still shows up in
        // the list.
        asked.push_back(symbol);
        if (symbol == "$throw") throw std::runtime_error("resolver failed");
        auto it = values_.find(symbol);
        return it == values_.end() ? "" : it->second;
    }
    std::vector<std::string> asked;

  private:
    std::map<std::string, std::string> values_;
};

bool evaluate(const std::string& text, SymbolResolver* resolver = nullptr) {
    ExpressionContext ctx(resolver);
    ctx.text = text;
    ctx.position = 0;
    return evaluateCondition(ctx);
}

struct Case {
    const char* text;
    bool expected;
};

void expectAll(const std::vector<Case>& cases, SymbolResolver* resolver = nullptr) {
    // EXPECT_EQ does not stop the loop, so one run reports every failing row with its text.
    for (const Case& c : cases) EXPECT_EQ(evaluate(c.text, resolver), c.expected) << '"' << c.text << '"';
}

}  // namespace

// Equality compares text without regard to ASCII case, so "5 == 05" is false, while the order
// relations compare numbers when both sides are numbers, so "5 >= 05" is true. "10 > 9a" falls
// back to text, where "1" sorts before "9". A bare word or an unknown relation gives false.
TEST(Condition, Relations) {
    expectAll({
        {"a == a", true},
        {"a = a", true},
        {"a == b", false},
        {"a != b", true},
        {"a != a", false},
        {"ABC == abc", true},
        {"abc @ b", true},
        {"abc @ d", false},
        {"abc !@ d", true},
        {"abc !@ bc", false},
        {"10 > 9", true},
        {"10 > 9a", false},
        {"-3 < 2", true},
        {"5 == 05", false},
        {"5 >= 05", true},
        {"5 <= 05", true},
        {"b > abc", true},
        {"ab < abc", true},
        {"abc <= abd", true},
        {"+7 > 6", true},
        {"2147483648 == 2147483647", false},
        {"99999999999 <= 2147483647", true},
        {"-99999999999 >= -2147483648", true},
        {"a === a", false},
        {"a eq a", false},
        {"x y", false},
        {"word", false},
        {"", false},
        {"   ", false},
        {"É == é", false},
        {"É == É", true},
        {"\xC3\x89X @ x", true},
    });
}

TEST(Condition, OperatorsAndPrecedence) {
    const std::string T = "a == a";
    const std::string F = "a == b";
    // The joined strings are temporaries that live until the expectAll call ends, so the pointers
    // in the rows stay valid while it runs. A lone "!" negates a missing comparison, which counts
    // as false, and so gives true.
    expectAll({
        {(F + " * " + F + " | " + T).c_str(), true},  // (F and F) or T
        {(T + " | " + T + " * " + F).c_str(), true},  // T or (T and F)
        {(F + " | " + T + " * " + F).c_str(), false},
        {(T + " * " + T + " * " + T).c_str(), true},
        {(T + " * " + T + " * " + F).c_str(), false},
        {(F + " | " + F + " | " + T).c_str(), true},
        {("( " + T + " | " + F + " ) * " + F).c_str(), false},
        {(T + " | ( " + F + " * " + T + " )").c_str(), true},
        {("!" + F).c_str(), true},
        {("! " + T + " * " + F).c_str(), false},  // "!" takes the comparison only
        {("!( " + T + " * " + F + " )").c_str(), true},
        {("!!" + T).c_str(), true},
        {("! ! ! " + T).c_str(), false},
        {"!", true},
        {"! !", false},
        {"((a == a))", true},
        {"(a == a)|(a == b)", true},
    });
}

TEST(Condition, TrailingTextEndsTheExpression) {
    // Evaluation stops at the first word that cannot continue the expression and keeps the result
    // so far: "a == b ) | a == a" stays false because the part after ")" is not joined in.
    expectAll({
        {"a == a )", true},
        {"a == a ) | a == b", true},
        {"a == b ) | a == a", false},
        {"a == a b c d", true},
        {"a == b more words | a == a", false},
        {"a == a*a == a", false},  // "a*a" is one word, the right operand
        {"a==a", false},           // one word: no relation
    });
}

TEST(Condition, UnclosedGroupsMakeTheWholeConditionFalse) {
    // An unclosed group is an error, not a false operand: "!( a == a" must not turn into true, and
    // a true left side of "|" does not rescue the condition.
    expectAll({
        {"( a == a", false},
        {"a == a | ( a == a", false},
        {"!( a == a", false},
        {"( ( a == a )", false},
        {"( ( a == a ) | a == a", false},
        {"( a == a x", false},
        {"(", false},
        {"( a == a )", true},
    });
}

TEST(Condition, ThrowingFormRaisesForMalformedConditions) {
    EXPECT_THROW(evaluateCondition("( a == a", nullptr), ParserException);
    // After the inner group closes, "c" stands where the outer ")" is required.
    EXPECT_THROW(evaluateCondition("a == a * ( ( b == b ) c", nullptr), ParserException);
    EXPECT_TRUE(evaluateCondition("( a == a )", nullptr));
    EXPECT_FALSE(evaluateCondition("a ==", nullptr));  // quietly false, no exception
}

TEST(Condition, NestingIsBounded) {
    const auto nested = [](int depth) {
        return std::string(depth, '(') + "a == a" + std::string(depth, ')');
    };
    EXPECT_TRUE(evaluate(nested(kMaxConditionDepth)));
    EXPECT_FALSE(evaluate(nested(kMaxConditionDepth + 1)));
    EXPECT_THROW(evaluateCondition(nested(kMaxConditionDepth + 1), nullptr), ParserException);
    EXPECT_FALSE(evaluate(std::string(1000000, '(')));
    // Negations are not nesting: a long run is fine.
    EXPECT_TRUE(evaluate(std::string(1000000, '!') + "a == a"));
    EXPECT_FALSE(evaluate(std::string(1000001, '!') + "a == a"));
}

TEST(Condition, SymbolsAreResolvedOnceEachInReadingOrder) {
    TableResolver resolver({{"$a", "Yes"}, {"$b", "3"}, {"$c", "abc"}, {"$d", "12"}});
    // "Yes" matches "yes", which already decides the "|", yet the symbols on the right are still
    // looked up. 3 > 12 is false as numbers; as text it would be true.
    EXPECT_TRUE(evaluate("$a == yes | $b > $d * ( $c @ B )", &resolver));
    EXPECT_EQ(resolver.asked, (std::vector<std::string>{"$a", "$b", "$d", "$c"}));

    resolver.asked.clear();
    EXPECT_FALSE(evaluate("$b > $d * $c == x", &resolver));  // every word read although decided
    EXPECT_EQ(resolver.asked, (std::vector<std::string>{"$b", "$d", "$c"}));

    resolver.asked.clear();
    EXPECT_TRUE(evaluate("$missing > -1", &resolver));  // the empty text counts as 0
    EXPECT_FALSE(evaluate("$missing < 0", &resolver));
    EXPECT_FALSE(evaluate("x == $a", &resolver));
    EXPECT_FALSE(evaluate("$d $c $b", &resolver));  // a symbol as the relation is resolved too
    EXPECT_EQ(resolver.asked, (std::vector<std::string>{"$missing", "$missing", "$a", "$d", "$c", "$b"}));
}

TEST(Condition, WordsRunTogetherFormOneWord) {
    TableResolver resolver({{"$a", "1"}, {"$a==1", "1"}});
    // The text resolves to "1" as a single word, and a word without a relation is false.
    EXPECT_FALSE(evaluate("$a==1", &resolver));
    EXPECT_TRUE(evaluate("$a==1 == 1", &resolver));  // the whole word is the symbol
    EXPECT_EQ(resolver.asked, (std::vector<std::string>{"$a==1", "$a==1"}));
}

TEST(Condition, WithoutResolverSymbolsStandForThemselves) {
    expectAll({{"$x == $x", true}, {"$x == 1", false}, {"$X == $x", true}});
}

TEST(Condition, WhiteSpaceAndNul) {
    EXPECT_TRUE(evaluate("a\t==\na\v*\fb\r==\rb"));
    // The explicit length keeps the NUL inside the string; evaluation ends there, so " | x" is not
    // read.
    EXPECT_TRUE(evaluate(std::string("a == a\0 | x", 11)));
    EXPECT_FALSE(evaluate(std::string("a == b | \0 a == a", 17)));
    // The ")" lies behind the NUL, so the group counts as unclosed.
    EXPECT_FALSE(evaluate(std::string("( a == a \0 )", 12)));
    // The literal is split so that the final "a" is not taken as another hexadecimal digit of the
    // escape.
    EXPECT_FALSE(
        evaluate("a\xA0==\xA0"
                 "a"));  // a non-ASCII byte is not white space
}

TEST(Condition, StartsAtThePosition) {
    ExpressionContext ctx(nullptr);
    ctx.text = "garbage a == a";
    // "garbage " takes 8 characters, so reading begins at the comparison.
    ctx.position = 8;
    EXPECT_TRUE(evaluateCondition(ctx));
    EXPECT_TRUE(ctx.stack.empty());
}

TEST(Condition, ResolverExceptionsPassThroughButNotFromTheSafeForm) {
    TableResolver resolver(std::map<std::string, std::string>{});
    EXPECT_THROW(evaluate("$throw == 1", &resolver), std::runtime_error);
    EXPECT_FALSE(evaluateConditionSafe("$throw == 1", &resolver));
    EXPECT_FALSE(evaluateConditionSafe("( a == a", nullptr));
    EXPECT_TRUE(evaluateConditionSafe("( a == a )", nullptr));
    TableResolver five(std::map<std::string, std::string>{{"$x", "5"}});
    EXPECT_TRUE(evaluateConditionSafe("$x == 5", &five));
}
