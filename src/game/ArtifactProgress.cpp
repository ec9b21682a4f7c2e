/*
 * Keeps one process-wide, unowned pointer that the setter replaces and the getter returns.
 */
#include "game/ArtifactProgress.h"

namespace {

ArtifactProgress* gArtifactProgress = nullptr;

}  // namespace

ArtifactProgress* artifactProgress() {
    return gArtifactProgress;
}

void setArtifactProgress(ArtifactProgress* artifacts) {
    gArtifactProgress = artifacts;
}
