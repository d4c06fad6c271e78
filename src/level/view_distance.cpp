#include "level/view_distance.h"

#include "platform/camera.h"

namespace wh {

namespace {
constexpr int high_memory_mb = 5000;
constexpr int low_memory_mb = 2050;
constexpr float high_memory_far = 400.0f;
constexpr float mid_memory_far = 300.0f;
constexpr float low_memory_far = 150.0f;
}  // namespace

void choose_view_distance(Camera& camera, int device_memory_mb)
{
    if (device_memory_mb > high_memory_mb)
        camera.far_clip = high_memory_far;
    else if (device_memory_mb > low_memory_mb && device_memory_mb < high_memory_mb)
        camera.far_clip = mid_memory_far;
    else if (device_memory_mb < low_memory_mb)
        camera.far_clip = low_memory_far;
}

}  // namespace wh
