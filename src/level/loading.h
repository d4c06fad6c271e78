#pragma once
// The scene loader each scene holds: a loading screen with a progress bar and a percentage.
// Scene(name) shows the screen and loads the scene asynchronously, letting it replace the current
// one only once the bar is full and the load is ready. The bar fills at 0.3 per second of game
// time, so from empty the screen stays up at least about 3.33 s however fast the scene loads,
// and it stands still while the game speed is 0.

#include <string>

#include "platform/component.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"

namespace wh {

class Loading : public Component {
    WH_COMPONENT(Loading)
public:
    Ref<SceneObject> loadingScreen;
    Ref<Image> loadingSlider;
    Ref<TextBase> loadingText;

    void Scene(const std::string& leveName);
    Routine LoadScene(std::string name);

    WH_FIELDS(loadingScreen, loadingSlider, loadingText)

protected:
    void wake() override;
};

}  // namespace wh
