#pragma once

#include <string>
#include <vector>

#include "ui/layouts/Layout.h"
#include "ui/widgets/JButton.h"

struct Artifact;

// The artifacts menu: a tile for every artifact of the title in the container "list", laid out in
// rows, and the count of the assembled of the available ones in the label "count". A tile (a button
// named by the artifact's id, read from the tile file) shows in "image" the artifact's picture, or
// the locked picture while it is locked, its name in "name" and its state in "state": the game that
// opens it while locked, that it can be assembled, that it is assembled. A tap on an available
// artifact opens its artifact screen, on an assembled one its description. Each showing posts
// "event_artifact_list_open".
//
// XML: "artifact_tile" (the tile's layout file), "tile_columns", "tile_width", "tile_height",
// "tile_gap".
class LayoutArtifactsMenu : public Layout, public JButtonDelegate {
  public:
    static constexpr char kLockedImage[] = "artifacts/locked.png";

    ~LayoutArtifactsMenu() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void unloadResources() override;
    // A tile was tapped.
    void buttonClicked(JButton* button) override;

    // Opens the screen of the artifact with that id: the artifact screen while it is available, its
    // description once assembled. False, changing nothing, for a locked or unknown artifact.
    bool openArtifact(const std::string& id);
    // The state line of a tile.
    static std::string stateText(const Artifact& artifact);

  private:
    void fillTiles(Widget* list);
    void releasePictures();

    std::string tileFile_;
    int columns_ = 4;
    float width_ = 300.0f;
    float height_ = 150.0f;
    float gap_ = 20.0f;
    // The pictures the tiles hold, each acquired once per tile.
    std::vector<std::string> pictures_;
};
