#pragma once

#include <array>

// The names the missions take from the data: text keys, box files and the children the boxes need.
namespace mission_names {

inline constexpr const char* kInfoFile = "data/planet_mission_info.json";
inline constexpr const char* kMissionBox = "/message_box/message_box_mission.xml";
inline constexpr const char* kCongratulationBox = "/message_box/message_box_mission_congratulation.xml";
inline constexpr const char* kDescText = "MISSION_ELEMENT_DESC";
inline constexpr const char* kNameText = "MISSION_ELEMENT_NAME";
inline constexpr const char* kCongratulationText = "MISSION_ELEMENT_CONGRATULATION";
inline constexpr const char* kNewMissionText = "NEW_MISSION_AVAILABLE";
inline constexpr const char* kContinueText = "MESSAGEBOX_CONTINUE";

inline constexpr std::array<const char*, 5> kTextKeys = {kDescText, kNameText, kCongratulationText,
                                                         kNewMissionText, kContinueText};

// A box's child the code looks for: its name and the layout tag it must have (any tag when empty).
struct BoxChild {
    const char* name;
    const char* tag;
};
inline constexpr std::array<BoxChild, 3> kMissionBoxChildren = {
    {{"title", "Text"}, {"element", "ElementWidget"}, {"box", "BonusPackWidget"}}};
inline constexpr std::array<BoxChild, 2> kCongratulationBoxChildren = {
    {{"element", "ElementWidget"}, {"box", "BonusPackWidget"}}};

}  // namespace mission_names
