#pragma once
// The level selection: opens the buttons of the levels unlocked so far in both modes; an open
// button stores its level, shows the loading overlay and after 4 s loads the mode's scene.

#include <string>
#include <vector>

#include "platform/component.h"

namespace wh {

class LevelsController : public Component {
    WH_COMPONENT(LevelsController)
public:
    RefList<SceneObject> levelButtons;         // transport: button, image, first child per level
    std::vector<std::string> levelButtonSprite;  // transport: picture of an open button
    RefList<SceneObject> levelButtons1;        // feeding
    std::vector<std::string> levelButtonSprite1;
    int levelsUnlockedGameplay = 0;
    int levelsUnlockedGameplay1 = 0;
    Ref<SceneObject> loading;

    void SelectLevel(int i);
    void SelectLevel1(int k);
    Routine LOD();
    Routine LOD1();

    WH_FIELDS(levelButtons, levelButtonSprite, levelButtons1, levelButtonSprite1, levelsUnlockedGameplay,
              levelsUnlockedGameplay1, loading)
    WH_HANDLERS(SelectLevel, SelectLevel1)

protected:
    void start() override;

private:
    void lock_all(const RefList<SceneObject>& buttons);
    void open_unlocked(const RefList<SceneObject>& buttons, const std::vector<std::string>& sprites, int counter);
};

}  // namespace wh
