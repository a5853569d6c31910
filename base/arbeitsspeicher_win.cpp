#include <windows.h>

#include "base/arbeitsspeicher.hpp"

namespace quendrel {

// Both limits -1 take as many pages as possible out of the working set; they stay in the
// system's standby list and come back without a disk read while nobody else needs the memory.
void gibArbeitsspeicherZurueck() {
    HeapCompact(GetProcessHeap(), 0);
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}

}  // namespace quendrel
