#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "base/arbeitsspeicher.hpp"

namespace quendrel {

// Each mapping of a file is asked to be reclaimed: the kernel keeps every page's content (it
// writes back what must be kept and skips what others map too) and drops the rest, as it would
// under memory pressure. Mappings without a file (the heap, stacks) are left alone: without swap
// there is nothing to give back there but what malloc frees.
void gibArbeitsspeicherZurueck() {
    malloc_trim(0);
    std::ifstream karte("/proc/self/maps");
    for (std::string zeile; std::getline(karte, zeile);) {
        std::istringstream felder(zeile);
        std::string bereich, rechte, versatz, geraet, knoten, pfad;
        felder >> bereich >> rechte >> versatz >> geraet >> knoten >> pfad;
        if (pfad.empty() || pfad[0] != '/') continue;
        const auto strich = bereich.find('-');
        if (strich == std::string::npos) continue;
        const std::uintptr_t von = std::stoull(bereich.substr(0, strich), nullptr, 16);
        const std::uintptr_t bis = std::stoull(bereich.substr(strich + 1), nullptr, 16);
        // A mapping gone meanwhile only makes the call fail.
        madvise(reinterpret_cast<void*>(von), bis - von, MADV_PAGEOUT);
    }
}

}  // namespace quendrel
