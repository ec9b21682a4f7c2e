#pragma once

#include <cstddef>
#include <deque>
#include <exception>
#include <string>

// Conditions of layouts and data files ("show_if", "create_if", "unlocked_if"): comparisons of
// three words ("$level >= 3") combined with "!", parentheses, "*" (and) and "|" (or). Words that
// begin with "$" are symbols whose values the caller's resolver supplies.

// Supplies the values of "$" words. resolve receives the word with its "$".
class SymbolResolver {
  public:
    virtual ~SymbolResolver() = default;
    virtual std::string resolve(const std::string& symbol) = 0;
};

// A malformed condition: a "(" without its ")", or groups nested deeper than kMaxConditionDepth.
class ParserException : public std::exception {
  public:
    ~ParserException() override = default;
};

// Groups may nest this deep; a deeper condition is malformed.
constexpr int kMaxConditionDepth = 64;

enum class ConditionOperator : int { None = 0, And = 1, Or = 2 };

// An operator waiting for its right operand; None marks the start of one (nested) evaluation.
struct PendingOperation {
    ConditionOperator op = ConditionOperator::None;
    int precedence = 0;
    bool left = false;
};

// One evaluation: the caller stores the text, leaves position at 0 and evaluates once.
struct ExpressionContext {
    explicit ExpressionContext(SymbolResolver* symbolResolver = nullptr) : resolver(symbolResolver) {}

    std::string text;
    size_t position = 0;
    SymbolResolver* resolver = nullptr;  // not owned, may be null
    std::deque<PendingOperation> stack;
};

// Evaluates the context's text from its position. A malformed condition gives false; exceptions
// other than ParserException (from the resolver) pass through.
bool evaluateCondition(ExpressionContext& context);

// Evaluates text with resolver (may be null). Throws ParserException for a malformed condition.
bool evaluateCondition(const std::string& text, SymbolResolver* resolver);

// For conditions read from data files: never throws. A malformed condition, or a resolver that
// throws, is logged and gives false.
bool evaluateConditionSafe(const std::string& text, SymbolResolver* resolver) noexcept;
