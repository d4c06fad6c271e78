#pragma once
// The transport level controller: one per "GAMEPLAY" scene.
//
// When the scene starts it reads the level to play, switches that level's objects on, puts the
// truck and trailer on the level's start markers, sets the driving camera's view distance from
// the device memory and plays the level's opening cutscene, which gives way to the level's
// instruction panel. The skip button asks for an interstitial and fast-forwards the cutscene by
// raising the game speed until the player's ok.
//
// It also owns the sequences the truck's volumes start (each animal's cutscene, the wall, the
// finish), the level's end and progression, and the in-level controls with the timed advert
// break (LevelControls).
//
// Sections: set-up and opening · animal sequences · finish and progression · in-level controls.

#include "platform/component.h"
#include "platform/routine.h"
#include "level/loading.h"
#include "core/rewards.h"
#include "core/scene_names.h"
#include "level/level_controls.h"

namespace wh {

class GAMEPLAY : public Component {
    WH_COMPONENT(GAMEPLAY)
public:
    // ---- Set in the scene -------------------------------------------------------------------
    Ref<SceneObject> PLAYER;          // the truck: vehicle controller, physics body, PlayerCollision
    Ref<SceneObject> trailer;
    RefList<SceneObject> LEVELS;      // per level: its root object
    RefList<SceneObject> POS;         // per level: truck start marker
    RefList<SceneObject> TRAILERPOS;  // per level: trailer start marker
    RefList<SceneObject> CUTSCENESTART;  // 18: start and animal cutscenes interleaved
    RefList<SceneObject> cubes;       // 8: per animal, removed when its sequence ends
    RefList<SceneObject> FIREWORK;    // 11: per level, and [10] at every finish
    RefList<SceneObject> FINISHPOINT;  // per level: finish object
    RefList<SceneObject> PANELS;      // [0] level complete, [1] pause
    RefList<SceneObject> animal;      // [0]: shown in level 1, hidden in levels 2 to 9
    RefList<SceneObject> instruction;  // per level: panel shown when the opening ends
    RefList<SceneObject> Cam0;        // camera views the camera button cycles
    RefList<SceneObject> WALL;        // the two wall states the wall volume swaps
    RefList<SceneObject> kisan;       // [0] shown when level 0's opening is skipped
    RefList<SceneObject> zebra;       // [0] shown when level 0's opening is skipped
    Ref<SceneObject> skipbutton;
    Ref<SceneObject> dummyloading;    // loading panel before the level-complete and pause panels
    Ref<SceneObject> cutsceneskip;    // shown while a skipped cutscene runs fast, until ok
    Ref<SceneObject> jail;            // shown in level 7, hidden in levels 8 and 9
    Ref<SceneObject> durtparticle;    // the truck's dust effect
    Ref<SceneObject> cam;             // gameplay camera, off while a cutscene plays
    Ref<SceneObject> rcc_cam;         // carries the driving camera
    Ref<SceneObject> canvas;          // driving controls
    int LEVELINDEX = 0;               // the level being played, 0 to 9
    Ref<Loading> LL;
    // Program-wide code choosing what the next finished rewarded advert grants; 0..9 call
    // LEVEL0..LEVEL9 when it equals LEVELINDEX. Nothing in this mode writes it. The code lives
    // in core (rewards::reward_count); this is the name the game reads and writes it by.
    static inline int& reward_count = rewards::reward_count;
    float adInterval = 45.0f;
    bool isGameplayActive = true;
    Ref<SceneObject> adWarningText;  // may be absent
    float warningTimeBeforeAd = 3.0f;

    // The scene's controller: cached, else the first active one in the loaded scenes, else
    // nullptr. Never creates one.
    static GAMEPLAY* Instance();
    // The reward delivery's way in: LEVEL<level> of the loaded scene's controller, when it is
    // playing that level; otherwise nothing.
    static void reward_opening(int level);

    void STARTDEL();
    Routine DELAYTIMELINE();
    Routine DELAYTIMELINE1();
    Routine DELAYTIMELINE2();
    Routine DELAYTIMELINE3();
    Routine DELAYTIMELINE4();
    Routine DELAYTIMELINE5();
    Routine DELAYTIMELINE6();
    Routine DELAYTIMELINE7();
    Routine DELAYTIMELINE8();
    Routine DELAYTIMELINE9();

    void SKIP();
    void LEVEL0();
    void LEVEL1();
    void LEVEL2();
    void LEVEL3();
    void LEVEL4();
    void LEVEL5();
    void LEVEL6();
    void LEVEL7();
    void LEVEL8();
    void LEVEL9();

    // ---- Animal sequences: each plays its animal's cutscene while the truck stands braked,
    // then removes the animal and releases the truck. Run on the truck's PlayerCollision.
    Routine delaybear();
    Routine delayelephant();
    Routine delaylion();
    Routine delaywolf();
    Routine delayeagle();
    Routine delaycrocodail();
    Routine delayfox();
    Routine delayhippo();
    Routine delaywall();

    // ---- Finish and progression.
    Routine delaycomplete();
    void COMPLETE();
    Routine loadcomp();
    void completegame();   // the unlock rule; a delayed call by name
    void next();
    void loadgameplay();   // a delayed call by name
    void nextbtn();        // a delayed call by name

    // ---- In-level controls.
    // pause, RESUME, RESTART, HOME, COMM, ok, CameraSwitch and controlchange: the controls'
    // own handlers, taken in below.
    LevelControls& controls() { return controls_; }
    Routine loadpause() { return controls_.loadpause(); }
    Routine COMLOD() { return controls_.COMLOD(); }

    WH_FIELDS(PLAYER, trailer, LEVELS, POS, TRAILERPOS, CUTSCENESTART, cubes, FIREWORK, FINISHPOINT,
              PANELS, animal, instruction, Cam0, WALL, kisan, zebra, skipbutton, dummyloading,
              cutsceneskip, jail, durtparticle, cam, rcc_cam, canvas, LEVELINDEX, ind, LL, _instance,
              reward_count, adTimer, adInterval, isGameplayActive, adWarningText, warningTimeBeforeAd)
    WH_HANDLERS_WITH(controls_, SKIP, LEVEL0, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, LEVEL6, LEVEL7, LEVEL8, LEVEL9,
                     completegame, next, loadgameplay, nextbtn)

protected:
    void start() override;
    void update() override { controls_.advert_timer(); }

private:
    friend void reset_gameplay_statics();

    // One member of the family of opening routines: cutscene c of level k for w seconds.
    Routine opening(int k, int c, double w);
    // One member of the family of animal sequences: animal a, cutscene c, w seconds.
    Routine animal_sequence(int a, int c, double w);
    void fast_forward(float speed);

    int ind = 0;
    static inline Ref<GAMEPLAY> _instance;
    float adTimer = 0.0f;

    LevelControls controls_{*this,
                            {canvas, PANELS, dummyloading, cutsceneskip, Cam0, ind, LL, adTimer, adInterval,
                             isGameplayActive, adWarningText, warningTimeBeforeAd},
                            {scenes::GAMEPLAY, "PlayerCollision.Instance", &truck_component}};
    static Component* truck_component();
};

// Clears GAMEPLAY's shared instance and reward code; a fresh engine runs it through content's reset_program_statics.
void reset_gameplay_statics();

}  // namespace wh
