#include "librarian/InfoDateText.h"

#include <cmath>

#include <QDate>
#include <QLocale>
#include <QTime>

namespace rw {

QString InfoDateText(InfoDate date) {
    if (date == 0 || !std::isfinite(date) || std::fabs(date) > 3e6) return {};
    // The day count and the time of day are taken apart before any clock is involved,
    // so no daylight-saving rule can move the time.
    double days = std::floor(date);
    int64_t seconds = std::llround((date - days) * 86400.0);
    if (seconds >= 86400) seconds -= 86400, days += 1;
    const QDate day = QDate(1899, 12, 30).addDays(qint64(days));
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    const QLocale locale;
    // The long time form without a zone name: the date knows no zone.
    QString timeForm = locale.timeFormat(QLocale::LongFormat);
    timeForm.remove(QLatin1Char('t'));
    return " " + locale.toString(day, "dddd d MMMM yyyy") + "   " +
           locale.toString(time, timeForm.trimmed());
}

} // namespace rw
