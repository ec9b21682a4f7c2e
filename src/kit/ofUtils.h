#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/ofPoint.h"

// Process-wide utilities of the kit: resource paths, the elapsed-time clock, the log and
// printf-style formatting.

enum ofLogLevel : int {
    OF_LOG_VERBOSE = 0,
    OF_LOG_NOTICE = 1,
    OF_LOG_WARNING = 2,
    OF_LOG_ERROR = 3,
    OF_LOG_FATAL_ERROR = 4,
};

// --- resource paths ---------------------------------------------------------------------------
// A resource name is looked up as it stands, then under "documents/", then under "data/".
// A name that begins with "/" is rooted in the resources: it is never taken as a file at the
// filesystem root. Code that holds a real absolute path (the per-user folder) opens it directly.
std::string ofToDataPath(std::string path, bool makeAbsolute = false);
bool ofDataPathFallback(std::string& path);
bool fileExists(const std::string& path);
void ofDisableDataPath();
void ofResetDataPathRoot();

// --- time ---------------------------------------------------------------------------------------
// The system's millisecond clock (monotonic, wraps after 2^32 ms).
uint32_t ofGetSystemTimeMillis();
void ofResetElapsedTimeCounter();
float ofGetElapsedTimef();
uint32_t ofGetElapsedTimeMillis();
// Writes "YYYY-MM-DD hh:mm:ss.mmm" (local time) into buffer; null when nothing could be written.
char* ofGetTimestampString(char* buffer, size_t capacity);

// --- log ----------------------------------------------------------------------------------------
// Lines below the threshold (OF_LOG_WARNING) are dropped.
int ofGetLogThreshold();
const char* ofLogLevelName(int level);
void ofLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ofLogString(int level, const std::string& message);

// --- formatting ---------------------------------------------------------------------------------
std::string stringFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string stringFormatV(const char* format, va_list args);
std::string ofVAArgsToString(const char* format, va_list args);

// --- small readers ------------------------------------------------------------------------------
// The hexadecimal number, 0 for the empty text, all bits set when the text is not wholly a number.
uint32_t ofHexToUInt(const std::string& text);
// Three numbers separated by white space; missing ones are 0.
ofPoint parseFloatTriple(const std::string& text);
