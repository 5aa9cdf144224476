/*
 * Runs the whole main window against a throwaway program folder and checks what a user would see
 * after clicks, drags, language switches and a change of day. Before each test a fresh folder with
 * catalogue, properties and simulator is laid out, and the window built afterwards reads its data
 * from there. The tests then press real child widgets found by object name and compare the window,
 * its data model and the product rows, which have to agree. Language, current day, message box
 * records and dialog handler are shared by the whole process, so they are put back after each
 * test.
 */
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

#include <memory>

#include "core/Application.h"
#include "core/CMessageBox.h"
#include "core/TrevolanResources.h"
#include "model/CAiracCalendar.h"
#include "model/CCategory.h"
#include "model/CDataModel.h"
#include "model/CProduct.h"
#include "model/CXPlaneInstallList.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/CDialogRunner.h"
#include "ui/CFolderChooser.h"
#include "ui/TrevolanMainWindow.h"
#include "ui/widgets/CkvActionBtn.h"
#include "ui/widgets/KvCatLabel.h"
#include "ui/widgets/KvCatPropsLabel.h"
#include "ui/widgets/KvProdLabel.h"
#include "ui/widgets/KvProdListLabel.h"
#include "ui/widgets/SystemButton.h"

// Lets a QVariant carry the pointer. QSignalSpy stores signal arguments as QVariants, and
// categoryButtons takes the category out again with value<CCategory*>().
Q_DECLARE_METATYPE(CCategory*)

