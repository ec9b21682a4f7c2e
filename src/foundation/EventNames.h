/*
 * Turns two macro lists into one flat set of character constants in event_names, which serve as
 * the names for subscribing and posting on the event bus. The bus looks names up by their whole
 * text, not by address, so poster and listener meet when the spelling is equal. The slot events
 * are the exception to fixed names: the text is completed at run time, as in "e_mt_slot_3", and a
 * listener has to subscribe to that full name, since the bare prefix matches none of them. The
 * list macros stay defined after the header, so an includer can expand them again with another X.
 */
#pragma once

// The names of events on the bus. Posters and listeners use these constants, never literals; the
// texts stay exactly as spelled here, misspellings included. Each list entry is X(constant, text);
// the constant is the text in camel case after a "k".

// Names shared between subsystems.
#define ZENTRI_SHARED_EVENT_NAMES(X)                                                   \
    /* application and screens */                                                      \
    X(kEventApplicationLaunch, "event_application_launch")                             \
    X(kEventApplicationReturn, "event_application_return")                             \
    X(kEventApplicationClose, "event_application_close")                               \
    X(kEventApplicationExit, "event_application_exit")                                 \
    X(kEventScreenResized, "event_screen_resized")                                     \
    X(kEventFullscreenChanged, "event_fullscreen_changed")                             \
    X(kSystemAspectChangingEvent, "system_aspect_changing_event")                      \
    X(kSystemAspectChangedEvent, "system_aspect_changed_event")                        \
    X(kEventConfigFileUpdate, "event_config_file_update")                              \
    X(kEventChangeLanguage, "event_change_language")                                   \
    X(kEventWidgetDidChange, "event_widget_did_change")                                \
    X(kEventLayoutWillChange, "event_layout_will_change")                              \
    X(kEventLayoutDidChange, "event_layout_did_change")                                \
    X(kEventScrollviewContentChanged, "event_scrollview_content_changed")              \
    X(kEventRemoteNotificationTokenChanged, "event_remote_notification_token_changed") \
    X(kEventSaveReplaced, "event_save_replaced")                                       \
    X(kEventKidsSafeToggle, "event_kids_safe_toggle")                                  \
    X(kEventChangeOptionsAds, "event_change_options_ads")                              \
    X(kEventFullMarketLinkClicked, "event_full_market_link_clicked")                   \
    /* elements, reactions and the main game */                                        \
    X(kEventElementSelected, "event_element_selected")                                 \
    X(kEventElementDown, "event_element_down")                                         \
    X(kEventElementDrag, "event_element_drag")                                         \
    X(kEventElementUp, "event_element_up")                                             \
    X(kEventElementSlot, "event_element_slot")                                         \
    X(kEventElementSlotDragged, "event_element_slot_dragged")                          \
    X(kEventElementReaction, "event_element_reaction")                                 \
    X(kEventElementReactionFailed, "event_element_reaction_failed")                    \
    X(kEventElementOpened, "event_element_opened")                                     \
    X(kEventElementDiscovered, "event_element_discovered")                             \
    X(kEventElementAbsolutelyNewDiscovered, "event_element_absolutely_new_discovered") \
    X(kEventInReactionResult, "event_in_reaction_result")                              \
    X(kEventReturnToGameFromReaction, "event_return_to_game_from_reaction")            \
    X(kEventGroupLayoutChanged, "event_group_layout_changed")                          \
    X(kEventUpdateButtons, "event_update_buttons")                                     \
    X(kEventOpenHintDialog, "event_open_hint_dialog")                                  \
    X(kEventKillHintDialog, "event_kill_hint_dialog")                                  \
    X(kEventHintUse, "event_hint_use")                                                 \
    X(kEventUpdateStatusbar, "event_update_statusbar")                                 \
    X(kEventStatusbarItemFlash, "event_statusbar_item_flash")                          \
    X(kEventGameReset, "event_game_reset")                                             \
    X(kEventGameComplete, "event_game_complete")                                       \
    X(kEventStepNextEpisode, "event_step_next_episode")                                \
    X(kEventTutorialComplete, "event_tutorial_complete")                               \
    /* achievements */                                                                 \
    X(kEventAchievement, "event_achievement")                                          \
    X(kEventCheckAchievement, "event_check_achievement")                               \
    X(kEventAchievementAnimationEnd, "event_achievement_animation_end")                \
    /* artifacts, puzzles and quests */                                                \
    X(kEventArtifactListOpen, "event_artifact_list_open")                              \
    X(kEventArtifactAddHint, "event_artifact_add_hint")                                \
    X(kEventArtifactCreation, "event_artifact_creation")                               \
    X(kEventArtifactCreationAttempt, "event_artifact_creation_attempt")                \
    X(kEventArtifactAttemptChange, "event_artifact_attempt_change")                    \
    X(kEventArtifactUseHint, "event_artifact_use_hint")                                \
    X(kEventArtifactNeedBuyHint, "event_artifact_need_buy_hint")                       \
    X(kEArtShowShareDlg, "e_art_show_share_dlg")                                       \
    X(kEventPuzzleOpen, "event_puzzle_open")                                           \
    X(kEventPuzzleUndoUse, "event_puzzle_undo_use")                                    \
    X(kEventQuestOpen, "event_quest_open")                                             \
    /* shop, mana and bonuses */                                                       \
    X(kEventShopOpen, "event_shop_open")                                               \
    X(kEventShopItemClick, "event_shop_item_click")                                    \
    X(kEventShopItemBuy, "event_shop_item_buy")                                        \
    X(kEventShopItemBuyStatistic, "event_shop_item_buy_statistic")                     \
    X(kEventShopItemSold, "event_shop_item_sold")                                      \
    X(kEventShopItemAnim, "event_shop_item_anim")                                      \
    X(kEventShopBonusUpdateButtons, "event_shop_bonus_update_buttons")                 \
    X(kEventInappClick, "event_inapp_click")                                           \
    X(kEventInappBuy, "event_inapp_buy")                                               \
    X(kEventInappOfferClick, "event_inapp_offer_click")                                \
    X(kEventBankOpen, "event_bank_open")                                               \
    X(kEventManaRewardReceived, "event_mana_reward_received")                          \
    X(kEventManaBonusReceived, "event_mana_bonus_received")                            \
    X(kEventManaDepleted, "event_mana_depleted")                                       \
    X(kEventDailyBonusReceive, "event_daily_bonus_receive")                            \
    X(kEventForceCheckBonus, "event_force_check_bonus")                                \
    X(kBlinkMana, "blink_mana")                                                        \
    X(kManaSubtracted, "mana_subtracted")                                              \
    X(kUpdateManaWidget, "update_mana_widget")                                         \
    /* menus, promotion and social networks */                                         \
    X(kEventMainMenuDidappear, "event_main_menu_didappear")                            \
    X(kEventPlayMenuLeftPageLoaded, "event_play_menu_left_page_loaded")                \
    X(kEventPlayClick, "event_play_click")                                             \
    X(kEventEpisode1Click, "event_episode_1_click")                                    \
    X(kEventTeaserShown, "event_teaser_shown")                                         \
    X(kEventTeaserWatchTime, "event_teaser_watch_time")                                \
    X(kEventEncyclopediaOpen, "event_encyclopedia_open")                               \
    X(kEventWikipediaClick, "event_wikipedia_click")                                   \
    X(kEventFacebookClick, "event_facebook_click")                                     \
    X(kEventTwitterClick, "event_twitter_click")                                       \
    X(kEventGoogleplusClick, "event_googleplus_click")                                 \
    X(kEventZentriUniverseClick, "event_zentri_universe_click")                        \
    X(kEventReviewClick, "event_review_click")                                         \
    X(kEventBannerClick, "event_banner_click")                                         \
    X(kEventOpenUniverse, "event_open_universe")                                       \
    X(kEventOpenGameUniverse, "event_open_game_universe")                              \
    X(kEventUniverseBannerClick, "event_universe_banner_click")                        \
    X(kPromoteGame, "promote_game")                                                    \
    X(kEventGamecenterConnect, "event_gamecenter_connect")                             \
    X(kEventGamecenterOpen, "event_gamecenter_open")                                   \
    X(kEventGamecenterReportScore, "event_gamecenter_report_score")                    \
    X(kEventSocialNetConnectionSuccess, "event_social_net_connection_success")         \
    X(kEventSocialNetConnectionFail, "event_social_net_connection_fail")               \
    X(kEventSocialNetIdReceivedSuccess, "event_social_net_id_received_success")        \
    X(kEventSocialNetIdReceivedFail, "event_social_net_id_received_fail")              \
    /* statistics */                                                                   \
    X(kEventCommonSendStatCstring, "event_common_send_stat_cstring")

