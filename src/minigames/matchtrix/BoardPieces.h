#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/Game.h"
#include "graphics/scene/Graphic.h"
#include "graphics/scene/SceneEffector.h"
#include "minigames/common/MiniGameShared.h"

class ElementWidget;

namespace za_matchtrix {

// An element of the falling-blocks game's map: the game's record (null when the game has no data
// for the name), a copy of it, and whether it was found in this game.
struct MatchTrixElement {
    Game::ElementInfo* record = nullptr;
    LogicElementInfo info;
    bool hasData = false;
    bool found = false;
    bool newlyFound = false;

    const std::string& name() const { return info.name; }
    bool isAdult() const { return record != nullptr ? record->Adult : info.Adult; }
};

using ElementMap = std::map<std::string, MatchTrixElement>;

// One element on the board or falling into it: its picture centred on the node's position.
class RenderedFallingElement : public graphic::RenderedImage {
  public:
    static constexpr int32_t kFalling = 1;
    static constexpr int32_t kReplaced = 2;
    // Property key of the weight: how many elements were merged into this one.
    static constexpr int32_t kWeightKey = 100;
    static constexpr float kPictureSize = 64.0f;

    explicit RenderedFallingElement(MatchTrixElement* entry);
    ~RenderedFallingElement() override;

    // Rebinds the sprite; without an entry it has no picture.
    void setElement(MatchTrixElement* entry);
    MatchTrixElement* getElement() const { return entry_; }
    const std::string& name() const;
    // The picture to change: one shared with other sprites is first built anew for this sprite alone.
    ElementWidget* getPicture();
    const ElementWidget* getPicture() const { return picture_.get(); }
    bool sharesPicture() const { return picture_ != nullptr && picture_.use_count() > 1; }

    bool isFalling() const { return (flags & kFalling) != 0; }
    void setFalling(bool on) { flags = on ? (flags | kFalling) : (flags & ~kFalling); }
    bool isReplaced() const { return (flags & kReplaced) != 0; }
    // Sets the replaced mark and restarts the timer "replaced".
    void markReplaced();
    void clearReplaced() { flags &= ~kReplaced; }
    float timer(const std::string& name) const;

    bool hasWeight() { return hasProperty(kWeightKey); }
    // 1 when unset.
    int weight();
    void setWeight(int weight);

    int getWidth() override;
    int getHeight() override;
    void render() override;
    // Effectors, busy time, the named timers, then the picture (in milliseconds).
    void update(float dt) override;
    virtual void clearSpriteEffectors() { clearEffectors(); }

    int32_t flags = 0;
    float busyTime = 0.0f;
    std::map<std::string, float> timers;
    // The remembered state of setHighlight.
    bool highlighted = false;

  private:
    friend class SharedPictures;
    // Drawn with a picture built for entry by another sprite.
    RenderedFallingElement(MatchTrixElement* entry, std::shared_ptr<ElementWidget> picture);

    MatchTrixElement* entry_ = nullptr;
    std::shared_ptr<ElementWidget> picture_;
};

// Makes sprites that share one picture per element, built by the first of them: the many sprites
// of one landing build each element's picture once. Only the maker's own sprites share.
class SharedPictures {
  public:
    RenderedFallingElement* make(MatchTrixElement* entry);

  private:
    std::vector<std::pair<MatchTrixElement*, std::shared_ptr<ElementWidget>>> pictures_;
};

// The landing marker under a falling element.
class RenderedFallingElementAim : public RenderedFallingElement {
  public:
    explicit RenderedFallingElementAim(MatchTrixElement* entry) : RenderedFallingElement(entry) {}
    bool aim = true;
};

// One board cell. Its property key 0 holds the name its occupant turns into.
struct GridElement : public im::PropertyContainer {
    static constexpr int32_t kPendingResult = 0;

    bool isBusy() const { return incoming != nullptr || blockTime > 0.0f; }
    bool isFree() const { return occupant == nullptr && incoming == nullptr && blockTime <= 0.0f; }

    RenderedFallingElement* occupant = nullptr;  // owned through the grid
    RenderedFallingElement* incoming = nullptr;
    float blockTime = 0.0f;
    int32_t flag = 0;
};

struct Cell {
    int32_t row = 0;
    int32_t col = 0;
    bool operator==(const Cell&) const = default;
};

// Rows of cells; row 0 is the top row.
template <class T>
class Grid {
  public:
    Grid() = default;
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;
    virtual ~Grid() = default;
    virtual void clear() {
        rows_.clear();
        width_ = 0;
        height_ = 0;
    }
    void resize(int32_t height, int32_t width) {
        clear();
        height_ = std::max(height, 0);
        width_ = std::max(width, 0);
        rows_.assign(static_cast<size_t>(height_), std::vector<T>(static_cast<size_t>(width_)));
    }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    bool contains(int32_t row, int32_t col) const { return row >= 0 && col >= 0 && row < height_ && col < width_; }
    bool contains(const Cell& c) const { return contains(c.row, c.col); }
    T& at(int32_t row, int32_t col) { return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)]; }
    T& at(const Cell& c) { return at(c.row, c.col); }

  protected:
    std::vector<std::vector<T>> rows_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

// The board: owns its occupants.
class EltsGrid : public Grid<GridElement> {
  public:
    ~EltsGrid() override { deleteOccupants(); }
    // Empties every cell (deleting occupants); the size stays.
    void clear() override;
    bool containsSprite(const RenderedFallingElement* sprite);
    bool containsIncoming(const RenderedFallingElement* sprite);
    // Deletes every occupant, then drops the cells.
    void reset() {
        deleteOccupants();
        Grid<GridElement>::clear();
    }

  private:
    void deleteOccupants();
};

// Moves of the falling element per period, by key.
struct MoveRateMeter {
    struct Counts {
        float current = 0.0f;
        float previous = 0.0f;
    };
    void roll() {
        for (auto& [key, c] : counts) {
            c.previous = c.current;
            c.current = 0.0f;
        }
    }
    void reset() {
        for (auto& [key, c] : counts) c = Counts{};
    }
    std::map<int32_t, Counts> counts{{0, Counts{}}};
    float accumulated = 0.0f;
    float period = 5.0f;
};

struct MatchTrixScore {
    // Adds the points of a kind to the score and the pending points; unknown kinds add nothing.
    void addPoints(int32_t kind) {
        auto found = perKind.find(kind);
        if (found == perKind.end()) return;
        add(found->second);
    }
    // Both held at the top of their range.
    void add(int64_t points) {
        score = addScorePoints(score, points);
        pending = addScorePoints(pending, points);
    }
    int32_t score = 0;
    int32_t pending = 0;
    std::map<int32_t, int32_t> perKind{{0, 10}, {1, 30}, {2, 150}, {3, 20}};
};

struct MatchTrixLevel {
    std::string name;
    int32_t threshold = 0;
    float difficultyCap = 1.0f;
    std::string info;
    bool done = false;
};

}  // namespace za_matchtrix
