/*
 * Lays out the avatar panel, the flag panel, the final panel with the name and the quit question,
 * and wires them to two controllers on the root object. Picks go to main by index, while PROFILER
 * gets the buttons that swap groups, go back or quit. Both hold pointers to the same avatar and
 * flag panels, so either one acts on what the other sees. The picture lists are filled first,
 * because the card and the choice buttons read them.
 */
#include "content/profile_scene.h"

#include <string>

#include "ads/call_ads.h"
#include "content/scene_kit.h"
#include "shell/choice_marks.h"
#include "shell/main.h"
#include "shell/profiler.h"

namespace wh::content {

namespace {
using namespace ui_style;

// Goes with the 1.5 in column_x, which is the middle of columns 0 to 3; changing one without the
// other puts the rows off centre.
constexpr int flags_per_row = 4;

// The avatar and flag panels share one place and size, under the title and clear of the
// profile card.
constexpr Pin choice_panel{centre, {1180.0f, 680.0f}, {0.0f, 70.0f}};
constexpr glm::vec2 avatar_size{240.0f, 240.0f};
constexpr glm::vec2 flag_size{240.0f, 150.0f};
constexpr float choice_column = 290.0f;
// Each flag with its name under it.
constexpr glm::vec2 flag_name_size{280.0f, 56.0f};
// A flag, its gap and its name take 150 + 8 + 56 = 214, which leaves 26 before the next row.
constexpr float flag_row = 240.0f;

// Offset from the panel's middle: columns 0 to 3 give -435, -145, 145 and 435. The outermost flag
// name reaches 435 + 140 = 575, inside the panel's half width of 590.
float column_x(int column) { return (static_cast<float>(column) - 1.5f) * choice_column; }
}  // namespace

void build_profile_scene(Engine& engine)
{
    object(engine, "CallAds").add<CallAds>();

    SceneObject& profile = screen(engine, "Profile", nullptr, true, ui_style::backdrop);
    main& choices = profile.add<main>();
    PROFILER& panels = profile.add<PROFILER>();
    // Both lists need at least one entry, since the card below takes front() of each.
    for (int i = 0; i < avatar_count; ++i) choices.Avtars.push_back(avatar_picture(i));
    for (int k = 0; k < flag_count; ++k) choices.flag.push_back(flag_picture(k));

    // Between the two top corners a banner may take.
    text(engine, "Title", &profile, {top, {860.0f, 130.0f}, {0.0f, 60.0f}}, "Your profile", title);

    // What the player has chosen so far, always on screen, top left below a banner's band.
    SceneObject& card = panel(engine, "Profile card", &profile, {top_left, {340.0f, 180.0f}, {30.0f, 110.0f}}, true);
    Image& avatar =
        image(engine, "Avatar picture", &card, {left, {140.0f, 140.0f}, {15.0f, 0.0f}}, choices.Avtars.front());
    Image& flag = image(engine, "Flag picture", &card, {right, {160.0f, 107.0f}, {-15.0f, 0.0f}}, choices.flag.front());
    choices.ProfilePic = &avatar;
    choices.flagpic = &flag;
    // The avatar and the flag picked are marked where they are picked.
    PictureChoiceMarks& avatar_marks = profile.add<PictureChoiceMarks>();
    // A second component of the same type on the same object, so the two are told apart by these
    // references.
    PictureChoiceMarks& flag_marks = profile.add<PictureChoiceMarks>();
    avatar_marks.shown = &avatar;
    flag_marks.shown = &flag;

    // The avatar panel opens with the male group; the quit button is on it.
    SceneObject& avatars = panel(engine, "Avatar panel", &profile, choice_panel, true);
    // The two groups fill the same rectangle, so just one may be active at a time; the female one
    // starts off.
    SceneObject& male = screen(engine, "Male avatars", &avatars);
    SceneObject& female = screen(engine, "Female avatars", &avatars, false);
    for (SceneObject* group : {&male, &female}) group->get<UiRect>()->stretch(0.0f, 20.0f, 0.0f, 220.0f);
    for (int i = 0; i < avatar_count; ++i) {
        // The index runs on across both groups while the column starts again: the first female
        // button stands in column 0 but passes avatars_per_group. The handler's argument, the
        // picture and the mark's place in its list all keep to this one index.
        Button& b = button(engine, "Avatar " + std::to_string(i), i < avatars_per_group ? &male : &female,
                           {top, avatar_size, {column_x(i % avatars_per_group), 10.0f}}, "", choices,
                           "ProfilePicChange", i);
        b.object().get<Image>()->picture = choices.Avtars[static_cast<std::size_t>(i)];
        b.object().get<Image>()->colour = {};
        avatar_marks.choices.push_back(b.object().get<Image>());
    }
    // The handler bears the name of the group the button stands on, not of the one its label
    // offers.
    button(engine, "Female avatars button", &male, {bottom, {440.0f, 130.0f}, {0.0f, -10.0f}}, "Female avatars", panels,
           "MALEPANEL");
    button(engine, "Male avatars button", &female, {bottom, {440.0f, 130.0f}, {0.0f, -10.0f}}, "Male avatars", panels,
           "FEMALEPANEL");
    button(engine, "Continue", &avatars, {bottom, {360.0f, 150.0f}, {0.0f, -40.0f}}, "Continue", choices, "profilepic");
    Button& advert = button(engine, "Watch an advert", &avatars, {bottom_left, {330.0f, 140.0f}, {40.0f, -45.0f}},
                            "Watch an advert", choices, "comprofile");
    advert.object().get<Image>()->colour = quiet_fill;
    advert.label_colour = ink;
    button(engine, "Quit", &avatars, {bottom_right, {260.0f, 140.0f}, {-40.0f, -45.0f}}, "Quit", panels, "EXIT");

    SceneObject& flags = panel(engine, "Flag panel", &profile, choice_panel);
    for (int k = 0; k < flag_count; ++k) {
        // Rows fill from the left: flag 5 lands in column 1 of row 1, at x -145 and y 270. Row 1's
        // names end at 484, just above the Back button, whose top is at 680 - 40 - 140 = 500; a
        // third row would run into it.
        const glm::vec2 at{column_x(k % flags_per_row), 30.0f + flag_row * static_cast<float>(k / flags_per_row)};
        Button& b = button(engine, "Flag " + std::to_string(k), &flags, {top, flag_size, at}, "", choices,
                           "flagPicChange", k);
        b.object().get<Image>()->picture = choices.flag[static_cast<std::size_t>(k)];
        b.object().get<Image>()->colour = {};
        flag_marks.choices.push_back(b.object().get<Image>());
        text(engine, "Flag name " + std::to_string(k), &flags,
             {top, flag_name_size, at + glm::vec2(0.0f, flag_size.y + 8.0f)}, flag_name(k), body);
    }
    // Escape closes the flags and the quit question as their Back and No do.
    button(engine, "Back", &flags, {bottom, {320.0f, 140.0f}, {0.0f, -40.0f}}, "Back", panels, "FLAG").back_action = true;

    SceneObject& final_panel = panel(engine, "Final panel", &profile, {centre, {1100.0f, 560.0f}, {0.0f, 60.0f}});
    text(engine, "Name label", &final_panel, {top, {900.0f, 90.0f}, {0.0f, 40.0f}}, "Your name", label);
    Text& name = text(engine, "Name", &final_panel, {top, {760.0f, 120.0f}, {0.0f, 150.0f}}, "", label);
    name.colour = dark_ink;
    // The field's picture is added to the text's own object, so name and frame share one
    // rectangle.
    name.object().add<Image>().picture = pictures::text_field.name;
    choices.placeholder = &name;
    button(engine, "Create", &final_panel, {bottom, {400.0f, 150.0f}, {0.0f, -50.0f}}, "Create", choices, "Creats");

    SceneObject& quit = panel(engine, "Quit confirmation", &profile, {centre, {900.0f, 480.0f}});
    text(engine, "Quit question", &quit, {top, {800.0f, 120.0f}, {0.0f, 50.0f}}, "Quit the game?", heading);
    button(engine, "Yes", &quit, {bottom, {300.0f, 140.0f}, {-180.0f, -50.0f}}, "Yes", panels, "YES");
    button(engine, "No", &quit, {bottom, {300.0f, 140.0f}, {180.0f, -50.0f}}, "No", panels, "EXITBACK").back_action =
        true;

    // The final panel goes to main alone, and the quit question and the two avatar groups to
    // PROFILER alone.
    choices.profilepanel = &avatars;
    choices.FLAGPANEL = &flags;
    choices.finalizepanel = &final_panel;
    panels.PROFILEPANEL = &avatars;
    panels.FLAGPANEL = &flags;
    panels.EXITPANEL = &quit;
    panels.MALE = &male;
    panels.FEMALE = &female;

    choices.LL = &loader(engine);
}

}  // namespace wh::content
