// Platforms without a change notification the ledger can use: every scan walks.
#include "ledger/waechter.hpp"

namespace quendrel {

std::unique_ptr<ordnerWaechter> neuerWaechter(std::string_view) {
    return nullptr;
}

}  // namespace quendrel
