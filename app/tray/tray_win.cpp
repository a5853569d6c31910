// Windows has no tray icon yet: the tray is made and fed as on Linux, and shows nothing. The
// dashboard, the limit figures and the quit stay where they are without it (the window, and
// the end of the session).
#include "app/tray/tray.hpp"

namespace quendrel {

namespace {

class OhneTray final : public Tray {
public:
    void Zeigen(const TrayBild&) override {}
};

}  // namespace

std::unique_ptr<Tray> neuesTray(TrayAktionen, bool, std::string) {
    return std::make_unique<OhneTray>();
}

}  // namespace quendrel
