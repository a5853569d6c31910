// What the stand-in program (stellvertreter.cpp) needs from the system; one backend per
// platform beside it. Only the stand-in itself uses this.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendrel::test {

// The stand-in's work once its arguments (UTF-8, without the program) are read; gives the
// exit status.
int stellvertreter(const std::vector<std::string>& argumente, const std::filesystem::path& selbst);

unsigned long eigeneNummer();

// Starts `selbst` with `argument` as a child that shares our standard handles and does not
// wait for it; its process id, or none.
std::optional<unsigned long> starteKopie(const std::filesystem::path& selbst,
                                         std::string_view argument);

// The values of every environment entry for `name`, in the order of the environment: the
// same name exactly on POSIX, in any letter case on Windows, as each system reads names.
std::vector<std::string> werteVon(std::string_view name);

// The file descriptors this process holds, in ascending order: on POSIX every one the system
// lists, on Windows those of the C runtime (a child gets no others from its parent there;
// what handles it inherits is the parent's handle list's business).
std::vector<int> offeneDeskriptoren();

// Appends `text` to `datei` in one write, so that runs that note at the same time do not
// mix their lines.
void haengeAn(const std::filesystem::path& datei, std::string_view text);

}  // namespace quendrel::test
