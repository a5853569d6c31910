// Windows shows no desktop notifications yet: the limit warnings are dropped there. The rules
// that decide when one is due are shared and run all the same.
#include "app/tray/benachrichtigung.hpp"

namespace quendrel {

namespace {

class OhneBenachrichtigung final : public Benachrichtiger {
public:
    void Zeigen(const std::string&, const std::string&, const std::string&) override {}
};

}  // namespace

std::unique_ptr<Benachrichtiger> neuerBenachrichtiger() {
    return std::make_unique<OhneBenachrichtigung>();
}

}  // namespace quendrel
