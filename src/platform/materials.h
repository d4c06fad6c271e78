#pragma once
// The run's program-wide materials, by name (Engine::materials). Scenes take a material from here
// rather than making their own, so every scene's truck wears the same one; a fresh engine starts
// with none.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/material.h"

namespace wh {

class Materials {
public:
    // The material named `name`, made as `initial` the first time it is asked for; later asks get
    // the same one, whatever has been done to it since.
    std::shared_ptr<Material> get(const std::string& name, const Material& initial = {});
    // The material named `name`, or nullptr when none has been made.
    std::shared_ptr<Material> find(std::string_view name) const;

private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> by_name_;
};

}  // namespace wh
