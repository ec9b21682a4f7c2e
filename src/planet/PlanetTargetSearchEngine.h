#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class MissionHost;
struct MissionGraph;
struct MissionReaction;

// Finds a mission target: an element not opened yet, reachable from the opened ones within
// "planet_min_depth" to "planet_max_depth" reactions, with a layer on the planet, asked for by no
// other mission. One of those found is picked at random (the program's 15-bit generator).
class PlanetTargetSearchEngine {
  public:
    struct SearchNode {
        // Reaction steps until the element is reachable; 0 for opened ones and those not reached.
        int depth = 0;
        bool reached = false;
        bool onPlanet = false;
        std::string name;
    };

    // Reads the depth limits from the host's configuration.
    explicit PlanetTargetSearchEngine(MissionHost& host);
    virtual ~PlanetTargetSearchEngine();

    // Empty when there is no candidate.
    std::string chooseTarget(const std::vector<std::string>& excluded);
    void reset();
    void buildNodes(const MissionGraph& graph);
    void expand(const MissionGraph& graph);
    bool allSourcesReached(const MissionReaction& reaction) const;
    void markResults(const MissionReaction& reaction, int depth);

    int getMinDepth() const { return minDepth_; }
    int getMaxDepth() const { return maxDepth_; }
    const std::map<std::string, std::unique_ptr<SearchNode>>& nodes() const { return nodes_; }

  private:
    MissionHost& host_;
    std::map<std::string, std::unique_ptr<SearchNode>> nodes_;
    int minDepth_ = 2;
    int maxDepth_ = 3;
};
