#include "garage/player_selection_controller_qzt.h"

#include <algorithm>
#include <limits>
#include <string>

#include "ads/admob_ad_manager.h"
#include "core/rewards.h"
#include "core/store_keys.h"
#include "platform/engine.h"

namespace wh {

namespace {

// Entry `i` of one of the shop's lists; a skin without its entry is a content error, named.
template <class List>
decltype(auto) entry(List& list, long long i, const char* field)
{
    if (i < 0 || static_cast<std::size_t>(i) >= list.size())
        throw ContentError(std::string(PlayerSelectionController_QZT::component_name) + "." + field + "[" +
                           std::to_string(i) + "] is missing (the list holds " + std::to_string(list.size()) + ")");
    return list[static_cast<std::size_t>(i)];
}

}  // namespace

void reset_player_selection_controller() { PlayerSelectionController_QZT::_instance = nullptr; }

PlayerSelectionController_QZT* PlayerSelectionController_QZT::Instance() { return shared_instance(_instance); }

// ---- Start and the bought-skin table ------------------------------------------------------------

void PlayerSelectionController_QZT::start()
{
    unlockedTextures.assign(carTextures.size(), 0);
    LoadUnlockedTextures();
    UpdateTexture();
}

void PlayerSelectionController_QZT::LoadUnlockedTextures()
{
    const PreferenceStore& prefs = engine().prefs();
    for (int i = 0; i < skin_count(); ++i)
        unlockedTextures[static_cast<std::size_t>(i)] = prefs.get_int(keys::TextureUnlocked(i), 0);
}

// Every skin's key, bought or not, then a flush: a purchase is kept whatever happens next.
void PlayerSelectionController_QZT::SaveUnlockedTextures()
{
    PreferenceStore& prefs = engine().prefs();
    for (int i = 0; i < skin_count(); ++i)
        prefs.set_int(keys::TextureUnlocked(i), unlockedTextures[static_cast<std::size_t>(i)]);
    prefs.flush();
}

bool PlayerSelectionController_QZT::available() const
{
    if (textureIndex == 0) return true;
    return entry(unlockedTextures, textureIndex, "unlockedTextures") == 1;
}

// Before the shop has started its table is empty: only skin 0 may be worn.
bool PlayerSelectionController_QZT::wearable(int k) const
{
    if (k == 0) return true;
    return k > 0 && static_cast<std::size_t>(k) < unlockedTextures.size() && unlockedTextures[static_cast<std::size_t>(k)] == 1;
}

// ---- What the garage shows ----------------------------------------------------------------------

// The skin goes on the material whether the player may wear it or not: a locked skin shows as a
// preview, until EndPreview.
void PlayerSelectionController_QZT::UpdateTexture()
{
    require(carMaterial.get(), std::string(component_name) + ".carMaterial").main_texture =
        entry(carTextures, textureIndex, "carTextures");
    const bool bought = entry(unlockedTextures, textureIndex, "unlockedTextures") == 1;
    const bool wearable = textureIndex == 0 || bought;
    if (wearable) wornTextureIndex = textureIndex;
    BuyTextureButton->set_active(!wearable);
    lockimg->set_active(!wearable);
    useTextureButton->interactable = wearable;
    // Skin 0 shows its list price unless its table entry says it was bought.
    TexturePriceText->text = bought ? "0" : std::to_string(entry(texturePrices, textureIndex, "texturePrices"));
    UpdateButtonStates();
}

void PlayerSelectionController_QZT::UpdateButtonStates()
{
    nextButton->interactable = textureIndex < skin_count() - 1;
    previousButton->interactable = textureIndex > 0;
}

// ---- Buttons ------------------------------------------------------------------------------------

void PlayerSelectionController_QZT::NextTexture()
{
    if (textureIndex >= skin_count() - 1) return;
    ++textureIndex;
    UpdateTexture();
}

void PlayerSelectionController_QZT::PreviousTexture()
{
    if (textureIndex <= 0) return;
    --textureIndex;
    UpdateTexture();
}

// The balance is read first, so the purchase is one read-modify-write of "money". Too few coins
// are refused without a word: the lock stays up.
void PlayerSelectionController_QZT::PurchaseTexture()
{
    PreferenceStore& prefs = engine().prefs();
    const std::int32_t balance = prefs.get_int(keys::money);
    std::int32_t& bought = entry(unlockedTextures, textureIndex, "unlockedTextures");
    if (bought != 0) return;
    const std::int32_t price = entry(texturePrices, textureIndex, "texturePrices");
    if (balance < price) {
        lockimg->set_active(true);
        return;
    }
    // A negative price in the content must not wrap the balance.
    const std::int64_t left = static_cast<std::int64_t>(balance) - price;
    prefs.set_int(keys::money, static_cast<std::int32_t>(std::min<std::int64_t>(left, std::numeric_limits<std::int32_t>::max())));
    bought = 1;
    SaveUnlockedTextures();
    UpdateTexture();
}

void PlayerSelectionController_QZT::UseTexture()
{
    if (entry(unlockedTextures, textureIndex, "unlockedTextures") != 1) return;
    engine().log().info("Using texture: " + entry(carTextures, textureIndex, "carTextures"));
}

// The manager decides whether an advert shows, and grants the 500 coins one second of game time
// after the reward; the garage waits for nothing, and the menu's coin texts follow by themselves.
void PlayerSelectionController_QZT::watchadd()
{
    rewards::reward_count = rewards::coins;
    if (AdmobAdManager* ads = AdmobAdManager::instance.get_if()) ads->ShowRewardedVideoAd();
}

void PlayerSelectionController_QZT::EndPreview()
{
    if (available()) return;
    textureIndex = wornTextureIndex;
    UpdateTexture();
}

}  // namespace wh
