/*
 * Derives constant names for patch positions from the parameter rows and writes them as one header
 * per model. A name is made of the block or effect type and the words of the caption; when several
 * rows arrive at the same name, words from the remark go in between. All candidates of a model
 * must therefore be known before any name is settled. GeneratePositionHeaders writes nothing while
 * there is a fault, and a header whose text has not changed is left alone.
 */
#include "PositionNames.h"

#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "patchdata/Models.h"

namespace rw::gen {
namespace {

bool IsAlnum(char c) {
    // The cctype functions are undefined for negative values, and a byte of a non-ASCII UTF-8
    // character may be negative as a char; hence the casts here and below.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The words of a text: runs of letters and digits, with dots dropped ("F.B." is FB)
// and the counters {n} and {i} left out.
std::vector<std::string> Words(std::string text) {
    // The counters go first, or their letters would be taken for words: "Wave {n} F.B." gives Wave
    // and FB.
    for (const char* counter : {"{n}", "{i}"}) {
        for (auto at = text.find(counter); at != std::string::npos; at = text.find(counter))
            text.erase(at, 3);
    }
    std::vector<std::string> out;
    std::string word;
    for (char c : text) {
        if (c == '.') continue;
        if (IsAlnum(c)) {
            word += c;
        } else if (!word.empty()) {
            out.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

// Words as one identifier: each run of letters capitalised ("RVB" is Rvb), digits kept.
std::string Identifier(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) {
        for (std::size_t k = 0; k < w.size(); ++k) {
            // A letter right after a digit starts a new run, so "2CE" becomes "2Ce". Digits pass
            // through toupper and tolower unchanged.
            const bool starts = k == 0 || std::isdigit(static_cast<unsigned char>(w[k - 1]));
            const auto c = static_cast<unsigned char>(w[k]);
            out += static_cast<char>(starts ? std::toupper(c) : std::tolower(c));
        }
    }
    return out;
}

// An effect type as the start of a name: a leading digit is spelled out (2CE is TwoCe).
std::string TypePrefix(const std::string& type) {
    static const char* const digits[] = {"Zero", "One", "Two",   "Three", "Four",
                                         "Five", "Six", "Seven", "Eight", "Nine"};
    std::string id = Identifier({type});
    // An identifier cannot start with a digit. Just the first one is spelled out, so "10X" becomes
    // "One0X".
    if (!id.empty() && std::isdigit(static_cast<unsigned char>(id[0])))
        id = digits[id[0] - '0'] + id.substr(1);
    return id;
}

// The words of an identifier as its capitals split it ("OdDs" is od, ds).
std::vector<std::string> PrefixWords(const std::string& prefix) {
    std::vector<std::string> out;
    for (char c : prefix) {
        // The test for an empty list gives a prefix that starts with a small letter or digit a
        // first word, which back() below needs.
        if (std::isupper(static_cast<unsigned char>(c)) || out.empty()) out.emplace_back();
        out.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The caption's words without the prefix they start with: "OD/DS Type" in the OdDs
// block is Type, "HR1 Mode" under the HR type is 1 Mode.
std::vector<std::string> WithoutPrefix(std::vector<std::string> words, const std::string& prefix) {
    // Under the prefix OdDs, "OD/DS Type" has the words OD, DS and Type: od must match exactly, ds
    // must begin the second word, and Type remains. Under Hr, "HR1 Mode" leaves the rest "1",
    // which is put back in front, so numbered captions stay distinct.
    const std::vector<std::string> p = PrefixWords(prefix);
    // A caption shorter than the prefix cannot start with it, and the test keeps the indexing
    // below within words.
    if (p.empty() || words.size() < p.size()) return words;
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
        if (Lower(words[k]) != p[k]) return words;
    }
    const std::string last = Lower(words[p.size() - 1]);
    if (last.rfind(p.back(), 0) != 0) return words;
    const std::string rest = last.substr(p.back().size());
    for (char c : rest) {
        // More than digits after the prefix means another word that merely starts alike: "Odd"
        // under Od stays whole.
        if (!std::isdigit(static_cast<unsigned char>(c))) return words;
    }
    words.erase(words.begin(), words.begin() + std::ptrdiff_t(p.size()));
    if (!rest.empty()) words.insert(words.begin(), rest);
    return words;
}

// Tokens of a remark split at spaces and punctuation; the first one may be a type.
std::vector<std::string> Tokens(const std::string& text, const std::string& separators) {
    std::vector<std::string> out;
    std::string token;
    // The added space ends the last token, so separators has to contain a space.
    for (char c : text + ' ') {
        if (separators.find(c) == std::string::npos) {
            token += c;
        } else if (!token.empty()) {
            out.push_back(token);
            token.clear();
        }
    }
    return out;
}

// A remark that lists a block's effect types: two or more words of capitals and digits.
std::optional<std::vector<std::string>> TypeList(const std::string& remark) {
    const std::vector<std::string> tokens = Tokens(remark, " ,");
    // A single word in capitals is more likely a remark on its own row, so it does not count as a
    // list.
    if (tokens.size() < 2) return std::nullopt;
    for (const std::string& t : tokens) {
        bool letter = false;
        for (char c : t) {
            if (std::islower(static_cast<unsigned char>(c)) || !IsAlnum(c)) return std::nullopt;
            letter = letter || std::isalpha(static_cast<unsigned char>(c));
        }
        // Each token needs a letter, so a remark of plain numbers such as "0, 1" is no type list.
        if (!letter) return std::nullopt;
    }
    return tokens;
}

// The remark a row's name reads: that of the row whose lower seven bits it holds.
const std::string& NamingRemark(const ModelSource& m, const ParamRow& row) {
    // The result refers to a string inside m, so it must not be used after m's rows change or go
    // away.
    const std::string lower = "lower seven bits of ";
    if (row.remark.rfind(lower, 0) != 0) return row.remark;
    int of = 0;
    std::istringstream(row.remark.substr(lower.size())) >> of;
    if (of < 0 || of >= int(m.params.size())) return row.remark;
    // The number in the remark is a position and serves directly as the index into params.
    return m.params[std::size_t(of)].remark;
}

// Keeps the parts of a name apart, so that PositionNames can choose between the short and the long
// form once it has seen the other rows. The row pointer leads into the params of the ModelSource,
// which must outlive the candidate.
struct Candidate {
    std::string base;        // the name when no other row shares it
    std::string prefix;      // block or type
    std::string distinction; // the remark's words after the type
    std::string parameter;   // the caption without the prefix
    const ParamRow* row;
};

// Narrower than C++ itself: a letter, then letters and digits, with no underscore.
bool IsIdentifier(const std::string& s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s) {
        if (!IsAlnum(c)) return false;
    }
    return true;
}

// Builds the parts of one row's name. With the type HR in the block's list, the remark "HR high
// band, 0 to 10" gives the prefix Hr and the distinction HighBand.
Candidate NameRow(const ModelSource& m, const ParamRow& row,
                  const std::map<int, std::vector<std::string>>& types,
                  const std::map<int, const ParamRow*>& typeRows) {
    const std::string block = row.block >= 0 ? m.blocks[std::size_t(row.block)].name : "";
    const std::string& remark = NamingRemark(m, row);
    std::string prefix = block;
    std::string distinction;
    const auto list = types.find(row.block);
    const auto typeRow = typeRows.find(row.block);
    const std::vector<std::string> tokens = Tokens(remark, " ,;:()");
    // The row that holds the type list is left out, since its remark also begins with a type but
    // does not say that the row belongs to it. types and typeRows have the same keys, so typeRow
    // is valid whenever list is.
    if (list != types.end() && typeRow->second != &row && !tokens.empty()) {
        for (const std::string& type : list->second) {
            if (tokens[0] != type) continue;
            if (TypePrefix(type) != block) prefix = TypePrefix(type);
            // The type is the first token, so find meets it at the start of the remark, behind
            // separators at most. The distinction ends at the first comma, semicolon or colon.
            const std::string words = remark.substr(remark.find(type) + type.size());
            distinction = Identifier(Words(words.substr(0, words.find_first_of(",;:"))));
        }
    }
    // Reads the pattern and not the name, because Words can drop "{n}" but not a number already
    // filled in.
    const std::string caption = Caption(row.pattern);
    // This tests the row's own remark, not the one NamingRemark found, so a row that borrows the
    // remark of a block switch keeps its caption.
    const std::string parameter = row.remark.rfind("block switch", 0) == 0
                                      ? "Switch"
                                      : Identifier(WithoutPrefix(Words(caption), prefix));
    return {prefix + parameter, prefix, distinction, parameter, &row};
}

// The rows that name positions: every first position of a row but the reserved ones.
std::vector<Candidate> Candidates(const ModelSource& m) {
    // A pass of its own, as a row may stand before the one that lists its block's types. The first
    // list in a block counts.
    std::map<int, std::vector<std::string>> types;
    std::map<int, const ParamRow*> typeRows;
    for (const ParamRow& row : m.params) {
        if (auto list = TypeList(row.remark); list && !types.count(row.block)) {
            types[row.block] = *list;
            typeRows[row.block] = &row;
        }
    }
    std::vector<Candidate> out;
    for (const ParamRow& row : m.params) {
        // The further positions of a run or a set of repeats get no name; they are reached through
        // the Length, Stride and Count constants.
        if (row.span.index != 1 || Caption(row.pattern) == "Reserved") continue;
        out.push_back(NameRow(m, row, types, typeRows));
    }
    return out;
}

std::string Where(const ParamRow& row) {
    return row.origin.Text() + ": position " + std::to_string(row.position);
}

const char* Namespace(int model) {
    switch (model) {
    case FormatGT3:
        return "Gt3";
    case FormatGT5:
        return "Gt5";
    default:
        return "Gt6";
    }
}

// An equal file keeps its time stamp, so build tools that go by it do not rebuild what includes
// the header. A missing file fails the test of in and is written.
bool WriteIfChanged(const std::filesystem::path& path, const std::string& text) {
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream old;
        old << in.rdbuf();
        if (in && old.str() == text) return true;
    }
    const auto temp = path.string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

} // namespace

std::vector<PositionName> PositionNames(const ModelSource& m, std::vector<std::string>& errors) {
    std::vector<Candidate> candidates = Candidates(m);
    // Holds pointers into candidates, which must not grow or be reordered from here on.
    std::map<std::string, std::vector<Candidate*>> shared;
    for (Candidate& c : candidates) shared[c.base].push_back(&c);

    std::vector<PositionName> names;
    std::map<std::string, const ParamRow*> taken;
    // All constants of a model pass through here, as they share one namespace: a derived Stride,
    // Count or Length can clash with a row's name too. The first one keeps the name.
    auto add = [&](const std::string& name, int value, const ParamRow& row) {
        if (!IsIdentifier(name)) {
            errors.push_back(Where(row) + ": the name \"" + name + "\" is no identifier");
            return;
        }
        if (const auto [at, fresh] = taken.emplace(name, &row); !fresh) {
            errors.push_back(Where(row) + " would be named " + name + ", as " + Where(*at->second) +
                             " is");
            return;
        }
        names.push_back({name, value, row.block});
    };
    std::map<int, bool> stridesNamed;
    for (const Candidate& c : candidates) {
        const ParamRow& row = *c.row;
        // Each of the rows that share a base takes the long form, not just the later ones. If the
        // distinctions are empty or equal the names still clash, and add reports it.
        const std::string name =
            shared[c.base].size() == 1 ? c.base : c.prefix + c.distinction + c.parameter;
        // "10:20x3" in a block Assign gives AssignStride 20 and AssignCount 3. A run "40-55" has
        // stride 1 and gives its name the value 40 and a Length of 16.
        const bool repeats = row.span.count > 1 && row.span.stride > 1;
        // Stride and Count are written once per block, from its first repeating row, so the other
        // repeating rows of the block have to share them.
        if (repeats && !stridesNamed[row.block]) {
            stridesNamed[row.block] = true;
            const std::string block = row.block >= 0 ? m.blocks[std::size_t(row.block)].name : "";
            add(block + "Stride", row.span.stride, row);
            add(block + "Count", row.span.count, row);
        }
        add(name, row.position, row);
        if (row.span.count > 1 && !repeats) add(name + "Length", row.span.count, row);
    }
    return names;
}

std::string PositionHeader(const ModelSource& m, const std::vector<PositionName>& names) {
    const std::string model = std::to_string(m.model);
    std::string out = "#pragma once\n"
                      "// The GT-" +
                      model +
                      "'s patch positions by name, written by gen_positions from\n"
                      "// data/gt" +
                      model +
                      "/params.txt: edit that file, not this one. A block of repeats (the\n"
                      "// assigns) names the positions of its first copy: copy k lies the\n"
                      "// block's Stride x (k - 1) further on. A run names its first position.\n\n"
                      "namespace rw::" +
                      Namespace(m.model) + " {\n";
    // -2 equals no block, not even the -1 of rows before the first block line, so the first name
    // counts as a change of block.
    int block = -2;
    for (const PositionName& n : names) {
        if (n.block != block) {
            block = n.block;
            // Names outside a block follow without a heading.
            if (block >= 0) out += "\n// " + m.blocks[std::size_t(block)].heading + "\n";
        }
        out += "constexpr int " + n.name + " = " + std::to_string(n.value) + ";\n";
    }
    out += "\n} // namespace rw::" + std::string(Namespace(m.model)) + "\n";
    return out;
}

bool GeneratePositionHeaders(const std::filesystem::path& dataDir,
                             const std::filesystem::path& outDir,
                             std::vector<std::string>& errors) {
    const Sources sources = ReadSources(dataDir, errors);
    std::vector<std::string> headers;
    // Runs even when reading found faults, so that faults in the names show up in the same run. A
    // position without a row has an empty pattern and is reported here a second time.
    for (const ModelSource& m : sources.models)
        headers.push_back(PositionHeader(m, PositionNames(m, errors)));
    // One fault in any model holds back the headers of all three.
    if (!errors.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    for (std::size_t k = 0; k < headers.size(); ++k) {
        const auto file = "GT" + std::to_string(sources.models[k].model) + "Positions.h";
        if (!WriteIfChanged(outDir / file, headers[k])) {
            errors.push_back("cannot write " + (outDir / file).string());
            return false;
        }
    }
    return true;
}

} // namespace rw::gen
