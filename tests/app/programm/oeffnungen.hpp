// Counts how often a file in a folder is opened, as the kernel reports it (inotify). The
// program reads its autostart entry on every state call of the page, so the count shows from
// outside whether the page is loaded and polling.
#pragma once

#include <filesystem>
#include <string>

namespace quendrel::test {

class Oeffnungen {
public:
    Oeffnungen(const std::filesystem::path& ordner, std::string name);
    ~Oeffnungen();
    Oeffnungen(const Oeffnungen&) = delete;
    Oeffnungen& operator=(const Oeffnungen&) = delete;

    bool beobachtet() const { return wache_ >= 0; }
    int anzahl();  // openings since construction; takes in what has arrived, without waiting

private:
    int fd_ = -1;
    int wache_ = -1;
    std::string name_;
    int anzahl_ = 0;
};

}  // namespace quendrel::test
