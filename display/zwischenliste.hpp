// The last port listing, kept while the folder of device nodes is unchanged: listing the ports
// reads a few hundred files of the system's device tree, and a port comes and goes with its
// device node. A change within the clock tick of a listing could hide behind an unchanged
// time, so a listing made within two seconds of the folder's last change is not kept.
// Used by one thread at a time (the backend guards it).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "base/zeit.hpp"
#include "display/seriell.hpp"

namespace quendrel {

class Zwischenliste {
public:
    using Liste = std::vector<AnschlussAngaben>;
    static constexpr auto unsicher = std::chrono::seconds{2};

    // The listing: the kept one while `stempel` (the folder's modification time; nothing
    // when unknown) is what it was, else a new one from `liste`, kept when it succeeded and
    // `jetzt` is far enough past `stempel`.
    std::optional<Liste> hole(std::optional<Zeitpunkt> stempel, Zeitpunkt jetzt,
                              const std::function<std::optional<Liste>()>& liste);

private:
    std::optional<Liste> letzte_;
    Zeitpunkt stempel_{};
};

}  // namespace quendrel
