#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "screens/hints/HintDialog.h"
#include "screens/widgets/ElementImage.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/JButton.h"

struct Artifact;

// The screen on which the player assembles one artifact: its picture in "image" and its name in
// "name", one slot per element of the artifact in the container "slots", and the elements opened in
// the artifact's game in the scroll view "elements". A tap on a listed element puts it into the next
// free slot, a tap on a filled slot empties it. "assemble" submits the slots to the artifact
// manager: when they are right a box says so and the artifact's description follows, else a box
// says they are not and the slots stay. "hints" opens the hint dialog of the screen's own layout
// file, whose hint buttons (`ArtHintItem`) spend a hint good; the screen is the dialog's delegate and
// carries the hint out: 1 puts one missing element into a slot, 2 takes the wrong elements out of
// the slots, 3 fills every slot rightly. The artifact is the one named by the last message-board
// entry "ARTIFACT" (kept until another comes; the slots start empty for each new one). An assembled
// artifact shows its elements in the slots, which then stay as they are, without "assemble" and
// "hints".
//
// XML: "slot_file" (one slot's layout file), "slot_width", "slot_height", "slot_gap";
// "item_columns", "item_width", "item_height", "item_gap" (the listed elements).
class LayoutArtifact : public Layout,
                       public JButtonDelegate,
                       public ElementImageDelegate,
                       public HintDialogDelegate,
                       public EventListener {
  public:
    static constexpr char kBoardKey[] = "ARTIFACT";
    static constexpr char kHintLayout[] = "hint/artifact_hint.xml";

    ~LayoutArtifact() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void unloadResources() override;
    // Rebuilds the slots after a change; never inside a touch, which may be on a slot's picture.
    void update(double& dt) override;

    // "assemble" and "hints".
    void buttonClicked(JButton* button) override;
    void onElementDown(BaseElementImage* picture, const ofPoint& local) override;
    void onElementDrag(BaseElementImage* picture, const ofPoint& local) override;
    // A listed element goes into the next free slot; a slot's element leaves it.
    void onElementUp(BaseElementImage* picture, const ofPoint& local) override;
    // Carries a hint out; the good is spent by the caller.
    void onHintChosen(int kind) override;
    // "event_artifact_use_hint" and "event_artifact_need_buy_hint" of the dialog's hint buttons.
    bool onEvent(Event* event) override;

    // Puts the element into the first free slot; false when it is in a slot already, none is free or
    // it is not listed.
    bool putElement(const std::string& element);
    // Empties the slot; false when it was empty or does not exist.
    bool clearSlot(size_t index);
    // Submits the filled slots; true when the artifact was assembled.
    bool assemble();
    // Whether the hint of that kind would change the slots.
    bool canHint(int kind) const;
    // Creates the hint dialog on first use and posts it.
    void openHints();

    const std::string& getArtifactId() const { return artifactId_; }
    // The slots in order, an empty name for an empty slot.
    const std::vector<std::string>& getSlots() const { return slots_; }
    // The names of the listed elements.
    std::vector<std::string> listedElements();
    HintDialog* getHintDialog() const { return hintDialog_.get(); }

  private:
    const Artifact* artifact() const;
    void showArtifact(const Artifact& artifact);
    void buildList(const Artifact& artifact);
    void buildSlots();
    // Marks the listed elements that are in a slot and rebuilds the slots at the next update.
    void slotsChanged();
    void releasePicture();
    void closeHints();
    void showBox(const std::string& message);

    std::string artifactId_;
    std::vector<std::string> slots_;
    std::string picture_;
    std::unique_ptr<HintDialog> hintDialog_;
    bool listening_ = false;
    bool slotsDirty_ = false;

    std::string slotFile_;
    float slotWidth_ = 116.0f;
    float slotHeight_ = 146.0f;
    float slotGap_ = 16.0f;
    int itemColumns_ = 4;
    float itemWidth_ = 116.0f;
    float itemHeight_ = 146.0f;
    float itemGap_ = 10.0f;
};
