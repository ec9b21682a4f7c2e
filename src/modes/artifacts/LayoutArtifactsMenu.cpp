/*
 * Builds a grid of tiles from the artifact manager's list and sends a tapped one on to its screen.
 * Each refresh brings the states up to date, drops the old tiles and makes new ones, so no tile is
 * updated in place. The artifact's id travels as the tile's name: fillTiles sets it, buttonClicked
 * reads it and openArtifact looks the artifact up again. pictures_ keeps account of the images
 * taken from the image manager until releasePictures hands them back.
 */
#include "modes/artifacts/LayoutArtifactsMenu.h"

#include <tinyxml.h>

#include <algorithm>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "foundation/SharedNames.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/TextTemplate.h"
#include "foundation/XmlValues.h"
#include "game/GameNames.h"
#include "graphics/ImageManager.h"
#include "modes/artifacts/ArtifactMng.h"
#include "modes/artifacts/ArtifactsDesc.h"
#include "modes/artifacts/LayoutArtifact.h"
#include "screens/ScreenNames.h"
#include "ui/UiHost.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

// Without a localization object the key itself is returned, so a label shows the key rather than
// nothing.
std::string localised(const std::string& key) {
    return gLocalization != nullptr ? gLocalization->getText(key) : key;
}

}  // namespace

LayoutArtifactsMenu::~LayoutArtifactsMenu() {
    // The base class is still whole here, so the tiles can be found and let go of their images
    // first.
    releasePictures();
}

void LayoutArtifactsMenu::load(const std::string& file, const TiXmlElement* element) {
    Layout::load(file, element);
    if (element == nullptr) return;
    tileFile_ = getXmlString(element, "artifact_tile", tileFile_);
    // At least 1, because fillTiles divides by it.
    columns_ = std::max(1, getXmlInt(element, "tile_columns", columns_));
    width_ = getXmlFloat(element, "tile_width", width_);
    height_ = getXmlFloat(element, "tile_height", height_);
    gap_ = getXmlFloat(element, "tile_gap", gap_);
}

void LayoutArtifactsMenu::refresh() {
    // The screen's file is read by the refresh: the containers exist only afterwards.
    Layout::refresh();
    ArtifactMng* artifacts = artifactMng();
    // Must come before fillTiles, which picks each tile's text and picture by the artifact's
    // state.
    if (artifacts != nullptr) artifacts->updateStates();
    fillTiles(findChild("list", true));
    // Assembled of all the artifacts the list shows, hidden ones included.
    if (auto* count = dynamic_cast<Label*>(findChild("count", true))) {
        const uint32_t opened = artifacts != nullptr ? artifacts->countOpenedAndAvailable().first : 0;
        const auto listed = static_cast<uint32_t>(artifacts != nullptr ? artifacts->getArtifacts().size() : 0);
        count->setText(false, formatTemplate(localised(artifact_texts::kCount), {opened, listed}));
    }
    EventDispatcher::instance()->sendEvent(event_names::kEventArtifactListOpen, this, nullptr);
}

std::string LayoutArtifactsMenu::stateText(const Artifact& artifact) {
    switch (artifact.state) {
        case Artifact::kOpened:
            return localised(artifact_texts::kStateOpened);
        case Artifact::kAvailable:
            return localised(artifact_texts::kStateAvailable);
        case Artifact::kLocked:
            break;
    }
    // A locked artifact leaves the switch and ends here; the episode title is localised first and
    // then put into the localised template.
    return formatTemplate(localised(artifact_texts::kStateLocked), {localised(game_names::episodeTitleKey(artifact.game))});
}

void LayoutArtifactsMenu::fillTiles(Widget* list) {
    if (list == nullptr) return;
    // The old tiles go before their pictures are released, so none is left in the list with a
    // released image.
    list->removeAllChildren();
    releasePictures();
    ArtifactMng* artifacts = artifactMng();
    if (artifacts == nullptr) return;
    ImageManager* images = uiHost().getImageManager();
    const int count = static_cast<int>(artifacts->getArtifacts().size());
    int index = 0;
    for (const auto& artifact : artifacts->getArtifacts()) {
        auto* tile = new JButton();
        tile->setOwned(true);
        if (!tileFile_.empty()) Widget::loadXmlFile(tile, tileFile_);
        // Set after the tile file is read, so the id replaces a name given there; buttonClicked
        // depends on it.
        tile->setName(artifact->id);
        const int column = index % columns_;
        const int row = index / columns_;
        // Each row is centred in the container.
        const int inRow = std::min(columns_, count - row * columns_);
        // With 4 columns, width 300, gap 20 and 6 artifacts, the second row holds 2 tiles and is
        // 620 wide; in a list 1300 wide it starts at 340. A row wider than the list starts at 0.
        const float rowWidth = static_cast<float>(inRow) * width_ + static_cast<float>(inRow - 1) * gap_;
        const float left = std::max(0.0f, (list->getRect().width - rowWidth) / 2.0f);
        tile->setRect(ofRectangle(left + static_cast<float>(column) * (width_ + gap_),
                                  static_cast<float>(row) * (height_ + gap_), width_, height_));
        tile->setDelegate(this);
        list->addChild(tile);
        tile->refresh();
        if (auto* name = dynamic_cast<Label*>(tile->findChild("name", true)))
            name->setText(true, artifact->Name);
        if (auto* state = dynamic_cast<Label*>(tile->findChild("state", true)))
            state->setText(false, stateText(*artifact));
        const std::string picture =
            artifact->state == Artifact::kLocked ? std::string(kLockedImage) : artifact->image;
        auto* image = dynamic_cast<JImage*>(tile->findChild("image", true));
        if (image != nullptr && images != nullptr && !picture.empty()) {
            image->setImage(images->getImage(picture));
            // Recorded once per getImage call, duplicates included: three locked tiles give three
            // entries and later three releases.
            pictures_.push_back(picture);
        }
        ++index;
    }
}

void LayoutArtifactsMenu::releasePictures() {
    // Runs on refill, unload and destruction; the list is cleared at the end, so a repeated call
    // releases nothing twice.
    if (pictures_.empty()) return;
    if (Widget* list = findChild("list", true)) {
        for (Widget* tile : list->getChildren()) {
            // Images are detached before the manager gets them back, so no tile keeps pointing at
            // a released one.
            if (auto* image = dynamic_cast<JImage*>(tile->findChild("image", true))) image->setImage(nullptr);
        }
    }
    if (ImageManager* images = uiHost().getImageManager()) {
        for (const std::string& picture : pictures_) images->releaseImage(picture);
    }
    pictures_.clear();
}

void LayoutArtifactsMenu::unloadResources() {
    releasePictures();
    Layout::unloadResources();
}

void LayoutArtifactsMenu::buttonClicked(JButton* button) {
    if (button != nullptr) openArtifact(button->getName());
}

bool LayoutArtifactsMenu::openArtifact(const std::string& id) {
    ArtifactMng* artifacts = artifactMng();
    const Artifact* artifact = artifacts != nullptr ? artifacts->findArtifact(id) : nullptr;
    if (artifact == nullptr || artifact->state == Artifact::kLocked) return false;
    const bool opened = artifact->state == Artifact::kOpened;
    // Posted before the layout change, so the entry is already on the board when the next screen
    // looks for its artifact.
    uiHost().getMessageBoard().addMessage(opened ? ArtifactsDesc::kBoardKey : LayoutArtifact::kBoardKey, id);
    uiHost().changeLayout(opened ? screen_names::kArtifactDesc : screen_names::kArtifact, "");
    return true;
}
