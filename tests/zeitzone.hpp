// Sets the local time zone (TZ) for the lifetime of a test object, so that calendar cases,
// daylight-saving weeks among them, come out the same on every machine.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace quendrel::test {

class Zeitzone {
public:
    explicit Zeitzone(const char* tz) {
        if (const char* alt = std::getenv("TZ")) alt_ = alt;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~Zeitzone() {
        if (alt_)
            setenv("TZ", alt_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    Zeitzone(const Zeitzone&) = delete;
    Zeitzone& operator=(const Zeitzone&) = delete;

private:
    std::optional<std::string> alt_;
};

}  // namespace quendrel::test
