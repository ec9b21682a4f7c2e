#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "graphics/scene/Graphic.h"
#include "graphics/scene/SceneEffector.h"

class ElementWidget;

namespace za_directmatch {

class LayoutMatchDirect;

// An element of the board's table: the game's record (for its Adult flag), a copy of it, and
// whether the element is opened in the mini-game.
struct ElementEntry {
    Game::ElementInfo* record = nullptr;
    LogicElementInfo info;
    bool opened = false;

    const std::string& name() const { return info.name; }
    bool isAdult() const { return record != nullptr ? record->Adult : info.Adult; }
};

// One element on the board: its picture drawn centred on the sprite's position.
class RenderedMatch2Element : public graphic::RenderedImage {
  public:
    // The longest side of a sprite's picture, in board units (a cell is 52).
    static constexpr float kPictureSize = 48.0f;

    explicit RenderedMatch2Element(ElementEntry* entry);
    ~RenderedMatch2Element() override;

    // Stores the entry and builds a new picture for it; none for a null entry.
    void setEntry(ElementEntry* entry);
    ElementEntry* getEntry() const { return entry_; }
    // The element's name; empty without an entry.
    const std::string& elementName() const;
    ElementWidget* getPicture() const { return picture_.get(); }

    // The picture's bounds truncated; 0 without a picture.
    int getWidth() override;
    int getHeight() override;
    void render() override;
    // The scene update, then the picture's with dt in milliseconds.
    void update(float dt) override;

  private:
    ElementEntry* entry_ = nullptr;
    std::unique_ptr<ElementWidget> picture_;
};

// One board cell: the sprite resting in it, not owned.
struct GridElementHolder {
    virtual ~GridElementHolder() = default;
    RenderedMatch2Element* sprite = nullptr;
};

struct Cell {
    int32_t x = -1;
    int32_t y = -1;
    bool operator==(const Cell&) const = default;
};

// Two side-by-side cells whose elements react.
struct BoardMove {
    Cell first;
    Cell second;
};

// A column-major table of cells.
template <class T>
class Grid {
  public:
    virtual ~Grid() = default;
    virtual void clear() { columns_.clear(); }
    void resize(int32_t width, int32_t height) {
        clear();
        columns_.assign(static_cast<size_t>(std::max(width, 0)), std::vector<T>(static_cast<size_t>(std::max(height, 0))));
    }
    int32_t width() const { return static_cast<int32_t>(columns_.size()); }
    int32_t height() const { return columns_.empty() ? 0 : static_cast<int32_t>(columns_[0].size()); }
    T& at(int32_t x, int32_t y) { return columns_[static_cast<size_t>(x)][static_cast<size_t>(y)]; }
    T& at(const Cell& c) { return at(c.x, c.y); }
    bool contains(const Cell& c) const { return c.x >= 0 && c.y >= 0 && c.x < width() && c.y < height(); }

  private:
    std::vector<std::vector<T>> columns_;
};

using BoardGrid = Grid<GridElementHolder>;

// Lets a sprite fall with growing speed into its cell: the speed (units per frame) gains 50 units
// per second of frame time. Ends with the landing bounce and the board's landing click.
class FallEffector : public graphic::Effector {
  public:
    FallEffector(float start, float end, bool loop, LayoutMatchDirect* board, int32_t cellX, int32_t cellY,
                 RenderedMatch2Element* sprite);

    void update(float dt) override;
    void apply() override;
    void onFinish() override;
    FallEffector* clone() const;

    void setCell(int32_t x, int32_t y) {
        cellX_ = x;
        cellY_ = y;
    }
    Cell getCell() const { return {cellX_, cellY_}; }
    float getFallSpeed() const { return fallSpeed_; }

  private:
    LayoutMatchDirect* board_;
    int32_t cellX_;
    int32_t cellY_;
    float fallSpeed_ = 0.0f;
    float acceleration_ = 50.0f;
    float frameTime_ = 0.0f;
    RenderedMatch2Element* sprite_;
};

// Rocks its target between two angles (radians), a triangle wave of 8 swings a second.
class ShakeEffector : public graphic::Effector {
  public:
    ShakeEffector(float start, float end, bool loop, float from, float to, float unused = 0.0f);
    void apply() override;
    // The angle at a time of the effector's clock.
    float valueAt(float time) const;

  private:
    float from_;
    float to_;
    float unused_;
    int32_t frequency_ = 8;
};

}  // namespace za_directmatch
