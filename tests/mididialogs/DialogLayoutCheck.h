#pragma once
// What a person reading a MIDI dialog's instructions needs: every text shows whole,
// no two texts meet (side by side, a few pixels of air between them), and each
// Parameter-button glyph stands in a gap of its line, over none of its letters.

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace rw {

// Where a label's text is drawn: its lines, as wide as they run.
inline QRect TextBox(const QLabel& label) {
    if (label.wordWrap()) return label.geometry();
    const QFontMetrics metrics(label.font());
    return {label.pos(), QSize(metrics.horizontalAdvance(label.text()), metrics.height())};
}

inline void ExpectEveryTextWholeAndClear(const QWidget& dialog) {
    QList<const QLabel*> texts, glyphs;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->isHidden()) continue;
        if (!label->pixmap().isNull())
            glyphs.append(label);
        else if (!label->text().isEmpty())
            texts.append(label);
    }
    ASSERT_FALSE(texts.isEmpty());
    for (const QLabel* text : texts) {
        const std::string what = text->text().toStdString();
        EXPECT_LE(TextBox(*text).width(), text->width()) << what << ": cut";
        EXPECT_LE(TextBox(*text).height(), text->height()) << what << ": cut";
        if (text->wordWrap()) {
            EXPECT_GE(text->height(), text->heightForWidth(text->width())) << what << ": cut";
        }
        for (const QLabel* other : texts) {
            if (other == text || other->y() < text->y()) continue;
            EXPECT_FALSE(TextBox(*text).adjusted(0, 0, 2, 0).intersects(TextBox(*other)))
                << what << " meets " << other->text().toStdString();
        }
        for (const QLabel* glyph : glyphs)
            EXPECT_FALSE(TextBox(*text).intersects(glyph->geometry())) << "a glyph covers " << what;
    }
}

} // namespace rw
