// The walk on Linux: folders are opened relative to their parent without following links and
// listed with getdents64 (readdir's fdopendir would add an fstat and two fcntl per folder),
// and each candidate file costs one fstatat. System calls are most of a steady scan's cost.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "base/pfad.hpp"
#include "ledger/ordner.hpp"

namespace quendrel {

namespace {

struct name {
    std::string text;
    unsigned char typ;  // d_type, DT_UNKNOWN when the file system does not say
};

// The entries of the folder open as `fd`, in ascending byte order of their names.
std::vector<name> liesNamen(int fd) {
    std::vector<name> namen;
    alignas(dirent64) char puffer[32 * 1024];
    for (;;) {
        const ssize_t n = getdents64(fd, puffer, sizeof puffer);
        if (n <= 0) break;  // the end, or a folder that cannot be listed further
        for (ssize_t i = 0; i < n;) {
            const auto* e = reinterpret_cast<const dirent64*>(puffer + i);
            i += e->d_reclen;
            const std::string_view text = e->d_name;
            if (text == "." || text == "..") continue;
            namen.push_back({std::string(text), e->d_type});
        }
    }
    std::sort(namen.begin(), namen.end(),
              [](const name& a, const name& b) { return a.text < b.text; });
    return namen;
}

bool istOrdner(int ordnerFd, const name& n) {
    if (n.typ != DT_UNKNOWN) return n.typ == DT_DIR;
    struct stat st;
    return fstatat(ordnerFd, n.text.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

void besucheDatei(int ordnerFd, const std::string& pfad, const char* n,
                  const dateiBesucher& besuche) {
    struct stat st;
    if (fstatat(ordnerFd, n, &st, 0) != 0 || !S_ISREG(st.st_mode)) return;
    besuche(pfad, dateiStand{st.st_size, dateiZeit(st.st_mtim.tv_sec, st.st_mtim.tv_nsec)});
}

// An open folder, closed however the walk through it ends.
struct offenerOrdner {
    int fd;
    ~offenerOrdner() { close(fd); }
};

// Walks the folder open as `fd` (closed on return) whose path is `pfad`.
void laufe(int fd, std::string& pfad, std::string_view endung, const dateiBesucher& besuche) {
    const offenerOrdner offen{fd};
    const std::vector<name> namen = liesNamen(fd);
    const std::size_t basis = pfad.size();
    for (const name& n : namen) {
        pfad.resize(basis);
        pfad += '/';
        pfad += n.text;
        if (istOrdner(fd, n)) {
            const int unter =
                openat(fd, n.text.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (unter >= 0) laufe(unter, pfad, endung, besuche);
        } else if (n.text.ends_with(endung)) {
            besucheDatei(fd, pfad, n.text.c_str(), besuche);
        }
    }
    pfad.resize(basis);
}

}  // namespace

std::optional<dateiStand> dateiStandVon(const std::string& pfad) {
    struct stat st;
    if (stat(pfad.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return dateiStand{st.st_size, dateiZeit(st.st_mtim.tv_sec, st.st_mtim.tv_nsec)};
}

void durchlaufe(const std::filesystem::path& wurzel, std::string_view endung,
                const dateiBesucher& besuche) {
    std::string pfad = pfadText(wurzel);
    // The root itself may be a link (a transcript folder kept among dotfiles, or synced); it
    // is followed, the links below it are not.
    struct stat st;
    if (stat(pfad.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        const int fd = open(pfad.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) laufe(fd, pfad, endung, besuche);
    } else if (pfad.ends_with(endung)) {
        besucheDatei(AT_FDCWD, pfad, pfad.c_str(), besuche);
    }
}

}  // namespace quendrel
