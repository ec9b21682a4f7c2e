/*
 * Draws and advances the element sprites of the board and deletes them through the grid. A sprite
 * builds its scaled picture from its map entry, or takes over one from SharedPictures, which keeps
 * a reference per entry. Sprites are updated in seconds, pictures in milliseconds. A grid cell
 * names the sprite standing in it as occupant and one on its way to it as incoming; deletion goes
 * through occupant alone.
 */
#include "minigames/matchtrix/BoardPieces.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/ScreenScaler.h"
#include "kit/ofGraphics.h"
#include "minigames/common/ElementWidget.h"

namespace za_matchtrix {

RenderedFallingElement::RenderedFallingElement(MatchTrixElement* entry) : graphic::RenderedImage(nullptr) {
    setColor(ofColor{255, 255, 255, 255});
    setElement(entry);
}

RenderedFallingElement::RenderedFallingElement(MatchTrixElement* entry, std::shared_ptr<ElementWidget> picture)
    : graphic::RenderedImage(nullptr), entry_(entry), picture_(std::move(picture)) {
    setColor(ofColor{255, 255, 255, 255});
}

RenderedFallingElement::~RenderedFallingElement() = default;

void RenderedFallingElement::setElement(MatchTrixElement* entry) {
    entry_ = entry;
    // Dropping this sprite's reference leaves a picture that others share intact; a null entry
    // then ends with no picture.
    picture_.reset();
    if (entry == nullptr) return;
    picture_ = std::make_shared<ElementWidget>();
    picture_->setElementName(entry->name());
    picture_->setState(kElementStateSolid);
    picture_->refresh();
    const ofRectangle& bounds = picture_->getBounds();
    const float longest = std::max(bounds.width, bounds.height);
    // Larger pictures shrink to fit the square of kPictureSize with their proportions kept;
    // smaller ones stay as they are. 128 by 96 gives a factor of 0.5 and a size of 64 by 48.
    if (longest > kPictureSize) {
        const float fit = kPictureSize / longest;
        picture_->setRect(ofRectangle(0.0f, 0.0f, bounds.width * fit, bounds.height * fit));
    }
}

ElementWidget* RenderedFallingElement::getPicture() {
    if (sharesPicture()) setElement(entry_);
    return picture_.get();
}

const std::string& RenderedFallingElement::name() const {
    // The function returns a reference, so the empty name must outlive the call.
    static const std::string kNone;
    return entry_ != nullptr ? entry_->name() : kNone;
}

void RenderedFallingElement::markReplaced() {
    flags |= kReplaced;
    timers["replaced"] = 0.0f;
}

float RenderedFallingElement::timer(const std::string& name) const {
    auto found = timers.find(name);
    return found != timers.end() ? found->second : 0.0f;
}

int RenderedFallingElement::weight() {
    return hasWeight() ? std::atoi(getProperty(kWeightKey).c_str()) : 1;
}

void RenderedFallingElement::setWeight(int weight) {
    setProperty(kWeightKey, std::to_string(weight));
}

int RenderedFallingElement::getWidth() {
    return picture_ != nullptr ? static_cast<int>(picture_->getBounds().width) : 0;
}

int RenderedFallingElement::getHeight() {
    return picture_ != nullptr ? static_cast<int>(picture_->getBounds().height) : 0;
}

void RenderedFallingElement::render() {
    if (picture_ == nullptr) return;
    const auto clampByte = [](float v) { return std::clamp(static_cast<int>(v), 0, 255); };
    pushColorModulation(clampByte(r_), clampByte(g_), clampByte(b_), clampByte(a_));
    const float s = ScreenScaler::instance().contentScale;
    const ofRectangle& bounds = picture_->getBounds();
    ofPushMatrix();
    // Shifts the picture by half its scaled size to centre it: 64 by 32 at a content scale of 2
    // moves it by -64 and -32.
    ofTranslate(-bounds.width / 2.0f * s, -bounds.height / 2.0f * s, 0.0f);
    picture_->drawSelf();
    ofPopMatrix();
    popColorModulation();
}

void RenderedFallingElement::update(float dt) {
    graphic::RenderedImage::update(dt);
    // This can end slightly below zero, so busyTime has to be tested with greater than zero, not
    // for equality.
    if (busyTime > 0.0f) busyTime -= dt;
    for (auto& [name, t] : timers) t += dt;
    if (picture_ != nullptr) {
        double ms = static_cast<double>(dt) * 1000.0;
        picture_->update(ms);
    }
}

RenderedFallingElement* SharedPictures::make(MatchTrixElement* entry) {
    for (const auto& [made, picture] : pictures_)
        if (made == entry) return new RenderedFallingElement(entry, picture);
    auto* sprite = new RenderedFallingElement(entry);
    // The list keeps its own reference, so while the maker lives even the first sprite counts as
    // sharing, and its getPicture builds a new picture.
    pictures_.emplace_back(entry, sprite->picture_);
    return sprite;
}

void EltsGrid::clear() {
    for (auto& row : rows_) {
        for (GridElement& cell : row) {
            cell.flag = 0;
            // Only occupant is deleted: a falling sprite stays occupant of its old cell while its
            // target cell names it as incoming, so deleting both would free it twice.
            delete cell.occupant;
            cell.occupant = nullptr;
            cell.blockTime = 0.0f;
            cell.incoming = nullptr;
            cell.clearProperties();
        }
    }
}

void EltsGrid::deleteOccupants() {
    for (auto& row : rows_)
        for (GridElement& cell : row) {
            delete cell.occupant;
            cell.occupant = nullptr;
            cell.incoming = nullptr;
        }
}

bool EltsGrid::containsSprite(const RenderedFallingElement* sprite) {
    for (auto& row : rows_)
        for (GridElement& cell : row)
            if (cell.occupant == sprite) return true;
    return false;
}

bool EltsGrid::containsIncoming(const RenderedFallingElement* sprite) {
    for (auto& row : rows_)
        for (GridElement& cell : row)
            if (cell.incoming == sprite) return true;
    return false;
}

}  // namespace za_matchtrix
