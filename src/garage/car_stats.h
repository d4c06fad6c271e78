#pragma once
// A truck's showroom card: its name, the fill bars that draw its ratings and the ratings
// themselves. Kept for the garage's stat panel; nothing in the game builds or reads one yet.

#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/ui_image.h"

namespace wh {

struct CarStats {
    std::string CarName;
    RefList<Image> CarStatsFillImg;
    std::vector<float> Stats;
};
WH_RECORD(CarStats, CarName, CarStatsFillImg, Stats)

}  // namespace wh
