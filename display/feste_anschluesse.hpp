// A serial access that presents a fixed port list and opens through another access. It lets
// a pseudo-terminal (the simulated display) stand in for a USB device in tests and tools,
// where no enumeration would list it.
#pragma once

#include <optional>
#include <vector>

#include "display/seriell.hpp"

namespace quendrel {

class FesteAnschluesse final : public SeriellZugang {
public:
    // `liste` none stands for an enumeration that fails.
    FesteAnschluesse(std::optional<std::vector<AnschlussAngaben>> liste, SeriellZugang& oeffner)
        : liste_(std::move(liste)), oeffner_(oeffner) {}

    std::optional<std::vector<AnschlussAngaben>> Aufzaehlen() override { return liste_; }

    std::shared_ptr<SeriellerAnschluss> Oeffnen(const std::string& name, int baud) override {
        return oeffner_.Oeffnen(name, baud);
    }

private:
    const std::optional<std::vector<AnschlussAngaben>> liste_;
    SeriellZugang& oeffner_;
};

// The display's own vendor id, for presenting a port as the display.
inline AnschlussAngaben alsDisplayAnschluss(std::string name) {
    return {std::move(name), true, "303A"};
}

}  // namespace quendrel
