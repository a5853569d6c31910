// Prints the current state as one JSON line: a terminal view of what the window shows.
#include <cstdio>

#include "ledger/zusammenfassung.hpp"

int main() {
    const auto text = quendrel::alsJson(quendrel::Zusammenfassung{});
    std::puts(text ? text->c_str() : "");
    return 0;
}
