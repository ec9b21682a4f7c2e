/*
 * Picks a mission target by a breadth-first search over the mission graph, with its nodes held in
 * nodes_ for one chooseTarget call. Nodes must be built first, because expansion marks just the
 * elements that have one. Each newly reached element gets its level as depth, and the nodes are
 * then filtered by depth, layer and exclusion list before the random draw.
 */
#include "planet/PlanetTargetSearchEngine.h"

#include <algorithm>
#include <utility>

#include "foundation/Config.h"
#include "foundation/Random.h"
#include "foundation/StringUtils.h"
#include "planet/MissionHost.h"

namespace {

// A draw in [0, bound): 15-bit draws are joined while the bound needs more bits.
size_t drawBelow(size_t bound) {
    // A bound of 1 takes no draw, 2 to 32768 take one, and 40000 takes two.
    size_t value = 0;
    size_t range = 1;
    while (range < bound) {
        value = (value << 15) | static_cast<size_t>(zentriRand());
        range <<= 15;
    }
    return value % bound;
}

}  // namespace

PlanetTargetSearchEngine::PlanetTargetSearchEngine(MissionHost& host) : host_(host) {
    // Without a configuration the limits stay at 2 and 3.
    if (Config* config = host_.config()) {
        minDepth_ = config->getInt("planet_min_depth");
        maxDepth_ = config->getInt("planet_max_depth");
    }
}

PlanetTargetSearchEngine::~PlanetTargetSearchEngine() = default;

std::string PlanetTargetSearchEngine::chooseTarget(const std::vector<std::string>& excluded) {
    std::optional<MissionGraph> graph = host_.currentGraph();
    if (!graph) return std::string();
    reset();
    buildNodes(*graph);
    expand(*graph);
    std::vector<const SearchNode*> candidates;
    for (const auto& [name, node] : nodes_) {
        // With limits 2 and 3, A opened, and reactions A to B and B to C, B has depth 1 and is
        // passed over, while C has depth 2 and qualifies.
        if (!node->reached || node->depth < minDepth_ || node->depth > maxDepth_ || !node->onPlanet) continue;
        if (std::find(excluded.begin(), excluded.end(), name) != excluded.end()) continue;
        candidates.push_back(node.get());
    }
    for (size_t i = 1; i < candidates.size(); ++i) std::swap(candidates[i], candidates[drawBelow(i + 1)]);
    std::string answer = candidates.empty() ? std::string() : candidates.front()->name;
    // The name was copied out first because the candidates point into nodes_, which this empties.
    reset();
    return answer;
}

void PlanetTargetSearchEngine::reset() {
    nodes_.clear();
}

void PlanetTargetSearchEngine::buildNodes(const MissionGraph& graph) {
    for (const std::string& name : graph.available) {
        auto node = std::make_unique<SearchNode>();
        node->reached = graph.opened.count(name) != 0;
        // Lower case serves the layer lookup alone; nodes keep the graph's spelling, which
        // reactions are matched against.
        node->onPlanet = host_.hasPlanetLayer(toLower(name));
        node->name = name;
        nodes_.emplace(name, std::move(node));
    }
}

void PlanetTargetSearchEngine::expand(const MissionGraph& graph) {
    std::vector<const MissionReaction*> remaining;
    remaining.reserve(graph.reactions.size());
    for (const MissionReaction& reaction : graph.reactions) remaining.push_back(&reaction);
    std::vector<const MissionReaction*> ready;
    for (int level = 1; level <= maxDepth_ && !remaining.empty(); ++level) {
        ready.clear();
        // Every ready reaction of a level is found before any is marked: depth is the breadth-first distance.
        auto notReady = std::stable_partition(remaining.begin(), remaining.end(),
                                              [this](const MissionReaction* r) { return !allSourcesReached(*r); });
        ready.assign(notReady, remaining.end());
        if (ready.empty()) return;
        remaining.erase(notReady, remaining.end());
        for (const MissionReaction* reaction : ready) markResults(*reaction, level);
    }
}

bool PlanetTargetSearchEngine::allSourcesReached(const MissionReaction& reaction) const {
    // A source without a node blocks the reaction; a reaction with no sources is ready at level 1.
    for (const std::string& source : reaction.sources) {
        auto found = nodes_.find(source);
        if (found == nodes_.end() || !found->second->reached) return false;
    }
    return true;
}

void PlanetTargetSearchEngine::markResults(const MissionReaction& reaction, int depth) {
    for (const std::string& result : reaction.results) {
        auto found = nodes_.find(result);
        // The lowest depth stays when reactions of several levels give the same result.
        if (found == nodes_.end() || found->second->reached) continue;
        found->second->reached = true;
        found->second->depth = depth;
    }
}
