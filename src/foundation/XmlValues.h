#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <tinyxml.h>

#include "foundation/FileTextReader.h"
#include "kit/ofPoint.h"

// Typed readers of attributes and element texts, the writers that savers use, and XML documents from
// text. Every reader returns its default for a null element, an empty name or an absent attribute;
// a present number that cannot be read is 0 (the "%d" and "%f" readers) or the default (hexadecimal).

std::string getXmlString(const TiXmlElement* element, const std::string& name,
                         const std::string& fallback = "");
// The leading decimal integer as "%d" reads it; values beyond 32 bits give the nearest limit.
int getXmlInt(const TiXmlElement* element, const std::string& name, int fallback = 0);
// The value when the whole text is hexadecimal (an optional "0x"), else the default.
uint32_t getXmlHex(const TiXmlElement* element, const std::string& name, uint32_t fallback = 0);
// The leading float as "%f" reads it.
float getXmlFloat(const TiXmlElement* element, const std::string& name, float fallback = 0.0f);
// A list of numbers cut at blanks and commas: none gives the default, one its number, two or more a
// random number in [low, high) of the first two. rand15 gives 0 to 32767 (the project generator when empty).
float getXmlFloatRange(const TiXmlElement* element, const std::string& name, float fallback,
                       const std::function<int()>& rand15 = {});
// x from name + "_x", y from name + "_y"; z as given.
ofPoint getXmlPoint(const TiXmlElement* element, const std::string& name, float x, float y, float z = 0.0f);
// The list value: first piece x, second y, missing pieces keep their defaults; z as given.
ofPoint getXmlPointRange(const TiXmlElement* element, const std::string& name, float x, float y,
                         float z = 0.0f);

// Element texts: the default for a null element or one without text.
std::string getXmlText(const TiXmlElement* element, const std::string& fallback = "");
int getXmlTextInt(const TiXmlElement* element, int fallback = 0);
float getXmlTextFloat(const TiXmlElement* element, float fallback = 0.0f);

// Nothing for a null element or an empty text.
void appendXmlText(TiXmlElement* element, const std::string& text);
void appendXmlTextValue(TiXmlElement* element, int value);
// The new last child of that name; null for a null parent or an empty name.
TiXmlElement* appendXmlElement(TiXmlNode* parent, const std::string& name);

// Clears the document and parses the text (carriage-return line ends read as line feeds). False for
// a null document, an empty text or a parse error (the document then holds the error).
bool parseXmlDocument(TiXmlDocument* document, const std::string& text);
// Reads the whole file with readFile and parses it; false also for an empty path or an unreadable file.
bool loadXmlDocument(TiXmlDocument* document, const std::string& path, const FileTextReader& readFile);
// The document as save files hold it: one tab per level of indent, line feeds.
std::string printXmlDocument(const TiXmlDocument& document);

// The first three pieces of the list value as x, y and z; missing pieces keep their defaults.
ofPoint parsePoint3(const std::string& text, float x, float y, float z);
