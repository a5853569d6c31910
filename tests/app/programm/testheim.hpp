// A made-up home for one run of the real program: Claude Code transcripts with usage of today
// and of two days ago, an empty autostart folder, a search path that holds nothing but an
// optional stand-in for the claude tool, and a temporary folder of its own. Removed with
// everything in it when the object goes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quendrel::test {

class Testheim {
public:
    Testheim();
    ~Testheim();
    Testheim(const Testheim&) = delete;
    Testheim& operator=(const Testheim&) = delete;

    // Puts a `claude` on the search path that runs `skript` (shell commands).
    void setzeClaude(const std::string& skript);

    // NAME=WERT entries that point a program at this home; `tempOrdner` replaces the
    // temporary folder (TMPDIR) when not empty.
    std::vector<std::string> umgebung(const std::filesystem::path& tempOrdner = {}) const;

    std::filesystem::path heim() const { return wurzel_ / "heim"; }
    std::filesystem::path konfig() const { return heim() / ".config"; }
    std::filesystem::path autostartOrdner() const { return konfig() / "autostart"; }
    std::filesystem::path ordner(const std::string& name) const;  // made on first use

    // Tokens of the transcript lines written for today and for the last seven days.
    std::int64_t heute() const { return heute_; }
    std::int64_t woche() const { return woche_; }

private:
    void schreibeVerlauf();

    std::filesystem::path wurzel_;
    std::int64_t heute_ = 0;
    std::int64_t woche_ = 0;
};

}  // namespace quendrel::test
