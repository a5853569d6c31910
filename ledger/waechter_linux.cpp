// Change notification on Linux with inotify: one watch per folder the walk would enter. The
// kernel queues an event before the call that caused it returns, so a scan right after a
// write sees it. Events of files are reported by name; events that change the tree itself
// (a folder created, moved or removed, a watched folder gone, a lost queue) are not followed
// in detail: they make the report incomplete, and the ledger walks and arms the watches anew.
// A watch follows its folder, not the folder's name: when what holds a root is replaced (the
// folder above it moved away and made anew, a link to it pointed elsewhere), the watches go on
// watching the old folders without a word. So each report asks whether every root's name still
// leads to the folder watched.
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <unordered_map>

#include "base/pfad.hpp"
#include "ledger/waechter.hpp"

namespace quendrel {

namespace {

constexpr std::uint32_t dateiEreignisse =
    IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr std::uint32_t baumEreignisse = IN_DELETE_SELF | IN_MOVE_SELF;
constexpr std::uint32_t ordnerWechsel = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

// The names of the folders directly inside `pfad`, links to folders left out as the walk
// leaves them out.
std::vector<std::string> unterordner(const std::string& pfad) {
    std::vector<std::string> namen;
    DIR* ordner = opendir(pfad.c_str());
    if (!ordner) return namen;
    while (const dirent* e = readdir(ordner)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        bool istOrdner = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st;
            istOrdner = fstatat(dirfd(ordner), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                        S_ISDIR(st.st_mode);
        }
        if (istOrdner) namen.emplace_back(name);
    }
    closedir(ordner);
    return namen;
}

class inotifyWaechter final : public ordnerWaechter {
public:
    explicit inotifyWaechter(std::string_view endung) : endung_(endung) {}
    ~inotifyWaechter() override { schliesse(); }
    inotifyWaechter(const inotifyWaechter&) = delete;
    inotifyWaechter& operator=(const inotifyWaechter&) = delete;

    bool beobachte(const std::vector<std::filesystem::path>& wurzeln) override {
        schliesse();
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0) return false;
        bool alles = true;
        for (const auto& wurzel : wurzeln) alles = beobachteWurzel(pfadText(wurzel)) && alles;
        return alles;
    }

    aenderungen abholen() override {
        aenderungen a;
        if (fd_ < 0) verloren_ = true;
        for (const std::string& w : fehlend_) {
            struct stat st;
            if (stat(w.c_str(), &st) == 0) verloren_ = true;
        }
        for (const wurzelOrdner& w : wurzeln_) {
            struct stat st;
            if (stat(w.pfad.c_str(), &st) != 0 || st.st_dev != w.geraet || st.st_ino != w.knoten)
                verloren_ = true;
        }
        if (fd_ >= 0) liesEreignisse(a.pfade);
        std::sort(a.pfade.begin(), a.pfade.end());
        a.pfade.erase(std::unique(a.pfade.begin(), a.pfade.end()), a.pfade.end());
        a.vollstaendig = !verloren_;
        return a;
    }

private:
    void schliesse() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        ordnerVon_.clear();
        fehlend_.clear();
        wurzeln_.clear();
        verloren_ = false;
    }

    bool beobachteWurzel(const std::string& wurzel) {
        struct stat st;
        if (stat(wurzel.c_str(), &st) != 0) {
            // Not there yet: looked for at every report. Any other failure is a root that
            // cannot be watched.
            if (errno != ENOENT && errno != ENOTDIR) return false;
            fehlend_.push_back(wurzel);
            return true;
        }
        if (!S_ISDIR(st.st_mode)) return false;
        wurzeln_.push_back({wurzel, st.st_dev, st.st_ino});
        return beobachteBaum(wurzel, true);
    }

    // Watches `pfad` and the folders below it. The watch comes before the listing, so a
    // folder made meanwhile is either listed or reported.
    bool beobachteBaum(const std::string& pfad, bool wurzel) {
        const std::uint32_t maske = dateiEreignisse | baumEreignisse | IN_ONLYDIR | IN_EXCL_UNLINK |
                                    (wurzel ? 0u : static_cast<std::uint32_t>(IN_DONT_FOLLOW));
        const int wd = inotify_add_watch(fd_, pfad.c_str(), maske);
        if (wd < 0) return errno == ENOENT;  // removed meanwhile: its parent reports that
        // The same folder reached under two names (one root linked into the other) keeps both.
        ordnerVon_[wd].push_back(pfad);
        bool alles = true;
        for (const std::string& name : unterordner(pfad))
            alles = beobachteBaum(pfad + '/' + name, false) && alles;
        return alles;
    }

    void liesEreignisse(std::vector<std::string>& pfade) {
        alignas(inotify_event) char puffer[64 * 1024];
        for (;;) {
            const ssize_t n = read(fd_, puffer, sizeof puffer);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                if (n < 0 && errno != EAGAIN) verloren_ = true;
                return;
            }
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(puffer + i);
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                nimm(*e, pfade);
            }
        }
    }

    void nimm(const inotify_event& e, std::vector<std::string>& pfade) {
        if (e.mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_UNMOUNT | baumEreignisse)) {
            verloren_ = true;
            return;
        }
        if (e.mask & IN_ISDIR) {
            if (e.mask & ordnerWechsel) verloren_ = true;
            return;
        }
        if (e.len == 0) return;
        const std::string_view name = e.name;
        if (!name.ends_with(endung_)) return;
        const auto ordner = ordnerVon_.find(e.wd);
        if (ordner == ordnerVon_.end()) return;
        for (const std::string& o : ordner->second) pfade.push_back(o + '/' + std::string(name));
    }

    std::string endung_;
    int fd_ = -1;
    std::unordered_map<int, std::vector<std::string>> ordnerVon_;  // the walk's spelling
    std::vector<std::string> fehlend_;                             // roots not there yet
    // The roots watched, and the folder each name led to when the watch began.
    struct wurzelOrdner {
        std::string pfad;
        dev_t geraet;
        ino_t knoten;
    };
    std::vector<wurzelOrdner> wurzeln_;
    bool verloren_ = false;
};

}  // namespace

std::unique_ptr<ordnerWaechter> neuerWaechter(std::string_view endung) {
    return std::make_unique<inotifyWaechter>(endung);
}

}  // namespace quendrel
