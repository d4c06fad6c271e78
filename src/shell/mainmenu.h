#pragma once
// The main menu: switches between its panels (main menu, settings, quit confirmation, garage,
// mode and level selection), applies and toggles the sound, passes the chosen driving controls
// on to the vehicles, shows the coin balance, opens the outside links and asks for adverts at
// fixed points. Every start of the menu adds 500 coins.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"

namespace wh {

class MAINMENU : public Component {
    WH_COMPONENT(MAINMENU)
public:
    Ref<SceneObject> CUTSCENE;
    Ref<SceneObject> Mainmenu;
    Ref<SceneObject> levelselection;
    Ref<SceneObject> modeselection;
    Ref<SceneObject> cargomode;       // transport level panel
    Ref<SceneObject> foodtransport;   // feeding level panel
    Ref<SceneObject> setting;
    Ref<SceneObject> garage;
    Ref<SceneObject> exit;
    Ref<SceneObject> camer;
    Ref<SceneObject> loading;         // overlay while the level panels are switched
    Ref<Image> IMG;                   // the sound button's icon
    std::string s11;                  // icon while the sound is on
    std::string s22;                  // icon while the sound is off
    Ref<SceneObject> SFXSOUNDMAIN;    // the menu's sound; active means it plays
    RefList<TextBase> ccount;         // [0] and [1] show the coin balance
    // The outside links: store listing addresses and the privacy policy page.
    std::string moreGamesLink;
    std::string privacyLink;
    std::string rateUsLink;
    std::string tarvexLink;
    std::string morvinLink;

    static MAINMENU* Instance();

    void PLAY();
    void garageback();
    void next();
    void modeback();
    void carrier();
    void MODE1();
    void MODE2();
    void Seeting();
    void Exit();
    void back();
    void YES();
    void soundcontrol();
    void ChangeControl(int ControlIndex);
    void COMM();
    void MOREGAME();
    void privacy();
    void RATEUS();
    void tarvex();
    void morvin();
    Routine COMLOD();
    Routine load1();
    Routine load2();

    WH_FIELDS(CUTSCENE, Mainmenu, levelselection, modeselection, cargomode, foodtransport, setting, garage, exit,
              camer, loading, IMG, s11, s22, SFXSOUNDMAIN, ccount, moreGamesLink, privacyLink, rateUsLink,
              tarvexLink, morvinLink, _instance)
    WH_HANDLERS(PLAY, garageback, next, modeback, carrier, MODE1, MODE2, Seeting, Exit, back, YES, soundcontrol,
                ChangeControl, COMM, MOREGAME, privacy, RATEUS, tarvex, morvin)

protected:
    void start() override;
    void update() override;

private:
    friend void reset_mainmenu();
    void sound(bool on);

    static inline Ref<MAINMENU> _instance;
};

// Clears MAINMENU's shared instance; a fresh engine runs it through content's reset_program_statics.
void reset_mainmenu();

}  // namespace wh
