/*
 * Evaluates a condition in one pass from left to right, without building a tree.
 * evaluateExpression gets its operands from evaluateUnary, which either enters a group, and so
 * evaluateExpression again, or has evaluateComparison read three words. The functions share one
 * ExpressionContext: the readers move its position forward, and nested evaluations keep their
 * waiting operators on its one stack. Both sides of "*" and "|" are evaluated even when the left
 * one decides the result, so the resolver is asked about the symbols on both.
 */
#include "foundation/ExpressionContext.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/StringUtils.h"
#include "kit/ofUtils.h"

namespace {

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void skipSpace(ExpressionContext& ctx) {
    while (ctx.position < ctx.text.size() && isSpace(ctx.text[ctx.position])) ++ctx.position;
}

bool atEnd(const ExpressionContext& ctx) {
    return ctx.position >= ctx.text.size();
}

// A word runs to the end, a NUL, white space or ")"; the white space after it is skipped. A "$"
// word is replaced by its value when there is a resolver.
std::string readConditionWord(ExpressionContext& ctx) {
    const size_t start = ctx.position;
    while (ctx.position < ctx.text.size()) {
        const char c = ctx.text[ctx.position];
        if (c == '\0' || c == ')' || isSpace(c)) break;
        ++ctx.position;
    }
    std::string word = ctx.text.substr(start, ctx.position - start);
    skipSpace(ctx);
    // The value is used whole and not scanned again, so white space or ")" inside it does not end
    // the word.
    if (!word.empty() && word[0] == '$' && ctx.resolver != nullptr) return ctx.resolver->resolve(word);
    return word;
}

// Steps over the operator it finds. At anything else it returns the default, whose precedence 0
// makes evaluateExpression finish. readConditionWord does not stop at "*" or "|", so an operator
// needs white space or ")" before it.
PendingOperation readLogicalOperator(ExpressionContext& ctx) {
    skipSpace(ctx);
    if (!atEnd(ctx)) {
        const char c = ctx.text[ctx.position];
        if (c == '*') {
            ++ctx.position;
            return {ConditionOperator::And, 2, false};
        }
        if (c == '|') {
            ++ctx.position;
            return {ConditionOperator::Or, 1, false};
        }
    }
    return {};
}

// Numbers when both texts are wholly decimal integers, else the C library's string order.
int compareConditionValues(const std::string& left, const std::string& right) {
    bool leftOk = false;
    bool rightOk = false;
    const int32_t a = parseInt(left, leftOk);
    const int32_t b = parseInt(right, rightOk);
    // As numbers 10 is above 9; as strings "10" would sort below "9".
    if (leftOk && rightOk) return a < b ? -1 : (a > b ? 1 : 0);
    return std::strcmp(left.c_str(), right.c_str());
}

bool evaluateComparison(ExpressionContext& ctx) {
    skipSpace(ctx);
    const std::string left = toLower(readConditionWord(ctx));
    const std::string relation = readConditionWord(ctx);
    const std::string right = toLower(readConditionWord(ctx));

    if (relation == "==" || relation == "=") return left == right;
    if (relation == "!=") return left != right;
    if (relation == "@") return left.find(right) != std::string::npos;
    if (relation == "!@") return left.find(right) == std::string::npos;
    if (relation == ">") return compareConditionValues(left, right) > 0;
    if (relation == "<") return compareConditionValues(left, right) < 0;
    if (relation == ">=") return compareConditionValues(left, right) >= 0;
    if (relation == "<=") return compareConditionValues(left, right) <= 0;
    // An unknown or absent relation is false, so an empty text gives false and a lone "!" gives
    // true.
    return false;
}

bool evaluateExpression(ExpressionContext& ctx, int depth);

bool evaluateUnary(ExpressionContext& ctx, int depth) {
    // A run of "!" negates what follows; counted rather than recursed into.
    bool negate = false;
    for (;;) {
        skipSpace(ctx);
        if (atEnd(ctx) || ctx.text[ctx.position] != '!') break;
        ++ctx.position;
        negate = !negate;
    }
    bool value = false;
    if (!atEnd(ctx) && ctx.text[ctx.position] == '(') {
        ++ctx.position;
        // The outermost call has depth 0, so 64 nested groups pass and the 65th "(" throws, which
        // bounds the recursion.
        if (depth >= kMaxConditionDepth) throw ParserException();
        value = evaluateExpression(ctx, depth + 1);
        skipSpace(ctx);
        if (atEnd(ctx) || ctx.text[ctx.position] != ')') throw ParserException();
        ++ctx.position;
    } else {
        value = evaluateComparison(ctx);
    }
    return negate ? !value : value;
}

// Operands combined by precedence on the context's stack, below a start marker of their own.
bool evaluateExpression(ExpressionContext& ctx, int depth) {
    ctx.stack.push_back(PendingOperation{});
    bool value = evaluateUnary(ctx, depth);
    for (;;) {
        const PendingOperation next = readLogicalOperator(ctx);
        // Applies waiting operators that bind at least as tightly as the next one. For false |
        // true * true, "*" (2) does not release "|" (1), so both wait; at the end "*" gives true,
        // then "|" gives true. The marker's precedence 0 keeps a group from popping the operators
        // of the evaluation around it.
        while (next.precedence <= ctx.stack.back().precedence) {
            const PendingOperation top = ctx.stack.back();
            ctx.stack.pop_back();
            if (top.op == ConditionOperator::None) return value;
            value = top.op == ConditionOperator::And ? (top.left && value) : (top.left || value);
        }
        ctx.stack.push_back({next.op, next.precedence, value});
        value = evaluateUnary(ctx, depth);
    }
}

}  // namespace

// After a ParserException the position and the stack stay as they were at the throw, so the
// context cannot be evaluated again.
bool evaluateCondition(ExpressionContext& context) {
    try {
        return evaluateExpression(context, 0);
    } catch (const ParserException&) {
        return false;
    }
}

bool evaluateCondition(const std::string& text, SymbolResolver* resolver) {
    ExpressionContext context(resolver);
    context.text = text;
    return evaluateExpression(context, 0);
}

bool evaluateConditionSafe(const std::string& text, SymbolResolver* resolver) noexcept {
    try {
        return evaluateCondition(text, resolver);
    } catch (const ParserException&) {
        ofLog(OF_LOG_ERROR, "malformed condition \"%s\"", text.c_str());
    } catch (const std::exception& e) {
        ofLog(OF_LOG_ERROR, "condition \"%s\" failed: %s", text.c_str(), e.what());
    } catch (...) {
        ofLog(OF_LOG_ERROR, "condition \"%s\" failed", text.c_str());
    }
    return false;
}
