/*
 * Turns the text sources below a data directory into one Sources value: for each model its
 * parameter rows, then its target rows, and at the end the string tables. A line is trimmed, split
 * at the bars, and its first field expanded into the positions it stands for. Faults are appended
 * to errors and reading goes on, so one run reports many of them; callers must look at errors
 * before they use the result. ReadTargets takes captions from the model's params, so ReadParams
 * has to fill them first.
 */
#include "ModelSource.h"

#include <charconv>
#include <fstream>

#include "patchdata/Models.h"

namespace rw::gen {
namespace {

std::string Trim(std::string s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// An empty field counts as a field: "5 | Level |" gives three, the last one empty. The result
// holds at least one field, even for an empty line.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const auto bar = line.find('|', start);
        // At the last field bar is npos, and the oversized count makes substr take the rest of the
        // line.
        out.push_back(Trim(line.substr(start, bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}

// The whole text must be one number: from_chars accepts a leading minus but no plus and no spaces,
// and the test of r.ptr refuses "12a". Empty text and values beyond int give nullopt too.
std::optional<int> Number(const std::string& s) {
    int v = 0;
    const auto* end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

void Replace(std::string& s, const std::string& key, int value) {
    // The search resumes where the number was put in. Digits or a minus cannot start a key such as
    // "{n}", so the loop ends.
    for (auto at = s.find(key); at != std::string::npos; at = s.find(key, at)) {
        s.replace(at, key.size(), std::to_string(value));
    }
}

// One position of a row: its number, the values of {n}, {i} and {p} in its name, and
// its place among the row's positions.
struct Expanded {
    int position;
    int n;
    int i;
    RowSpan span;
};

// "N", "A-B" (a run, {i} counts from 1) or "A:SxC" (C copies S apart, {n} counts from 1).
std::optional<std::vector<Expanded>> ExpandPositions(const std::string& range) {
    std::vector<Expanded> out;
    // "10:20x3" gives the positions 10, 30 and 50 with n 1 to 3, i 1 and the span {10, n, 3, 20}.
    if (const auto colon = range.find(':'); colon != std::string::npos) {
        const auto x = range.find('x', colon);
        const auto a = Number(range.substr(0, colon));
        const auto stride = Number(range.substr(colon + 1, x - colon - 1));
        // This test has to come before x + 1 is used: npos + 1 wraps to 0, and the count would
        // then be read from the start of the text.
        if (x == std::string::npos) return std::nullopt;
        // A count that is no number becomes 0 and fails the range test below.
        const int count = Number(range.substr(x + 1)).value_or(0);
        if (!a || !stride || count < 1 || count > 64) return std::nullopt;
        for (int k = 0; k < count; ++k)
            out.push_back({*a + k * *stride, k + 1, 1, {*a, k + 1, count, *stride}});
        return out;
    }
    // The search starts at the second character so that the minus of a plain "-5" is not taken for
    // a run. "5-8" gives 5 to 8 with i 1 to 4 and n 1.
    if (const auto dash = range.find('-', 1); dash != std::string::npos) {
        const auto a = Number(range.substr(0, dash));
        const auto b = Number(range.substr(dash + 1));
        if (!a || !b || *b < *a || *b - *a > 1000) return std::nullopt;
        for (int p = *a; p <= *b; ++p)
            out.push_back({p, 1, p - *a + 1, {*a, p - *a + 1, *b - *a + 1, 1}});
        return out;
    }
    const auto p = Number(range);
    if (!p) return std::nullopt;
    out.push_back({*p, 1, 1, {*p, 1, 1, 1}});
    return out;
}

std::string NameFor(std::string name, const Expanded& e) {
    // Works on its own copy of the name, so a caller can fill in the same pattern for each
    // position of a run.
    Replace(name, "{n}", e.n);
    Replace(name, "{i}", e.i);
    Replace(name, "{p}", e.position);
    return name;
}

// Calls row(fields, origin) for every line that is neither blank nor a comment.
template <typename F>
bool ForEachRow(const std::filesystem::path& path, std::vector<std::string>& errors, F row) {
    std::ifstream in(path);
    if (!in) {
        errors.push_back(path.string() + ": cannot be read");
        return false;
    }
    std::string line;
    // n also counts the blank and comment lines, so an Origin gives the line number an editor
    // shows.
    for (int n = 1; std::getline(in, line); ++n) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        row(SplitFields(t), Origin{path.filename().string(), n});
    }
    return true;
}

// Collects the rows in one slot per position first, since the source may list them in any order,
// and then moves them to m.params. Afterwards params holds an entry for each position from 0 to
// last, with index equal to position; the lookups by position in ReadTargets, PutPresets and
// NamingRemark rest on that.
void ReadParams(const std::filesystem::path& path, ModelSource& m,
                std::vector<std::string>& errors) {
    const int last = LastPosition(m.model);
    std::vector<std::optional<ParamRow>> rows(std::size_t(last + 1));
    const std::string file =
        path.parent_path().filename().string() + "/" + path.filename().string();
    ForEachRow(path, errors, [&](const std::vector<std::string>& f, Origin o) {
        // The file name alone is the same for each model, so messages get the folder in front of
        // it.
        o.file = file;
        // With a single field, f[0] is the trimmed line itself, which ForEachRow has found not to
        // be empty, so front() has a character to return. A heading must not contain a bar, or the
        // line is read as a row.
        if (f.size() == 1 && f[0].front() == '[') {
            const auto close = f[0].find(']');
            if (close == std::string::npos) {
                errors.push_back(o.Text() + ": a block line needs [Name] and its heading");
                return;
            }
            m.blocks.push_back(
                BlockLine{f[0].substr(1, close - 1), Trim(f[0].substr(close + 1)), o});
            return;
        }
        if (f.size() < 5) {
            errors.push_back(o.Text() + ": a row needs position | name | code | max | init");
            return;
        }
        const auto positions = ExpandPositions(f[0]);
        const auto code = Number(f[2]), max = Number(f[3]), init = Number(f[4]);
        if (!positions || !code || !max || !init) {
            errors.push_back(o.Text() + ": position, code, max and init must be numbers");
            return;
        }
        // A fault in one position skips that position; the others of the same source row are still
        // stored.
        for (const Expanded& e : *positions) {
            if (e.position < 0 || e.position > last) {
                errors.push_back(o.Text() + ": position " + std::to_string(e.position) +
                                 " lies outside 0 to " + std::to_string(last));
                continue;
            }
            auto& slot = rows[std::size_t(e.position)];
            // The first row for a position stays, and the message names both places.
            if (slot) {
                errors.push_back(o.Text() + ": position " + std::to_string(e.position) +
                                 " already has the row at " + slot->origin.Text());
                continue;
            }
            const std::string remark = f.size() > 5 ? f[5] : std::string();
            // The name has its counters filled in, while f[1] is kept unfilled as the pattern. The
            // block index is that of the last block line read, or -1 when none has come yet.
            slot =
                ParamRow{e.position, NameFor(f[1], e),        *code, *max, *init, o, f[1], remark,
                         e.span,     int(m.blocks.size()) - 1};
        }
    });
    for (int p = 0; p <= last; ++p) {
        if (!rows[std::size_t(p)]) {
            // The gap is reported, and a blank row still takes its place so that index and
            // position stay equal. An unreadable file therefore gives its own message and then one
            // for each position.
            errors.push_back(file + ": position " + std::to_string(p) + " has no row");
            m.params.push_back(ParamRow{p, "", 0, 0, 0, Origin{file, 0}, "", "", {p}, -1});
        } else {
            m.params.push_back(*rows[std::size_t(p)]);
        }
    }
}

// "target | position | name"; a run of targets "A-B" controls the run of positions
// from the one given, and the name "=" takes the caption of the controlled position.
void ReadTargets(const std::filesystem::path& path, ModelSource& m,
                 std::vector<std::string>& errors) {
    // The map puts the targets in ascending order, which the search for gaps below needs.
    std::map<int, TargetRow> rows;
    const std::string file =
        path.parent_path().filename().string() + "/" + path.filename().string();
    ForEachRow(path, errors, [&](const std::vector<std::string>& f, Origin o) {
        o.file = file;
        const auto targets = f.empty() ? std::nullopt : ExpandPositions(f[0]);
        const auto position = f.size() > 1 ? Number(f[1]) : std::nullopt;
        if (f.size() < 3 || !targets || !position) {
            errors.push_back(o.Text() + ": a row needs target | position | name");
            return;
        }
        for (const Expanded& e : *targets) {
            std::string name = NameFor(f[2], e);
            // Targets "10-12" with position 40 control 40, 41 and 42. A negative position is
            // passed on unchanged to each target of the run.
            const int p = *position < 0 ? *position : *position + e.i - 1;
            if (name == "=") {
                if (p < 0 || p >= int(m.params.size())) {
                    errors.push_back(o.Text() + ": target " + std::to_string(e.position) +
                                     " takes its name from position " + std::to_string(p) +
                                     ", which has no row");
                    continue;
                }
                // The options after "!" belong to the parameter and are left out of the target's
                // name.
                name = Caption(m.params[std::size_t(p)].name);
            }
            if (rows.count(e.position)) {
                errors.push_back(o.Text() + ": target " + std::to_string(e.position) +
                                 " already has the row at " + rows[e.position].origin.Text());
                continue;
            }
            rows[e.position] = TargetRow{e.position, p, name, o};
        }
    });
    int expected = 0;
    for (const auto& [t, row] : rows) {
        // Several missing targets in a row give one message, for the first of them: after 0, 1 and
        // 4 only target 2 is named, and expected goes on at 5.
        if (t != expected) {
            errors.push_back(file + ": target " + std::to_string(expected) + " has no row");
        }
        expected = t + 1;
        m.targets.push_back(row);
    }
}

// One entry per line, "~" for an empty entry.
std::string Entry(std::string line) {
    // Spaces stay part of an entry, unlike in the model tables, where Trim removes them.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line == "~" ? std::string() : line;
}

int TableNamed(const std::string& name) {
    for (int t = 0; t < UiTableCount; ++t) {
        if (name == UiTableName(t)) return t;
    }
    return -1;
}

// BuildModelFiles fills these tables from the model rows, so ReadStrings refuses them in
// strings.txt and passes over them in strings/.
bool IsModelTable(int t) {
    return (t >= ParamNamesGT3 && t <= ParamNamesGT6) ||
           (t >= TargetNamesGT3 && t <= TargetNamesGT6);
}

void ReadStrings(const std::filesystem::path& dir, Sources& s, std::vector<std::string>& errors) {
    // A single strings.txt with "== NN_Name" headers serves small sources; the
    // shipped data keeps a file per table in strings/.
    const auto single = dir / "strings.txt";
    if (std::filesystem::exists(single)) {
        std::ifstream in(single);
        std::string line;
        int current = -1;
        for (int n = 1; std::getline(in, line); ++n) {
            if (line.rfind("== ", 0) != 0) {
                // A blank line is an entry as well. Lines before the first header or below a
                // refused one are dropped, as current is -1 there.
                if (current >= 0) s.strings[current].push_back(Entry(line));
                continue;
            }
            current = TableNamed(Entry(line.substr(3)));
            if (current < 0 || IsModelTable(current)) {
                errors.push_back("strings.txt:" + std::to_string(n) + ": no table " +
                                 line.substr(3));
                current = -1;
                continue;
            }
            // This also creates the table's key, so a header without lines counts as an empty
            // table and not as a missing one. A second header of the same name starts the table
            // afresh.
            s.strings[current].clear();
            s.stringOrigins[current] = Origin{"strings.txt", n};
        }
    } else {
        for (int t = 0; t < UiTableCount; ++t) {
            if (IsModelTable(t)) continue;
            const auto path = dir / "strings" / (std::string(UiTableName(t)) + ".txt");
            std::ifstream in(path);
            // The key is created after this test, so a file that cannot be opened is reported by
            // the loop at the end.
            if (!in) continue;
            std::string line;
            auto& entries = s.strings[t];
            while (std::getline(in, line)) entries.push_back(Entry(line));
            s.stringOrigins[t] = Origin{"strings/" + path.filename().string(), 1};
        }
    }
    // BuildModelFiles reads these tables with at(), which throws on a missing key; the error
    // recorded here makes Generate stop before that.
    for (int t = 0; t < UiTableCount; ++t) {
        if (!IsModelTable(t) && !s.strings.count(t)) {
            errors.push_back(std::string("string table ") + UiTableName(t) + " has no source");
        }
    }
}

} // namespace

std::string Caption(const std::string& name) {
    // Without a "!" find gives npos and the name is returned whole.
    return name.substr(0, name.find('!'));
}

Sources ReadSources(const std::filesystem::path& dir, std::vector<std::string>& errors) {
    Sources s;
    // The order matters: BuildModelFiles takes the models by index and works out a table's model
    // from its distance to the first name table.
    const std::array<int, 3> models{FormatGT3, FormatGT5, FormatGT6};
    for (std::size_t k = 0; k < models.size(); ++k) {
        ModelSource& m = s.models[k];
        // ReadParams derives the number of positions from the model, so it must be set before the
        // call.
        m.model = models[k];
        const auto folder = dir / ("gt" + std::to_string(m.model));
        ReadParams(folder / "params.txt", m, errors);
        ReadTargets(folder / "targets.txt", m, errors);
    }
    ReadStrings(dir, s, errors);
    return s;
}

} // namespace rw::gen
