// A private home and configuration folder for one test, set through HOME and
// XDG_CONFIG_HOME and removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace quendrel {

class TempHeim : public ::testing::Test {
protected:
    void SetUp() override {
        std::string muster = (std::filesystem::temp_directory_path() / "quendrel-test-XXXXXX");
        ASSERT_NE(mkdtemp(muster.data()), nullptr);
        heim = muster;
        konfig = heim / "konfig";
        merke("HOME", heim.c_str());
        merke("XDG_CONFIG_HOME", konfig.c_str());
    }
    void TearDown() override {
        for (auto& [name, wert] : alt_) {
            if (wert)
                setenv(name.c_str(), wert->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::filesystem::remove_all(heim);
    }

    std::filesystem::path heim;
    std::filesystem::path konfig;

    // Sets an environment variable until the test ends.
    void merke(const std::string& name, const char* wert) {
        const char* vorher = std::getenv(name.c_str());
        alt_.emplace_back(name, vorher ? std::optional<std::string>(vorher) : std::nullopt);
        setenv(name.c_str(), wert, 1);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> alt_;
};

}  // namespace quendrel
