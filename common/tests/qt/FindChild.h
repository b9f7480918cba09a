#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace common {

// The child of `parent` of that type and object name, found at any depth. A
// widget that is missing ends the test there and then, naming it, rather than
// letting it crash at the first use.
template <typename T>
T* FindChild(const QObject* parent, const char* name) {
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (!child) qFatal("no widget %s", name);
    return child;
}

}  // namespace common
