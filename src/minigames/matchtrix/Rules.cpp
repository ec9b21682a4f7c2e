// The board rules: cell tests, falls, reachability, the landing reaction, finds and difficulty.

#include <algorithm>
#include <cmath>
#include <set>

#include "foundation/Config.h"
#include "foundation/Random.h"
#include "minigames/matchtrix/MatchTrixGame.h"
#include "ui/UiHost.h"

namespace za_matchtrix {

namespace {

// Decides what happens when an element comes to rest on the board. Cell tests tell which cells are
// free or steady. A landing in reactAt then looks up each steady neighbour through reactionIndex,
// records the finds in elements, foundList and foundCount, and either clears whole rows or swaps
// sprites for their products. Replaced sprites move to transientA while their effects run. The
// lookups need indexReactions to have run on the current reactions. The last part measures
// difficulty and uses the stored value to pick the next element.
bool containsCell(const std::vector<Cell>& cells, const Cell& c) {
    return std::find(cells.begin(), cells.end(), c) != cells.end();
}

// Takes out one entry and does nothing when the name is absent. That is enough for foundList as
// filled here, since registerResults adds a name only when it is not yet listed.
void removeFirst(std::vector<std::string>& names, const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) names.erase(it);
}

// Calls f with each cell of the board beside c: up, right, down, left.
template <class F>
void forEachNeighbour(const EltsGrid& board, const Cell& c, F&& f) {
    // The order matters to callers: the first neighbour that reacts, counting from the one above,
    // gets the merge animation, and its product also goes to equal neighbours that did not react.
    for (const Cell& n : {Cell{c.row - 1, c.col}, Cell{c.row, c.col + 1}, Cell{c.row + 1, c.col}, Cell{c.row, c.col - 1}})
        if (board.contains(n)) f(n);
}

}  // namespace

// Stores positions in reactions, so it has to run again whenever that list changes.
void MatchTrixGame::indexReactions() {
    reactionIndex.clear();
    for (size_t i = 0; i < reactions.size(); ++i) {
        // The first record of a pair wins, as a search in list order finds it.
        reactionIndex[reactions[i].source1].emplace(reactions[i].source2, i);
        // For an element that reacts with itself both keys are the same, and this second emplace
        // leaves the first entry alone.
        reactionIndex[reactions[i].source2].emplace(reactions[i].source1, i);
    }
}

const ReactionRecord* MatchTrixGame::findReaction(const std::string& a, const std::string& b) const {
    auto first = reactionIndex.find(a);
    if (first == reactionIndex.end()) return nullptr;
    auto second = first->second.find(b);
    // The size test turns a position past the end of the list into null. The pointer leads into
    // reactions and holds only until that vector changes.
    return second != first->second.end() && second->second < reactions.size() ? &reactions[second->second] : nullptr;
}

void MatchTrixGame::initBoard() {
    board.reset();
    board.resize(7, 6);
}

bool MatchTrixGame::isFree(const Cell& c) {
    return board.at(c).isFree();
}

// Row numbers grow downwards. The bottom row is tested first, so the cell below is looked up only
// when there is one.
bool MatchTrixGame::isRestingPlace(const Cell& c) {
    if (!isFree(c)) return false;
    return c.row == board.height() - 1 || !isFree({c.row + 1, c.col});
}

// Tells whether the occupant may take part in a reaction: it is neither busy nor falling, and
// nothing directly below it is falling. An empty cell below does not make it unsteady.
bool MatchTrixGame::isSteady(const Cell& c) {
    RenderedFallingElement* s = board.at(c).occupant;
    if (s == nullptr || s->busyTime > 0.0f || s->isFalling()) return false;
    if (!board.contains(c.row + 1, c.col)) return true;
    RenderedFallingElement* below = board.at(c.row + 1, c.col).occupant;
    return below == nullptr || !below->isFalling();
}

std::vector<Cell> MatchTrixGame::neighbours(const Cell& c) const {
    std::vector<Cell> out;
    forEachNeighbour(board, c, [&](const Cell& n) { out.push_back(n); });
    return out;
}

