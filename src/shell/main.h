#pragma once
// The profile screen's choices: the avatar, the flag and the player name, kept in the store; the
// create button moves on to the main menu through the loader.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "level/loading.h"

namespace wh {

class main : public Component {
    WH_COMPONENT(main)
public:
    Ref<TextBase> placeholder;         // the name entry
    Ref<Image> ProfilePic;             // shows the chosen avatar
    Ref<Image> flagpic;                // shows the chosen flag
    std::vector<std::string> Avtars;   // avatar pictures; an avatar's number is its index
    std::vector<std::string> flag;     // flag pictures; a flag's number is its index
    Ref<SceneObject> profilepanel;
    Ref<SceneObject> FLAGPANEL;
    Ref<SceneObject> finalizepanel;
    Ref<Loading> LL;

    void ProfilePicChange(int i);
    void profilepic();
    void comprofile();
    void flagPicChange(int k);
    void Creats();
    Routine compro();
    Routine LoadMenu();

    WH_FIELDS(placeholder, ProfilePic, flagpic, Avtars, flag, profilepanel, FLAGPANEL, finalizepanel, LL)
    WH_HANDLERS(ProfilePicChange, profilepic, comprofile, flagPicChange, Creats)

protected:
    void start() override;
};

}  // namespace wh
