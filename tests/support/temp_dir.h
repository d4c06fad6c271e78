#pragma once
// Each test's own data folder.

#include "platform/temp_dir.h"

namespace wh::testing {
using TempDir = wh::TempDir;
}