// Returns 0 when a fall has begun and 1 when nothing changed. The element stays the occupant of c;
// the cell below only notes it as incoming.
int32_t MatchTrixGame::startFall(const Cell& c) {
    RenderedFallingElement* s = board.at(c).occupant;
    if (s == nullptr || s->isFalling() || s->busyTime > 0.0f || !board.contains(c.row + 1, c.col)) return 1;
    const Cell below{c.row + 1, c.col};
    if (!isFree(below)) return 1;
    // The steered element holds the cell it is in: nothing falls into it.
    if (falling != nullptr && cellAt(falling->getCenter().x, falling->getCenter().y) == below) return 1;
    s->setFalling(true);
    // A sprite marked as replaced, such as a fresh reaction product, keeps its effects while it
    // falls.
    if (!s->isReplaced()) s->clearEffectors();
    board.at(below).incoming = s;
    return 0;
}

// Spreads breadth first from the seeds through empty cells and appends the occupied cells it meets
// to out. Occupied cells are not passed through, so what lies behind them stays hidden. Seeds
// count as visited from the start and are never reported, even when occupied.
void MatchTrixGame::collectReachable(const std::vector<Cell>& seeds, std::vector<Cell>& out, const Cell* centre,
                                     int32_t radius) {
    std::vector<Cell> frontier = seeds;
    std::vector<Cell> visited = seeds;
    while (!frontier.empty()) {
        std::vector<Cell> next;
        for (const Cell& f : frontier) {
            for (const Cell& n : neighbours(f)) {
                // The limit is a square, not a walking distance: centre row 3, column 2 with
                // radius 1 allows rows 2 to 4 and columns 1 to 3.
                if (centre != nullptr &&
                    (std::abs(n.row - centre->row) > radius || std::abs(n.col - centre->col) > radius))
                    continue;
                if (containsCell(visited, n)) continue;
                visited.push_back(n);
                if (board.at(n).occupant == nullptr)
                    next.push_back(n);
                else if (!containsCell(out, n))
                    out.push_back(n);
            }
        }
        frontier = std::move(next);
    }
}

void MatchTrixGame::collectReachableNear(const Cell& centre, int32_t radius, std::vector<Cell>& out) {
    collectReachable({centre}, out, &centre, radius);
}

// Walks the reactions themselves instead of the index, so partners come in list order, each once.
// An element that reacts with itself is its own partner.
std::vector<std::string> MatchTrixGame::partnersOf(const std::string& name) const {
    std::vector<std::string> out;
    if (name.empty()) return out;
    for (const ReactionRecord& r : reactions) {
        const std::string* partner = nullptr;
        if (r.source1 == name)
            partner = &r.source2;
        else if (r.source2 == name)
            partner = &r.source1;
        if (partner != nullptr && !containsName(out, *partner)) out.push_back(*partner);
    }
    return out;
}

bool MatchTrixGame::hasNoPartners(const std::string& name) const {
    // An empty name answers false, which is not a promise of partners; registerResults tests for
    // emptiness separately.
    if (name.empty()) return false;
    return reactionIndex.find(name) == reactionIndex.end();
}

// Each named result must be a known element that is not adult. Empty result slots are skipped.
bool MatchTrixGame::isReactionAllowed(const ReactionRecord& record) {
    for (const std::string* r : {&record.result1, &record.result2, &record.result3}) {
        if (r->empty()) continue;
        const MatchTrixElement* entry = findElement(*r);
        if (entry == nullptr || entry->isAdult()) return false;
    }
    return true;
}

bool MatchTrixGame::markFound(const std::string& name) {
    // Creates the entry when the name is not yet in elements.
    MatchTrixElement& entry = elements[name];
    if (entry.info.name.empty()) entry.info.name = name;
    const bool first = !entry.found;
    if (first) {
        ++foundCount;
        playSound("new_element");
        // Sound and event go out with foundCount already raised but the found flag of the entry
        // not yet set.
        postFoundChanged(true);
    }
    entry.found = true;
    // Written on each call, so making the element a second time turns the flag off again.
    entry.newlyFound = first;
    return first;
}

bool MatchTrixGame::hasUnfoundPartner(const std::string& name) const {
    const auto partners = name.empty() ? reactionIndex.end() : reactionIndex.find(name);
    if (partners == reactionIndex.end()) return false;
    for (const auto& [partner, record] : partners->second) {
        // Partners without an entry in elements do not count as unfound.
        auto found = elements.find(partner);
        if (found != elements.end() && !found->second.found) return true;
    }
    return false;
}

