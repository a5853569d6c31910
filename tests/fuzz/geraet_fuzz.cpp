// Arbitrary bytes as a line from the desk display. Besides the sanitizers' checks: a line
// taken as the reply starts with "{" once trimmed and holds the marker, and trimming twice
// changes nothing.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "display/protokoll.hpp"

using namespace quendrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string_view zeile(reinterpret_cast<const char*>(daten), groesse);
    const std::string_view getrimmt = trimmen(zeile);
    if (trimmen(getrimmt) != getrimmt) std::abort();
    if (istAntwort(zeile) &&
        (!getrimmt.starts_with('{') || getrimmt.find("quendrel") == std::string_view::npos))
        std::abort();
    firmwareAus(getrimmt);
    return 0;
}
