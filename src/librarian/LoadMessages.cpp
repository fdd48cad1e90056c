/*
 * Words the outcome of reading patches, from the counts in the read report. Reasons and Elsewhere
 * each return lines that begin with CR LF, or nothing, so they can be appended straight to a
 * finished sentence. NothingReadableText is for a load that opened nothing, LeftOutText for one
 * that opened a set, and both draw on Reasons so that the causes read the same.
 */
#include "librarian/LoadMessages.h"

#include "patchdata/Models.h"

namespace rw {

namespace {

constexpr const char* Crlf = "\r\n";

// Only 1 takes the singular: "1 patch", "0 patches", "3 patches".
std::string Counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// One line per kind of message or patch that was left out, and one for copies of a
// slot that a later copy takes the place of in the grid.
std::string Reasons(const SyxReadReport& r) {
    std::string out;
    // A count of zero adds no line, so a clean report gives an empty string. Crlf is a bare
    // pointer, so what is added to it has to be a std::string.
    if (r.incompletePatches > 0)
        out += Crlf +
               Counted(r.incompletePatches, "incomplete patch was", "incomplete patches were") +
               " left out: some of " + (r.incompletePatches == 1 ? "its" : "their") +
               " data-set messages are missing.";
    if (r.badChecksums > 0)
        out += Crlf + Counted(r.badChecksums, "message was", "messages were") +
               " left out for a wrong checksum.";
    if (r.otherModels > 0)
        out += Crlf + Counted(r.otherModels, "message was", "messages were") +
               " left out: they come from a unit that is none of the GT-3, GT-5 and GT-6.";
    if (r.replacedCopies > 0)
        out += Crlf +
               (r.replacedCopies == 1
                    ? std::string("1 patch is followed by a later copy of its slot, which the "
                                  "grid shows in its place.")
                    : std::to_string(r.replacedCopies) +
                          " patches are followed by later copies of their slots, which the grid "
                          "shows in their place.");
    return out;
}

// Where the patches went that the window has no cell for.
std::string Elsewhere(const MixedLoad& m) {
    // No overflow windows means that every patch found a cell, and nothing needs explaining.
    if (m.windows.empty()) return {};
    int others = 0;
    // Windows holding 3 and 2 patches give "The other 5".
    for (const OverflowWindow& w : m.windows) others += w.patches;
    const std::string model = ModelName(m.model);
    // Short lines: a box keeps only the start and end of one wider than the screen.
    std::string out = Crlf + std::to_string(m.shown) + " are in this " + model + " window" +
                      (m.converted ? ", those of other models converted to the " + model : "") +
                      "." + Crlf + "The other " + std::to_string(others) +
                      " have no cell of their own in a " + model +
                      " set, or a later patch took theirs." + Crlf +
                      "They are in windows of their own, as they were read:";
    for (const OverflowWindow& w : m.windows) {
        const std::string kind = ModelName(w.model) + " patch";
        // The plural is made by adding "es" to a kind that ends in "patch". Both c_str() pointers
        // stay valid during the call, and Counted returns a string of its own.
        out += Crlf + Counted(w.patches, kind.c_str(), (kind + "es").c_str()) + " in \"" +
               w.caption + "\"";
    }
    return out;
}

} // namespace

std::string ArrivedText(int wholePatches) {
    return Counted(wholePatches, "patch", "patches") + " arrived from the unit.";
}

std::string NothingReadableText(const SyxReadReport& r, const LoadSource& source) {
    std::string text =
        source.fromUnit ? "Nothing readable arrived: no patch of a GT-3, GT-5 or GT-6 came whole."
                        : source.title + " holds no patch this program reads.";
    // Three cases: no messages at all, messages with nothing left out and yet no patch, and
    // messages with parts left out. The last gets no sentence here because Reasons names the
    // causes.
    if (r.messages == 0) {
        text += Crlf;
        text += source.fromUnit ? "No System Exclusive message arrived."
                                : "It is not a .syx file: it holds no System Exclusive messages.";
    } else if (!r.LeftSomethingOut()) {
        text += Crlf;
        text += source.fromUnit ? "The messages that arrived hold no patch."
                                : "Its messages hold no patch.";
    }
    return text + Reasons(r);
}

std::string LeftOutText(const SyxReadReport& r, const LoadSource& source, const MixedLoad& mixed) {
    // An empty result tells the caller there is nothing to show. Overflow windows are enough for a
    // text even when the report has nothing worth telling.
    if (!r.WorthTelling() && mixed.windows.empty()) return {};
    const std::string whole = Counted(r.wholePatches, "whole patch", "whole patches");
    // For a file titled "x.syx" with 40 whole patches this starts "x.syx holds 40 whole patches."
    return (source.fromUnit ? whole + " arrived." : source.title + " holds " + whole + ".") +
           Reasons(r) + Elsewhere(mixed);
}

} // namespace rw
