// Test helpers: a temporary folder of transcript files, lines in Claude Code's shape, file
// times set by hand, and a fixed time zone.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/zeit.hpp"
#include "tests/zeitzone.hpp"

namespace quendrel::test {

namespace fs = std::filesystem;

// A fresh folder below the system's temporary folder, removed with everything in it.
class tempOrdner {
public:
    tempOrdner() {
        std::string muster = (fs::temp_directory_path() / "quendrel-ledger-XXXXXX").string();
        pfad_ = mkdtemp(muster.data());
    }
    ~tempOrdner() {
        std::error_code fehler;
        fs::permissions(pfad_, fs::perms::owner_all, fs::perm_options::add, fehler);
        fs::remove_all(pfad_, fehler);
    }
    const fs::path& pfad() const { return pfad_; }
    fs::path operator/(const fs::path& unten) const { return pfad_ / unten; }

private:
    fs::path pfad_;
};

inline void schreibe(const fs::path& p, const std::string& text, bool anhaengen = false) {
    fs::create_directories(p.parent_path());
    std::ofstream aus(p, std::ios::binary | (anhaengen ? std::ios::app : std::ios::trunc));
    aus << text;
}

inline void haengeAn(const fs::path& p, const std::string& text) {
    schreibe(p, text, true);
}

inline void setzeZeit(const fs::path& p, Zeitpunkt t) {
    fs::last_write_time(p, std::chrono::file_clock::from_sys(t));
}

inline Zeitpunkt utc(int j, int mo, int t, int h = 0, int mi = 0, int s = 0) {
    using namespace std::chrono;
    return Zeitpunkt{sys_days{year{j} / mo / t}} + hours{h} + minutes{mi} + seconds{s};
}

// An RFC 3339 stamp in UTC with nanoseconds: 2025-03-07T09:00:00.000000000Z.
inline std::string stempel(Zeitpunkt t) {
    using namespace std::chrono;
    const auto sek = floor<seconds>(t);
    const auto tage = floor<days>(sek);
    const year_month_day d{tage};
    const hh_mm_ss zeit{sek - tage};
    char text[64];
    std::snprintf(
        text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%09lldZ", static_cast<int>(d.year()),
        static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()),
        static_cast<int>(zeit.hours().count()), static_cast<int>(zeit.minutes().count()),
        static_cast<int>(zeit.seconds().count()), static_cast<long long>((t - sek).count()));
    return text;
}

// One usage line as Claude Code writes it; empty texts leave their member out.
struct antwort {
    std::string id = "msg_1";
    std::string req = "req_1";
    std::string zeit = "2025-03-07T10:00:00.000Z";
    std::string modell = "claude-sonnet-4-5-20250929";
    std::int64_t ein = 1, aus = 2, cs = 3, cl = 4;
    std::string cwd = "/home/anna/webshop";
    std::string typ = "assistant";

    std::string json() const {
        std::string s = "{\"parentUuid\":null,\"isSidechain\":false";
        if (!cwd.empty()) s += ",\"cwd\":\"" + cwd + "\"";
        s += ",\"message\":{";
        if (!id.empty()) s += "\"id\":\"" + id + "\",";
        s += "\"type\":\"message\",\"role\":\"assistant\"";
        if (!modell.empty()) s += ",\"model\":\"" + modell + "\"";
        s += ",\"content\":[{\"type\":\"text\",\"text\":\"Gern.\"}],\"usage\":{";
        s += "\"input_tokens\":" + std::to_string(ein) +
             ",\"cache_creation_input_tokens\":" + std::to_string(cs) +
             ",\"cache_read_input_tokens\":" + std::to_string(cl) +
             ",\"output_tokens\":" + std::to_string(aus) + ",\"service_tier\":\"standard\"}}";
        if (!req.empty()) s += ",\"requestId\":\"" + req + "\"";
        s += ",\"type\":\"" + typ + "\"";
        if (!zeit.empty()) s += ",\"timestamp\":\"" + zeit + "\"";
        return s + "}\n";
    }
};

}  // namespace quendrel::test
