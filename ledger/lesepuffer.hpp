// The bounded read buffer of the scan: the not yet consumed bytes of a file's unread part,
// always followed by `polster` readable bytes for the JSON parser. It grows only to hold a
// line longer than itself: an unfinished one up to a few blocks, a whole one up to the ledger's
// cap on lines. Not thread-safe: the ledger's lock guards it.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace quendrel {

template <std::size_t polster>
class lesePuffer {
public:
    // Empties the buffer and makes room for at least `bytes` bytes.
    void beginne(std::size_t bytes) {
        belegt_ = 0;
        if (kapazitaet_ < bytes) neu(bytes);
    }
    bool voll() const { return belegt_ == kapazitaet_; }
    void wachse() { neu(2 * kapazitaet_); }
    char* frei() { return daten_.get() + belegt_; }
    std::size_t platz() const { return kapazitaet_ - belegt_; }
    std::size_t kapazitaet() const { return kapazitaet_; }

    void gelesen(std::size_t n) {
        belegt_ += n;
        // The parser may look past a line at the end; let it see zeros, not stale bytes.
        std::memset(daten_.get() + belegt_, 0, polster);
    }
    std::string_view inhalt() const { return {daten_.get(), belegt_}; }

    // Drops the first `n` bytes.
    void verbrauche(std::size_t n) {
        std::memmove(daten_.get(), daten_.get() + n, belegt_ - n);
        belegt_ -= n;
    }

    // Gives the memory back after an unusually long line.
    void begrenze(std::size_t grenze) {
        if (kapazitaet_ <= grenze) return;
        daten_.reset();
        kapazitaet_ = belegt_ = 0;
    }

private:
    void neu(std::size_t kapazitaet) {
        auto daten = std::make_unique_for_overwrite<char[]>(kapazitaet + polster);
        if (belegt_ > 0) std::memcpy(daten.get(), daten_.get(), belegt_);
        daten_ = std::move(daten);
        kapazitaet_ = kapazitaet;
    }

    std::unique_ptr<char[]> daten_;
    std::size_t kapazitaet_ = 0, belegt_ = 0;
};

}  // namespace quendrel
