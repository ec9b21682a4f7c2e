#pragma once

#include <cstdint>

// What the screens ask of the artifacts of the running game. The artifacts mode implements it and
// registers its manager here whenever it sets the manager of the running game.
class ArtifactProgress {
  public:
    virtual ~ArtifactProgress() = default;
    // Makes available every locked artifact whose elements are all opened; the number that became so.
    virtual int32_t updateStates() = 0;
    // Updates the states, then adds the notices of the artifacts that can be assembled; the number noticed.
    virtual int32_t showLockNotices() = 0;
};

// The artifacts of the running game; null while there are none. Main thread.
ArtifactProgress* artifactProgress();
void setArtifactProgress(ArtifactProgress* artifacts);