// Names that belong to one screen, mode or manager.
#define ZENTRI_LOCAL_EVENT_NAMES(X)                                          \
    /* game logic */                                                         \
    X(kEGroupOpened, "e_group_opened")                                       \
    X(kEGameUnlocked, "e_game_unlocked")                                     \
    X(kEChangeFlagNew, "e_change_flag_new")                                  \
    /* screens of the main game */                                           \
    X(kEUserInteraction, "e_user_interaction")                               \
    X(kEOpenGroup, "e_open_group")                                           \
    X(kENextEpisode, "e_next_episode")                                       \
    X(kEShowScene, "e_show_scene")                                           \
    X(kEUiInit, "e_ui_init")                                                 \
    X(kEUiShow, "e_ui_show")                                                 \
    X(kEUiHide, "e_ui_hide")                                                 \
    X(kELayoutGroupsWillAppear, "e_layout_groups_will_appear")               \
    /* application shell, title controller, profiles and dialogs */          \
    X(kEChangeActiveUser, "e_change_active_user")                            \
    X(kEUsers, "e_users")                                                    \
    X(kEChangeWindowMode, "e_change_window_mode")                            \
    X(kEDialogShow, "e_dialog_show")                                         \
    X(kEDialogHide, "e_dialog_hide")                                         \
    X(kETutorialSetGroups, "e_tutorial_set_groups")                          \
    X(kENotificationCanShow, "e_notification_can_show")                      \
    X(kECheatsNotification, "e_cheats_notification")                         \
    X(kEventRadioButtonChange, "event_radio_button_change")                  \
    /* shop */                                                               \
    X(kEUpdateInappWidget, "e_update_inapp_widget")                          \
    X(kEShopDiscount, "e_shop_discount")                                     \
    X(kEShowAction, "e_show_action")                                         \
    X(kESmChangedMoney, "e_sm_changed_money")                                \
    X(kEGameUnlockedForMana, "e_game_unlocked_for_mana")                     \
    X(kEventBankFinished, "event_bank_finished")                             \
    /* artifacts and puzzles */                                              \
    X(kESbChangePane, "e_sb_change_pane")                                    \
    X(kEventArtifactsShowAlphabet, "event_artifacts_show_alphabet")          \
    /* social networks */                                                    \
    X(kEventSocialNetExtensionSuccess, "event_social_net_extension_success") \
    X(kEventSocialNetExtensionFail, "event_social_net_extension_fail")       \
    /* mini-games */                                                         \
    X(kEStartMiniGames, "e_start_mini_games")                                \
    X(kEFinishMiniGames, "e_finish_mini_games")                              \
    X(kEBjShowTutorial, "e_bj_show_tutorial")                                \
    X(kEBjHideTutorial, "e_bj_hide_tutorial")                                \
    X(kEBjAutoHideTutorial, "e_bj_auto_hide_tutorial")                       \
    X(kEBjTutorialShowed, "e_bj_tutorial_showed")                            \
    X(kEBjTutorialHidden, "e_bj_tutorial_hidden")                            \
    X(kEBjHudShowed, "e_bj_hud_showed")                                      \
    X(kEBjHudHidden, "e_bj_hud_hidden")                                      \
    X(kEBjShowToolBar, "e_bj_show_tool_bar")                                 \
    X(kEBjHideToolBar, "e_bj_hide_tool_bar")                                 \
    X(kEBjOpenElement, "e_bj_open_element")                                  \
    X(kEBjChangedScore, "e_bj_changed_score")                                \
    X(kEMtBonusEle, "e_mt_bonus_ele")                                        \
    X(kEMtChangedScore, "e_mt_changed_score")                                \
    X(kEMtOpenElement, "e_mt_open_element")                                  \
    /* hidden-object mode */                                                 \
    X(kEHogGameLocked, "e_hog_game_locked")                                  \
    X(kEHogGameUnlocked, "e_hog_game_unlocked")                              \
    X(kEHogObjectHit, "e_hog_object_hit")                                    \
    X(kEHogOnHintUsed, "e_hog_on_hint_used")                                 \
    X(kEHogResetFlagNewGame, "e_hog_reset_flag_new_game")                    \
    X(kEHogShowHint, "e_hog_show_hint")                                      \
    X(kEBuyHogGame, "e_buy_hog_game")                                        \
    X(kEPromoHogGame, "e_promo_hog_game")                                    \
    X(kEClickedItem, "e_clicked_item")                                       \
    X(kEItemDisabled, "e_item_disabled")                                     \
    X(kEItemHide, "e_item_hide")                                             \
    X(kEFlyItemStart, "e_fly_item_start")                                    \
    X(kEFlyItemFinish, "e_fly_item_finish")                                  \
    X(kEBlinkAdd, "e_blink_add")                                             \
    X(kEBlinkRemove, "e_blink_remove")                                       \
    X(kEBlinkFinish, "e_blink_finish")                                       \
    X(kEEfxHintNextStep, "e_efx_hint_next_step")                             \
    /* planet mode */                                                        \
    X(kEPlanetInit, "e_planet_init")                                         \
    X(kEPlanetShow, "e_planet_show")                                         \
    X(kEPlanetShowIntro, "e_planet_show_intro")                              \
    X(kEPlanetBack, "e_planet_back")                                         \
    X(kEShowPlanetCinema, "e_show_planet_cinema")                            \
    X(kEStopShowIntro, "e_stop_show_intro")                                  \
    X(kEStopTwistPlanet, "e_stop_twist_planet")                              \
    X(kEAppearAnimFinish, "e_appear_anim_finish")                            \
    X(kEShowTut02, "e_show_tut_02")                                          \
    X(kEShowerFinish, "e_shower_finish")

