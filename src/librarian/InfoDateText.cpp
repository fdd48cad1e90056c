#include "librarian/InfoDateText.h"

#include <cmath>

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace rw {
namespace {

const QDate kDayZero(1899, 12, 30);

// The locale's long time without the zone name Qt adds to it: a wall-clock time has none.
QString LongTimeFormat() {
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    return format.trimmed();
}

} // namespace

InfoDate InfoDateNow() {
    const QDateTime now = QDateTime::currentDateTime();
    return double(kDayZero.daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

std::string InfoDateText(InfoDate date) {
    if (date == 0 || !std::isfinite(date) || std::fabs(date) > 3e6) return "";
    // The day and the time of day are taken apart before any clock is involved, so no
    // daylight-saving rule can move the time.
    double day = std::floor(date);
    int64_t msec = std::llround((date - day) * 86400000.0);
    if (msec >= 86400000) msec -= 86400000, day += 1;
    const QLocale locale;
    return (locale.toString(kDayZero.addDays(qint64(day)), QStringLiteral("dddd d MMMM yyyy")) +
            QStringLiteral("   ") +
            locale.toString(QTime::fromMSecsSinceStartOfDay(int(msec)), LongTimeFormat()))
        .toStdString();
}

} // namespace rw
