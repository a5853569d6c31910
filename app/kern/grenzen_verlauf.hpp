// Between the limits' readings and the history store: each refresh's readings as the store's
// rows, and the stored rows back as readings over time by limit. Pure; any thread.
#pragma once

#include <vector>

#include "base/zeit.hpp"
#include "limits/limit_roh.hpp"
#include "limits/vorschau.hpp"
#include "verlauf/verlauf.hpp"

namespace quendrel {

// The rows of one refresh, read at `zeit`, in the tool's own words for the kinds.
std::vector<LimitAblesung> alsAblesungen(Zeitpunkt zeit, const limitKarte& werte);

// The stored rows by the key of their limit; rows of kinds we do not read are left out.
Messreihen alsMessreihen(const std::vector<LimitAblesung>& zeilen);

}  // namespace quendrel
