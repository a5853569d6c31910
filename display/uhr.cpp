#include "display/uhr.hpp"

namespace quendrel {
namespace {

class echteUhrImpl final : public Uhr {
public:
    MonoZeit Jetzt() override { return std::chrono::steady_clock::now(); }
    Entnahme WarteAufZeile(Zeilen& zeilen, std::string& zeile, Dauer hoechstens) override {
        return zeilen.warten(zeile, hoechstens);
    }
};

}  // namespace

Uhr& echteUhr() {
    static echteUhrImpl uhr;
    return uhr;
}

}  // namespace quendrel
