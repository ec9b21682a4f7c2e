/*
 * Loads the start's pictures over several steps: one requests all names together, the next two
 * upload them in limited portions before the group and element managers load.
 */
#include "app/Application.h"
#include "screens/pictures/ElementImagesManager2.h"
#include "screens/pictures/GroupImagesManager.h"

namespace {

constexpr const char* kGroupsDescription = "groups/groups.xml";
constexpr const char* kElementsDescription = "elements/elements.xml";

}  // namespace

void Application::requestStartPictures() {
    std::vector<std::string> names = GroupImagesManager::pictureNames(getResolutionPath(kGroupsDescription, 0));
    const std::vector<std::string> elements = ElementImagesManager2::pictureNames(kElementsDescription);
    names.insert(names.end(), elements.begin(), elements.end());
    startPictures_.request(getImageManager(), names);
}

void Application::loadGroupImages() {
    // The step repeats while upload() reports pictures left and runAgain() agrees; if runAgain()
    // refuses, loading goes ahead with what is there.
    if (!startPictures_.upload(kPictureUploadsPerFrame, kPictureWaitMs) && runAgain()) return;
    if (!groupImages_->isLoaded()) groupImages_->load(getResolutionPath(kGroupsDescription, 0));
}

void Application::loadElementImages() {
    if (!startPictures_.upload(kPictureUploadsPerFrame, kPictureWaitMs) && runAgain()) return;
    getElementImagesManager();
    // The screens' managers hold what they took.
    startPictures_.release();
}

// Loads on first use, so callers outside the start also get a filled manager.
ElementImagesManager2* Application::getElementImagesManager() {
    if (!elementImages_->isLoaded()) elementImages_->load(kElementsDescription);
    return elementImages_.get();
}
