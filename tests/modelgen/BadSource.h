#pragma once
// Copies of a model data source with one file changed, for the generators' fault tests.

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace rw::gen::test {

namespace fs = std::filesystem;

// The small source of the tests, and the one the build ships.
inline const fs::path kFixture = fs::path(RIGWRIGHT_FIXTURES) / "modeldata";
inline const fs::path kData = RIGWRIGHT_DATA;

inline std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A copy of a source (the fixture unless told) with one file changed.
class BadSource {
  public:
    BadSource(const std::string& file, const std::function<std::string(std::string)>& change,
              const fs::path& from = kFixture)
        : dir_(fs::temp_directory_path() /
               ("rw_gen_bad_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(from, dir_ / "data", fs::copy_options::recursive);
        const fs::path p = dir_ / "data" / file;
        const std::string before = ReadText(p);
        const std::string after = change(before);
        EXPECT_NE(before, after) << "the change did not apply to " << file;
        std::ofstream(p, std::ios::trunc) << after;
    }
    ~BadSource() { fs::remove_all(dir_); }
    fs::path Data() const { return dir_ / "data"; }
    fs::path Out() const { return dir_ / "out"; }

  private:
    fs::path dir_;
};

// Replaces the first line that matches a pattern.
inline std::function<std::string(std::string)> Line(const std::string& pattern,
                                                    const std::string& with) {
    return [=](std::string s) {
        return std::regex_replace(s, std::regex(pattern), with,
                                  std::regex_constants::format_first_only);
    };
}

inline std::string Joined(const std::vector<std::string>& errors) {
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    return all;
}

// A change that breaks a source, and the message its refusal must match.
struct BadCase {
    const char* what;
    const char* file;
    std::function<std::string(std::string)> change;
    const char* message;
};

using Generator = std::function<bool(const fs::path& data, const fs::path& out,
                                     std::vector<std::string>& errors)>;

// Expects a generator to refuse each broken copy of a source with its message
// and to leave the named output unwritten.
inline void ExpectEachRefused(const std::vector<BadCase>& cases, const fs::path& from,
                              const Generator& generate, const std::string& output) {
    for (const BadCase& c : cases) {
        BadSource bad(c.file, c.change, from);
        std::vector<std::string> errors;
        EXPECT_FALSE(generate(bad.Data(), bad.Out(), errors)) << c.what;
        EXPECT_TRUE(std::regex_search(Joined(errors), std::regex(c.message))) << c.what << "\n"
                                                                              << Joined(errors);
        EXPECT_FALSE(fs::exists(bad.Out() / output)) << c.what;
    }
}

} // namespace rw::gen::test
