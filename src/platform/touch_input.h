#pragma once
// The on-screen touch controls as game code reads them during a frame: whether pointer 0 went
// down or up in this frame or is held, and the drag axes "Mouse X" and "Mouse Y" (how far the
// finger moved this frame). The front end feeds each frame before it runs; the engine clears
// the frame's edges and axes after it.

#include <string_view>

namespace wh {

class TouchInput {
public:
    // Pointer `button` (only 0, the finger) went down / up in this frame, or is held.
    bool pointer_down(int button) const { return button == 0 && down_; }
    bool pointer_up(int button) const { return button == 0 && up_; }
    bool pointer_held(int button) const { return button == 0 && held_; }
    // "Mouse X" or "Mouse Y"; 0 for any other name.
    float axis(std::string_view name) const
    {
        if (name == "Mouse X") return mouse_x_;
        if (name == "Mouse Y") return mouse_y_;
        return 0.0f;
    }

    // The front end: the finger goes down, moves by (dx, dy) this frame, or goes up.
    void press() { down_ = held_ = true; }
    void move(float dx, float dy)
    {
        mouse_x_ = dx;
        mouse_y_ = dy;
    }
    void release()
    {
        up_ = true;
        held_ = false;
    }
    // After each frame: edges and movement belong to the frame that saw them.
    void end_frame()
    {
        down_ = up_ = false;
        mouse_x_ = mouse_y_ = 0.0f;
    }

private:
    bool down_ = false;
    bool up_ = false;
    bool held_ = false;
    float mouse_x_ = 0.0f;
    float mouse_y_ = 0.0f;
};

}  // namespace wh
