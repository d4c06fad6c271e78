#pragma once
// The scenes of the build: a name and a function that builds the scene's objects.
// Names are exact and case-sensitive.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

class Engine;

class SceneRegistry {
public:
    using Builder = std::function<void(Engine&)>;

    void add(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }
    const Builder* find(std::string_view name) const
    {
        auto it = builders_.find(name);
        return it == builders_.end() ? nullptr : &it->second;
    }
    // Every scene's name, in name order.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& [name, builder] : builders_) out.push_back(name);
        return out;
    }

private:
    std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace wh
