#pragma once

#include <string_view>

// The names of events on the bus. Listeners and posters use these constants, never literals.
// Each list entry is X(CONSTANT, "text"); the constant is the text in upper case.

// Names shared between subsystems.
#define ZENTRI_SHARED_EVENT_NAMES(X)                                                      \
    /* application and screens */                                                         \
    X(EVENT_APPLICATION_LAUNCH, "event_application_launch")                               \
    X(EVENT_APPLICATION_RETURN, "event_application_return")                               \
    X(EVENT_APPLICATION_CLOSE, "event_application_close")                                 \
    X(EVENT_APPLICATION_EXIT, "event_application_exit")                                   \
    X(EVENT_SCREEN_RESIZED, "event_screen_resized")                                       \
    X(EVENT_FULLSCREEN_CHANGED, "event_fullscreen_changed")                               \
    X(SYSTEM_ASPECT_CHANGING_EVENT, "system_aspect_changing_event")                       \
    X(SYSTEM_ASPECT_CHANGED_EVENT, "system_aspect_changed_event")                         \
    X(EVENT_CONFIG_FILE_UPDATE, "event_config_file_update")                               \
    X(EVENT_CHANGE_LANGUAGE, "event_change_language")                                     \
    X(EVENT_WIDGET_DID_CHANGE, "event_widget_did_change")                                 \
    X(EVENT_LAYOUT_WILL_CHANGE, "event_layout_will_change")                               \
    X(EVENT_LAYOUT_DID_CHANGE, "event_layout_did_change")                                 \
    X(EVENT_SCROLLVIEW_CONTENT_CHANGED, "event_scrollview_content_changed")               \
    X(EVENT_REMOTE_NOTIFICATION_TOKEN_CHANGED, "event_remote_notification_token_changed") \
    X(EVENT_SAVE_REPLACED, "event_save_replaced")                                         \
    X(EVENT_KIDS_SAFE_TOGGLE, "event_kids_safe_toggle")                                   \
    X(EVENT_CHANGE_OPTIONS_ADS, "event_change_options_ads")                               \
    X(EVENT_FULL_MARKET_LINK_CLICKED, "event_full_market_link_clicked")                   \
    /* elements, reactions and the main game */                                           \
    X(EVENT_ELEMENT_SELECTED, "event_element_selected")                                   \
    X(EVENT_ELEMENT_DOWN, "event_element_down")                                           \
    X(EVENT_ELEMENT_DRAG, "event_element_drag")                                           \
    X(EVENT_ELEMENT_UP, "event_element_up")                                               \
    X(EVENT_ELEMENT_SLOT, "event_element_slot")                                           \
    X(EVENT_ELEMENT_SLOT_DRAGGED, "event_element_slot_dragged")                           \
    X(EVENT_ELEMENT_REACTION, "event_element_reaction")                                   \
    X(EVENT_ELEMENT_REACTION_FAILED, "event_element_reaction_failed")                     \
    X(EVENT_ELEMENT_OPENED, "event_element_opened")                                       \
    X(EVENT_ELEMENT_DISCOVERED, "event_element_discovered")                               \
    X(EVENT_ELEMENT_ABSOLUTELY_NEW_DISCOVERED, "event_element_absolutely_new_discovered") \
    X(EVENT_IN_REACTION_RESULT, "event_in_reaction_result")                               \
    X(EVENT_RETURN_TO_GAME_FROM_REACTION, "event_return_to_game_from_reaction")           \
    X(EVENT_GROUP_LAYOUT_CHANGED, "event_group_layout_changed")                           \
    X(EVENT_UPDATE_BUTTONS, "event_update_buttons")                                       \
    X(EVENT_OPEN_HINT_DIALOG, "event_open_hint_dialog")                                   \
    X(EVENT_KILL_HINT_DIALOG, "event_kill_hint_dialog")                                   \
    X(EVENT_HINT_USE, "event_hint_use")                                                   \
    X(EVENT_UPDATE_STATUSBAR, "event_update_statusbar")                                   \
    X(EVENT_STATUSBAR_ITEM_FLASH, "event_statusbar_item_flash")                           \
    X(EVENT_GAME_RESET, "event_game_reset")                                               \
    X(EVENT_GAME_COMPLETE, "event_game_complete")                                         \
    X(EVENT_STEP_NEXT_EPISODE, "event_step_next_episode")                                 \
    X(EVENT_TUTORIAL_COMPLETE, "event_tutorial_complete")                                 \
    /* achievements */                                                                    \
    X(EVENT_ACHIEVEMENT, "event_achievement")                                             \
    X(EVENT_CHECK_ACHIEVEMENT, "event_check_achievement")                                 \
    X(EVENT_ACHIEVEMENT_ANIMATION_END, "event_achievement_animation_end")                 \
    /* artifacts, puzzles and quests */                                                   \
    X(EVENT_ARTIFACT_LIST_OPEN, "event_artifact_list_open")                               \
    X(EVENT_ARTIFACT_ADD_HINT, "event_artifact_add_hint")                                 \
    X(EVENT_ARTIFACT_CREATION, "event_artifact_creation")                                 \
    X(EVENT_ARTIFACT_CREATION_ATTEMPT, "event_artifact_creation_attempt")                 \
    X(EVENT_ARTIFACT_ATTEMPT_CHANGE, "event_artifact_attempt_change")                     \
    X(EVENT_ARTIFACT_USE_HINT, "event_artifact_use_hint")                                 \
    X(EVENT_ARTIFACT_NEED_BUY_HINT, "event_artifact_need_buy_hint")                       \
    X(E_ART_SHOW_SHARE_DLG, "e_art_show_share_dlg")                                       \
    X(EVENT_PUZZLE_OPEN, "event_puzzle_open")                                             \
    X(EVENT_PUZZLE_UNDO_USE, "event_puzzle_undo_use")                                     \
    X(EVENT_QUEST_OPEN, "event_quest_open")                                               \
    /* shop, mana and bonuses */                                                          \
    X(EVENT_SHOP_OPEN, "event_shop_open")                                                 \
    X(EVENT_SHOP_ITEM_CLICK, "event_shop_item_click")                                     \
    X(EVENT_SHOP_ITEM_BUY, "event_shop_item_buy")                                         \
    X(EVENT_SHOP_ITEM_BUY_STATISTIC, "event_shop_item_buy_statistic")                     \
    X(EVENT_SHOP_ITEM_SOLD, "event_shop_item_sold")                                       \
    X(EVENT_SHOP_ITEM_ANIM, "event_shop_item_anim")                                       \
    X(EVENT_SHOP_BONUS_UPDATE_BUTTONS, "event_shop_bonus_update_buttons")                 \
    X(EVENT_INAPP_CLICK, "event_inapp_click")                                             \
    X(EVENT_INAPP_BUY, "event_inapp_buy")                                                 \
    X(EVENT_INAPP_OFFER_CLICK, "event_inapp_offer_click")                                 \
    X(EVENT_BANK_OPEN, "event_bank_open")                                                 \
    X(EVENT_MANA_REWARD_RECEIVED, "event_mana_reward_received")                           \
    X(EVENT_MANA_BONUS_RECEIVED, "event_mana_bonus_received")                             \
    X(EVENT_MANA_DEPLETED, "event_mana_depleted")                                         \
    X(EVENT_DAILY_BONUS_RECEIVE, "event_daily_bonus_receive")                             \
    X(EVENT_FORCE_CHECK_BONUS, "event_force_check_bonus")                                 \
    X(BLINK_MANA, "blink_mana")                                                           \
    X(MANA_SUBTRACTED, "mana_subtracted")                                                 \
    X(UPDATE_MANA_WIDGET, "update_mana_widget")                                           \
    /* menus, promotion and social networks */                                            \
    X(EVENT_MAIN_MENU_DIDAPPEAR, "event_main_menu_didappear")                             \
    X(EVENT_PLAY_MENU_LEFT_PAGE_LOADED, "event_play_menu_left_page_loaded")               \
    X(EVENT_PLAY_CLICK, "event_play_click")                                               \
    X(EVENT_EPISODE_1_CLICK, "event_episode_1_click")                                     \
    X(EVENT_TEASER_SHOWN, "event_teaser_shown")                                           \
    X(EVENT_TEASER_WATCH_TIME, "event_teaser_watch_time")                                 \
    X(EVENT_ENCYCLOPEDIA_OPEN, "event_encyclopedia_open")                                 \
    X(EVENT_WIKIPEDIA_CLICK, "event_wikipedia_click")                                     \
    X(EVENT_FACEBOOK_CLICK, "event_facebook_click")                                       \
    X(EVENT_TWITTER_CLICK, "event_twitter_click")                                         \
    X(EVENT_GOOGLEPLUS_CLICK, "event_googleplus_click")                                   \
    X(EVENT_ZENTRI_UNIVERSE_CLICK, "event_zentri_universe_click")                         \
    X(EVENT_REVIEW_CLICK, "event_review_click")                                           \
    X(EVENT_BANNER_CLICK, "event_banner_click")                                           \
    X(EVENT_OPEN_UNIVERSE, "event_open_universe")                                         \
    X(EVENT_OPEN_GAME_UNIVERSE, "event_open_game_universe")                               \
    X(EVENT_UNIVERSE_BANNER_CLICK, "event_universe_banner_click")                         \
    X(PROMOTE_GAME, "promote_game")                                                       \
    X(EVENT_GAMECENTER_CONNECT, "event_gamecenter_connect")                               \
    X(EVENT_GAMECENTER_OPEN, "event_gamecenter_open")                                     \
    X(EVENT_GAMECENTER_REPORT_SCORE, "event_gamecenter_report_score")                     \
    X(EVENT_SOCIAL_NET_CONNECTION_SUCCESS, "event_social_net_connection_success")         \
    X(EVENT_SOCIAL_NET_CONNECTION_FAIL, "event_social_net_connection_fail")               \
    X(EVENT_SOCIAL_NET_ID_RECEIVED_SUCCESS, "event_social_net_id_received_success")       \
    X(EVENT_SOCIAL_NET_ID_RECEIVED_FAIL, "event_social_net_id_received_fail")             \
    /* statistics */                                                                      \
    X(EVENT_COMMON_SEND_STAT_CSTRING, "event_common_send_stat_cstring")