// Names must not be empty, because markFound runs before the test for that; applyReaction filters
// them.
void MatchTrixGame::registerResults(const std::vector<std::string>& names, const ReactionRecord* record) {
    for (const std::string& n : names) {
        if (markFound(n) && record != nullptr) {
            // A first find may have been the last unfound partner of a source, which then leaves
            // foundList. The find has to be marked before this question is asked.
            for (const std::string* source : {&record->source1, &record->source2})
                if (!hasUnfoundPartner(*source)) removeFirst(foundList, *source);
        }
        if (!n.empty() && !hasNoPartners(n) && !containsName(foundList, n)) foundList.push_back(n);
    }
}

void MatchTrixGame::applyReaction(const ReactionRecord& record) {
    reactInGame(game, record);
    std::vector<std::string> results;
    for (const std::string* r : {&record.result1, &record.result2, &record.result3})
        if (!r->empty()) results.push_back(*r);
    registerResults(results, &record);
    const MatchTrixElement* voidEntry = findElement("Void");
    // Checked after the results are counted: with 98 found, a reaction with two new results
    // reaches 100 and brings in Void as number 101. There is no record to pass, so no sources are
    // dropped from foundList.
    if (voidEntry != nullptr && !voidEntry->found && foundCount >= 100) registerResults({"Void"}, nullptr);
}

// Runs after applyReaction, so the element just made is among the found names the next target is
// chosen from.
void MatchTrixGame::onTargetMade() {
    std::vector<std::string> found;
    collectFoundNames(found);
    target.choose(found);
}

namespace {

// The product takes over the weight of what it replaces, so weight adds up over successive
// reactions.
void mergeWeights(RenderedFallingElement* made, RenderedFallingElement* replaced) {
    made->setWeight(made->weight() + replaced->weight());
}

}  // namespace

void MatchTrixGame::addWeightPoints(RenderedFallingElement* replaced) {
    if (!replaced->hasWeight()) return;
    // A weight of 3 gives 30 points; a negative weight gives none.
    score.add(10 * int64_t{std::max(0, replaced->weight())});
}

// Wraps reactNeighbours so that each of its early returns still meets the matching releaseSaves.
int32_t MatchTrixGame::reactAt(const Cell& p) {
    // Each reaction made in the game asks for a save: the landing writes it once, at its end.
    if (game != nullptr) game->holdSaves();
    const int32_t answer = reactNeighbours(p);
    if (game != nullptr) game->releaseSaves();
    return answer;
}

