// Which USB-serial bridge ports the search leaves alone for now. Opening such a port raises
// and drops DTR and RTS, which resets the board behind it, and most such boards are not the
// display: after a failed greeting the port rests, at first for 30 s and twice as long after
// each further failure, up to 8 min, or until it leaves the port list. Used by the update loop
// only.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "display/uhr.hpp"

namespace quendrel {

inline constexpr std::chrono::seconds ersteRuhe{30};
inline constexpr std::chrono::minutes laengsteRuhe{8};

class Schonung {
public:
    // Forgets every port that is not in `vorhanden`, so that one plugged in again is tried
    // at once.
    void behalteNur(const std::vector<std::string>& vorhanden);
    bool ruht(const std::string& name, MonoZeit jetzt) const;
    void fehlgeschlagen(const std::string& name, MonoZeit jetzt);
    void gelungen(const std::string& name);

private:
    struct ruhe {
        Dauer dauer{};  // of the latest rest
        MonoZeit bis;
    };
    std::map<std::string, ruhe> ports_;
};

}  // namespace quendrel
