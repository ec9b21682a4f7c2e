// Any text through the condition evaluator: a result or ParserException, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/ExpressionContext.h"

namespace {

class FixedResolver : public SymbolResolver {
  public:
    // Gives the evaluator a number, a word, a value just below the 32-bit integer range, an empty
    // text and a padded number. Any other symbol resolves to its own text without the first
    // character, so the symbol must not be empty.
    std::string resolve(const std::string& symbol) override {
        if (symbol == "$a") return "1";
        if (symbol == "$b") return "Abc";
        if (symbol == "$n") return "-2147483649";
        if (symbol == "$e") return "";
        if (symbol == "$s") return " 12 ";
        return symbol.substr(1);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    FixedResolver resolver;

    bool thrown = false;
    bool strict = false;
    try {
        // Only ParserException is caught; any other exception leaves the target and ends the run
        // as a failure.
        strict = evaluateCondition(text, &resolver);
    } catch (const ParserException&) {
        thrown = true;
    }

    // The context form never throws and agrees with the strict form.
    ExpressionContext context(&resolver);
    context.text = text;
    const bool quiet = evaluateCondition(context);
    if (quiet != (thrown ? false : strict)) __builtin_trap();
    // A successful evaluation must use up its whole stack; after a parse error leftovers are
    // accepted.
    if (!thrown && !context.stack.empty()) __builtin_trap();

    ExpressionContext bare(nullptr);
    bare.text = text;
    (void)evaluateCondition(bare);
    return 0;
}
