/*
 * Checks the workbench main window from start-up to page switching. Each test builds a
 * TestWorkbench, whose context carries an in-memory settings store and recording dialogs, and
 * constructs TFMain over it. The tests then read the caption, the geometry, the colours as drawn,
 * the navigation wiring and the page changes. PageEventLog, an event filter on the pages, records
 * their programmatic show and hide events, and PageHost is also tested alone with plain line
 * edits. A modal box opened by an action is handled by a zero-delay timer queued before the
 * trigger: it fires inside the modal loop, reads the box and closes it so the test can go on.
 */
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>

#include "common/qt/Latin1.h"
#include "workbench/qt/PageHost.h"
#include "workbench/qt/UFPilot.h"
#include "workbench/qt/UnitMain.h"
#include "workbench/tests/qt/WorkbenchFixture.h"

namespace workbench {

namespace {

// Writes "show X" / "hide X" for the pages it watches, in the order the host
// sends them; the window's own minimise and restore are left out.
class PageEventLog : public QObject {
  public:
    // Filled in arrival order; the tests clear it before each step so that only that step's events
    // are compared.
    QStringList entries;
    // The page is keyed by its own object, so the filter can name it on each event; the filter
    // stays installed for the life of the log or the page.
    void Watch(QWidget* page, const QString& name) {
        names_[page] = name;
        page->installEventFilter(this);
    }

  protected:
    // Spontaneous events come from the window system, such as a minimise or restore of the whole
    // window, so only the show and hide calls made by code are logged.
    bool eventFilter(QObject* page, QEvent* event) override {
        if (!event->spontaneous()) {
            if (event->type() == QEvent::Show) entries << "show " + names_.value(page);
            if (event->type() == QEvent::Hide) entries << "hide " + names_.value(page);
        }
        // Returning false passes every event on to the page, so watching changes nothing in how
        // the pages behave.
        return false;
    }

