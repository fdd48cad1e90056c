/*
 * Cuts a text at its CR LF pairs, breaks each piece to the width and joins the results; one
 * closing CR LF is dropped on the way.
 */
#include "shell/TextWrap.h"

#include <algorithm>

#include <QStringList>

namespace rw {

namespace {

QStringList SplitAtLineEnds(const QString& text) {
    QStringList lines = text.split("\r\n");
    // The pair after the last line starts no further line.
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void BreakLine(QString rest, qsizetype width, QStringList& out) {
    while (rest.size() > width) {
        // The blank must lie within the first width characters and is itself dropped: at width 8
        // "one two three" gives "one two" and "three", at width 7 "one", "two" and "three".
        qsizetype blank = width - 1;
        while (blank >= 0 && rest[blank] != ' ' && rest[blank] != '\t') --blank;
        if (blank >= 0) {
            out.append(rest.left(blank));
            rest = rest.mid(blank + 1);
        } else {
            out.append(rest.left(width));
            rest = rest.mid(width);
        }
    }
    out.append(rest);
}

} // namespace

QString WrapText(const QString& text, int width) {
    const qsizetype w = std::max(1, width);
    QStringList display;
    for (const QString& line : SplitAtLineEnds(text)) BreakLine(line, w, display);
    return display.join("\r\n");
}

} // namespace rw
