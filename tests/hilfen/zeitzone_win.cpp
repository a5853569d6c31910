// The Windows zones of the IANA names the tests use. Windows keeps its own names (CLDR's
// windowsZones table maps the two); a test that needs another zone adds its row here.
#include <stdexcept>
#include <string_view>

#include "base/zeit_win.hpp"
#include "tests/zeitzone.hpp"

namespace quendrel::test {

namespace {

std::string windowsZone(std::string_view iana) {
    static constexpr std::pair<std::string_view, std::string_view> zonen[] = {
        {"Europe/Berlin", "W. Europe Standard Time"},
        {"America/St_Johns", "Newfoundland Standard Time"},
        {"America/New_York", "Eastern Standard Time"},
        {"America/Havana", "Cuba Standard Time"},
        {"Australia/Sydney", "AUS Eastern Standard Time"},
        {"UTC", "UTC"},
    };
    for (const auto& [name, windows] : zonen)
        if (name == iana) return std::string(windows);
    throw std::invalid_argument("no Windows zone known for " + std::string(iana));
}

}  // namespace

Zeitzone::Zeitzone(const char* iana) : alt_(waehleZeitzone(windowsZone(iana))) {}

Zeitzone::~Zeitzone() {
    waehleZeitzone(*alt_);
}

}  // namespace quendrel::test
