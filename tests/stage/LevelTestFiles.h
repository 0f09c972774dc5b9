// Texts of the shipped level and of the stage fixtures, for the stage's tests.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace stage_test {

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string ShippedLevel(const char* name) {
    return ReadText(std::string(INWARD_SOURCE_DIR) + "/assets/Levels/" + name);
}

inline std::string Fixture(const char* name) {
    return ReadText(std::string(INWARD_TEST_FIXTURES) + "/stage/" + name);
}

}  // namespace stage_test
