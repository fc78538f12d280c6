#pragma once
// The files under tests/fixtures/ (wire transcripts, sample files), for every test program:
// standard library only, so that the protocol tests can read them too.
#include <fstream>
#include <sstream>
#include <string>

namespace kelta::test {

// Path of a file under tests/fixtures/.
inline std::string Fixture(const std::string& name) { return std::string(KELTA_FIXTURES_DIR) + "/" + name; }

// The bytes of a file under tests/fixtures/, "" when it cannot be read.
inline std::string FixtureText(const std::string& name) {
    std::ifstream in(Fixture(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace kelta::test