namespace event_names {
// X(kBlinkMana, "blink_mana") becomes inline constexpr char kBlinkMana[] = "blink_mana"; with the
// semicolon supplied here, which is why list entries have none. Being inline, each array is one
// object shared by the whole program, however many sources include the header. The arrays last as
// long as the program, so an Event can keep a mere view of such a name. A name joined from a
// prefix and a number has no such lifetime: it must outlive the event or be moved into the Event
// constructor that keeps its own string.
#define ZENTRI_DEFINE_EVENT_NAME(constant, text) inline constexpr char constant[] = text;
// Both lists expand into the same namespace, so a constant used twice, even once in each list, is
// a redefinition and does not compile. A text used twice under different constants does compile,
// and the listeners of both then share one list on the bus and get each other's events. Inside the
// lists every line but the last needs its closing backslash, or the macro ends early. Headings
// there must be block comments: lines are joined before comments are removed, so a double slash
// would swallow all entries after it.
ZENTRI_SHARED_EVENT_NAMES(ZENTRI_DEFINE_EVENT_NAME)
ZENTRI_LOCAL_EVENT_NAMES(ZENTRI_DEFINE_EVENT_NAME)
#undef ZENTRI_DEFINE_EVENT_NAME

// The falling-blocks game posts one event per slot: this prefix followed by the slot number.
inline constexpr char kEMtSlotPrefix[] = "e_mt_slot_";
}  // namespace event_names
