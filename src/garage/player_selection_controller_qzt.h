#pragma once
// The skin shop of the garage: the player browses the truck's skins one by one, buys locked ones
// with coins and can watch a rewarded advert for more. The bought skins are kept in the store
// under "TextureUnlocked_N", one key per skin of the list; skin 0 is free.
//
// Showing a skin puts it on `carMaterial`, the one truck material of the whole run, so the
// showroom truck shows it at once. A skin not bought is only a preview: leaving the garage
// (`EndPreview`, bound to the garage's way-out buttons) brings back the last skin shown that the
// player may wear, so no truck drives a level in a skin it has not paid for. Which skin is worn
// is not stored: the next visit of the menu starts the shop again at `textureIndex`.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/material.h"
#include "platform/scene_object.h"  // ui_button.h needs it whole
#include "platform/ui_button.h"
#include "platform/ui_text.h"

namespace wh {

class PlayerSelectionController_QZT : public Component {
    WH_COMPONENT(PlayerSelectionController_QZT)
public:
    std::shared_ptr<Material> carMaterial;    // the trucks' body material, wearing the skin shown
    std::vector<std::string> carTextures;     // the skins, in shop order
    std::vector<std::int32_t> texturePrices;  // coins, one per skin
    Ref<SceneObject> BuyTextureButton;        // shown for a skin the player may not wear
    Ref<TextBase> TexturePriceText;
    Ref<SceneObject> lockimg;                 // shown with the buy button
    Ref<Button> nextButton;
    Ref<Button> previousButton;
    Ref<Button> useTextureButton;             // interactable for a skin the player may wear

private:
    // 1 bought, 0 not, one entry per skin: read from the store at start, written back whole
    // after each purchase; in between this is the truth.
    std::vector<std::int32_t> unlockedTextures;

public:
    int textureIndex = 0;  // the skin shown

    static PlayerSelectionController_QZT* Instance();

    // Browse; neither wraps at the ends of the list.
    void NextTexture();
    void PreviousTexture();
    void PurchaseTexture();
    // Logs the skin's name when it is bought; the skin is on the material already.
    void UseTexture();
    // Sets the reward code for 500 coins and asks the advertising manager for a rewarded advert.
    void watchadd();
    // Leaving the garage: a skin shown but not bought gives way to the last one the player may
    // wear, on the material and in the shop.
    void EndPreview();

    // What the garage shows of the shop, read only: the skin the trucks wear once the garage is
    // left, and whether skin k may be worn (skin 0, or bought).
    int worn_skin() const { return wornTextureIndex; }
    bool wearable(int k) const;

    WH_FIELDS(carMaterial, carTextures, texturePrices, BuyTextureButton, TexturePriceText, lockimg, nextButton,
              previousButton, useTextureButton, unlockedTextures, textureIndex, _instance, wornTextureIndex)
    WH_HANDLERS(NextTexture, PreviousTexture, PurchaseTexture, UseTexture, watchadd, EndPreview)

protected:
    void start() override;

private:
    friend void reset_player_selection_controller();

    void LoadUnlockedTextures();
    void SaveUnlockedTextures();
    void UpdateTexture();
    void UpdateButtonStates();
    // Skin 0, or one whose table entry is exactly 1.
    bool available() const;
    int skin_count() const { return static_cast<int>(carTextures.size()); }

    // The last skin shown that the player may wear: what the trucks wear once the garage is left.
    int wornTextureIndex = 0;

    static inline Ref<PlayerSelectionController_QZT> _instance;
};

// Clears the shop's shared instance; a fresh engine runs it through content's reset_program_statics.
void reset_player_selection_controller();

}  // namespace wh
