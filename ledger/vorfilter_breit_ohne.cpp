// Processors without wider vectors than the generic ones: the sixteen-byte search alone.
#include "ledger/vorfilter_intern.hpp"

namespace quendrel::vorfilter {

bool breiteVektoren() {
    return false;
}

unsigned usageSpuren32(std::string_view zeile) {
    return usageSpuren16(zeile);
}

}  // namespace quendrel::vorfilter