namespace {
// Sends a mouse event at the screen position `global` to the widget under it, so that it reaches the
// window the way a real one does: through every child that ignores it.
void sendMouse(QWidget* window, QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons)
{
    // childAt wants window coordinates and gives the deepest visible child there, or null where no
    // child lies; the event then goes to the window itself.
    QWidget* target = window->childAt(window->mapFromGlobal(global));
    if (!target)
        target = window;
    // Qt's convention for a move is that no button caused the event, while the buttons held down
    // are still reported in `buttons`.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The local position is worked out afresh for each event, because the window may have moved
    // since the last one and the same screen point then lies elsewhere in it.
    QMouseEvent event(type, target->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    // sendEvent delivers at once, so an event on the stack is enough, and a mouse event that the
    // target ignores is offered to its parents in turn.
    QApplication::sendEvent(target, &event);
}

// Press at `from` (window coordinates), move the pointer by `by` on the screen, release.
void drag(QWidget* window, const QPoint& from, const QPoint& by)
{
    // The path is fixed in screen coordinates before the press. Window coordinates would shift as
    // soon as the window follows the pointer. With the window's origin at (40, 50), a press at
    // (400, 60) starts at (440, 110) and stays tied to that point.
    const QPoint start = window->mapToGlobal(from);
    sendMouse(window, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Two moves show that the distance is not added up twice: a window that added the full
    // distance from the press at each step would end half as far again as `by`.
    sendMouse(window, QEvent::MouseMove, start + by / 2, Qt::LeftButton);
    sendMouse(window, QEvent::MouseMove, start + by, Qt::LeftButton);
    // `buttons` is the state after the event, hence no button on release.
    sendMouse(window, QEvent::MouseButtonRelease, start + by, Qt::NoButton);
}
} // namespace

// A window made by a test is a local of that test, so it is destroyed before cleanup() removes the
// folder. That order matters because the window's destructor writes the properties into the
// folder.
class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_pFolder;

    // The caller owns the window. Pass false to look at the state between construction, which
    // loads the model, and the first show, which rebuilds the update list. After showing, pending
    // events are processed so that tests meet a settled window.
    std::unique_ptr<TrevolanMainWindow> makeWindow(bool bShow = true)
    {
        auto window = std::make_unique<TrevolanMainWindow>();
        if (bShow) {
            window->show();
            QCoreApplication::processEvents();
        }
        return window;
    }

    // Object names keep the untranslated category name, so the lookup also works while the window
    // is in German. A missing button ends the program through qFatal, because QVERIFY returns
    // without a value and cannot be used in a function that returns one.
    KvCatLabel* button(TrevolanMainWindow& window, const char* name)
    {
        auto* found = window.findChild<KvCatLabel*>(QStringLiteral("category ") + name);
        if (!found)
            qFatal("no category button %s", name);
        return found;
    }

    // The names come in the order of the rows, so comparing the result with a list checks the
    // sorting as well as the filter.
    QStringList shownRows(TrevolanMainWindow& window)
    {
        QStringList names;
        for (const KvProdLabel* row : window.GetProductList()->GetRows()) {
            if (row->IsRowVisible())
                names << row->GetProduct()->m_strName;
        }
        return names;
    }

private slots:
    void initTestCase()
    {
        // Has to come first: the translations loaded below are read from the resource path
        // ":/lang".
        RegisterTrevolanResources();
        qRegisterMetaType<CCategory*>();
        Application::loadTranslations(QDir(":/lang"), "en_US");
        QVERIFY2(Application::availableLanguages().contains("de_DE"), "the German catalogue did not load");
        CMessageBox::SetRecording(true);
    }

    // Runs before every test function and every data row, so a file that one row changes does not
    // reach the next. It must finish before makeWindow(), which reads the files laid here.
    void init()
    {
        m_pFolder = std::make_unique<TestProgramFolder>();
        QVERIFY2(m_pFolder->isValid(), qPrintable(m_pFolder->errorString()));
        QVERIFY(mwfixture::layProgramFolder(*m_pFolder));
    }

    // Runs even when a test has failed, which is why shared state is put back here and not at the
    // end of the tests. The handler set in toolButtons refers to a local list of that test and
    // must not outlive it for long.
    void cleanup()
    {
        CDialogRunner::SetHandler({});
        mwfixture::switchLanguage("en_US");
        CAiracCalendar::SetToday(QDate());
        CMessageBox::TakeRecords();
        m_pFolder.reset();
    }

    // The window reads the catalogue and the properties, shows every product and starts with "All".
    void startsWithAllCurrent()
    {
        auto window = makeWindow();
        CDataModel* model = window->GetDataModel();
        QCOMPARE(model->GetProductListSize(), 4);
        QCOMPARE(model->GetCategoryByName("X-Plane 11")->m_strPath, mwfixture::simulatorPath(*m_pFolder));
        // These are pointer comparisons: window and panel have to hold the model's own category
        // object, not merely one of the same name.
        QCOMPARE(window->GetCurrentCategory(), model->GetCategoryByName("All"));
        QCOMPARE(window->GetCategoryPanel()->GetCategory(), model->GetCategoryByName("All"));
        QCOMPARE(shownRows(*window).size(), 4);
        QVERIFY(button(*window, "All")->IsSelected());
        for (const char* other : {"Selected", "X-Plane 10", "X-Plane 11", "X-Plane 12", "FSX", "FS2004",
                                  "Prepar3D v2", "Prepar3D v3", "Prepar3D v4"})
            QVERIFY2(!button(*window, other)->IsSelected(), other);
        QCOMPARE(window->findChild<QLabel*>("versionLabel")->text(), QString("V. 2.3.4.5"));
        QVERIFY(CMessageBox::Records().isEmpty());
    }

    // The two kinds of empty row list differ: "Selected" is enabled and really shows nothing as
    // long as no product is ticked, whereas for a disabled button the list is not looked at, since
    // the test returns earlier.
    void categoryButtons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("X-Plane 11") << "X-Plane 11" << true
                                    << QStringList{"Alpha Default Data", "Bravo Default Aircraft",
                                                   "Charlie A320"};
        QTest::newRow("X-Plane 10") << "X-Plane 10" << true << QStringList{"Delta Ten"};
        QTest::newRow("Selected (none ticked)") << "Selected" << true << QStringList();
        QTest::newRow("FSX disabled") << "FSX" << false << QStringList();
        QTest::newRow("Prepar3D v4 disabled") << "Prepar3D v4" << false << QStringList();
    }

