/*
 * Tests the category button and the panel of a category's properties against a model loaded from a
 * program folder on disk. Before each test, init lays a new folder, loads the model from it and
 * hooks the folder chooser, so the tests start from the same catalogue and no real folder dialog
 * opens. The tests find child widgets by object name, drive them with clicks or slot calls, and
 * then compare the category's stored path, the texts shown and the number of UpdatePath signals.
 * The hook and the language are program-wide, so cleanup resets both.
 */
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "core/Application.h"
#include "core/CMessageBox.h"
#include "core/TrevolanResources.h"
#include "model/CCategory.h"
#include "model/CDataModel.h"
#include "model/CXPlaneInstallList.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/CFolderChooser.h"
#include "ui/widgets/KvCategoryTitleLabel.h"
#include "ui/widgets/KvCatLabel.h"
#include "ui/widgets/KvCatPropsLabel.h"

namespace {
// The by-value form gives an empty pixmap when the label has no picture, where the plain Qt 5 call
// gives a pointer that may be null.
QPixmap labelPixmap(const QLabel* label)
{
    return label->pixmap(Qt::ReturnByValue);
}

// Reads the active group by name, so the result does not depend on whether the widget is enabled
// or its window has the focus.
QColor textColor(const QWidget* widget)
{
    return widget->palette().color(QPalette::Active, QPalette::Text);
}

// Records every folder request and answers with a preset folder ("" = cancelled).
struct FolderRequests
{
    QString answer;
    // One entry per request, in order; an empty list proves that no folder was asked for.
    QStringList startFolders;
    QStringList captions;

    // The hook keeps a pointer to this object, so it must stay in place until the hook is removed.
    // The answer is read at each request, so a test can change it after installing.
    void install()
    {
        CFolderChooser::SetHook([this](QWidget*, const QString& caption, const QString& start) {
            captions << caption;
            startFolders << start;
            return answer;
        });
    }
};
} // namespace

class TestCategoryPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_pFolder;
    // Declared after the folder it loads from, so it is also destroyed first when cleanup has not
    // run.
    std::unique_ptr<CDataModel> m_pModel;
    FolderRequests m_Requests;

    // Tests set m_strPath through this pointer and later read back what the panel stored, so both
    // must meet in one object of the model.
    CCategory* category(const char* name) { return m_pModel->GetCategoryByName(name); }

    // Leaves the panel hidden. A test that checks isVisible() has to call show() first, because a
    // child of a hidden window never counts as visible.
    std::unique_ptr<KvCatPropsLabel> makePanel(CCategory* shown)
    {
        auto panel = std::make_unique<KvCatPropsLabel>(nullptr, shown);
        panel->Init();
        return panel;
    }

    // Goes by object name, as the lookups below do; findChild gives null when the name or the type
    // does not match.
    QLineEdit* pathEdit(KvCatPropsLabel& panel) { return panel.findChild<QLineEdit*>("pathEdit"); }
    QLabel* notice(KvCatPropsLabel& panel) { return panel.findChild<QLabel*>("offerNotice"); }
    QPushButton* useButton(KvCatPropsLabel& panel)
    {
        return panel.findChild<QPushButton*>("useInstallButton");
    }
    QComboBox* installs(KvCatPropsLabel& panel) { return panel.findChild<QComboBox*>("installsCmb"); }

    // A simulator folder below the test's program folder, holding "X-Plane.app" unless bEmpty.
    QString laySimulator(const QString& name, bool bEmpty = false)
    {
        const QString folder = m_pFolder->filePath("sims/" + name);
        // mkpath creates the parents too, so one call lays the folder and, inside it, the folder
        // that marks it as a simulator.
        QDir().mkpath(bEmpty ? folder : folder + "/X-Plane.app");
        return folder;
    }
    // Writes X-Plane's install list of `version`, one folder per line as the installer does.
    void writeList(int version, const QStringList& folders)
    {
        QVERIFY(QDir().mkpath(CXPlaneInstallList::ListFolder()));
        QFile list(CXPlaneInstallList::ListPath(version));
        QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The closing slash and the CRLF belong to the list format; the tests expect the folders
        // back without them.
        for (const QString& folder : folders)
            list.write(folder.toUtf8() + "/\r\n");
    }
    QPushButton* changeButton(KvCatPropsLabel& panel)
    {
        return panel.findChild<QPushButton*>("changeButton");
    }

