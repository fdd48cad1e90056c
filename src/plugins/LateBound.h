#pragma once
// Calls into a plug-in object by member name, as the plug-in contract names them. A
// member the object lacks is not called; an exception the plug-in throws passes on to
// the caller.

#include <optional>

#include <QMetaMethod>
#include <QObject>
#include <QVariant>

namespace rw {

// Runs f, one step of a run or a question: whatever the plug-in throws ends only that
// step.
template <class F> void Step(F f) {
    try {
        f();
    } catch (...) {
    }
}

// The readable property name; nothing when the object has none.
std::optional<QVariant> ReadMember(const QObject& object, const char* name);

// The method of that signature ("Center(double,double)"), or an invalid one.
QMetaMethod FindMember(const QObject& object, const char* signature);

// Calls the method of that signature with args; false when the object lacks it.
template <class... Args>
bool CallMember(QObject& object, const char* signature, const Args&... args) {
    const QMetaMethod method = FindMember(object, signature);
    if (!method.isValid()) return false;
    return method.invoke(&object, Qt::DirectConnection,
                         QArgument<Args>(QMetaType::fromType<Args>().name(), args)...);
}

} // namespace rw
