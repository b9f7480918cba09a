#include "workbench/qt/LockStateLabel.h"

#include <QtGui/qguiapplication_platform.h>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLibrary>

namespace workbench {

namespace {

// The X server knows the indicators of the keyboard it serves, also of a
// remote or virtual one. Xlib is looked up at run time, so a desktop without
// it costs nothing but this answer.
std::optional<bool> X11LockState(const char* indicator) {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return std::nullopt;
    using InternAtom = unsigned long (*)(Display*, const char*, int);
    using GetNamedIndicator = int (*)(Display*, unsigned long, int*, int*, void*, int*);
    static QLibrary xlib(QStringLiteral("X11"), 6);
    static auto internAtom = reinterpret_cast<InternAtom>(xlib.resolve("XInternAtom"));
    static auto getNamedIndicator =
        reinterpret_cast<GetNamedIndicator>(xlib.resolve("XkbGetNamedIndicator"));
    if (!internAtom || !getNamedIndicator) return std::nullopt;
    int state = 0;
    if (!getNamedIndicator(display, internAtom(display, indicator, 0), nullptr, &state, nullptr,
                           nullptr))
        return std::nullopt;
    return state != 0;
#else
    Q_UNUSED(indicator);
    return std::nullopt;
#endif
}

// Elsewhere (Wayland, the console) the kernel's keyboard lights tell it.
std::optional<bool> LedLockState(const char* led) {
    const QDir leds(QStringLiteral("/sys/class/leds"));
    const QStringList names = leds.entryList({QStringLiteral("*::") + QLatin1String(led)});
    if (names.isEmpty()) return std::nullopt;
    for (const QString& name : names) {
        QFile brightness(leds.filePath(name + QStringLiteral("/brightness")));
        if (brightness.open(QIODevice::ReadOnly) && brightness.readAll().trimmed() != "0")
            return true;
    }
    return false;
}

}  // namespace

std::optional<bool> LockStateLabel::IsOn(Key key) {
    struct Names {
        const char* indicator;
        const char* led;
    };
    const Names names = key == Key::NumLock    ? Names{"Num Lock", "numlock"}
                        : key == Key::CapsLock ? Names{"Caps Lock", "capslock"}
                                               : Names{"Scroll Lock", "scrolllock"};
    if (auto state = X11LockState(names.indicator)) return state;
    return LedLockState(names.led);
}

}  // namespace workbench
