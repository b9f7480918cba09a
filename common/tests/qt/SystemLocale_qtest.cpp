/*
 * Checks, for five locales, that LocaleFrom takes the time separator from the short time format. A
 * failing case names the locale, that format and the separator read, so the cause shows without a
 * debugger.
 */
#include <QTest>

#include "common/qt/SystemLocale.h"

namespace common {

// The separator that times are written and read with, taken from the locale.
class SystemLocaleTest : public QObject {
    Q_OBJECT

  private slots:
    void timeSeparatorOfTheShortTimeFormat() {
        struct Case {
            const char* locale;
            char separator;
        };
        const Case cases[] = {
            {"en_US", ':'}, {"de_DE", ':'}, {"fi_FI", '.'}, {"da_DK", '.'}, {"fr_CA", ':'}};
        for (const auto& c : cases) {
            const QLocale locale(QString::fromLatin1(c.locale));
            const Locale read = LocaleFrom(locale);
            // The locale's own short format is printed alongside, since it holds the separator the
            // locale uses.
            QVERIFY2(read.timeSeparator == c.separator,
                     qPrintable(QStringLiteral("%1 (%2): '%3'")
                                    .arg(c.locale, locale.timeFormat(QLocale::ShortFormat))
                                    .arg(QLatin1Char(read.timeSeparator))));
        }
    }
};

}  // namespace common

QTEST_GUILESS_MAIN(common::SystemLocaleTest)

#include "SystemLocale_qtest.moc"
