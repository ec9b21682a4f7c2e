#pragma once

#include <array>

// The files, sounds and text keys the mode's play uses; the data checker holds them against the data.
namespace hog_names {
inline constexpr char kFindItemSound[] = "hog_find_item";
inline constexpr char kUseHintSound[] = "hog_use_hint";
inline constexpr std::array<const char*, 2> kSounds = {kFindItemSound, kUseHintSound};

inline constexpr std::array<const char*, 10> kTextKeys = {
    "HOG_WIN_MSG",     "HOG_NO_TIPS",   "HOG_TUT_01",     "HOG_TUT_02",      "MESSAGEBOX_PLAY",
    "MESSAGEBOX_CONTINUE", "MESSAGEBOX_YES", "MESSAGEBOX_NO", "UNLOCK_PUZZLE_BY_MANA", "ENOUGH_MANA"};

// Layouts of an aspect, with the children the code looks for in each.
struct TemplateFile {
    const char* file;
    std::array<const char*, 2> children;
};
inline constexpr std::array<TemplateFile, 7> kTemplates = {{
    {"hog/template_word_item.xml", {"txt", nullptr}},
    {"hog/template_silhouette_item.xml", {"icon", nullptr}},
    {"hog/template_reaction_item.xml", {"slot_0", "blink"}},
    {"hog/template_reaction_item_ani.xml", {nullptr, nullptr}},
    {"hog/efx_hint.xml", {nullptr, nullptr}},
    {"message_box/message_box_hog_win.xml", {"middle", nullptr}},
    {"message_box/message_box_hog_need_to_create.xml", {"elements_containter", "level_picture"}},
}};

// Particle effects of every image set, and a picture reached through the fallback chain.
inline constexpr std::array<const char*, 3> kParticles = {"particles/almaz_fly.ps", "particles/hog_before_flight.ps",
                                                          "particles/hint_kolba_to_obj.ps"};
inline constexpr char kNotOpenedPicture[] = "hog/not_opened_element.png";

// The boards of the scene's mode pages, by page.
struct BoardPage {
    const char* page;
    const char* board;
};
inline constexpr std::array<BoardPage, 3> kBoardPages = {
    {{"mode_1", "HOGWorldBoard"}, {"mode_2", "HOGContoursBoard"}, {"mode_4", "HOGReactionBoard"}}};
}  // namespace hog_names
