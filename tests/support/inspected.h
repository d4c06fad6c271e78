#pragma once
// A number the inspector reads off the game, private fields included, as a scenario's path names
// it ("Class.field"): for tests that read what no accessor shows.

#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "app/play_driver.h"

namespace wh::testing {

inline double inspected_number(PlayDriver& driver, const std::string& path)
{
    auto value = driver.inspector().resolve(path);
    if (auto* why = std::get_if<std::string>(&value)) {
        ADD_FAILURE() << path << ": " << *why;
        return 0;
    }
    const InspectValue& v = std::get<InspectValue>(value);
    return v.kind == InspectValue::Kind::integer ? static_cast<double>(v.integer) : v.number;
}

}  // namespace wh::testing
