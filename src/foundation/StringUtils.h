#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kit/ofPoint.h"
#include "kit/ofRectangle.h"

// Conversions between byte strings and numbers, lists, paths and query texts. Texts are UTF-8 in
// byte strings; white space and letter case look at ASCII only. Nothing here keeps state.

// Ordered by byte-wise comparison of the keys.
using StringMap = std::map<std::string, std::string>;

// --- trimming, case and paths -------------------------------------------------------------------
// Removes leading and trailing blanks, tabs, line feeds, vertical tabs, form feeds and carriage returns.
std::string trimString(const std::string& text);
// Blanks and tabs only.
void trimLeftBlanks(std::string& text);
void trimRightBlanks(std::string& text);
std::string toUpper(const std::string& text);
std::string toLower(const std::string& text);
// The folder without its trailing "/" characters, one "/", the name without its leading ones.
std::string joinPath(const std::string& folder, const std::string& name);
// The reference resolved against the folder of baseFile; a reference beginning with "/" is rooted at
// the resource root and comes back without that "/". Each "/.." removes the segment before it, from the
// left; a ".." above the start of the path stays.
std::string normalizePath(const std::string& baseFile, const std::string& reference);

// --- readers --------------------------------------------------------------------------------------
// Each returns what it converted; ok is true exactly when the whole text was consumed (the empty text
// is 0 with ok true). Leading white space and a sign are accepted. Numbers beyond the range give the
// nearest limit (parseUInt and parseHexUInt: 4294967295; a leading minus negates modulo 2^32).
int32_t parseInt(const std::string& text, bool& ok);
uint32_t parseUInt(const std::string& text, bool& ok);
// Hexadecimal with an optional "0x" or "0X" prefix.
uint32_t parseHexUInt(const std::string& text, bool& ok);
// True when the text read as parseUInt is not 0.
bool parseBool(const std::string& text, bool& ok);
// Two decimal numbers separated by optional white space, anything after them ignored; ok when both
// were read. A number not read is 0.
std::pair<int32_t, int32_t> parseIntPair(const std::string& text, bool& ok);
// "x,y" (z is 0); without a comma both x and y come from the whole text. Unreadable numbers are 0.
ofPoint parsePoint(const std::string& text);
// "x,y,width,height"; a text without commas gives 0, 0, 0 and its number as the height.
ofRectangle parseRect(const std::string& text);

// --- writers --------------------------------------------------------------------------------------
std::string intToString(int32_t value);
// Zero-padded to at least width digits when width is not 0.
std::string uintToString(uint32_t value, unsigned width = 0);
std::string boolToString(bool value);
std::string intPairToString(int32_t first, int32_t second);
// Each number with exactly 7 digits after the decimal point, joined by ",".
std::string rectToString(const ofRectangle& rect);

// --- lists ----------------------------------------------------------------------------------------
// Clears pieces, then cuts text at every character of delimiters and appends each piece, trimmed of
// blanks and tabs, in order; empty pieces only when skipEmpty is false (the empty text is one piece).
void splitString(std::vector<std::string>& pieces, const std::string& text, const std::string& delimiters,
                 bool skipEmpty);
// The same cutting and trimming; sink receives every non-empty piece in order.
void forEachSplitPiece(const std::string& text, const std::string& delimiters,
                       const std::function<void(const std::string&)>& sink);
// The first four pieces of the text cut at " ,;" read as atoi does; entries without a piece keep their
// values. A null array is left alone.
bool parseIntQuad(int32_t* values, const std::string& text);
// The first two pieces read as atof does, narrowed to float.
bool parseFloatPair(float* values, const std::string& text);
// Appends every piece read as atof does, narrowed to float.
bool parseFloatList(std::vector<float>& values, const std::string& text);

// --- query texts ----------------------------------------------------------------------------------
// Keeps 0-9, A-Z, a-z, "-", ".", "_" and "~"; every other byte becomes "%" and two upper-case hex digits.
std::string urlEncode(const std::string& text);
// For every entry in key order: key, keyValueSeparator, quote, value, quote (key and value URL-encoded),
// joined by pairSeparator.
std::string buildQueryString(const StringMap& map, const std::string& pairSeparator, const std::string& quote,
                             const std::string& keyValueSeparator);