// Returns 0 when nothing reacted or only direct neighbours turned, 1 after a row blast, and 2 when
// equal elements turned along with them. The work has two stages: first results are noted as cell
// properties while the old occupants stay, then the sprites are swapped.
int32_t MatchTrixGame::reactNeighbours(const Cell& p) {
    if (!isSteady(p)) return 0;
    GridElement& landing = board.at(p);
    RenderedFallingElement* e = landing.occupant;
    landing.clearProperties();
    const bool kidsSafe = isKidsSafe();
    std::vector<Cell> steady;
    std::vector<Cell> reacting;
    std::vector<std::string> made;
    for (const Cell& q : neighbours(p)) {
        if (!isSteady(q)) continue;
        steady.push_back(q);
        const ReactionRecord* r = findReaction(e->name(), board.at(q).occupant->name());
        if (r == nullptr) continue;
        // A neighbour refused here still counts as steady, so it also prevents the row blast
        // below.
        if (kidsSafe && !isReactionAllowed(*r)) continue;
        // r points into reactions; the copy stays valid whatever applyReaction sets off.
        const ReactionRecord record = *r;
        applyReaction(record);
        reacting.push_back(q);
        board.at(q).clearProperties();
        // Only the first result goes onto the board. The second and third are just registered as
        // found.
        board.at(q).setProperty(GridElement::kPendingResult, record.result1);
        made.push_back(record.result1);
    }
    if (reacting.empty()) return 0;
    const size_t n = reacting.size();
    e->clearReplaced();
    if (n == 1) score.addPoints(0);
    if (n == 2) score.addPoints(1);
    // A blast needs at least two steady neighbours, all of them reacting: 3 of 3 blasts, 2 of 3
    // merges. It returns before any product is placed, so the results count as found but do not
    // appear on the board.
    if (n >= 2 && n == steady.size()) {
        blastRows(p, reacting);
        score.addPoints(2);
        showPoints(reacting);
        return 1;
    }
    // The bonus is given once per landing, even if two neighbours produced the target.
    if (!target.name.empty() && containsName(made, target.name)) {
        onTargetMade();
        score.add(300);
    }
    std::vector<Cell> merged;
    const std::string firstResult = board.at(reacting.front()).getProperty(GridElement::kPendingResult);
    // Steady neighbours that did not react but equal the landed element turn too. If A lands
    // beside A and B, and only A with B reacts to give C, both neighbours become C.
    if (n < steady.size()) {
        for (const Cell& q : steady) {
            if (containsCell(reacting, q) || board.at(q).occupant->name() != e->name()) continue;
            board.at(q).clearProperties();
            board.at(q).setProperty(GridElement::kPendingResult, firstResult);
            merged.push_back(q);
        }
    }
    // The chain: steady equal elements beside a turned one turn as it does.
    std::vector<bool> visited(static_cast<size_t>(board.width() * board.height()), false);
    const auto index = [&](const Cell& c) { return static_cast<size_t>(c.row * board.width() + c.col); };
    // The landing cell is marked so that the chain cannot run back into it; it is emptied later.
    visited[index(p)] = true;
    for (const Cell& c : reacting) visited[index(c)] = true;
    for (const Cell& c : merged) visited[index(c)] = true;
    std::vector<Cell> frontier = reacting;
    frontier.insert(frontier.end(), merged.begin(), merged.end());
    std::vector<Cell> next;
    static const std::string kNoName;
    while (!frontier.empty()) {
        next.clear();
        for (const Cell& x : frontier) {
            const RenderedFallingElement* xs = board.at(x).occupant;
            const std::string& xName = xs != nullptr ? xs->name() : kNoName;
            // Only the texts of other cells change below.
            const std::string& xResult = board.at(x).getProperty(GridElement::kPendingResult);
            forEachNeighbour(board, x, [&](const Cell& y) {
                // Compares the old names, which works because no occupant is swapped until the
                // chain has ended.
                if (visited[index(y)] || !isSteady(y) || board.at(y).occupant->name() != xName) return;
                visited[index(y)] = true;
                board.at(y).clearProperties();
                board.at(y).setProperty(GridElement::kPendingResult, xResult);
                merged.push_back(y);
                next.push_back(y);
            });
        }
        frontier.swap(next);
    }
    SharedPictures sprites;
    // The first pass of the loop sets the real value, which later passes and the merged cells then
    // use.
    float mergeTime = 1.0f;
    for (size_t i = 0; i < reacting.size(); ++i) {
        const Cell& q = reacting[i];
        GridElement& cell = board.at(q);
        RenderedFallingElement* o = cell.occupant;
        auto* made1 = sprites.make(findElement(cell.getProperty(GridElement::kPendingResult)));
        made1->markReplaced();
        cell.occupant = made1;
        transientA.push_back(o);
        // There is one landed sprite, so it leaves its cell once and flies into the first reacting
        // neighbour. The others get invisible copies of it to animate.
        if (i == 0) {
            landing.occupant = nullptr;
            transientA.push_back(e);
        }
        // Codes the side of the neighbour: 1 left, 2 right, 3 below, 4 above. The value of the
        // last reacting neighbour stays and also directs the merged cells further down.
        if (q.col > p.col)
            lastDirection = 2;
        else if (q.col < p.col)
            lastDirection = 1;
        else if (q.row < p.row)
            lastDirection = 4;
        else
            lastDirection = 3;
        if (i == 0) {
            mergeTime = animateMerge(e, o, made1);
            // While busy, the product is not steady and cannot react. The landing cell is blocked
            // for the same span, and max keeps a longer block already running.
            made1->busyTime += mergeTime + 0.2f;
            landing.blockTime = std::max(landing.blockTime, mergeTime + 0.2f);
        } else {
            made1->setAlpha(0);
            made1->setCenter(cellCenter(q.row, q.col));
            auto* copy = sprites.make(e->getElement());
            copy->setAlpha(0);
            copy->setCenter(cellCenter(q.row, q.col));
            transientA.push_back(copy);
            animateSplit(o, copy, made1, mergeTime, lastDirection);
        }
        mergeWeights(made1, o);
        addWeightPoints(o);
    }
    std::vector<Cell> shown = reacting;
    shown.insert(shown.end(), merged.begin(), merged.end());
    showPoints(shown);
    for (const Cell& q : merged) {
        GridElement& cell = board.at(q);
        RenderedFallingElement* s = cell.occupant;
        s->clearEffectors();
        cell.occupant = nullptr;
        transientA.push_back(s);
        auto* made1 = sprites.make(findElement(cell.getProperty(GridElement::kPendingResult)));
        made1->setAlpha(0);
        made1->setCenter(cellCenter(q.row, q.col));
        made1->markReplaced();
        cell.occupant = made1;
        auto* copy = sprites.make(e->getElement());
        copy->setAlpha(0);
        copy->setCenter(cellCenter(q.row, q.col));
        transientA.push_back(copy);
        animateSplit(s, copy, made1, mergeTime, lastDirection);
        holdSprite(made1, mergeTime);
        mergeWeights(made1, s);
        addWeightPoints(s);
    }
    return merged.empty() ? 0 : 2;
}