    // A press on an enabled button makes its category current, announces it once, unselects every other
    // button and filters the rows; a disabled button ignores the press.
    void categoryButtons()
    {
        QFETCH(QString, name);
        QFETCH(bool, enabled);
        QFETCH(QStringList, rows);
        auto window = makeWindow();
        KvCatLabel* chosen = button(*window, qPrintable(name));
        QCOMPARE(chosen->isEnabled(), enabled);
        // The spy has to exist before the click, as it counts only what is emitted during its
        // life.
        QSignalSpy announced(window.get(), &TrevolanMainWindow::ChangeSelectedCategory);
        QTest::mouseClick(chosen, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        // A disabled button must leave everything as it was at the start: no signal, "All" still
        // selected and still current.
        if (!enabled) {
            QCOMPARE(announced.count(), 0);
            QVERIFY(button(*window, "All")->IsSelected());
            QCOMPARE(window->GetCurrentCategory()->m_strName, QString("All"));
            return;
        }
        QCOMPARE(announced.count(), 1);
        auto* category = announced.first().first().value<CCategory*>();
        QVERIFY(category);
        QCOMPARE(category->m_strName, name);
        QCOMPARE(window->GetCurrentCategory(), category);
        QCOMPARE(window->GetCategoryPanel()->GetCategory(), category);
        QCOMPARE(window->GetProductList()->GetCategoryFilter(), name);
        QCOMPARE(shownRows(*window), rows);
        QVERIFY(chosen->IsSelected());
        QVERIFY(!button(*window, "All")->IsSelected());
    }

    // "Selected" lists the ticked products; the update list is rebuilt when the window is shown, so a
    // ticked product brings its install group along.
    void selectedListsTheUpdateList()
    {
        // Written before the window is built, since the model reads it during construction. It
        // replaces the whole file of the fixture, so the simulator path has to be given again
        // beside the one ticked product.
        QVERIFY(m_pFolder->write("bin/prop_ini.xml",
                                 "<?xml version=\"1.0\"?><data><categories><name>X-Plane 11</name><path>" +
                                     mwfixture::simulatorPath(*m_pFolder).toUtf8() +
                                     "</path></categories><products><name>Alpha Default Data</name>"
                                     "<update>true</update></products></data>"));
        auto window = makeWindow(false);
        QVERIFY(!window->GetDataModel()->GetProductByName("Bravo Default Aircraft")->m_bUpdate);
        // show() delivers the show event before it returns, so the next line can check the rebuilt
        // update list without running the event loop.
        window->show();
        QVERIFY(window->GetDataModel()->GetProductByName("Bravo Default Aircraft")->m_bUpdate);
        QTest::mouseClick(button(*window, "Selected"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QCOMPARE(window->GetCurrentCategory()->m_strName, QString("Selected"));
        // "Charlie A320" is an X-Plane 11 product too but stays out, so the tick spreads within
        // the install group and not over the whole category.
        QCOMPARE(shownRows(*window), (QStringList{"Alpha Default Data", "Bravo Default Aircraft"}));
    }

    // SelectCategory announces without touching the buttons.
    void selectCategoryLeavesTheButtons()
    {
        auto window = makeWindow();
        CCategory* xp10 = window->GetDataModel()->GetCategoryByName("X-Plane 10");
        QSignalSpy announced(window.get(), &TrevolanMainWindow::ChangeSelectedCategory);
        // The rows and the current category follow this call, while the selected look of the
        // buttons belongs to the click. A caller that wants both to match has to see to the
        // buttons itself.
        window->SelectCategory(xp10);
        QCOMPARE(announced.count(), 1);
        QCOMPARE(window->GetCurrentCategory(), xp10);
        QCOMPARE(shownRows(*window), QStringList{"Delta Ten"});
        QVERIFY(button(*window, "All")->IsSelected());
        QVERIFY(!button(*window, "X-Plane 10")->IsSelected());
    }

    // The data set filter narrows the rows; showing the window again drops it although the combo box
    // keeps its entry.
    void datasetFilterAndShowAgain()
    {
        auto window = makeWindow();
        auto* filter = window->findChild<QComboBox*>("filterCmb");
        QCOMPARE(filter->itemText(0), QString("All"));
        filter->setCurrentIndex(filter->findText("FF_A320"));
        QCOMPARE(window->GetProductList()->GetDatasetFilter(), QString("FF_A320"));
        QCOMPARE(shownRows(*window), QStringList{"Charlie A320"});

        // Hiding and showing gives the window a second show event, and that event is what sets the
        // filter back to "All".
        window->hide();
        window->show();
        QCOMPARE(window->GetProductList()->GetDatasetFilter(), QString("All"));
        QCOMPARE(filter->currentText(), QString("FF_A320"));
        QCOMPARE(shownRows(*window).size(), 4);
    }

    void dragging_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<bool>("moves");
        QTest::newRow("title area") << QPoint(400, 60) << QPoint(30, 25) << true;
        QTest::newRow("top edge") << QPoint(300, 2) << QPoint(-20, 10) << true;
        // 111 lies outside the area whichever way its edge is counted. The last row starts at y =
        // 300 and ends at y = 50, inside the area, and still must not move the window: where the
        // press fell decides, not where the pointer goes.
        QTest::newRow("just below the top area") << QPoint(400, 111) << QPoint(30, 25) << false;
        QTest::newRow("product list") << QPoint(500, 300) << QPoint(30, 25) << false;
        QTest::newRow("from the list into the top area") << QPoint(500, 300) << QPoint(0, -250) << false;
    }

    // Only a press in the top 110 pixels drags the window.
    void dragging()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, by);
        QFETCH(bool, moves);
        auto window = makeWindow();
        // Away from the corner, so that the drag to the left stays on the screen: (40, 50) moved
        // by (-20, 10) gives (20, 60). The position is then read back rather than assumed.
        window->move(40, 50);
        const QPoint before = window->pos();
        drag(window.get(), from, by);
        QCOMPARE(window->pos(), moves ? before + by : before);
    }