private slots:
    void initTestCase()
    {
        // Must come first: the translations are read from :/lang, which lies in these resources.
        RegisterTrevolanResources();
        Application::loadTranslations(QDir(":/lang"), "en_US");
        QVERIFY2(Application::availableLanguages().contains("de_DE"), "the German catalogue did not load");
        // A real message box would wait for a user and block the run.
        CMessageBox::SetRecording(true);
    }

    void init()
    {
        m_pFolder = std::make_unique<TestProgramFolder>();
        QVERIFY2(m_pFolder->isValid(), qPrintable(m_pFolder->errorString()));
        QVERIFY(mwfixture::layProgramFolder(*m_pFolder));
        // Created only after the folder is laid, since the Init calls load the catalogue and then
        // the user's folders from it.
        m_pModel = std::make_unique<CDataModel>();
        m_pModel->InitBase();
        m_pModel->InitProp();
        m_pModel->InitProductParentCategory();
        // Assigning clears the last test's answer and lists but keeps the object at the address
        // the hook holds.
        m_Requests = FolderRequests();
        m_Requests.install();
    }

    void cleanup()
    {
        // Runs after a failed test as well, so neither the hook nor a German text reaches the next
        // one.
        CFolderChooser::SetHook({});
        mwfixture::switchLanguage("en_US");
        m_pModel.reset();
        m_pFolder.reset();
    }

    // The button finds its category by name and takes the catalogue's spelling; an unknown name
    // leaves it without a category.
    void buttonLooksUpItsCategory()
    {
        KvCatLabel known(nullptr, m_pModel.get());
        known.Init(":/images/XPlane1132.png", ":/images/XPlane1148.png", "X-Plane 11");
        QCOMPARE(known.GetCategory(), category("X-Plane 11"));

        KvCatLabel unknown(nullptr, m_pModel.get());
        unknown.Init(":/images/All32.png", ":/images/All48.png", "Selected");
        QVERIFY(!unknown.GetCategory());
        QCOMPARE(unknown.GetName(), QString("Selected"));
    }

    // Selecting shows the large icon and announces the press; unselecting shows the small, indented
    // icon and announces nothing. Pressing the button selects it.
    void selectionSwapsTheIcons()
    {
        KvCatLabel button(nullptr, m_pModel.get());
        button.Init(":/images/XPlane1132.png", ":/images/XPlane1148.png", "X-Plane 11");
        button.show();
        auto* small = button.findChild<QLabel*>("smallIcon");
        auto* large = button.findChild<QLabel*>("largeIcon");
        auto* title = button.findChild<KvCategoryTitleLabel*>("title");
        QVERIFY(small && large && title);
        QCOMPARE(large->size(), QSize(56, 56));
        QCOMPARE(small->size(), QSize(40, 40));
        QSignalSpy clicked(&button, &KvCatLabel::clicked);

        button.SetSelect(false);
        QVERIFY(small->isVisible() && !large->isVisible());
        QVERIFY(!button.IsSelected());
        QCOMPARE(clicked.count(), 0);
        // Only the growth is checked, not a fixed size, because the base size may depend on the
        // platform: 9 points would become 11.
        const int unselectedSize = title->font().pointSize();

        QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QVERIFY(button.IsSelected());
        QVERIFY(large->isVisible() && !small->isVisible());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(title->font().pointSize(), unselectedSize + 2);

        // Pressing the selected button again announces it again.
        QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(clicked.count(), 2);
    }

    void disabledButtonIgnoresPresses()
    {
        KvCatLabel button(nullptr, m_pModel.get());
        button.Init(":/images/FSX32.png", ":/images/FSX48.png", "FSX");
        button.setEnabled(false);
        button.show();
        QSignalSpy clicked(&button, &KvCatLabel::clicked);
        // QWidget drops mouse events while it is disabled, so the press must not reach the
        // selection code.
        QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(clicked.count(), 0);
        QVERIFY(!button.IsSelected());
    }

    // The lines are painted two pixels high: a dark top row over a lighter one.
    void linesArePainted()
    {
        KvCatLabel button(nullptr, m_pModel.get());
        button.Init(":/images/All32.png", ":/images/All48.png", "All");
        const QImage line = labelPixmap(button.findChild<QLabel*>("topLine")).toImage();
        QCOMPARE(line.size(), QSize(102, 2));
        QCOMPARE(QColor(line.pixel(50, 0)), QColor(80, 80, 90));
        QCOMPARE(QColor(line.pixel(50, 1)), QColor(151, 151, 160));
        // The last column of the 102 pixels, so the line must reach the right end.
        QCOMPARE(QColor(line.pixel(101, 1)), QColor(151, 151, 160));
    }

    void panelRowsFollowTheCategory_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pathRow");
        QTest::newRow("All") << "All" << false;
        QTest::newRow("X-Plane 11") << "X-Plane 11" << true;
        // Has no folder set and still shows the row with an empty text: the kind of category
        // decides, not the stored path.
        QTest::newRow("X-Plane 10") << "X-Plane 10" << true;
    }

    // "All" (and "Selected") have no folder: only the name is shown; a simulator shows its folder.
    void panelRowsFollowTheCategory()
    {
        QFETCH(QString, name);
        QFETCH(bool, pathRow);
        auto panel = makePanel(nullptr);
        panel->show();
        panel->ChangeSelectedCategorySlot(m_pModel->GetCategoryByName(name));
        QCOMPARE(panel->findChild<QLabel*>("nameValue")->text(), name);
        QCOMPARE(pathEdit(*panel)->isVisible(), pathRow);
        QCOMPARE(changeButton(*panel)->isVisible(), pathRow);
        QCOMPARE(panel->findChild<QLabel*>("pathCaption")->isVisible(), pathRow);
        if (pathRow)
            QCOMPARE(pathEdit(*panel)->text(), m_pModel->GetCategoryByName(name)->m_strPath);
    }

    void selectedHasNoFolder()
    {
        // Declared before the panel, which is given its address, so it outlives the panel.
        CCategory selected("Selected");
        auto panel = makePanel(category("X-Plane 11"));
        panel->show();
        panel->ChangeSelectedCategorySlot(&selected);
        QVERIFY(!pathEdit(*panel)->isVisible());
        QVERIFY(!panel->CheckStdCategory());
    }

    // A folder that holds the simulator is dark green; one that does not is red and is kept anyway.
    void folderColour()
    {
        auto panel = makePanel(category("X-Plane 11"));
        QVERIFY(panel->CheckCategoryDir());
        QCOMPARE(textColor(pathEdit(*panel)), QColor(0, 100, 0));

        // The folder exists but holds no X-Plane.app, so red here means wrong contents and not a
        // missing folder.
        const QString empty = m_pFolder->filePath("no simulator here");
        QVERIFY(QDir().mkpath(empty));
        m_Requests.answer = empty;
        QSignalSpy updatePath(panel.get(), &KvCatPropsLabel::UpdatePath);
        QTest::mouseClick(changeButton(*panel), Qt::LeftButton);
        QCOMPARE(updatePath.count(), 1);
        QCOMPARE(category("X-Plane 11")->m_strPath, empty);
        QCOMPARE(textColor(pathEdit(*panel)), QColor(255, 0, 0));
        // A disabled field paints with its own colour group, so the red has to be set there too.
        QCOMPARE(pathEdit(*panel)->palette().color(QPalette::Disabled, QPalette::Text), QColor(255, 0, 0));
    }

    // The dialog starts in the category's folder, or in "/home" without one; cancelling changes and
    // announces nothing.
    void folderDialogStartAndCancel()
    {
        CCategory* xp10 = category("X-Plane 10");
        QVERIFY(xp10->m_strPath.isEmpty());
        auto panel = makePanel(xp10);
        QSignalSpy updatePath(panel.get(), &KvCatPropsLabel::UpdatePath);

        m_Requests.answer.clear();
        QTest::mouseClick(changeButton(*panel), Qt::LeftButton);
        QCOMPARE(m_Requests.startFolders, QStringList{"/home"});
        QCOMPARE(m_Requests.captions, QStringList{"Open Directory"});
        QCOMPARE(updatePath.count(), 0);
        QVERIFY(xp10->m_strPath.isEmpty());

        panel->ChangeSelectedCategorySlot(category("X-Plane 11"));
        QTest::mouseClick(changeButton(*panel), Qt::LeftButton);
        QCOMPARE(m_Requests.startFolders.last(), mwfixture::simulatorPath(*m_pFolder));
        QCOMPARE(updatePath.count(), 0);
    }

    // Choosing the folder that is already set still stores it and announces it once.
    void sameFolderAgainAnnouncesOnce()
    {
        auto panel = makePanel(category("X-Plane 11"));
        QSignalSpy updatePath(panel.get(), &KvCatPropsLabel::UpdatePath);
        m_Requests.answer = mwfixture::simulatorPath(*m_pFolder);
        QTest::mouseClick(changeButton(*panel), Qt::LeftButton);
        // An equal path is not skipped as unchanged, and storing it must not announce twice.
        QCOMPARE(updatePath.count(), 1);
    }

    // Without a category the name is empty and the path row stays as it was.
    void nullCategoryKeepsThePathRow()
    {
        auto panel = makePanel(category("X-Plane 11"));
        panel->show();
        panel->ChangeSelectedCategorySlot(nullptr);
        QCOMPARE(panel->findChild<QLabel*>("nameValue")->text(), QString());
        QVERIFY(pathEdit(*panel)->isVisible());
        // With an answer ready, a request would go through; the empty list shows that the click
        // ended before asking.
        m_Requests.answer = "/tmp";
        QTest::mouseClick(changeButton(*panel), Qt::LeftButton);
        QVERIFY(m_Requests.startFolders.isEmpty());
    }

    // A folder the user set that no longer holds the simulator is kept; the panel names the install the
    // installer lists, and only a click on its button makes it the folder.
    void movedSimulatorIsOfferedNotTaken()
    {
        CCategory* xp11 = category("X-Plane 11");
        const QString moved = m_pFolder->filePath("old place/X-Plane 11");
        xp11->m_strPath = moved;
        const QString found = laySimulator("X-Plane 11 new");
        // The first listed folder holds no simulator and must be passed over. One valid install is
        // left, which gives the notice and button instead of the drop-down.
        writeList(11, {laySimulator("not one", true), found});
        auto panel = makePanel(xp11);
        panel->show();
        QSignalSpy updatePath(panel.get(), &KvCatPropsLabel::UpdatePath);

        QVERIFY(notice(*panel)->isVisible());
        QCOMPARE(notice(*panel)->text(), "X-Plane 11 found at " + QDir::toNativeSeparators(found));
        QVERIFY(useButton(*panel)->isVisible());
        QCOMPARE(useButton(*panel)->text(), QString("Use this folder"));
        QVERIFY(!installs(*panel)->isVisible());
        QCOMPARE(xp11->m_strPath, moved);
        QCOMPARE(textColor(pathEdit(*panel)), QColor(255, 0, 0));
        QCOMPARE(updatePath.count(), 0);

        // The notice contains a path, so it has to be built again from the German text with the
        // same folder put in.
        mwfixture::switchLanguage("de_DE");
        QCOMPARE(notice(*panel)->text(), "X-Plane 11 gefunden in " + QDir::toNativeSeparators(found));
        QCOMPARE(useButton(*panel)->text(), QString("Diesen Ordner verwenden"));
        mwfixture::switchLanguage("en_US");

        QTest::mouseClick(useButton(*panel), Qt::LeftButton);
        QCOMPARE(xp11->m_strPath, found);
        QCOMPARE(pathEdit(*panel)->text(), found);
        QCOMPARE(textColor(pathEdit(*panel)), QColor(0, 100, 0));
        QCOMPARE(updatePath.count(), 1);
        QVERIFY(!notice(*panel)->isVisible());
        QVERIFY(!useButton(*panel)->isVisible());
    }

    // A valid folder of the user's own gets no notice, also when the list names another install.
    void validFolderHasNoOffer()
    {
        // One valid listed install beside a valid folder of the user's own is not enough for the
        // drop-down; severalInstallsInADropDown lists two.
        writeList(11, {laySimulator("Other X-Plane 11")});
        auto panel = makePanel(category("X-Plane 11"));
        panel->show();
        QVERIFY(!notice(*panel)->isVisible());
        QVERIFY(!useButton(*panel)->isVisible());
        QVERIFY(!installs(*panel)->isVisible());
        QCOMPARE(category("X-Plane 11")->m_strPath, mwfixture::simulatorPath(*m_pFolder));
    }

    // Several valid installs of one version are offered in a drop-down that shows the folder in use;
    // choosing another one makes it the folder.
    void severalInstallsInADropDown()
    {
        CCategory* xp11 = category("X-Plane 11");
        const QString first = laySimulator("Steam X-Plane 11");
        const QString second = laySimulator("X-Plane 11 Beta");
        // Four folders are listed and two count: one has no simulator in it and one does not
        // exist. The box keeps the list's order, so `second`, the folder in use, is at index 1.
        writeList(11, {first, laySimulator("empty", true), second, m_pFolder->filePath("sims/gone")});
        xp11->m_strPath = second;
        auto panel = makePanel(xp11);
        panel->show();
        QSignalSpy updatePath(panel.get(), &KvCatPropsLabel::UpdatePath);
        QComboBox* box = installs(*panel);
        QVERIFY(box->isVisible());
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemData(0).toString(), first);
        QCOMPARE(box->itemData(1).toString(), second);
        QCOMPARE(box->currentIndex(), 1);
        QVERIFY(!notice(*panel)->isVisible());

        // Sends the signal a user's choice sends; setCurrentIndex() would not emit activated.
        QVERIFY(QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 0)));
        QCOMPARE(xp11->m_strPath, first);
        QCOMPARE(pathEdit(*panel)->text(), first);
        QCOMPARE(updatePath.count(), 1);
        QCOMPARE(box->currentIndex(), 0);
        // Choosing the folder in use again changes nothing.
        QVERIFY(QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 0)));
        QCOMPARE(updatePath.count(), 1);

        // A folder of the user's own that the list does not name leads the drop-down.
        const QString own = laySimulator("My X-Plane 11");
        xp11->m_strPath = own;
        // The path was changed behind the panel's back, so the category is selected again to make
        // it read the new one. The box then holds the own folder and the two listed ones.
        panel->ChangeSelectedCategorySlot(xp11);
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->itemData(0).toString(), own);
        QCOMPARE(box->currentIndex(), 0);
        // Refilling the box is not a choice, so the count stays at 1.
        QCOMPARE(updatePath.count(), 1);
    }

    // "Find simulators" fills the X-Plane folders that are still empty, announces them to the rows and
    // tells what it found; a second search finds nothing new and announces nothing.
    void findSimulatorsFillsEmptyFolders()
    {
        const QString xp10 = laySimulator("X-Plane 10");
        // The missing folder comes first, so the search must go on to the next line.
        writeList(10, {m_pFolder->filePath("sims/gone"), xp10});
        // X-Plane 11 already has a folder, so this install must not replace it.
        writeList(11, {laySimulator("Another X-Plane 11")});
        auto panel = makePanel(category("All"));
        // The search covers categories other than the one shown, so the panel needs the model
        // here.
        panel->SetDataModel(m_pModel.get());
        panel->show();
        QPushButton* find = panel->findChild<QPushButton*>("findSimulatorsButton");
        QVERIFY(find && find->isVisible());
        QCOMPARE(find->text(), QString("Find simulators"));
        QSignalSpy updatePath(panel.get(), &KvCatPropsLabel::UpdatePath);
        // Drops earlier records, so that the counts below include this test's boxes only.
        CMessageBox::TakeRecords();

        QTest::mouseClick(find, Qt::LeftButton);
        QCOMPARE(category("X-Plane 10")->m_strPath, xp10);
        QCOMPARE(category("X-Plane 11")->m_strPath, mwfixture::simulatorPath(*m_pFolder));
        QCOMPARE(updatePath.count(), 1);
        QList<CMessageBox::Record> records = CMessageBox::TakeRecords();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().title, QString("Find simulators"));
        QCOMPARE(records.first().text, "X-Plane 10 found at " + QDir::toNativeSeparators(xp10));
        QCOMPARE(records.first().icon, QMessageBox::Information);

        QTest::mouseClick(find, Qt::LeftButton);
        QCOMPARE(updatePath.count(), 1);
        records = CMessageBox::TakeRecords();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().text, "No new X-Plane install found in " +
                                           QDir::toNativeSeparators(CXPlaneInstallList::ListFolder()) + ".");
    }

    void languageSwitchResetsTexts()
    {
        auto panel = makePanel(category("All"));
        KvCatLabel button(nullptr, m_pModel.get());
        button.Init(":/images/All32.png", ":/images/All48.png", "All");
        auto* title = button.findChild<QLabel*>("title");
        QCOMPARE(title->text(), QString("All"));

        mwfixture::switchLanguage("de_DE");
        QCOMPARE(title->text(), QString("Alle"));
        QCOMPARE(panel->findChild<QLabel*>("nameValue")->text(), QString("Alle"));
        QCOMPARE(panel->findChild<QLabel*>("titleBar")->text(), QString("Kategorie-Eigenschaften"));
        // QString reads this literal as UTF-8, so the file must stay in that encoding for the
        // umlaut to match.
        QCOMPARE(changeButton(*panel)->text(), QString("Ändern"));
        QCOMPARE(panel->findChild<QLabel*>("pathCaption")->text(), QString("Pfad:"));

        // Going back shows that the texts are made from their keys and not from the German ones on
        // screen.
        mwfixture::switchLanguage("en_US");
        QCOMPARE(title->text(), QString("All"));
        QCOMPARE(panel->findChild<QLabel*>("titleBar")->text(), QString("Category-Properties"));
    }
};

// Creates the QApplication and runs the slots. The .moc include below is needed because a class
// with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestCategoryPanel)
#include "tst_categorypanel.moc"
