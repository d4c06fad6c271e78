#include "content/profile_scene.h"

#include <string>

#include "ads/call_ads.h"
#include "content/scene_kit.h"
#include "shell/main.h"
#include "shell/profiler.h"

namespace wh::content {

namespace {
constexpr int avatars_per_group = 4;  // male 0-3, female 4-7
constexpr int flag_count = 8;
}  // namespace

void build_profile_scene(Engine& engine)
{
    object(engine, "CallAds").add<CallAds>();
    Loading& loading = loader(engine);

    SceneObject& screen = object(engine, "Profile");
    main& choices = screen.add<main>();
    PROFILER& panels = screen.add<PROFILER>();
    choices.LL = &loading;
    for (int i = 0; i < 2 * avatars_per_group; ++i)
        choices.Avtars.push_back((i < avatars_per_group ? "avatar_male_" : "avatar_female_") + std::to_string(i));
    for (int k = 0; k < flag_count; ++k) choices.flag.push_back("flag_" + std::to_string(k));

    // What the player has chosen so far, always on screen.
    SceneObject& card = object(engine, "Profile card", &screen);
    Image& avatar = object(engine, "Avatar picture", &card).add<Image>();
    avatar.picture = choices.Avtars.front();
    Image& flag = object(engine, "Flag picture", &card).add<Image>();
    flag.picture = choices.flag.front();
    choices.ProfilePic = &avatar;
    choices.flagpic = &flag;

    // The avatar panel opens with the male group; the quit button is on it.
    SceneObject& avatars = object(engine, "Avatar panel", &screen);
    SceneObject& male = object(engine, "Male avatars", &avatars);
    SceneObject& female = object(engine, "Female avatars", &avatars, false);
    for (int i = 0; i < 2 * avatars_per_group; ++i)
        button(engine, "Avatar " + std::to_string(i), i < avatars_per_group ? &male : &female, choices,
               "ProfilePicChange", i);
    button(engine, "Female avatars button", &male, panels, "MALEPANEL");
    button(engine, "Male avatars button", &female, panels, "FEMALEPANEL");
    button(engine, "Continue", &avatars, choices, "profilepic");
    button(engine, "Watch an advert", &avatars, choices, "comprofile");
    button(engine, "Quit", &avatars, panels, "EXIT");

    SceneObject& flags = object(engine, "Flag panel", &screen, false);
    for (int k = 0; k < flag_count; ++k) button(engine, "Flag " + std::to_string(k), &flags, choices, "flagPicChange", k);
    button(engine, "Back", &flags, panels, "FLAG");

    SceneObject& final_panel = object(engine, "Final panel", &screen, false);
    choices.placeholder = &object(engine, "Name", &final_panel).add<Text>();
    button(engine, "Create", &final_panel, choices, "Creats");

    SceneObject& quit = object(engine, "Quit confirmation", &screen, false);
    button(engine, "Yes", &quit, panels, "YES");
    button(engine, "No", &quit, panels, "EXITBACK");

    choices.profilepanel = &avatars;
    choices.FLAGPANEL = &flags;
    choices.finalizepanel = &final_panel;
    panels.PROFILEPANEL = &avatars;
    panels.FLAGPANEL = &flags;
    panels.EXITPANEL = &quit;
    panels.MALE = &male;
    panels.FEMALE = &female;
}

}  // namespace wh::content