  private:
    QHash<QObject*, QString> names_;
};

// fromLatin1 maps each byte of the base caption to one character, and the tail is appended
// unchanged.
QString Caption(const char* tail) {
    return QString::fromLatin1(kMainCaption) + tail;
}

// The contrast ratio of two colours as the accessibility guidelines count it:
// 1 for equal colours, 21 for black on white.
double Contrast(const QColor& a, const QColor& b) {
    // Relative luminance: each channel in 0..1 is linearised, then weighted with green counting
    // most and blue least.
    auto luminance = [](const QColor& c) {
        auto linear = [](double v) {
            // Below the small threshold the channel is scaled linearly; above it a power curve
            // applies. For example, 0.5 gives about 0.214.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Each luminance gets 0.05 added, and the brighter is divided by the darker, so the argument
    // order does not matter. Mid grey (0.214) against white gives 1.05 / 0.264, about 3.98.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row is run as its own case of the test below: whether a name is stored, the stored
    // bytes, and the full caption expected.
    void captionCarriesTheNameReadAtStart_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("caption");
        // With nothing stored the caption says None, while a stored empty name below leaves the
        // part after the tag empty. A missing key and an empty value are told apart.
        QTest::newRow("first start") << false << QByteArray() << Caption(" --- (Pilot Name) None");
        QTest::newRow("a name") << true << QByteArray("ANNA BELL")
                                << Caption(" --- (Pilot Name) ANNA BELL");
        QTest::newRow("an empty name") << true << QByteArray() << Caption(" --- (Pilot Name) ");
        // The stored byte above 0x7F must come back as the character with the same code, so the
        // name is read as 8-bit Latin-1 text and not as UTF-8.
        QTest::newRow("an 8-bit name")
            << true << QByteArray("J\xD6RG") << Caption(" --- (Pilot Name) J") + QChar(0xD6) + "RG";
    }
    void captionCarriesTheNameReadAtStart() {
        QFETCH(bool, stored);
        QFETCH(QByteArray, name);
        QFETCH(QString, caption);
        TestWorkbench bench;
        // The key is written only for rows that store a name, so the first-start row really has no
        // PilotName entry.
        if (stored) bench.store.Write("", "PilotName", name.toStdString());
        TFMain main(bench.context);
        QCOMPARE(main.windowTitle(), caption);
        // No row may raise an error dialog, the empty and 8-bit names included.
        QVERIFY(bench.dialogs.errors.empty());
    }

    // PutNonText puts a value of the wrong type under Number, so loading stops there with one
    // error. PilotName still reaches the settings, but Number and FlightDir stay empty and the
    // caption gets no pilot part.
    void aSettingsErrorIsShownAndTheRestOfStartUpSkipped() {
        TestWorkbench bench;
        bench.store.Write("", "PilotName", "ANNA");
        bench.store.PutNonText("", "Number");
        TFMain main(bench.context);
        QCOMPARE(bench.dialogs.errors, std::vector<std::string>{"Invalid data type for 'Number'"});
        QCOMPARE(main.windowTitle(), Caption(""));
        QCOMPARE(bench.settings.PilotName, std::string("ANNA"));
        QCOMPARE(bench.settings.Number, std::string());
        QCOMPARE(bench.settings.FlightDir, std::string());
        // The pages were added before the settings, and the window works on.
        QCOMPARE(main.Host()->VisiblePage(), main.PageOf(TFMain::Page::Overview));
        main.findChild<QAction*>("Action3")->trigger();
        QCOMPARE(main.Host()->VisiblePage(), main.PageOf(TFMain::Page::About));
    }

    // A German default locale would print 1.5 with a comma. After TFMain is built, both Qt's
    // default locale and the C numeric locale must print a point, so start-up has to set them.
    void startUpFormatsNumbersWithAPoint() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // setlocale returns null when the German C locale is not installed; the snprintf check
        // then passes whatever start-up does.
        const bool commaCLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        TestWorkbench bench;
        TFMain main(bench.context);
        QCOMPARE(QLocale().toString(1.5), QStringLiteral("1.5"));
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        QCOMPARE(QByteArray(text), QByteArray("1.5"));
        if (!commaCLocale) qInfo("no German C locale here: only Qt's side was checked");
        // Restores Qt's default locale for the tests that follow in the same process.
        QLocale::setDefault(QLocale::system());
    }

    void windowShape() {
        TestWorkbench bench;
        TFMain main(bench.context);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Size and maximum size are equal, so the window cannot be made larger, and the hints
        // below allow minimise but not maximise.
        QCOMPARE(main.size(), QSize(798, 598));
        QCOMPARE(main.maximumSize(), QSize(798, 598));
        QVERIFY(main.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(main.windowFlags() & Qt::WindowMaximizeButtonHint));
        auto* bar = main.findChild<QWidget*>("dxNavBar1");
        auto* host = main.findChild<QWidget*>("fd");
        QVERIFY(bar && host);
        QCOMPARE(bar->width(), 181);
        // QRect::right is inclusive, so a bar flush with the right edge ends at width - 1. With
        // the 798-pixel width, the bar spans 617 to 797.
        QCOMPARE(bar->geometry().right(), main.width() - 1);
        QCOMPARE(host->x(), 0);
        // The host starts at x 0 and takes all the width the bar leaves, 798 - 181 = 617.
        QCOMPARE(host->width() + bar->width(), main.width());
        // The visible page is sized to fill the host exactly.
        QCOMPARE(main.PageOf(TFMain::Page::Overview)->size(), host->size());
    }

    // The bar is dark with light captions; seen as drawn, so that a style rule
    // that no longer reaches the bar shows here.
    void theNavigationBarIsDrawnDarkWithLightCaptions() {
        TestWorkbench bench;
        TFMain main(bench.context);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // grab renders the window with its style sheets applied, so the pixels are what a user
        // sees.
        const QImage shot = main.grab().toImage();
        auto* bar = main.findChild<QWidget*>("dxNavBar1");
        QVERIFY(bar);

        // The ground below the last group ends in the gradient's deep blue.
        const QColor ground =
            shot.pixelColor(bar->mapTo(&main, QPoint(bar->width() / 2, bar->height() - 3)));
        // The designed deep blue at the bottom of the bar's gradient.
        const QColor designed(0x0f, 0x1e, 0x33);
        // The largest difference over the three channels, so a drift in any one channel counts in
        // full.
        const int off = std::max({std::abs(ground.red() - designed.red()),
                                  std::abs(ground.green() - designed.green()),
                                  std::abs(ground.blue() - designed.blue())});
        // Up to 12 per channel is allowed for gradient steps and rendering; on failure the message
        // gives the colour actually found.
        QVERIFY2(off <= 12, qPrintable("the bar's ground is " + ground.name()));

        // Six buttons: the three items of each of the two groups checked in the next test.
        const auto items = bar->findChildren<QToolButton*>();
        QCOMPARE(items.size(), 6);
        for (QToolButton* item : items) {
            // Only the caption's part of the item: the icons are light too.
            QRect caption = item->rect();
            // With the text under the icon, the icon's height plus a margin is cut from the top;
            // otherwise the text sits beside the icon and that width is cut from the left.
            if (item->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
                caption.setTop(6 + item->iconSize().height());
            else
                caption.setLeft(6 + item->iconSize().width());
            // The rectangle is in the item's own coordinates; shifting it by the item's position
            // in the window makes it index the window shot.
            caption.translate(item->mapTo(&main, QPoint(0, 0)));
            // One is the lowest possible ratio, so a caption with no light pixels stays at 1 and
            // fails.
            double strongest = 1;
            for (int y = caption.top(); y <= caption.bottom(); ++y)
                for (int x = caption.left(); x <= caption.right(); ++x)
                    strongest = std::max(strongest, Contrast(shot.pixelColor(x, y), ground));
            // At least one pixel of each caption must reach a ratio of 7 against the ground; mid
            // grey against white, at about 3.98, would not.
            QVERIFY2(strongest >= 7,
                     qPrintable(item->text() + ": contrast " + QString::number(strongest)));
        }
    }

    void navigationItemsRunTheirActions() {
        struct Item {
            const char* group;
            const char* header;
            QStringList texts;
            QStringList actions;
        };
        // The texts and actions are in button order within each group; the action numbers do not
        // follow that order, since Create Flight runs Action7.
        const Item groups[] = {
            {"dxNavBar1Group1",
             "Quorvex2004",
             {"Overview", "Settings", "About"},
             {"Action1", "Action2", "Action3"}},
            {"dxNavBar1Group2",
             "ManageFlights",
             {"Create Flight", "Open and Review", "Convert Flight"},
             {"Action7", "Action4", "Action5"}},
        };
        TestWorkbench bench;
        TFMain main(bench.context);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        for (const Item& g : groups) {
            auto* group = main.findChild<QWidget*>(g.group);
            QVERIFY2(group, g.group);
            // The group's header is its first QLabel child.
            QCOMPARE(group->findChild<QLabel*>()->text(), QString(g.header));
            const auto items = group->findChildren<QToolButton*>();
            QCOMPARE(items.size(), g.texts.size());
            for (qsizetype i = 0; i < items.size(); ++i) {
                QCOMPARE(items[i]->text(), g.texts[i]);
                auto* action = main.findChild<QAction*>(g.actions[i]);
                QVERIFY2(action, qPrintable(g.actions[i]));
                QVERIFY(!items[i]->icon().isNull());
                // A fresh spy for each button, so one real mouse click must trigger its own action
                // exactly once.
                QSignalSpy triggered(action, &QAction::triggered);
                QTest::mouseClick(items[i], Qt::LeftButton);
                QCOMPARE(triggered.size(), 1);
            }
        }
        // An action's text can differ from its button's: the Settings button runs Action2,
        // captioned Pilot Information.
        const std::pair<const char*, const char*> captions[] = {
            {"Action1", "Overview"},       {"Action2", "Pilot Information"},
            {"Action3", "About"},          {"Action4", "Open and Review"},
            {"Action5", "Convert Flight"}, {"Action7", "Create Flight"},
        };
        for (auto [name, caption] : captions)
            QCOMPARE(main.findChild<QAction*>(name)->text(), QString(caption));
    }

    // Checks that exactly one page is visible at a time, and that a switch hides the old page
    // before the new one is shown.
    void onePageAtATimeOldHiddenBeforeNewShown() {
        TestWorkbench bench;
        TFMain main(bench.context);
        using Page = TFMain::Page;
        const std::pair<Page, const char*> roles[] = {{Page::Overview, "Overview"},
                                                      {Page::OpenAndReview, "Open and Review"},
                                                      {Page::ConvertFlight, "Convert Flight"},
                                                      {Page::CreateFlight, "Create Flight"},
                                                      {Page::About, "About"}};
        PageEventLog log;
        // PageOf gives null for a page that has not been added yet, and only added pages are
        // watched.
        for (auto [role, name] : roles)
            if (QWidget* page = main.PageOf(role)) log.Watch(page, name);
        // Host pages are numbered from 1, so Overview comes first and About is page PageCount().
        QCOMPARE(main.Host()->Page(1), main.PageOf(Page::Overview));
        QCOMPARE(main.Host()->Page(main.Host()->PageCount()), main.PageOf(Page::About));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Showing the window shows only the Overview page; every other page gets no show event.
        QCOMPARE(log.entries, QStringList{"show Overview"});

        // Every action in turn, then the same again; the pages of later
        // joiners take part as they are added.
        const std::pair<const char*, Page> actions[] = {{"Action3", Page::About},
                                                        {"Action4", Page::OpenAndReview},
                                                        {"Action5", Page::ConvertFlight},
                                                        {"Action7", Page::CreateFlight},
                                                        {"Action1", Page::Overview}};
        // Tracks the page now on screen, so that each switch can expect its hide entry.
        QString visible = "Overview";
        for (auto [action, role] : actions) {
            QString name;
            for (auto [r, n] : roles)
                if (r == role) name = n;
            log.entries.clear();
            main.findChild<QAction*>(action)->trigger();
            // A page that is not in the host yet: its action must change nothing, and the visible
            // page stays as it was.
            if (!main.PageOf(role)) {
                // A page that has not joined yet: nothing moves.
                QCOMPARE(log.entries, QStringList{});
                continue;
            }
            // Exactly two events, and the hide comes first. The extra parentheses keep the list's
            // comma out of the macro arguments.
            QCOMPARE(log.entries, (QStringList{"hide " + visible, "show " + name}));
            QCOMPARE(main.Host()->VisiblePage(), main.PageOf(role));
            // Every hosted page is checked, so a page left visible beside the new one is caught.
            for (int number = 1; number <= main.Host()->PageCount(); ++number) {
                QWidget* page = main.Host()->Page(number);
                QCOMPARE(page->isVisible(), page == main.PageOf(role));
            }
            visible = name;
            log.entries.clear();
            // Triggering the action of the page already shown must neither hide nor re-show it.
            main.findChild<QAction*>(action)->trigger();
            QCOMPARE(log.entries, QStringList{});
        }
    }

    void staticPagesShowTheirTexts() {
        TestWorkbench bench;
        TFMain main(bench.context);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QWidget* overview = main.PageOf(TFMain::Page::Overview);
        QStringList texts;
        for (auto* label : overview->findChildren<QLabel*>()) texts << label->text();
        QVERIFY(texts.contains("A new integrated Flight Simulator log Reporter"));

        main.findChild<QAction*>("Action3")->trigger();
        QWidget* about = main.PageOf(TFMain::Page::About);
        // The memo has five lines, with blank lines at 1 and 3 separating the three text lines.
        const QStringList memo =
            about->findChild<QTextEdit*>("Memo1")->toPlainText().split(QChar('\n'));
        QCOMPARE(memo.size(), 5);
        QCOMPARE(memo[0], QStringLiteral("Thanks to:"));
        QVERIFY(memo[1].isEmpty() && memo[3].isEmpty());
        QVERIFY(memo[2].contains("FSUIPC"));
        QCOMPARE(memo[4], QStringLiteral("The staff and all pilots of Velmara for encouragement"));

        QStringList box;
        // mouseClick below blocks while the about box runs modally; this queued call fires inside
        // that loop. If no modal widget is active, box stays empty and the comparison fails.
        QTimer::singleShot(0, about, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            box << modal->windowTitle();
            for (auto* label : modal->findChildren<QLabel*>())
                if (!label->text().isEmpty()) box << label->text();
            // Accepting ends the modal loop, so the click returns and the comparison can run.
            static_cast<QDialog*>(modal)->accept();
        });
        QTest::mouseClick(about->findChild<QPushButton*>("LMDWndButtonShape1"), Qt::LeftButton);
        // The box's title comes first, then its non-empty labels in child order.
        QCOMPARE(box, (QStringList{"About", "Quorvex 2004",
                                   "Report and Conversion Application for FlightSimulator",
                                   "Version 1.0b"}));
    }

    void hiddenPagesKeepTheirContents() {
        PageHost host;
        QLineEdit* edits[3];
        for (int i = 0; i < 3; ++i) {
            edits[i] = new QLineEdit;
            // AddPage returns the new page's 1-based number: 1, 2, 3 here. The flag is set only
            // for the first page.
            QCOMPARE(host.AddPage(edits[i], i == 0), i + 1);
        }
        host.resize(400, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The text is typed while page one is the visible page.
        QTest::keyClicks(edits[0], "typed on page one");
        host.ShowPage(edits[2]);
        QVERIFY(!edits[0]->isVisible());
        // Geometry can settle only after the event loop runs, so the check is retried until the
        // third page fills the host's rectangle.
        QTRY_COMPARE(edits[2]->geometry(), host.rect());
        host.ShowPage(edits[0]);
        // The first edit is hidden and shown again, not rebuilt, so its typed text survives the
        // round trip.
        QCOMPARE(edits[0]->text(), QStringLiteral("typed on page one"));
        // Page numbers outside 1..PageCount() give null, both below and above the range.
        QCOMPARE(host.Page(0), nullptr);
        QCOMPARE(host.Page(4), nullptr);
    }

    void settingsOpensThePilotDialogModally() {
        TestWorkbench bench;
        bench.store.Write("", "PilotName", "Anna");
        TFMain main(bench.context);
        TFPilot pilot(bench.context, &main);
        // Action2 opens the dialog given here.
        main.SetPilotDialog(&pilot);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        bool seen = false;
        // Runs inside the dialog's modal loop started by Action2. It records whether the dialog is
        // the active modal widget with the stored name filled in, then clicks Exit to end the
        // loop.
        QTimer::singleShot(0, &pilot, [&] {
            seen = QApplication::activeModalWidget() == &pilot &&
                   pilot.findChild<QLineEdit*>("EPilot")->text() == "Anna";
            pilot.findChild<QPushButton*>("LMDButton2")->click();
        });
        main.findChild<QAction*>("Action2")->trigger();
        // seen is set only if the timer fired while the dialog was the active modal widget.
        QVERIFY(seen);
        QVERIFY(!pilot.isVisible());
    }

    void aSavedNameReachesTheCaptionAtTheNextStart() {
        TestWorkbench bench;
        bench.store.Write("", "PilotName", "OLD NAME");
        {
            TFMain main(bench.context);
            TFPilot pilot(bench.context, &main);
            pilot.show();
            pilot.findChild<QLineEdit*>("EPilot")->setText("NEW NAME");
            // Save updates the settings at once, but the running window's caption is not updated.
            pilot.findChild<QPushButton*>("LMDButton1")->click();
            QCOMPARE(bench.settings.PilotName, std::string("NEW NAME"));
            QCOMPARE(main.windowTitle(), Caption(" --- (Pilot Name) OLD NAME"));
        }
        // Fresh settings already hold NEW NAME in bench.settings, so a restart from an empty
        // PilotSettings proves the name came from the store.
        common::PilotSettings fresh;
        // The same store, dialogs, files and mail as before, with a default-built last member.
        WorkbenchContext restarted{fresh, bench.store, bench.dialogs, bench.files, bench.mail, {}};
        TFMain main(restarted);
        QCOMPARE(main.windowTitle(), Caption(" --- (Pilot Name) NEW NAME"));
    }

    void bringToFrontRestoresAMinimisedWindow() {
        TestWorkbench bench;
        TFMain main(bench.context);
        main.showMinimized();
        QVERIFY(main.isMinimized());
        // BringToFront has to leave the minimised state itself; showing the window would not be
        // enough.
        main.BringToFront();
        QVERIFY(!main.isMinimized());
        QVERIFY(main.isVisible());
    }
};

}  // namespace workbench

// QTEST_MAIN makes a main that creates the application object and runs every private slot as a
// test. The moc include is needed because the Q_OBJECT class is defined in this source.
QTEST_MAIN(workbench::MainWindowTest)
#include "MainWindow_qtest.moc"