    // Maximise fills the available screen and swaps the buttons; restore returns to the geometry before.
    void maximiseAndRestore()
    {
        auto window = makeWindow();
        // On a small screen the window already has the full available size, so only this offset
        // position tells the restored geometry from the maximised one.
        window->move(33, 44);
        const QRect before = window->geometry();
        auto* maxi = window->findChild<SystemButton*>("maxiButton");
        auto* norm = window->findChild<SystemButton*>("normButton");
        QVERIFY(maxi->isVisible() && !norm->isVisible());

        QTest::mouseClick(maxi, Qt::LeftButton, Qt::NoModifier, QPoint(16, 9));
        QCOMPARE(window->geometry(), QGuiApplication::primaryScreen()->availableGeometry());
        QVERIFY(!maxi->isVisible() && norm->isVisible());

        QTest::mouseClick(norm, Qt::LeftButton, Qt::NoModifier, QPoint(16, 9));
        QCOMPARE(window->geometry(), before);
        QVERIFY(maxi->isVisible() && !norm->isVisible());
    }

    // On a screen smaller than the window's minimum (the offscreen screen is 800 x 600) the minimum is
    // the available area, and the window opens filling it, never larger.
    void sizeOnASmallScreen()
    {
        auto window = makeWindow();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // A precondition of the test: on a screen of 930 x 840 or more the comparisons below would
        // not apply, so it stops here with a clear reason.
        QVERIFY(available.width() < 930 && available.height() < 840);
        QCOMPARE(window->minimumSize(), available.size());
        QCOMPARE(window->size(), available.size());
    }

