#include "base/arbeitsspeicher.hpp"

namespace quendrel {

// Where the system offers no way to give pages back, the process keeps them.
void gibArbeitsspeicherZurueck() {}

}  // namespace quendrel
