#pragma once

#include <string>

#include "ui/layouts/Layout.h"

struct Artifact;

// The description screen of one artifact: its name in the label "name", its description in "desc"
// and its picture in the image "image". The artifact is the one named by the last message-board
// entry "ARTIFACT_DESC" (kept until another comes). Each time it is shown it posts
// "set_art_desc_header" with the artifact's name text for the status-bar header.
class ArtifactsDesc : public Layout {
  public:
    static constexpr char kBoardKey[] = "ARTIFACT_DESC";

    ~ArtifactsDesc() override;

    void refresh() override;
    void unloadResources() override;

    const std::string& getArtifactId() const { return artifactId_; }

  private:
    void show(const Artifact& artifact);
    void releasePicture();

    std::string artifactId_;
    std::string picture_;
};