    void closeButtonAndModelCloseTheWindow()
    {
        auto window = makeWindow();
        QTest::mouseClick(window->findChild<SystemButton*>("closeButton"), Qt::LeftButton, Qt::NoModifier,
                          QPoint(16, 9));
        QVERIFY(!window->isVisible());
        // Closing only hides the window. It has to stay alive, because the unique_ptr owns it and
        // would otherwise delete it a second time.
        window->show();
        // The model's signal stands for a request to quit from inside the program. Its effect is
        // checked on the next line with no event loop in between, so it must act at once.
        emit window->GetDataModel()->SignalCloseApplication();
        QVERIFY(!window->isVisible());
    }

    // Closing the window writes the properties, with a folder changed in the meantime.
    void destructorSavesTheProperties()
    {
        // With the fixture's file gone, whatever is read at the end was written by this window.
        // remove() also fails if the file was not there to begin with.
        QVERIFY(QFile::remove(m_pFolder->filePath("bin/prop_ini.xml")));
        auto window = makeWindow();
        const QString folder = m_pFolder->filePath("elsewhere/X-Plane 11");
        window->GetDataModel()->GetCategoryByName("X-Plane 11")->m_strPath = folder;
        // Destroying the window does the saving. The model is reached through the window, so
        // neither may be used after this line. The new folder is never created on disk; its path
        // is saved all the same.
        window.reset();
        const QByteArray saved = m_pFolder->read("bin/prop_ini.xml");
        QVERIFY2(saved.contains(folder.toUtf8()), saved.constData());
    }

    // Reset and RemoveBackup of the tool row act on the update list: with nothing ticked each tells
    // the user so; with a ticked product the dialog opens for the whole list.
    void toolButtons()
    {
        auto window = makeWindow();
        QTest::mouseClick(window->findChild<CkvActionBtn*>("resetButton"), Qt::LeftButton, Qt::NoModifier,
                          QPoint(20, 20));
        QTest::mouseClick(window->findChild<CkvActionBtn*>("removeBackupButton"), Qt::LeftButton,
                          Qt::NoModifier, QPoint(20, 20));
        const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.at(0).icon, QMessageBox::Critical);

        QStringList dialogs;
        // Takes the place of running the dialog, which would wait for a user. It notes the class
        // name and answers as if the dialog had been cancelled.
        CDialogRunner::SetHandler([&](QDialog* dialog) {
            dialogs << dialog->metaObject()->className();
            return int(QDialog::Rejected);
        });
        window->GetDataModel()->GetProductByName("Charlie A320")->SetUpdate(true);
        // Plants a single chosen product that is not ticked. The tool row works on the whole
        // update list, so the click has to clear this pointer; left in place, it would limit the
        // action to "Delta Ten".
        window->GetDataModel()->m_DSVersion.m_pSelProduct =
            window->GetDataModel()->GetProductByName("Delta Ten");
        QTest::mouseClick(window->findChild<CkvActionBtn*>("resetButton"), Qt::LeftButton, Qt::NoModifier,
                          QPoint(20, 20));
        QCOMPARE(dialogs, QStringList{"DlgResetDataset"});
        QVERIFY(!window->GetDataModel()->m_DSVersion.m_pSelProduct);

