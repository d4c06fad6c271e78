#pragma once
// How far the driving camera draws, by the device's memory: the same bands in both modes.
// A device reporting exactly 2050 or 5000 MB falls in none of them and keeps the distance the
// scene gave the camera.

namespace wh {

class Camera;

void choose_view_distance(Camera& camera, int device_memory_mb);

}  // namespace wh