// Clears the row of the landing and each row with a reacting neighbour, steady or not. With p at
// row 5, column 2 and reactions at (4,2) and (5,3), rows 4 and 5 go.
bool MatchTrixGame::blastRows(const Cell& p, const std::vector<Cell>& reacting) {
    std::vector<Cell> rows;
    for (const Cell& q : reacting) {
        const bool seen = std::any_of(rows.begin(), rows.end(), [&](const Cell& r) { return r.row == q.row; });
        // Each row is held by one cell whose column divides left from right. In the landing's own
        // row that is p.
        if (!seen) rows.push_back(q.row == p.row ? p : q);
    }
    // Needed when only the cells above and below reacted, as the landing's row would otherwise
    // stay.
    if (std::none_of(rows.begin(), rows.end(), [&](const Cell& r) { return r.row == p.row; })) rows.push_back(p);
    for (const Cell& q : reacting) {
        RenderedFallingElement* s = board.at(q).occupant;
        if (s == nullptr) continue;
        s->clearEffectors();
        s->addEffector(new graphic::ScaleEffector(0.0f, 0.7f, false, 1.0f, 1.3f, 2));
    }
    bool cleared = false;
    for (const Cell& rep : rows) {
        for (int32_t c = 0; c < board.width(); ++c) {
            GridElement& cell = board.at(rep.row, c);
            RenderedFallingElement* s = cell.occupant;
            if (s == nullptr) continue;
            // Reacting sprites keep the scale effect given to them above.
            if (!containsCell(reacting, {rep.row, c})) s->clearEffectors();
            // Sprites left of the dividing column fly left; the one in that column goes with those
            // on the right.
            blastFlight(s, c < rep.col ? -1 : 1);
            cell.occupant = nullptr;
            cell.blockTime = std::max(cell.blockTime, 1.2f);
            transientA.push_back(s);
            cleared = true;
        }
    }
    if (cleared) playSound("match_blast");
    return cleared;
}

void MatchTrixGame::collectFoundNames(std::vector<std::string>& out) const {
    out.clear();
    for (const auto& [name, entry] : elements)
        if (entry.found && entry.hasData) out.push_back(name);
}

// Sets the found flags and foundCount, not the foundList member. It bypasses markFound, so no
// sound or event goes out, and unknown or repeated names are not counted.
void MatchTrixGame::restoreFoundList(const std::vector<std::string>& names) {
    foundCount = 0;
    for (auto& [name, entry] : elements) entry.found = false;
    for (const std::string& name : names) {
        MatchTrixElement* entry = findElement(name);
        if (entry == nullptr || entry->found) continue;
        entry->found = true;
        ++foundCount;
    }
}