        // Update searches for the whole update list, as asked for by the user.
        window->GetDataModel()->m_DSVersion.m_pSelProduct =
            window->GetDataModel()->GetProductByName("Delta Ten");
        // Set to false first, so that the true found afterwards can only come from the click.
        window->GetDataModel()->m_DSVersion.m_bManualSearch = false;
        QTest::mouseClick(window->findChild<CkvActionBtn*>("updateButton"), Qt::LeftButton, Qt::NoModifier,
                          QPoint(20, 20));
        QVERIFY(!window->GetDataModel()->m_DSVersion.m_pSelProduct);
        QVERIFY(window->GetDataModel()->m_DSVersion.m_bManualSearch);
    }

    // A simulator folder chosen in the properties panel reaches every row.
    void newSimulatorFolderReachesTheRows()
    {
        auto window = makeWindow();
        const QString moved = m_pFolder->filePath("moved/X-Plane 11");
        QVERIFY(QDir().mkpath(moved + "/X-Plane.app"));
        QVERIFY(
            mwfixture::writeFile(moved + "/Custom Data/cycle_info.txt", mwfixture::cycleFile("1905", "3")));
        // Answers the folder question without a dialog, whatever parent, title and start folder
        // are passed.
        CFolderChooser::SetHook([&](QWidget*, const QString&, const QString&) { return moved; });
        // The change button acts on the category shown in the panel, so X-Plane 11 has to be made
        // current first.
        QTest::mouseClick(button(*window, "X-Plane 11"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QTest::mouseClick(window->GetCategoryPanel()->findChild<QPushButton*>("changeButton"),
                          Qt::LeftButton);
        // Taken back before any comparison: a failing QCOMPARE leaves the function at once,
        // cleanup() does not touch this hook, and the lambda refers to the local `moved`.
        CFolderChooser::SetHook({});

        QCOMPARE(window->GetDataModel()->GetCategoryByName("X-Plane 11")->m_strPath, moved);
        for (const KvProdLabel* row : window->GetProductList()->GetRows()) {
            if (row->GetProduct()->m_strName != "Alpha Default Data")
                continue;
            // The row derives its own folder from the simulator's and reads the cycle there again:
            // "1905" and "3" in the new file become "V. 1905 R. 3".
            QCOMPARE(row->findChild<QLineEdit*>("pathEdit")->text(), moved + "/Custom Data");
            QCOMPARE(row->findChild<QLabel*>("cycleLabel")->text(),
                     QString("- installed ( V. 1905 R. 3 ), backup ( not found ) -"));
        }
    }

    // With the shipped catalogue, an X-Plane 12 install that X-Plane's installer lists is found at
    // start; its button shows the X-Plane 12 products with their folders below it.
    void shippedCatalogueFindsXPlane12()
    {
        QFile shipped(TREVOLAN_SOURCE_DIR "/dist/bin/base_ini.xml");
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QVERIFY(m_pFolder->write("bin/base_ini.xml", shipped.readAll()));
        // Switches the automatic updates off and names no simulator folder, so the X-Plane 12 path
        // expected below can only come from the installer's list.
        QVERIFY(m_pFolder->write("bin/prop_ini.xml",
                                 "<?xml version=\"1.0\"?><data><App><DSAutoUpdate>0"
                                 "</DSAutoUpdate><TrevolanAutoUpdate>0</TrevolanAutoUpdate>"
                                 "</App></data>"));
        const QString sim = m_pFolder->filePath("Sims/X-Plane 12");
        QVERIFY(QDir().mkpath(sim + "/X-Plane.app"));
        QVERIFY(mwfixture::writeFile(sim + "/Custom Data/cycle_info.txt", mwfixture::cycleFile("2402", "1")));
        // The line ends in a slash and a Windows line break. Both must be stripped, since the
        // category's path is compared with the bare folder.
        QVERIFY(mwfixture::writeFile(CXPlaneInstallList::ListPath(12), sim.toUtf8() + "/\r\n"));

        auto window = makeWindow();
        QCOMPARE(window->GetDataModel()->GetCategoryByName("X-Plane 12")->m_strPath, sim);
        KvCatLabel* xp12 = button(*window, "X-Plane 12");
        QVERIFY(xp12->isEnabled());
        QTest::mouseClick(xp12, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QCOMPARE(window->GetCurrentCategory()->m_strName, QString("X-Plane 12"));
        QCOMPARE(shownRows(*window),
                 (QStringList{"FlightFactor A320 XP12", "Norrvik CRJ-700 XP12", "X-Plane 12 Default Aircraft",
                              "X-Plane 12 Default Data", "X-Plane 12 GNS430"}));
        for (const KvProdLabel* row : window->GetProductList()->GetRows()) {
            if (row->GetProduct()->m_strName != "X-Plane 12 Default Data")
                continue;
            QCOMPARE(row->findChild<QLineEdit*>("pathEdit")->text(), sim + "/Custom Data");
            QCOMPARE(row->findChild<QLabel*>("cycleLabel")->text(),
                     QString("- installed ( V. 2402 R. 1 ), backup ( not found ) -"));
        }
        QCOMPARE(window->GetCategoryPanel()->findChild<QLineEdit*>("pathEdit")->text(), sim);
    }

    // Beside "Ready" the status line names the cycle in force with its dates and the next cycle; a
    // new day tells it, and every row's validity, again.
    void statusLineNamesTheCycleInForce()
    {
        // Set before the window is built, because the status line is already filled when the
        // window first appears. A cycle lasts 28 days: 26 Nov plus 28 is 24 Dec, and 28 more is 21
        // Jan. From 18 Dec six days remain, hence "expires in 6 days".
        CAiracCalendar::SetToday(QDate(2026, 12, 18));
        QVERIFY(mwfixture::writeFile(mwfixture::simulatorPath(*m_pFolder) + "/Custom Data/cycle_info.txt",
                                     mwfixture::cycleFile("2612", "1")));
        auto window = makeWindow();
        auto* cycleStatus = window->findChild<QLabel*>("cycleStatusLabel");
        QVERIFY(cycleStatus && cycleStatus->isVisible());
        QCOMPARE(window->findChild<QLabel*>("statusLabel")->text(), QString("Ready"));
        QCOMPARE(cycleStatus->text(), QString("AIRAC cycle in force: 2612 (26 Nov 2026 to 24 Dec 2026)   |   "
                                              "next cycle: 2613 from 24 Dec 2026"));
        QCOMPARE(cycleStatus->font(), window->findChild<QLabel*>("statusLabel")->font());

        mwfixture::switchLanguage("de_DE");
        // Not only the words change with the language but also the date format, from "26 Nov 2026"
        // to "26.11.2026".
        QCOMPARE(cycleStatus->text(),
                 QString::fromUtf8("Gültiger AIRAC-Zyklus: 2612 (26.11.2026 bis 24.12.2026)   |   "
                                   "nächster Zyklus: 2613 ab 24.12.2026"));
        mwfixture::switchLanguage("en_US");

        KvProdLabel* alpha = nullptr;
        for (KvProdLabel* row : window->GetProductList()->GetRows()) {
            if (row->GetProduct()->m_strName == "Alpha Default Data")
                alpha = row;
        }
        QVERIFY(alpha);
        QCOMPARE(alpha->findChild<QLabel*>("validityLabel")->text(), QString("expires in 6 days"));
        // The changeover day itself: 24 Dec already belongs to 2613, so the end date shown for
        // 2612 is the first day on which it no longer holds. The slot is called by hand instead of
        // waiting for midnight.
        CAiracCalendar::SetToday(QDate(2026, 12, 24));
        window->DayChangedSlot();
        QCOMPARE(cycleStatus->text(), QString("AIRAC cycle in force: 2613 (24 Dec 2026 to 21 Jan 2027)   |   "
                                              "next cycle: 2701 from 21 Jan 2027"));
        QCOMPARE(alpha->findChild<QLabel*>("validityLabel")->text(), QString("expired on 24 Dec 2026"));
    }

    // Every text of the window's own follows the language.
    void languageSwitchResetsTexts()
    {
        auto window = makeWindow();
        auto* filterLabel = window->findChild<QLabel*>("filterLabel");
        auto* filter = window->findChild<QComboBox*>("filterCmb");
        QCOMPARE(filterLabel->text(), QString("Dataset-Filter"));

        mwfixture::switchLanguage("de_DE");
        QCOMPARE(filterLabel->text(), QString("Datensatz-Filter"));
        QCOMPARE(filter->itemText(0), QString("Alle"));
        QCOMPARE(button(*window, "All")->findChild<QLabel*>("title")->text(), QString("Alle"));
        QCOMPARE(button(*window, "Selected")->findChild<QLabel*>("title")->text(), QString("Ausgewählt"));
        QCOMPARE(window->findChild<QLabel*>("titleBar")->text(), QString("Kategorie-Eigenschaften"));
        QCOMPARE(window->findChild<CkvActionBtn*>("resetButton")->findChild<QLabel*>("textLabel")->text(),
                 QString("Zurücksetzen"));
        QCOMPARE(window->findChild<QLabel*>("statusLabel")->text(), QString("Bereit"));
        // The longer German texts still fit: the window grows where it must.
        // The window takes the width its German content needs (as far as the screen allows).
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        // A lambda, so the width is measured anew on each try while the layout is still adapting
        // to the longer texts. It is capped at the screen, beyond which the window does not grow.
        const auto needed = [&] {
            return window->centralWidget()->layout()->totalMinimumSize().boundedTo(screen).width();
        };
        // Layout changes arrive through posted events, so the check is repeated with the event
        // loop running until it holds or times out.
        QTRY_VERIFY(window->minimumWidth() >= needed() && window->width() >= needed());

        mwfixture::switchLanguage("en_US");
        QCOMPARE(filterLabel->text(), QString("Dataset-Filter"));
        QCOMPARE(button(*window, "All")->findChild<QLabel*>("title")->text(), QString("All"));
        QCOMPARE(window->findChild<QLabel*>("statusLabel")->text(), QString("Ready"));
    }

    void windowsOnlyCategoriesSayWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        for (const char* prepar3d : {"Prepar3D v2", "Prepar3D v3", "Prepar3D v4"})
            QTest::newRow(prepar3d) << prepar3d << "Prepar3D runs on Windows only"
                                    << QString::fromUtf8("Prepar3D läuft nur unter Windows");
        QTest::newRow("FSX") << "FSX"
                             << "FSX runs on Windows only"
                             << QString::fromUtf8("FSX läuft nur unter Windows");
        QTest::newRow("FS2004") << "FS2004"
                                << "FS2004 runs on Windows only"
                                << QString::fromUtf8("FS2004 läuft nur unter Windows");
        // The counterexample: empty texts mean no tip in either language, and the test also reads
        // the empty English text as "this button is enabled".
        QTest::newRow("X-Plane 11 is offered") << "X-Plane 11" << QString() << QString();
    }

    // The greyed-out buttons of the Windows simulators say why they cannot be chosen, in the language
    // shown; the tip comes up over the button's parts as well.
    void windowsOnlyCategoriesSayWhy()
    {
        QFETCH(QString, name);
        QFETCH(QString, english);
        QFETCH(QString, german);
        auto window = makeWindow();
        KvCatLabel* category = button(*window, qPrintable(name));
        QCOMPARE(category->isEnabled(), english.isEmpty());
        QCOMPARE(category->toolTip(), english);
        if (!english.isEmpty()) {
            QWidget* title = category->findChild<QLabel*>("title");
            QVERIFY(title && !title->isEnabled());
            // Sent to the title label and not to the button: a tip event that a child leaves
            // unhandled is passed up to its parent, and this shows that the button's tip appears
            // over its parts too.
            QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), title->mapToGlobal(QPoint(2, 2)));
            QCoreApplication::sendEvent(title, &help);
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), english);
            QToolTip::hideText();
        }

        mwfixture::switchLanguage("de_DE");
        QCOMPARE(category->toolTip(), german);
    }
};

// Creates the QApplication that widgets need, then runs the slots. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
