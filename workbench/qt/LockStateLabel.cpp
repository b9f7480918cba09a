#include "workbench/qt/LockStateLabel.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>

#ifdef Q_OS_WIN
#include <windows.h>
#elif defined(Q_OS_LINUX)
#include <QtGui/qguiapplication_platform.h>
#include <QLibrary>
#endif

namespace workbench {

namespace {

#ifdef Q_OS_WIN

std::optional<bool> PlatformLockState(LockStateLabel::Key key) {
    const int vk = key == LockStateLabel::Key::NumLock    ? VK_NUMLOCK
                   : key == LockStateLabel::Key::CapsLock ? VK_CAPITAL
                                                          : VK_SCROLL;
    return (GetKeyState(vk) & 1) != 0;
}

#elif defined(Q_OS_LINUX)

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

std::optional<bool> PlatformLockState(LockStateLabel::Key key) {
    struct Names {
        const char* indicator;
        const char* led;
    };
    const Names names = key == LockStateLabel::Key::NumLock    ? Names{"Num Lock", "numlock"}
                        : key == LockStateLabel::Key::CapsLock ? Names{"Caps Lock", "capslock"}
                                                               : Names{"Scroll Lock", "scrolllock"};
    if (auto state = X11LockState(names.indicator)) return state;
    return LedLockState(names.led);
}

#else

std::optional<bool> PlatformLockState(LockStateLabel::Key) {
    return std::nullopt;
}

#endif

}  // namespace

LockStateLabel::LockStateLabel(Key key, const QString& caption, QWidget* parent, int refreshMs)
    : QLabel(parent), key_(key), caption_(caption), timer_(new QTimer(this)) {
    connect(timer_, &QTimer::timeout, this, &LockStateLabel::Refresh);
    timer_->start(refreshMs);
    Refresh();
}

std::optional<bool> LockStateLabel::IsOn(Key key) {
    return PlatformLockState(key);
}

void LockStateLabel::Refresh() {
    // A state nobody can tell is shown as off: the lights are off too when
    // there are none.
    const bool on = IsOn(key_).value_or(false);
    const QString text = caption_ + (on ? QStringLiteral(" On") : QStringLiteral(" Off"));
    if (text != this->text()) setText(text);
}

}  // namespace workbench
