// A set of texts that grows for the life of the process (the answer keys already met). Keys
// are kept in large blocks and found through an open-addressing table, which needs about a
// third of the memory of a set of strings. Not thread-safe: the ledger's lock guards it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace quendrel {

class schluesselMenge {
public:
    // Adds `text`; true when it was not there before.
    bool einfuegen(std::string_view text);
    bool enthaelt(std::string_view text) const;
    std::size_t anzahl() const { return anzahl_; }

private:
    struct platz {
        std::uint64_t hash = 0;
        const char* text = nullptr;  // length-prefixed bytes in a block; null when free
    };
    std::size_t suche(std::string_view text, std::uint64_t hash) const;
    const char* ablegen(std::string_view text);
    void vergroessern();

    std::vector<platz> plaetze_;
    std::size_t anzahl_ = 0;
    std::vector<std::unique_ptr<char[]>> bloecke_;
    std::size_t frei_ = 0;  // bytes left in the last block
    char* naechster_ = nullptr;
    std::size_t naechsterBlock_ = 32 << 10;  // half the size of the first block
};

}  // namespace quendrel
