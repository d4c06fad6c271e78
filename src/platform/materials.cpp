/*
 * Creates a named material on first request and shares that one object afterwards.
 */
#include "platform/materials.h"

namespace wh {

std::shared_ptr<Material> Materials::get(const std::string& name, const Material& initial)
{
    // A new entry starts as a null pointer, filled on the next line; for a known name `initial` is
    // ignored.
    auto [at, made] = by_name_.try_emplace(name);
    if (made) at->second = std::make_shared<Material>(initial);
    return at->second;
}

std::shared_ptr<Material> Materials::find(std::string_view name) const
{
    auto at = by_name_.find(name);
    return at != by_name_.end() ? at->second : nullptr;
}

}  // namespace wh
