#pragma once
// The feeding level controller: one per "AnimalFood" scene.
//
// When the scene starts it follows the sound setting, reads the level to play, switches that
// level's objects on, puts the truck on the level's start marker (the trailer rides on it), and
// plays the level's introductory cutscene, which gives way to the instruction panel. Then, level
// by level: the opening walk to the truck (level 0), the engine button, the drive to the
// animals, and either a finishing cutscene with fireworks (levels 1 and 3) or the feeding on
// foot (levels 0, 2 and 4), whose collected food ends the level.
//
// The sequences the truck's volumes start (`thirddelay`, `compdelay`) run on the truck's
// ANIMALFOODPLAYER and the end of the feeding on foot (`delaygrasscom`) on the food collector
// (MultiTriggerSwap): each lasts as long as the component that started it. The delayed call of
// `completegame` is always this controller's, so progress is recorded even when the routine
// that asked for it has stopped.
//
// It also carries the in-level controls and the timed advert break both modes share
// (LevelControls); here the advert timer keeps counting on the level-complete panel.
//
// Sections: set-up and openings · walk, engine and arrival · finish and progression · controls.

#include "core/scene_names.h"
#include "level/level_controls.h"
#include "level/loading.h"
#include "platform/component.h"
#include "platform/routine.h"

namespace wh {

class ANIAMLFOOD : public Component {
    WH_COMPONENT(ANIAMLFOOD)
public:
    // ---- Set in the scene -------------------------------------------------------------------
    RefList<SceneObject> LEVELS;          // per level: its root object
    RefList<SceneObject> POS;             // per level: the truck's start marker
    RefList<SceneObject> CUTSCENE;        // per level: the introductory cutscene
    RefList<SceneObject> CHECKPOINT;      // 6 destinations: [0] [1] [2] levels 0-2, [3] level 2 on
                                          // foot, [4] level 3, [5] level 4
    RefList<SceneObject> thirdperson;     // [0] the opening walk of level 0, [1] the feeding on foot
    RefList<SceneObject> panels;          // [0] level complete, [1] pause
    RefList<SceneObject> instruction;     // per level: shown when the cutscene ends
    RefList<SceneObject> finishcutscene;  // [0] end of the feeding on foot, [1] level 1, [2] level 3
    RefList<SceneObject> animalfeeds;     // [0] [1] level 1's food loaded and laid out; [2] [3] level 3's
    RefList<SceneObject> firework;        // [0] level 1, [1] level 3
    RefList<SceneObject> Cam0;            // camera views the camera button cycles
    Ref<SceneObject> PLAYER;              // the truck: vehicle controller, physics body, ANIMALFOODPLAYER
    Ref<SceneObject> TRAILER;
    Ref<SceneObject> CAM;                 // driving camera object, off during cutscenes and on foot
    Ref<SceneObject> CANVAS;              // driving controls
    Ref<SceneObject> ENGINEBUTTON;        // shown when level 0's walk reaches the truck
    Ref<SceneObject> skipbutton;
    Ref<SceneObject> skippanel;           // shown while a skipped cutscene runs fast, until ok
    Ref<SceneObject> dummyloading;        // loading panel before the level-complete and pause panels
    Ref<SceneObject> GAMEPLAYSOUND;
    Ref<SceneObject> rcc_cam;             // carries the driving camera
    int levelindex = 0;                   // the level being played, 0 to 4
    Ref<Loading> LL;
    float adInterval = 45.0f;
    bool isGameplayActive = true;
    Ref<SceneObject> adWarningText;  // may be absent
    float warningTimeBeforeAd = 3.0f;

    // The scene's controller: cached, else the first active one in the loaded scenes, else
    // nullptr. Never creates one.
    static ANIAMLFOOD* Instance();
    // The reward delivery's way in: level<level> of the loaded scene's controller, when it is
    // playing that level; otherwise nothing.
    static void reward_opening(int level);

    // ---- Set-up and openings.
    void CUTSCENE_LEVEL();
    Routine delaytimeline();
    Routine delaytimeline1();
    Routine delaytimeline2();
    Routine delaytimeline3();
    Routine delaytimeline4();
    void skip();
    void level0();
    void level1();
    void level2();
    void level3();
    void level4();

    // ---- Walk, engine and arrival. The routines run on whoever starts them.
    Routine thirddelay();     // level 0's walk has reached the truck
    void ENGINE();
    Routine compdelay();      // the truck has reached the animals
    Routine delaygrasscom();  // the food on foot is collected

    // ---- Finish and progression.
    void completegame();  // the unlock rule; a delayed call by name
    void complete();
    Routine loadcomp();
    void next();
    void loadgameplay();  // a delayed call by name
    void nextbtn();       // a delayed call by name

    // ---- In-level controls.
    // pause, RESUME, RESTART, HOME, COMM, ok, CameraSwitch and controlchange: the controls'
    // own handlers, taken in below.
    LevelControls& controls() { return controls_; }
    Routine loadpause() { return controls_.loadpause(); }
    Routine COMLOD() { return controls_.COMLOD(); }

    WH_FIELDS(LEVELS, POS, CUTSCENE, CHECKPOINT, thirdperson, panels, instruction, finishcutscene, animalfeeds,
              firework, Cam0, PLAYER, TRAILER, CAM, CANVAS, ENGINEBUTTON, skipbutton, skippanel, dummyloading,
              GAMEPLAYSOUND, rcc_cam, levelindex, ind, LL, _instance, adTimer, adInterval, isGameplayActive,
              adWarningText, warningTimeBeforeAd)
    WH_HANDLERS_WITH(controls_, ENGINE, skip, level0, level1, level2, level3, level4, completegame, complete, next,
                     loadgameplay, nextbtn)

protected:
    void start() override;
    void update() override { controls_.advert_timer(); }

private:
    friend void reset_animalfood_statics();

    // One member of the family of introductory routines: level k's cutscene for `wait` seconds,
    // with its checkpoint switched as the level's table says.
    Routine opening(int k, int checkpoint, bool checkpoint_on, double wait);
    // One of the two finishing cutscenes of a level driven to its end (levels 1 and 3).
    Routine finish_by_truck(int cutscene, int loaded, int laid_out, int fireworks, double wait, bool unlocks);
    // Levels 0 and 2 go on on foot once the truck stands.
    Routine feeding_on_foot();
    Routine nothing();
    void fast_forward();

    int ind = 0;
    static inline Ref<ANIAMLFOOD> _instance;
    float adTimer = 0.0f;

    LevelControls controls_{*this,
                            {CANVAS, panels, dummyloading, skippanel, Cam0, ind, LL, adTimer, adInterval,
                             isGameplayActive, adWarningText, warningTimeBeforeAd},
                            {scenes::AnimalFood, "ANIMALFOODPLAYER.Instance", &truck_component}};
    static Component* truck_component();
};

// Clears the feeding mode's shared instances (ANIAMLFOOD's and ANIMALFOODPLAYER's); a fresh
// engine runs it through content's reset_program_statics.
void reset_animalfood_statics();

}  // namespace wh
