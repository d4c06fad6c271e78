#pragma once
// An asynchronous scene load. Its progress climbs with real time to 0.9 and stops there until
// activation is allowed; the engine then replaces the scene at the end of the frame and marks the
// load done. The engine only watches the load: when the last owner (the routine that began it)
// lets go before activation, the load is abandoned and never activates.

#include <algorithm>
#include <string>

namespace wh {

class AsyncLoad {
public:
    AsyncLoad(std::string scene, double started_at, double duration)
        : scene_(std::move(scene)), started_at_(started_at), duration_(duration)
    {
    }

    const std::string& scene() const { return scene_; }
    // 0 to 0.9 while activation is held; 1 once the scene has been activated.
    float progress(double real_now) const
    {
        if (done_) return 1.0f;
        if (duration_ <= 0) return 0.9f;
        return static_cast<float>(0.9 * std::clamp((real_now - started_at_) / duration_, 0.0, 1.0));
    }
    bool is_done() const { return done_; }

    bool allow_scene_activation = false;

private:
    friend class Engine;
    std::string scene_;
    double started_at_;
    double duration_;
    bool done_ = false;
};

}  // namespace wh
