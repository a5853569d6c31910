// One limit reading as the tool gave it, and the readings of one answer by key. Plain values.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "base/zeit.hpp"

namespace quendrel {

// One reading: percent used, taken over without any bound, and the instant of the reset.
struct limitRoh {
    double p = 0;
    Zeitpunkt reset = nullZeit;
};

// Readings by key: "h5" for the 5-hour limit, "d7" for the weekly limit over all models.
using limitKarte = std::map<std::string, limitRoh, std::less<>>;

}  // namespace quendrel
