/*
 * GoogleTest finds these by argument-dependent lookup, so they sit in Qt's global namespace; an
 * empty list prints "{ }".
 */
#pragma once
// Readable failure messages for Qt texts.

#include <ostream>

#include <QString>
#include <QStringList>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (const QString& s : list) *os << ' ' << '"' << s.toStdString() << '"';
    *os << " }";
}
