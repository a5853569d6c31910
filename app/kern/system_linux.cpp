/*
 * Reports the system as "linux"; the view refers to a literal and stays valid.
 */
#include "app/kern/zustand.hpp"

namespace quendrel {

std::string_view systemName() {
    return "linux";
}

}  // namespace quendrel
