#include "base/pfad.hpp"

namespace quendrel {

std::filesystem::path pfadAus(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string pfadText(const std::filesystem::path& pfad) {
    const std::u8string text = pfad.u8string();
    return std::string(text.begin(), text.end());
}

std::string pfadTextMit(const std::filesystem::path& pfad, const std::filesystem::path& basis,
                        std::string_view name) {
    if (!basis.is_absolute()) return pfadText(pfad);
    const auto relativ = pfad.lexically_relative(basis);
    if (relativ.empty() || *relativ.begin() == "..") return pfadText(pfad);
    std::string text(name);
    if (relativ != ".") {
        text += static_cast<char>(std::filesystem::path::preferred_separator);
        text += pfadText(relativ);
    }
    return text;
}

}  // namespace quendrel
