#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The program's own JSON: a tolerant one-pass reader that decodes in place into a tree of nodes
// taken from an arena, node handles with typed getters and setters, and a writer.
//
// Reader tolerances: "," ";" ":" "=" are optional; ";" stands for "," and "=" for ":". Strict
// points: no white space before the first token, no scalar at top level, no control bytes inside
// strings. Numbers are 32-bit: signed integers that wrap, single-precision floats.

enum class JsonKind : int32_t {
    Null = 0,
    Object = 1,
    Array = 2,
    String = 3,
    Int = 4,
    Float = 5,
    Bool = 6,
};

// One value slot, read according to the node's kind.
union JsonNodeValue {
    int32_t intValue;   // Int; Bool (1 or 0); Null (0)
    float floatValue;   // Float
    char* stringValue;  // String: NUL-terminated UTF-8, null for an empty string
};

// A node of the tree. Plain data: children form a singly linked list in document order.
struct JsonNodeData {
    JsonNodeData* parent;
    JsonNodeData* next;
    JsonNodeData* firstChild;
    JsonNodeData* lastChild;
    char* name;  // null when the node has no name
    JsonNodeValue value;
    JsonKind kind;
};

// Arena of the document: nodes and texts added later. Blocks are released only all at once.
class JsonAllocator {
  public:
    struct Block {
        size_t capacity;  // bytes, header included
        size_t used;      // bytes, header included
        char* start;
        Block* previous;
    };

    JsonAllocator() = default;
    ~JsonAllocator();
    JsonAllocator(const JsonAllocator&) = delete;
    JsonAllocator& operator=(const JsonAllocator&) = delete;

    // size bytes inside the arena (rounded up to 8 so that nodes stay aligned); throws
    // std::bad_alloc when the heap cannot supply a block.
    void* allocate(size_t size) {
        const size_t rounded = (size + 7) & ~static_cast<size_t>(7);
        Block* block = current;
        if (block == nullptr || rounded < size || rounded > block->capacity - block->used)
            block = addBlock(size);
        char* result = block->start + block->used;
        block->used += rounded;
        return result;
    }
    // A zero-filled node of the kind.
    JsonNodeData* newNode(JsonKind kind);
    // A NUL-terminated copy of the text in the arena.
    char* copyText(std::string_view text);

    Block* current = nullptr;
    size_t blockSize = 1024;

  private:
    // Links a new block that holds at least size bytes in front of the chain.
    Block* addBlock(size_t size);
};

// Parses the mutable NUL-terminated text in place. Returns the root (an object or an array);
// null without an error when the first byte is the terminator; null with the error outputs set
// when the text is malformed.
JsonNodeData* parseJson(char* text, char*& errorPosition, const char*& errorDescription, int32_t& errorLine,
                        JsonAllocator& allocator);

class JsonDocument;

// Handle of a node: a node pointer (null for the null handle) and its document. Valid while the
// document lives. Every operation accepts the null handle.
class JsonNode {
  public:
    JsonNode() = default;
    JsonNode(JsonNodeData* node, JsonDocument* document)
        : node_(node), document_(node ? document : nullptr) {}

    bool isNull() const { return node_ == nullptr; }
    JsonNodeData* node() const { return node_; }
    JsonDocument* document() const { return document_; }

    // First child whose name equals the text byte for byte; children without a name never match.
    JsonNode find(std::string_view name) const;
    // Arrays only: the child at the index (0 or less gives the first), null past the end.
    JsonNode at(int32_t index) const;
    int32_t size() const;
    std::string name() const;

    std::string asString() const;
    int32_t asInt() const;
    bool asBool() const;
    bool getBool(bool defaultValue) const;
    float getFloat(float defaultValue) const;

    // Non-empty name: the first child of that name whatever its kind, else a new child of the kind
    // appended last. Empty name: always a new unnamed child appended last.
    JsonNode getOrAdd(std::string_view name, JsonKind kind) const;

    // Setters act only on a node of their own kind.
    void setString(std::string_view text) const;
    void setInt(int32_t value) const;
    void setFloat(float value) const;
    void setBool(bool value) const;

  private:
    JsonNodeData* node_ = nullptr;
    JsonDocument* document_ = nullptr;
};

// Owns a copy of one JSON text and the tree parsed from it.
class JsonDocument {
  public:
    // An empty text reads as "{}"; bytes after an embedded zero byte are ignored.
    explicit JsonDocument(std::string_view text);
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // Null when the parse failed (or the text began with a zero byte).
    JsonNodeData* root() const { return root_; }
    JsonNode rootNode() const { return JsonNode(root_, const_cast<JsonDocument*>(this)); }
    const char* text() const { return text_; }
    // Diagnostics of a failed parse; null, null and 0 after a successful one.
    const char* errorPosition() const { return errorPosition_; }
    const char* errorDescription() const { return errorDescription_; }
    int32_t errorLine() const { return errorLine_; }
    JsonAllocator& allocator() { return allocator_; }

    JsonNode find(std::string_view name) const { return rootNode().find(name); }
    bool isEmpty() const { return root_ == nullptr || root_->firstChild == nullptr; }
    JsonNode getOrAdd(std::string_view name, JsonKind kind) { return rootNode().getOrAdd(name, kind); }
    // The root with its names; empty text when there is no root.
    std::string toString(std::string_view lineBreak = {}) const;

  private:
    char* text_ = nullptr;
    JsonAllocator allocator_;
    char* errorPosition_ = nullptr;
    const char* errorDescription_ = nullptr;
    int32_t errorLine_ = 0;
    JsonNodeData* root_ = nullptr;
};

// The value as text: String its text (the default when null), Int decimal, Float fixed-point with
// seven digits after the point, Bool "true"/"false", Null "null"; containers and the null handle
// the default.
std::string jsonValueToText(JsonNode node, const std::string& defaultText);

// The JSON text of the node and its subtree; with an empty line break it is a single line.
std::string writeJson(JsonNode node, std::string_view lineBreak, std::string_view indent, bool withName);
// The value alone, without its own member name.
std::string writeJsonCompact(JsonNode node, std::string_view lineBreak);
