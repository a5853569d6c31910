// Names stored once and handed out as small ids, so that ledger entries stay compact and the
// summary adds up totals by index instead of hashing a text per entry. Not thread-safe: the
// ledger's lock guards it. Ids stay valid for the table's lifetime.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quendrel {

class namensTabelle {
public:
    std::uint32_t id(std::string_view name) {
        if (auto it = index_.find(name); it != index_.end()) return it->second;
        const auto neu = static_cast<std::uint32_t>(namen_.size());
        // A deque keeps each stored text in place, so the index may point into it.
        const std::string& gespeichert = namen_.emplace_back(name);
        index_.emplace(gespeichert, neu);
        return neu;
    }
    const std::string& name(std::uint32_t id) const { return namen_[id]; }
    std::size_t anzahl() const { return namen_.size(); }

private:
    std::deque<std::string> namen_;
    std::unordered_map<std::string_view, std::uint32_t> index_;
};

}  // namespace quendrel
