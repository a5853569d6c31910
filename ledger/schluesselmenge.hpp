// The answer keys already met, each with two values: a time stamp by which it ages out and the
// number of the entry it added (0 for none). Keys are kept in large blocks and found through
// an open-addressing table, which needs about a third of the memory of a map of strings.
// Not thread-safe: the ledger's lock guards it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace quendrel {

class schluesselMenge {
public:
    struct angaben {
        std::int64_t stempel = 0;  // the key is dropped once this is below the limit of `vergiss`
        std::uint64_t nummer = 0;  // of the entry the key added; 0 for none
    };

    // The place of `text`, and whether it was added now (with `neu` as its values). A place is
    // valid until the next call that adds or forgets.
    std::pair<std::size_t, bool> einfuegen(std::string_view text, angaben neu);
    angaben werte(std::size_t platz) const;
    void setze(std::size_t platz, angaben a);

    bool enthaelt(std::string_view text) const;
    std::size_t anzahl() const { return anzahl_; }
    // The memory held: the table and the blocks of key texts.
    std::size_t bytes() const;

    // Drops every key whose stamp is below `grenze`, giving back the memory they took. Costs a
    // rebuild of the rest, but nothing when no key is that old.
    void vergiss(std::int64_t grenze);

private:
    struct platz {
        std::uint64_t hash = 0;
        char* text = nullptr;  // the values, then length-prefixed bytes, in a block; null when free
    };
    std::size_t suche(std::string_view text, std::uint64_t hash) const;
    char* ablegen(std::string_view text);
    void vergroessern();

    std::vector<platz> plaetze_;
    std::size_t anzahl_ = 0;
    std::int64_t aeltester_ = INT64_MAX;  // no stamp is lower; may be lower than the lowest
    std::vector<std::unique_ptr<char[]>> bloecke_;
    std::size_t blockBytes_ = 0;
    std::size_t frei_ = 0;  // bytes left in the last block
    char* naechster_ = nullptr;
    std::size_t naechsterBlock_ = 32 << 10;  // half the size of the first block
};

}  // namespace quendrel