// Names that belong to one screen, mode or manager.
#define ZENTRI_LOCAL_EVENT_NAMES(X)                                             \
    /* game logic */                                                            \
    X(E_GROUP_OPENED, "e_group_opened")                                         \
    X(E_GAME_UNLOCKED, "e_game_unlocked")                                       \
    X(E_CHANGE_FLAG_NEW, "e_change_flag_new")                                   \
    /* screens of the main game */                                              \
    X(E_USER_INTERACTION, "e_user_interaction")                                 \
    X(E_OPEN_GROUP, "e_open_group")                                             \
    X(E_NEXT_EPISODE, "e_next_episode")                                         \
    X(E_SHOW_SCENE, "e_show_scene")                                             \
    X(E_UI_INIT, "e_ui_init")                                                   \
    X(E_UI_SHOW, "e_ui_show")                                                   \
    X(E_UI_HIDE, "e_ui_hide")                                                   \
    X(E_LAYOUT_GROUPS_WILL_APPEAR, "e_layout_groups_will_appear")               \
    /* application shell, title controller, profiles and dialogs */             \
    X(E_CHANGE_ACTIVE_USER, "e_change_active_user")                             \
    X(E_USERS, "e_users")                                                       \
    X(E_CHANGE_WINDOW_MODE, "e_change_window_mode")                             \
    X(E_DIALOG_SHOW, "e_dialog_show")                                           \
    X(E_DIALOG_HIDE, "e_dialog_hide")                                           \
    X(E_TUTORIAL_SET_GROUPS, "e_tutorial_set_groups")                           \
    X(E_NOTIFICATION_CAN_SHOW, "e_notification_can_show")                       \
    X(E_CHEATS_NOTIFICATION, "e_cheats_notification")                           \
    X(EVENT_RADIO_BUTTON_CHANGE, "event_radio_button_change")                   \
    /* shop */                                                                  \
    X(E_UPDATE_INAPP_WIDGET, "e_update_inapp_widget")                           \
    X(E_SHOP_DISCOUNT, "e_shop_discount")                                       \
    X(E_SHOW_ACTION, "e_show_action")                                           \
    X(E_SM_CHANGED_MONEY, "e_sm_changed_money")                                 \
    X(E_GAME_UNLOCKED_FOR_MANA, "e_game_unlocked_for_mana")                     \
    X(EVENT_BANK_FINISHED, "event_bank_finished")                               \
    /* artifacts and puzzles */                                                 \
    X(E_SB_CHANGE_PANE, "e_sb_change_pane")                                     \
    X(EVENT_ARTIFACTS_SHOW_ALPHABET, "event_artifacts_show_alphabet")           \
    /* social networks */                                                       \
    X(EVENT_SOCIAL_NET_EXTENSION_SUCCESS, "event_social_net_extension_success") \
    X(EVENT_SOCIAL_NET_EXTENSION_FAIL, "event_social_net_extension_fail")       \
    /* mini-games */                                                            \
    X(E_START_MINI_GAMES, "e_start_mini_games")                                 \
    X(E_FINISH_MINI_GAMES, "e_finish_mini_games")                               \
    X(E_BJ_SHOW_TUTORIAL, "e_bj_show_tutorial")                                 \
    X(E_BJ_HIDE_TUTORIAL, "e_bj_hide_tutorial")                                 \
    X(E_BJ_AUTO_HIDE_TUTORIAL, "e_bj_auto_hide_tutorial")                       \
    X(E_BJ_TUTORIAL_SHOWED, "e_bj_tutorial_showed")                             \
    X(E_BJ_TUTORIAL_HIDDEN, "e_bj_tutorial_hidden")                             \
    X(E_BJ_HUD_SHOWED, "e_bj_hud_showed")                                       \
    X(E_BJ_HUD_HIDDEN, "e_bj_hud_hidden")                                       \
    X(E_BJ_SHOW_TOOL_BAR, "e_bj_show_tool_bar")                                 \
    X(E_BJ_HIDE_TOOL_BAR, "e_bj_hide_tool_bar")                                 \
    X(E_BJ_OPEN_ELEMENT, "e_bj_open_element")                                   \
    X(E_BJ_CHANGED_SCORE, "e_bj_changed_score")                                 \
    X(E_MT_BONUS_ELE, "e_mt_bonus_ele")                                         \
    X(E_MT_CHANGED_SCORE, "e_mt_changed_score")                                 \
    X(E_MT_OPEN_ELEMENT, "e_mt_open_element")                                   \
    /* hidden-object mode */                                                    \
    X(E_HOG_GAME_LOCKED, "e_hog_game_locked")                                   \
    X(E_HOG_GAME_UNLOCKED, "e_hog_game_unlocked")                               \
    X(E_HOG_OBJECT_HIT, "e_hog_object_hit")                                     \
    X(E_HOG_ON_HINT_USED, "e_hog_on_hint_used")                                 \
    X(E_HOG_RESET_FLAG_NEW_GAME, "e_hog_reset_flag_new_game")                   \
    X(E_HOG_SHOW_HINT, "e_hog_show_hint")                                       \
    X(E_BUY_HOG_GAME, "e_buy_hog_game")                                         \
    X(E_PROMO_HOG_GAME, "e_promo_hog_game")                                     \
    X(E_CLICKED_ITEM, "e_clicked_item")                                         \
    X(E_ITEM_DISABLED, "e_item_disabled")                                       \
    X(E_ITEM_HIDE, "e_item_hide")                                               \
    X(E_FLY_ITEM_START, "e_fly_item_start")                                     \
    X(E_FLY_ITEM_FINISH, "e_fly_item_finish")                                   \
    X(E_BLINK_ADD, "e_blink_add")                                               \
    X(E_BLINK_REMOVE, "e_blink_remove")                                         \
    X(E_BLINK_FINISH, "e_blink_finish")                                         \
    X(E_EFX_HINT_NEXT_STEP, "e_efx_hint_next_step")                             \
    /* planet mode */                                                           \
    X(E_PLANET_INIT, "e_planet_init")                                           \
    X(E_PLANET_SHOW, "e_planet_show")                                           \
    X(E_PLANET_SHOW_INTRO, "e_planet_show_intro")                               \
    X(E_PLANET_BACK, "e_planet_back")                                           \
    X(E_SHOW_PLANET_CINEMA, "e_show_planet_cinema")                             \
    X(E_STOP_SHOW_INTRO, "e_stop_show_intro")                                   \
    X(E_STOP_TWIST_PLANET, "e_stop_twist_planet")                               \
    X(E_APPEAR_ANIM_FINISH, "e_appear_anim_finish")                             \
    X(E_SHOW_TUT_02, "e_show_tut_02")                                           \
    X(E_SHOWER_FINISH, "e_shower_finish")

#define ZENTRI_DEFINE_EVENT_NAME(constant, text) inline constexpr std::string_view constant = text;
ZENTRI_SHARED_EVENT_NAMES(ZENTRI_DEFINE_EVENT_NAME)
ZENTRI_LOCAL_EVENT_NAMES(ZENTRI_DEFINE_EVENT_NAME)
#undef ZENTRI_DEFINE_EVENT_NAME

// The falling-blocks game posts one event per slot: this prefix followed by the slot number.
inline constexpr std::string_view E_MT_SLOT_PREFIX = "e_mt_slot_";
