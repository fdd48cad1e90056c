// The help pages quote the program's own words: a text a page quotes sits in an element
// of class "ui" (<span class="ui">File &gt; Open</span>, <b class="ui">Restore</b>). A
// menu path (steps joined by " > ") must be a path of the main window's menus; any other
// quoted text must stand in a string of the code, or be one of Qt's button texts. A " > "
// outside such an element is a menu path left unchecked, and fails too.

#include <algorithm>
#include <array>
#include <cctype>

#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include "shell/MainMenus.h"

using namespace rw;

namespace {

QString ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A menu or button text as it is shown: "&&" is an "&", any other "&" marks the
// mnemonic and is not shown.
QString Shown(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

// One escape of a C++ string literal at text[i] (the backslash), decoded; i is left on
// its last character.
QString Escape(const QString& text, qsizetype& i) {
    const QChar c = i + 1 < text.size() ? text[++i] : QChar();
    const auto hex = [&](int most) {
        QString digits;
        while (digits.size() < most && i + 1 < text.size() && isxdigit(text[i + 1].unicode()))
            digits += text[++i];
        return digits.toUInt(nullptr, 16);
    };
    switch (c.unicode()) {
    case 'n':
        return "\n";
    case 'r':
        return "\r";
    case 't':
        return "\t";
    case 'x':
        return QString(QChar(hex(2)));
    case 'u':
        return QString(QChar(char16_t(hex(4))));
    case 'U':
        return QString::fromUcs4(std::array<char32_t, 1>{char32_t(hex(8))}.data(), 1);
    case '0':
        return QString(QChar(0));
    default:
        return QString(c);
    }
}

// The string literals of a C++ source, adjacent ones joined as the compiler joins them;
// comments and character literals are passed over.
QStringList Literals(const QString& source) {
    QStringList found;
    bool joining = false; // only blanks and comments since the last literal
    const QStringView view(source);
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        if (view.mid(i, 2) == u"//") {
            i = source.indexOf('\n', i);
            if (i < 0) break;
        } else if (view.mid(i, 2) == u"/*") {
            i = source.indexOf("*/", i + 2);
            if (i < 0) break;
            ++i;
        } else if (c == '\'' && (i == 0 || !source[i - 1].isLetterOrNumber())) {
            for (++i; i < source.size() && source[i] != '\''; ++i)
                if (source[i] == '\\') ++i;
        } else if (c == '"') {
            QString text;
            if (i > 0 && source[i - 1] == 'R') {
                const qsizetype open = source.indexOf('(', i);
                const QString end = ")" + source.mid(i + 1, open - i - 1) + "\"";
                const qsizetype close = source.indexOf(end, open);
                text = source.mid(open + 1, close - open - 1);
                i = close + end.size() - 1;
            } else {
                for (++i; i < source.size() && source[i] != '"'; ++i)
                    text += source[i] == '\\' ? Escape(source, i) : QString(source[i]);
            }
            if (joining)
                found.last() += text;
            else
                found << text;
            joining = true;
        } else if (!c.isSpace()) {
            joining = false;
        }
    }
    return found;
}

// Every text the program can show: the strings of its code as shown, and the texts of
// Qt's own buttons, which the message boxes and dialogs use.
QStringList ProgramTexts() {
    QStringList texts;
    QDirIterator sources(QString(RIGWRIGHT_SOURCE_DIR) + "/src", {"*.cpp", "*.h"}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (sources.hasNext())
        for (const QString& literal : Literals(ReadAll(sources.next()))) texts << Shown(literal);
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No | QDialogButtonBox::Retry | QDialogButtonBox::Help);
    for (QAbstractButton* button : box.buttons()) texts << Shown(button->text());
    return texts;
}

// Whether path (steps joined by " > ") leads through the menus to an item; an item whose
// text ends in "..." may be quoted without it.
bool IsMenuPath(const QList<QAction*>& actions, QStringList path) {
    const QString step = path.takeFirst();
    for (const QAction* action : actions) {
        const QString shown = Shown(action->text());
        if (shown != step && shown != step + "...") continue;
        if (path.isEmpty()) return true;
        if (action->menu() && IsMenuPath(action->menu()->actions(), path)) return true;
    }
    return false;
}

struct PageFaults {
    QStringList unfound;   // quoted texts the program never shows
    QStringList unchecked; // menu paths outside a "ui" element
};

PageFaults CheckPage(const QString& html, const QMenuBar& menus, const QStringList& texts) {
    PageFaults faults;
    static const QRegularExpression quoted(R"(<(\w+) class="ui">(.*?)</\1>)",
                                           QRegularExpression::DotMatchesEverythingOption);
    QString rest = html;
    for (const QRegularExpressionMatch& m : quoted.globalMatch(html)) {
        const QString text = QTextDocumentFragment::fromHtml(m.captured(2)).toPlainText();
        rest.replace(m.captured(0), " ");
        const bool found = text.contains(" > ")
                               ? IsMenuPath(menus.actions(), text.split(" > "))
                               : std::any_of(texts.begin(), texts.end(),
                                             [&](const QString& t) { return t.contains(text); });
        if (!found) faults.unfound << text;
    }
    static const QRegularExpression path(R"(\S+( > \S+)+)");
    const QString plain = QTextDocumentFragment::fromHtml(rest).toPlainText().simplified();
    for (const QRegularExpressionMatch& m : path.globalMatch(plain))
        faults.unchecked << m.captured();
    return faults;
}

class HelpPagesTest : public ::testing::Test {
  protected:
    void SetUp() override { BuildMainMenus(menus); }
    QMenuBar menus;
    const QStringList texts = ProgramTexts();
};

TEST_F(HelpPagesTest, EveryPageQuotesOnlyWhatTheProgramShows) {
    const QDir help(QString(RIGWRIGHT_SOURCE_DIR) + "/help");
    const QStringList pages = help.entryList({"*.html"}, QDir::Files);
    ASSERT_FALSE(pages.isEmpty());
    int quotedTexts = 0;
    for (const QString& page : pages) {
        const QString html = ReadAll(help.filePath(page));
        quotedTexts += int(html.count(" class=\"ui\">"));
        const PageFaults faults = CheckPage(html, menus, texts);
        EXPECT_TRUE(faults.unfound.isEmpty())
            << page.toStdString()
            << " quotes what the program never shows: " << faults.unfound.join(" | ").toStdString();
        EXPECT_TRUE(faults.unchecked.isEmpty())
            << page.toStdString()
            << " names menus outside class=\"ui\": " << faults.unchecked.join(" | ").toStdString();
    }
    EXPECT_GT(quotedTexts, 0) << "no page marks what it quotes";
}

// What the check tells apart, on pages of one line.
TEST_F(HelpPagesTest, TheCheckFindsTextsTheProgramDoesNotShow) {
    const struct {
        const char* html;
        QStringList unfound, unchecked;
    } cases[] = {
        {R"(<span class="ui">File &gt; Load from GT-3/5/6</span>)", {}, {}},
        {R"(<span class="ui">Tools &gt; Connections</span>, then <b class="ui">OK</b>)", {}, {}},
        {R"(<span class="ui">Tools &gt; Convert Format &gt; ...to GT-5</span>)", {}, {}},
        {R"(<b class="ui">Open As It Is</b>)", {}, {}},
        {R"(<span class="ui">File &gt; Load from the unit</span>)",
         {"File > Load from the unit"},
         {}},
        {R"(<span class="ui">Web &gt; Load from GT-3/5/6</span>)",
         {"Web > Load from GT-3/5/6"},
         {}},
        {R"(<b class="ui">Open the Backup</b>)", {"Open the Backup"}, {}},
        {R"(<p>File &gt; Load from GT-3/5/6 receives</p>)", {}, {"File > Load"}},
    };
    for (const auto& c : cases) {
        const PageFaults faults = CheckPage(c.html, menus, texts);
        EXPECT_EQ(faults.unfound, c.unfound) << c.html;
        EXPECT_EQ(faults.unchecked, c.unchecked) << c.html;
    }
}

// The strings the code is read for, as the compiler reads them.
TEST(HelpPagesLiterals, StringsAreReadAsTheCompilerJoinsThem) {
    const QStringList got =
        Literals("// \"not this\"\n/* \"nor\" */ f('\"', \"a\\\"b\" \"c\\r\\n\", R\"x(r\"aw)x\");\n"
                 "g(\"one\", \"\\u2026\");");
    EXPECT_EQ(got, (QStringList{"a\"bc\r\n", "r\"aw", "one", QString(QChar(0x2026))}));
}

} // namespace
