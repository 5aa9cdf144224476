/*
 * Checks that RunProgramLoop starts over with a new window while the event loop ends with
 * kRestartExitCode, and otherwise returns the code it ended with. Each test passes a lambda that
 * makes the window of one run and sets a zero timer, which ends that run once its event loop is
 * turning.
 */
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include "app/ProgramLoop.h"
#include "core/Application.h"

// The run loop builds its own application object, so this test has no QTEST_MAIN application.
class TestProgramLoop : public QObject
{
    Q_OBJECT

private slots:
    void exitCode20RestartsWithNewWindow()
    {
        int argc = 1;
        char name[] = "tst_programloop";
        char* argv[] = {name, nullptr};

        // One code per run: two restarts, then 3, so the lambda must be called three times and 3
        // must come back.
        const QList<int> exitCodes{kRestartExitCode, kRestartExitCode, 3};
        int runs = 0;
        QList<bool> centred;
        QList<QObject*> applications;
        const int code = RunProgramLoop(argc, argv, [&] {
            auto* window = new QWidget;
            window->resize(300, 200);
            const int exitCode = exitCodes.at(runs++);
            applications << qApp;
            // Fires inside the event loop, after RunProgramLoop has received the window, so its
            // placing and mainWnd can be checked here.
            QTimer::singleShot(0, window, [window, exitCode, &centred] {
                QScreen* screen = QGuiApplication::primaryScreen();
                centred << (window->geometry().center() == screen->availableGeometry().center());
                QVERIFY(Application::mainWnd == window);
                QCoreApplication::exit(exitCode);
            });
            return window;
        });

        QCOMPARE(code, 3);
        QCOMPARE(runs, 3);
        QCOMPARE(centred, QList<bool>({true, true, true}));
        QVERIFY(Application::mainWnd == nullptr);
        QVERIFY(!QCoreApplication::instance());
    }

    void lastWindowClosedEndsWithZero()
    {
        int argc = 1;
        char name[] = "tst_programloop";
        char* argv[] = {name, nullptr};
        int runs = 0;
        const int code = RunProgramLoop(argc, argv, [&] {
            ++runs;
            auto* window = new QWidget;
            // Nobody calls exit here: Qt ends the loop with 0 when the last window closes.
            QTimer::singleShot(0, window, &QWidget::close);
            return window;
        });
        QCOMPARE(code, 0);
        QCOMPARE(runs, 1);
    }

    void restartChoosesTheStartLanguageAgain()
    {
        int argc = 1;
        char name[] = "tst_programloop";
        char* argv[] = {name, nullptr};
        QStringList languagesAtStart;
        int runs = 0;
        RunProgramLoop(argc, argv, [&] {
            // The timer gets its own copy of the run number, as runs has already moved on when it
            // fires: run 0 restarts, run 1 ends with 0.
            const int run = runs++;
            languagesAtStart << Application::GetLanguage();
            // The first run switches language; the restarted one must not inherit it.
            Application::setLanguage("de_DE");
            auto* window = new QWidget;
            QTimer::singleShot(0, window, [run] { QCoreApplication::exit(run == 0 ? kRestartExitCode : 0); });
            return window;
        });
        QCOMPARE(runs, 2);
        QCOMPARE(languagesAtStart, QStringList({"en_US", "en_US"}));
    }
};

int main(int argc, char** argv)
{
    // Must be set before an application object exists, because Qt picks its platform plugin while
    // building one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TestProgramLoop test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_programloop.moc"
