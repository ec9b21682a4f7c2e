/*
 * Shows the description of one artifact, chosen through the message board. On refresh it takes the
 * newest id, fills the labels and the picture, and announces the name for the header. The picture
 * is held by name from show until releasePicture gives it back.
 */
#include "modes/artifacts/ArtifactsDesc.h"

#include "foundation/SimpleMessageQueue.h"
#include "graphics/ImageManager.h"
#include "modes/artifacts/ArtifactMng.h"
#include "screens/widgets/StatusBarWidgets.h"
#include "ui/UiHost.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

ArtifactsDesc::~ArtifactsDesc() {
    releasePicture();
}

void ArtifactsDesc::refresh() {
    Layout::refresh();
    SimpleMessageQueue& board = uiHost().getMessageBoard();
    // Waiting entries are all taken and the last one wins; with none waiting the previous id
    // stays.
    for (std::string id = board.popMessage(kBoardKey); !id.empty(); id = board.popMessage(kBoardKey))
        artifactId_ = id;
    ArtifactMng* artifacts = artifactMng();
    const Artifact* artifact = artifacts != nullptr ? artifacts->findArtifact(artifactId_) : nullptr;
    if (artifact != nullptr) show(*artifact);
}

void ArtifactsDesc::show(const Artifact& artifact) {
    if (auto* name = dynamic_cast<Label*>(findChild("name", true))) name->setText(true, artifact.Name);
    if (auto* desc = dynamic_cast<Label*>(findChild("desc", true))) desc->setText(true, artifact.Desc);
    // picture_ remembers only one name, so the old picture must be given back before the new name
    // replaces it.
    releasePicture();
    auto* image = dynamic_cast<JImage*>(findChild("image", true));
    ImageManager* images = uiHost().getImageManager();
    if (image != nullptr && images != nullptr && !artifact.image.empty()) {
        picture_ = artifact.image;
        image->setImage(images->getImage(picture_));
    }
    ArtDescHeaderEvent header(artifact.Name, this);
    EventDispatcher::instance()->dispatch(&header);
}

void ArtifactsDesc::releasePicture() {
    // An empty name means that nothing is held, so unloading and then destroying releases the
    // picture once. The widget lets go of it before the image manager does.
    if (picture_.empty()) return;
    if (auto* image = dynamic_cast<JImage*>(findChild("image", true))) image->setImage(nullptr);
    if (ImageManager* images = uiHost().getImageManager()) images->releaseImage(picture_);
    picture_.clear();
}

void ArtifactsDesc::unloadResources() {
    releasePicture();
    Layout::unloadResources();
}
