#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// One value for formatTemplate: a text or a whole number.
class TemplateArg {
  public:
    TemplateArg(const char* text) : text_(text != nullptr ? text : ""), isText_(true) {}
    TemplateArg(std::string_view text) : text_(text), isText_(true) {}
    TemplateArg(const std::string& text) : text_(text), isText_(true) {}
    template <std::integral T>
    TemplateArg(T number) : number_(static_cast<int64_t>(number)), isText_(false) {}

    bool isText() const { return isText_; }
    const std::string& text() const { return text_; }
    int64_t number() const { return number_; }

  private:
    std::string text_;
    int64_t number_ = 0;
    bool isText_;
};

// Fills a template that comes from data (translated texts) with the caller's values in order. Only
// "%%" and conversions that match the next value are replaced: "%s" takes a text, "%d" and "%i" a
// number, "%u" a number that is not negative; each may carry the flags "-", "+", " ", "0" and a width
// of up to three digits. Anything else is written as it stands and takes no value: a conversion of the
// wrong kind or with no value left, any other conversion ("%n", "%x", "%f", precisions...), a lone "%"
// at the end. Values left over are ignored.
std::string formatTemplate(const std::string& tmpl, std::initializer_list<TemplateArg> args);