// Averages four measures, then applies the cap of the level. With levelTime 90, 10 of 20 found, no
// moves and 21 of 42 cells free it gives (0.5 + 0.5 + 0 + 0.5) / 4 = 0.375. The found and moves
// shares are not limited to 1. The caller has to store the result.
float MatchTrixGame::computeDifficulty() {
    const MatchTrixLevel* level = currentLevel();
    const float time = std::clamp(levelTime / 180.0f, 0.0f, 1.0f);
    const float found =
        level != nullptr && level->threshold > 0 ? static_cast<float>(foundCount) / static_cast<float>(level->threshold) : 0.0f;
    const auto meter = moveRate.counts.find(0);
    const float moves = meter != moveRate.counts.end() && moveRate.period > 0.0f
                            ? 2.0f * meter->second.previous / moveRate.period
                            : 0.0f;
    int32_t free = 0;
    for (int32_t c = 0; c < board.width(); ++c)
        for (int32_t r = 0; r < board.height() && isFree({r, c}); ++r) ++free;
    const int32_t cells = board.width() * board.height();
    const float empty = cells > 0 ? std::clamp(static_cast<float>(free) / static_cast<float>(cells), 0.0f, 1.0f) : 0.0f;
    float f = (time + found + moves + empty) / 4.0f;
    if (level != nullptr) f = std::min(f, level->difficultyCap);
    return f;
}

// Gives a at difficulty 0 and b at 1, and stays between them when difficulty is outside that
// range; a may be the larger.
float MatchTrixGame::lerpFloat(float a, float b) const {
    return std::clamp(a + (b - a) * difficulty, std::min(a, b), std::max(a, b));
}

int32_t MatchTrixGame::lerpInt(int32_t a, int32_t b) const {
    // The cast drops the fraction: from 5 to 2 at difficulty 0.5 is 3.5, which becomes 3.
    const int32_t v = static_cast<int32_t>(static_cast<float>(a) + static_cast<float>(b - a) * difficulty);
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

// Without candidates any element may come, or an empty name when there are none. Otherwise
// candidates are grouped by how many reachable elements they react with, and difficulty picks the
// group.
std::string MatchTrixGame::chooseNextElement(const std::vector<std::string>* candidates) {
    if (candidates == nullptr || candidates->empty()) {
        if (elements.empty()) return {};
        auto it = elements.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(static_cast<size_t>(zentriRand()) % elements.size()));
        return it->first;
    }
    std::vector<Cell> seeds;
    // Only what can be reached from the free cells of the top row counts. If that row is full,
    // each candidate lands in the group with count 0.
    for (int32_t c = 0; c < board.width(); ++c)
        if (isFree({0, c})) seeds.push_back({0, c});
    std::vector<Cell> exposed;
    collectReachable(seeds, exposed);
    const bool kidsSafe = isKidsSafe();
    std::vector<std::string> names;
    for (const Cell& x : exposed) {
        const std::vector<Cell> around = neighbours(x);
        // An exposed element matters only if a piece could come to rest beside it.
        if (std::none_of(around.begin(), around.end(), [&](const Cell& n) { return isRestingPlace(n); })) continue;
        const std::string& name = board.at(x).occupant->name();
        if (kidsSafe) {
            const MatchTrixElement* entry = findElement(name);
            if (entry == nullptr || entry->isAdult()) continue;
        }
        if (!containsName(names, name)) names.push_back(name);
    }
    std::map<int32_t, std::vector<std::string>> groups;
    // The set removes repeats, so a candidate listed twice is no likelier than the others.
    for (const std::string& c : std::set<std::string>(candidates->begin(), candidates->end())) {
        int32_t count = 0;
        for (const std::string& x : names)
            if (findReaction(x, c) != nullptr) ++count;
        groups[count].push_back(c);
    }
    const int32_t g = static_cast<int32_t>(groups.size());
    const float r = 2.0f * static_cast<float>(zentriRand()) / (static_cast<float>(kZentriRandMax) + 1.0f) - 1.0f;
    // Groups run from fewest to most partners, so low difficulty favours the helpful end. With 4
    // groups, difficulty 0.5 and r = 0, 3 * 0.5 = 1.5 rounds to group 2; r = -1 gives 0.51 and
    // group 1. The clamp catches values the random shift pushes past either end.
    const int32_t k = std::clamp(static_cast<int32_t>(std::lround(static_cast<float>(g - 1) * ((1.0f - difficulty) + 0.33f * r))), 0, g - 1);
    auto group = groups.begin();
    std::advance(group, k);
    return group->second[static_cast<size_t>(zentriRand()) % group->second.size()];
}

}  // namespace za_matchtrix
