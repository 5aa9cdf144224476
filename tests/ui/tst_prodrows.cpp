/*
 * Tests a single product row and the list of rows against a real data model. For each test, init()
 * lays a fresh program folder, builds the model from it and hooks the folder chooser. The test
 * then makes a KvProdLabel or KvProdListLabel over that model, drives it by clicks, slot calls or
 * changes to the model, and reads the result from child widgets found by object name. Language,
 * today's date, the chooser hook and the recorded message boxes are shared by the whole process,
 * so cleanup() puts them back after each test.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "core/Application.h"
#include "core/CMessageBox.h"
#include "core/TrevolanResources.h"
#include "model/CAiracCalendar.h"
#include "model/CCategory.h"
#include "model/CDataModel.h"
#include "model/CProduct.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/CDialogRunner.h"
#include "ui/CFolderChooser.h"
#include "ui/widgets/KvProdLabel.h"
#include "ui/widgets/KvProdListLabel.h"
#include "ui/widgets/SystemButton.h"

namespace {
// Reads the Text role, which line edits draw with. The labels in these tests are checked through
// WindowText instead, so this helper does not suit them.
QColor textColor(const QWidget* widget)
{
    return widget->palette().color(QPalette::Active, QPalette::Text);
}

// Path colours are compared for an exact match, so another shade in the row needs the same change
// here.
const QColor kGreen(0, 100, 0);
const QColor kRed(255, 0, 0);
} // namespace

// Members are destroyed in reverse order of declaration, so the model goes before the folder it
// was built from. cleanup() keeps the same order.
class TestProdRows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_pFolder;
    std::unique_ptr<CDataModel> m_pModel;
    // The start folder of each chooser request, in call order. folderDialogStart() reads it to see
    // where the dialog would have opened.
    QStringList m_StartFolders;
    // What the chooser hook returns. It is empty after init(), which stands for a cancelled
    // dialog; a test sets it before the click that is to choose a folder.
    QString m_strAnswer;

    // Must run after the program folder has been laid. InitDSVersion() is not part of it, so a
    // test that works with m_DSVersion, such as commands(), calls that itself.
    void buildModel()
    {
        m_pModel = std::make_unique<CDataModel>();
        m_pModel->InitBase();
        m_pModel->InitProp();
        m_pModel->InitProductParentCategory();
    }

    // The callers use the result without a null check, so the name has to be one of the products
    // in the laid folder or one that the test has added.
    CProduct* product(const char* name) { return m_pModel->GetProductByName(name); }

    // Returns the first row whose product has this name, or null if there is none. part() calls
    // straight through the row, so pass it only names that are known to have a row.
    KvProdLabel* rowOf(KvProdListLabel& list, const char* name)
    {
        for (KvProdLabel* row : list.GetRows()) {
            if (row->GetProduct() && row->GetProduct()->m_strName == name)
                return row;
        }
        return nullptr;
    }

    // Names come in row order, so a comparison with an expected list checks the sorting as well as
    // the choice. IsRowVisible() is asked because filters() never shows the list on screen, where
    // isVisible() would be false for each row.
    QStringList shownNames(const KvProdListLabel& list)
    {
        QStringList names;
        for (const KvProdLabel* row : list.GetRows()) {
            if (row->IsRowVisible())
                names << row->GetProduct()->m_strName;
        }
        return names;
    }

    // Finds a child by type and object name, so renaming a part in the row breaks the tests here.
    // It ends the program with qFatal() because QVERIFY returns from a void function and cannot be
    // used where a value must be returned.
    template <typename T> T* part(KvProdLabel* row, const char* name)
    {
        T* widget = row->findChild<T*>(name);
        if (!widget)
            qFatal("row part %s missing", name);
        return widget;
    }

    // The state icons shown (by state value).
    QList<int> shownStateIcons(KvProdLabel* row)
    {
        QList<int> shown;
        // State 0 has no icon, so the search starts at 1. An icon that cannot be found counts as
        // not shown.
        for (int state = 1; state <= KvProdLabel::st_nStateIconCount; ++state) {
            auto* icon = row->findChild<QLabel*>(QString("stateIcon%1").arg(state));
            // isVisibleTo(row) tells whether the icon would show if the row did. stateIcon() never
            // shows its row, and isVisible() would be false for all icons there.
            if (icon && icon->isVisibleTo(row))
                shown << state;
        }
        return shown;
    }

private slots:
    void initTestCase()
    {
        // Has to come first, since the translations on the next line are read from the resource
        // path ":/lang".
        RegisterTrevolanResources();
        Application::loadTranslations(QDir(":/lang"), "en_US");
        QVERIFY2(Application::availableLanguages().contains("de_DE"), "the German catalogue did not load");
        // Stays on for the whole run; cleanup() takes the records out after each test so that they
        // do not pile up.
        CMessageBox::SetRecording(true);
    }

    void init()
    {
        // Folder, files, model: each step needs the one before it, as the model is built from the
        // files laid here.
        m_pFolder = std::make_unique<TestProgramFolder>();
        QVERIFY2(m_pFolder->isValid(), qPrintable(m_pFolder->errorString()));
        QVERIFY(mwfixture::layProgramFolder(*m_pFolder));
        buildModel();
        m_StartFolders.clear();
        m_strAnswer.clear();
        // The answer is read at the moment of the call, so a test can change m_strAnswer between
        // two clicks without setting a new hook.
        CFolderChooser::SetHook([this](QWidget*, const QString&, const QString& start) {
            m_StartFolders << start;
            return m_strAnswer;
        });
    }

    // Qt Test runs this after a failed test too. Shared state is therefore restored here and not
    // at the end of a test, where a failed check would skip it.
    void cleanup()
    {
        CFolderChooser::SetHook({});
        // The expected texts are English unless a data row names another language, so a test that
        // ended in German must not pass that on.
        mwfixture::switchLanguage("en_US");
        // A null date replaces the day that a validity test has fixed, so that 18 Dec 2026 does
        // not carry over into the next test.
        CAiracCalendar::SetToday(QDate());
        CMessageBox::TakeRecords();
        m_pModel.reset();
        m_pFolder.reset();
    }

    // Each row gives a category, a data set, the products marked for update beforehand, and the
    // names that must be left, in row order.
    void filters_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("shown");

        // The four products of the laid folder. Alpha and Bravo take XP11_Native and Charlie
        // FF_A320, all under X-Plane 11; Delta takes XP10_Native under X-Plane 10.
        const QStringList all = {"Alpha Default Data", "Bravo Default Aircraft", "Charlie A320", "Delta Ten"};
        QTest::newRow("all") << "All"
                             << "All" << QStringList() << all;
        QTest::newRow("one simulator")
            << "X-Plane 11"
            << "All" << QStringList()
            << QStringList{"Alpha Default Data", "Bravo Default Aircraft", "Charlie A320"};
        QTest::newRow("simulator and data set") << "X-Plane 11"
                                                << "FF_A320" << QStringList() << QStringList{"Charlie A320"};
        QTest::newRow("data set only")
            << "All"
            << "XP11_Native" << QStringList() << QStringList{"Alpha Default Data", "Bravo Default Aircraft"};
        QTest::newRow("other simulator") << "X-Plane 10"
                                         << "All" << QStringList() << QStringList{"Delta Ten"};
        // Each filter alone would leave one row, X-Plane 10 Delta and FF_A320 Charlie. Both must
        // match, so nothing is left.
        QTest::newRow("no match") << "X-Plane 10"
                                  << "FF_A320" << QStringList() << QStringList();
        QTest::newRow("simulator without products") << "FSX"
                                                    << "All" << QStringList() << QStringList();
        // Charlie and Delta belong to different simulators, which shows that "Selected" goes by
        // the update mark alone.
        QTest::newRow("selected") << "Selected"
                                  << "All" << QStringList{"Charlie A320", "Delta Ten"}
                                  << QStringList{"Charlie A320", "Delta Ten"};
        QTest::newRow("selected and data set")
            << "Selected"
            << "XP10_Native" << QStringList{"Charlie A320", "Delta Ten"} << QStringList{"Delta Ten"};
        // An empty name makes filters() pass a null category, which must leave no row and not
        // count as "All".
        QTest::newRow("no such category") << ""
                                          << "All" << QStringList() << QStringList();
    }

    // Rows are shown exactly when they match the category and the data set filter.
    void filters()
    {
        QFETCH(QString, category);
        QFETCH(QString, dataset);
        QFETCH(QStringList, selected);
        QFETCH(QStringList, shown);
        // The marks are set before the list exists, so the filter has to find them in the model
        // and cannot depend on a click in a row.
        for (const QString& name : selected)
            m_pModel->GetProductByName(name)->SetUpdate(true);
        KvProdListLabel list(nullptr, m_pModel.get());
        // One row per product, whatever is filtered later: filtering hides rows and does not
        // remove them, which the last check of this test relies on too.
        QCOMPARE(list.GetRows().size(), 4);

        // "Selected" is not looked up in the model like the other categories, so the test makes
        // its own object for it.
        CCategory updateList("Selected");
        CCategory* chosen = nullptr;
        if (category == "Selected")
            chosen = &updateList;
        else if (!category.isEmpty())
            chosen = m_pModel->GetCategoryByName(category);
        list.ChangeCategorySlot(chosen);
        list.ChangeDatasetFilterSlot(dataset);
        QCOMPARE(shownNames(list), shown);

        // Back to no filter at all.
        list.ChangeCategorySlot(m_pModel->GetCategoryByName("All"));
        list.ChangeDatasetFilterSlot("All");
        QCOMPARE(list.GetRows().size(), shownNames(list).size());
    }

    // An unticked product leaves "Selected" at the next filter update; a product without a name has
    // no row.
    void selectedListFollowsTheSelectBoxes()
    {
        // This fifth product has an empty name. It is added before the list is built, and the list
        // must still have four rows.
        m_pModel->m_ProductList.Add(QString());
        KvProdListLabel list(nullptr, m_pModel.get());
        QCOMPARE(list.GetRows().size(), 4);
        list.show();
        CCategory updateList("Selected");
        list.ChangeCategorySlot(&updateList);
        QVERIFY(shownNames(list).isEmpty());

        KvProdLabel* charlie = rowOf(list, "Charlie A320");
        // Charlie's row is hidden by the filter at this point. The click still works, because
        // QTest delivers it to the check box itself and not to a place on the screen.
        QTest::mouseClick(part<QCheckBox>(charlie, "selectBox"), Qt::LeftButton);
        QVERIFY(product("Charlie A320")->m_bUpdate);
        // The tick has reached the model, but the filter has not been applied again, so the row
        // stays hidden until UpdateVisibleCtrls(). Unticking below is delayed in the same way, so
        // a row does not vanish under the pointer.
        QVERIFY(shownNames(list).isEmpty());
        list.UpdateVisibleCtrls();
        QCOMPARE(shownNames(list), QStringList{"Charlie A320"});

        QTest::mouseClick(part<QCheckBox>(charlie, "selectBox"), Qt::LeftButton);
        QVERIFY(!product("Charlie A320")->m_bUpdate);
        QCOMPARE(shownNames(list), QStringList{"Charlie A320"});
        list.UpdateVisibleCtrls();
        QVERIFY(shownNames(list).isEmpty());
    }

    // Ticking one product of an install group ticks the others in the group, and only them.
    void selectionSpreadsThroughTheGroup()
    {
        KvProdListLabel list(nullptr, m_pModel.get());
        list.show();
        m_pModel->InitProdUpdateListForUpdateOrReset(false);
        // One click on Alpha must show in two places for Bravo, the check box and the product's
        // update flag. Charlie stays unticked because it is outside the group.
        QTest::mouseClick(part<QCheckBox>(rowOf(list, "Alpha Default Data"), "selectBox"), Qt::LeftButton);
        QVERIFY(part<QCheckBox>(rowOf(list, "Bravo Default Aircraft"), "selectBox")->isChecked());
        QVERIFY(product("Bravo Default Aircraft")->m_bUpdate);
        QVERIFY(!part<QCheckBox>(rowOf(list, "Charlie A320"), "selectBox")->isChecked());

        // Works from the other member and in the other direction: unticking Bravo clears Alpha.
        QTest::mouseClick(part<QCheckBox>(rowOf(list, "Bravo Default Aircraft"), "selectBox"),
                          Qt::LeftButton);
        QVERIFY(!part<QCheckBox>(rowOf(list, "Alpha Default Data"), "selectBox")->isChecked());
    }

    void stateIcon_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("0 none") << 0 << QList<int>();
        // States 1 to 8 each show their own icon. The number is written out, so a change in the
        // count of states has to be made here as well; 0 and 9 test the values just outside the
        // range.
        for (int state = 1; state <= 8; ++state)
            QTest::newRow(qPrintable(QString("state %1").arg(state))) << state << QList<int>{state};
        QTest::newRow("9 unknown") << 9 << QList<int>();
    }

    // Exactly the icon of the state is shown; none for 0 or a value outside the states.
    void stateIcon()
    {
        QFETCH(int, state);
        QFETCH(QList<int>, shown);
        CProduct* alpha = product("Alpha Default Data");
        KvProdLabel row(nullptr, m_pModel.get(), alpha);
        QVERIFY(shownStateIcons(&row).isEmpty());
        // Puts an icon up first. Without it, the rows for 0 and 9 would pass on a row that simply
        // never changed; with it, the old icon has to go.
        alpha->SetInstallState(ProdStateUpdate);
        // The cast lets 9 through, a value without an icon. The row is not told about the change
        // here, so it has to follow the product's state by itself.
        alpha->SetInstallState(static_cast<ETVLProductInstallState>(state));
        QCOMPARE(shownStateIcons(&row), shown);
        QCOMPARE(part<QLabel>(&row, "stateIcon8")->size(), QSize(20, 20));
    }

    // An empty backupCycle means that no backup file is written, which is the "not found" case. A
    // file that holds the word "unknown" is a different case and still shows its revision.
    void cycleText_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("backupCycle");
        QTest::addColumn<QByteArray>("backupRevision");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no backup") << "en_US" << QByteArray() << QByteArray()
                                   << "- installed ( V. 2401 R. 2 ), backup ( not found ) -";
        QTest::newRow("with backup") << "en_US" << QByteArray("2313") << QByteArray("1")
                                     << "- installed ( V. 2401 R. 2 ), backup ( V. 2313 R. 1 ) -";
        QTest::newRow("backup unknown") << "en_US" << QByteArray("unknown") << QByteArray("4")
                                        << "- installed ( V. 2401 R. 2 ), backup ( V. unknown R. 4 ) -";
        // The file keeps the English word "unknown"; only the label turns it into "unbekannt".
        QTest::newRow("backup unknown German")
            << "de_DE" << QByteArray("unknown") << QByteArray("4")
            << "- installiert ( V. 2401 R. 2 ), Sicherung ( V. unbekannt R. 4 ) -";
    }

    void cycleText()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, backupCycle);
        QFETCH(QByteArray, backupRevision);
        QFETCH(QString, expected);
        const QString nav = mwfixture::simulatorPath(*m_pFolder) + "/Aircraft/Charlie/nav";
        QVERIFY(mwfixture::writeFile(nav + "/cycle_info.txt", mwfixture::cycleFile("2401", "2")));
        // The backup lies inside the installed data, in a folder with the data set's name in it:
        // nav/TVL_FF_A320_back for FF_A320.
        if (!backupCycle.isEmpty())
            QVERIFY(mwfixture::writeFile(nav + "/TVL_FF_A320_back/cycle_info.txt",
                                         mwfixture::cycleFile(backupCycle, backupRevision)));
        KvProdLabel row(nullptr, m_pModel.get(), product("Charlie A320"));
        // Switched after the row was built, so the German row passes only if an existing label is
        // written again in the new language.
        mwfixture::switchLanguage(language);
        QCOMPARE(part<QLabel>(&row, "cycleLabel")->text(), expected);
    }

    // Nothing installed where the simulator folder is not set.
    void cycleTextWithoutFolder()
    {
        KvProdLabel row(nullptr, m_pModel.get(), product("Delta Ten"));
        QCOMPARE(part<QLabel>(&row, "cycleLabel")->text(),
                 QString("- installed ( not found ), backup ( not found ) -"));
    }

    void validityText_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("cycle"); // empty: no cycle file
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour"); // normal, amber, red
        QTest::addColumn<QString>("toolTip");
        // A cycle lasts 28 days and ends on the day the next one begins: 26 Nov plus 28 days is 24
        // Dec, the first day of 2613.
        const QString tip2612 = "AIRAC 2612: 26 Nov 2026 to 24 Dec 2026";
        const QString tip2612de = QString::fromUtf8("AIRAC 2612: 26.11.2026 bis 24.12.2026");
        // Today is 18 Dec 2026 (2612 in force, 2613 from 24 Dec).
        QTest::newRow("in force, 6 days left") << "en_US" << QByteArray("2612") << "expires in 6 days"
                                               << "amber" << tip2612;
        QTest::newRow("expired") << "en_US" << QByteArray("2611") << "expired on 26 Nov 2026"
                                 << "red"
                                 << "AIRAC 2611: 29 Oct 2026 to 26 Nov 2026";
        QTest::newRow("the next cycle, ahead") << "en_US" << QByteArray("2613") << "valid from 24 Dec 2026"
                                               << "normal"
                                               << "AIRAC 2613: 24 Dec 2026 to 21 Jan 2027";
        // A cycle that cannot be placed in the calendar gives no text, no tool tip and the normal
        // colour, the same as having no cycle file at all.
        QTest::newRow("unknown") << "en_US" << QByteArray("unknown") << ""
                                 << "normal"
                                 << "";
        QTest::newRow("not found") << "en_US" << QByteArray() << ""
                                   << "normal"
                                   << "";
        QTest::newRow("German, expiring") << "de_DE" << QByteArray("2612")
                                          << QString::fromUtf8("läuft in 6 Tagen ab") << "amber" << tip2612de;
        QTest::newRow("German, expired")
            << "de_DE" << QByteArray("2611") << "abgelaufen am 26.11.2026"
            << "red" << QString::fromUtf8("AIRAC 2611: 29.10.2026 bis 26.11.2026");
    }

    // After the installed cycle the row says until when its data is valid, in amber a week before
    // it expires and in red once it has.
    void validityText()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, cycle);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        QFETCH(QString, toolTip);
        // Fixed before the row is built, as the row works out its text from this day. From 18 Dec
        // to the end of 2612 on 24 Dec gives "expires in 6 days".
        CAiracCalendar::SetToday(QDate(2026, 12, 18));
        const QString nav = mwfixture::simulatorPath(*m_pFolder) + "/Aircraft/Charlie/nav";
        if (!cycle.isEmpty())
            QVERIFY(mwfixture::writeFile(nav + "/cycle_info.txt", mwfixture::cycleFile(cycle, "1")));
        KvProdLabel row(nullptr, m_pModel.get(), product("Charlie A320"));
        mwfixture::switchLanguage(language);
        auto* validity = part<QLabel>(&row, "validityLabel");
        QCOMPARE(validity->text(), text);
        QCOMPARE(validity->toolTip(), toolTip);
        // Taken from the neighbouring label and not written as a fixed colour, so the test holds
        // under whatever palette the platform supplies.
        const QColor normal = part<QLabel>(&row, "cycleLabel")->palette().color(QPalette::WindowText);
        const QColor expected = colour == "amber" ? KvProdLabel::st_colorExpiring
                                : colour == "red" ? KvProdLabel::st_colorExpired
                                                  : normal;
        QCOMPARE(validity->palette().color(QPalette::Active, QPalette::WindowText), expected);
        // If a warning colour were the same as the normal one, the comparison above would pass
        // without proving anything.
        QVERIFY(KvProdLabel::st_colorExpiring != normal && KvProdLabel::st_colorExpired != normal);
    }

    // The day after the last one, the same row turns red when it is told again.
    void validityFollowsTheDay()
    {
        // One day before 24 Dec, which also checks the singular "1 day".
        CAiracCalendar::SetToday(QDate(2026, 12, 23));
        const QString nav = mwfixture::simulatorPath(*m_pFolder) + "/Aircraft/Charlie/nav";
        QVERIFY(mwfixture::writeFile(nav + "/cycle_info.txt", mwfixture::cycleFile("2612", "1")));
        KvProdLabel row(nullptr, m_pModel.get(), product("Charlie A320"));
        auto* validity = part<QLabel>(&row, "validityLabel");
        QCOMPARE(validity->text(), QString("expires in 1 day"));
        // The end date itself no longer counts as valid: on 24 Dec the text is already "expired on
        // 24 Dec 2026".
        CAiracCalendar::SetToday(QDate(2026, 12, 24));
        // Changing the day sends nothing to the row. It shows the new state once this call makes
        // it read the cycle and the date again.
        row.UpdateVersionLabel();
        QCOMPARE(validity->text(), QString("expired on 24 Dec 2026"));
        QCOMPARE(validity->palette().color(QPalette::WindowText), KvProdLabel::st_colorExpired);
    }

    // At the width the row says it needs, its longest line (a backup, an expired cycle, in German)
    // shows uncut; the list asks for that width beside its scroll bar.
    void neededWidthShowsTheCycleLineUncut()
    {
        CAiracCalendar::SetToday(QDate(2026, 12, 18));
        const QString nav = mwfixture::simulatorPath(*m_pFolder) + "/Aircraft/Charlie/nav";
        QVERIFY(mwfixture::writeFile(nav + "/cycle_info.txt", mwfixture::cycleFile("2611", "12")));
        QVERIFY(mwfixture::writeFile(nav + "/TVL_FF_A320_back/cycle_info.txt",
                                     mwfixture::cycleFile("unknown", "")));
        KvProdListLabel list(nullptr, m_pModel.get());
        KvProdLabel row(nullptr, m_pModel.get(), product("Charlie A320"));
        // The needed width is asked for after this switch, since the German texts are the ones it
        // has to hold.
        mwfixture::switchLanguage("de_DE");
        auto* cycle = part<QLabel>(&row, "cycleLabel");
        auto* validity = part<QLabel>(&row, "validityLabel");
        QCOMPARE(validity->text(), QString("abgelaufen am 26.11.2026"));
        // Strictly greater, because the list adds room for its scroll bar to the width of a row.
        QVERIFY(list.minimumSizeHint().width() > row.GetNeededWidth());

        // The row is told its width, resized, shown, and the pending events are handled, so that
        // the layout has placed the labels before their widths are read.
        row.SetRowWidth(row.GetNeededWidth());
        row.resize(row.GetNeededWidth(), 120);
        row.show();
        QCoreApplication::processEvents();
        // A label at least as wide as its size hint has room for its whole text. The actual width
        // is printed on failure.
        QVERIFY2(cycle->width() >= cycle->sizeHint().width(), qPrintable(QString::number(cycle->width())));
        QVERIFY2(validity->width() >= validity->sizeHint().width(),
                 qPrintable(QString::number(validity->width())));
    }

    // An existing folder is dark green, a missing one red; a chosen folder is stored as the path.
    void pathColour()
    {
        KvProdLabel row(nullptr, m_pModel.get(), product("Charlie A320"));
        auto* edit = part<QLineEdit>(&row, "pathEdit");
        // The path cannot be typed, so the "changeButton" click below is the way in which this
        // test changes it.
        QVERIFY(!edit->isEnabled());
        QCOMPARE(edit->text(), mwfixture::simulatorPath(*m_pFolder) + "/Aircraft/Charlie");
        QCOMPARE(textColor(edit), kGreen);

        // filePath() only puts the name together and creates nothing, so this folder does not
        // exist. It is stored all the same; the red colour is the whole warning.
        m_strAnswer = m_pFolder->filePath("gone/away");
        QTest::mouseClick(part<QPushButton>(&row, "changeButton"), Qt::LeftButton);
        QCOMPARE(edit->text(), m_strAnswer);
        QCOMPARE(textColor(edit), kRed);
        QCOMPARE(product("Charlie A320")->m_strProductPath, m_strAnswer);

        m_strAnswer = m_pFolder->filePath("sim");
        QTest::mouseClick(part<QPushButton>(&row, "changeButton"), Qt::LeftButton);
        QCOMPARE(textColor(edit), kGreen);
        QCOMPARE(product("Charlie A320")->m_strProductPath, m_strAnswer);
    }

    // Cancelling the folder dialog changes nothing; without a stored path it starts at "/".
    void folderDialogStart()
    {
        // Added after the model was built and given no path, which is the case that makes the
        // chooser start at "/".
        CProduct* echo = m_pModel->m_ProductList.Add("Echo");
        KvProdLabel empty(nullptr, m_pModel.get(), echo);
        QTest::mouseClick(part<QPushButton>(&empty, "changeButton"), Qt::LeftButton);
        QCOMPARE(m_StartFolders, QStringList{"/"});
        QVERIFY(echo->m_strProductPath.isEmpty());

        KvProdLabel charlie(nullptr, m_pModel.get(), product("Charlie A320"));
        QTest::mouseClick(part<QPushButton>(&charlie, "changeButton"), Qt::LeftButton);
        QCOMPARE(m_StartFolders.last(), mwfixture::simulatorPath(*m_pFolder) + "/Aircraft/Charlie");
        // The chooser started at the resolved folder, but after cancelling the product must still
        // hold the $SimPath form and not the folder that was shown.
        QCOMPARE(product("Charlie A320")->m_strProductPath, QString("$SimPath/Aircraft/Charlie"));
    }

    // Without a simulator folder the path shows in placeholder form, red, and the stored path keeps
    // its placeholder, also when the shown text changes with the language.
    void displayFormIsNeverStored()
    {
        CProduct* delta = product("Delta Ten");
        KvProdLabel row(nullptr, m_pModel.get(), delta);
        auto* edit = part<QLineEdit>(&row, "pathEdit");
        // Only the beginning and the end are checked, as the words in between are translated.
        QVERIFY2(edit->text().startsWith("<X-Plane 10 - "), qPrintable(edit->text()));
        QVERIFY(edit->text().endsWith("/Custom Data"));
        QCOMPARE(textColor(edit), kRed);
        QCOMPARE(row.GetProdPathLangUndep(), QString("$SimPath/Custom Data"));

        mwfixture::switchLanguage("de_DE");
        // Makes the row write its path again while the placeholder text is German. If the shown
        // text were taken as the source, the product's path would change here.
        row.UpdatePath();
        QCOMPARE(delta->m_strProductPath, QString("$SimPath/Custom Data"));
        QCOMPARE(row.GetProdPathLangUndep(), QString("$SimPath/Custom Data"));
    }

    // A resolved simulator folder shown in the row is not frozen into the product's path: when the
    // simulator folder moves, every row follows it.
    void rowsFollowAMovedSimulator()
    {
        KvProdListLabel list(nullptr, m_pModel.get());
        KvProdLabel* alpha = rowOf(list, "Alpha Default Data");
        const QString oldSim = mwfixture::simulatorPath(*m_pFolder);
        QCOMPARE(part<QLineEdit>(alpha, "pathEdit")->text(), oldSim + "/Custom Data");

        const QString newSim = m_pFolder->filePath("other/X-Plane 11");
        QVERIFY(QDir().mkpath(newSim + "/X-Plane.app"));
        QVERIFY(QDir().mkpath(newSim + "/Custom Data"));
        // The simulator folder is changed directly in the model. The rows learn of it through
        // UpdatePathSlot() on the next line.
        m_pModel->GetCategoryByName("X-Plane 11")->m_strPath = newSim;
        list.UpdatePathSlot();
        QCOMPARE(part<QLineEdit>(alpha, "pathEdit")->text(), newSim + "/Custom Data");
        // The two paths have different roles: m_strProductPath keeps "$SimPath/Custom Data", while
        // m_strNewProductPath holds the same path with the new simulator folder filled in.
        QCOMPARE(product("Alpha Default Data")->m_strProductPath, QString("$SimPath/Custom Data"));
        QCOMPARE(product("Alpha Default Data")->m_strNewProductPath, newSim + "/Custom Data");
        // The cycle line was read again as well; the new folder has no cycle file.
        QCOMPARE(part<QLabel>(alpha, "cycleLabel")->text(),
                 QString("- installed ( not found ), backup ( not found ) -"));
    }

    // The commands panel folds out and in; its buttons act on this product alone.
    void commands()
    {
        // The commands write the chosen product and the search mode into m_DSVersion, which is
        // checked below.
        m_pModel->InitDSVersion();
        CProduct* charlie = product("Charlie A320");
        KvProdLabel row(nullptr, m_pModel.get(), charlie);
        row.show();
        auto* panel = part<QLabel>(&row, "commandsPanel");
        auto* showButton = part<QPushButton>(&row, "showCommandsButton");
        auto* hideButton = part<QPushButton>(&row, "hideCommandsButton");
        // isVisible() is true only for widgets on a shown window, which is why this test shows its
        // row while several others do not.
        QVERIFY(!panel->isVisible() && showButton->isVisible() && !hideButton->isVisible());
        QTest::mouseClick(showButton, Qt::LeftButton);
        QVERIFY(panel->isVisible() && !showButton->isVisible() && hideButton->isVisible());

        // The dialogs that the commands open are answered at once; what they were opened for is kept.
        QStringList dialogs;
        QList<CProduct*> targets;
        // The selected product is noted while the dialog is open, so what is checked is the target
        // the dialog itself would see. Returning Rejected ends it without carrying out the
        // command.
        CDialogRunner::SetHandler([&](QDialog* dialog) {
            dialogs << dialog->metaObject()->className();
            targets << m_pModel->m_DSVersion.m_pSelProduct;
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(part<SystemButton>(&row, "resetCommand"), Qt::LeftButton);
        QTest::mouseClick(part<SystemButton>(&row, "removeBackupCommand"), Qt::LeftButton);
        // The handler captures local variables by reference, so it has to be taken out before this
        // function returns.
        CDialogRunner::SetHandler({});
        QCOMPARE(dialogs, (QStringList{"DlgResetDataset", "DlgRemoveBackup"}));
        QCOMPARE(targets, (QList<CProduct*>{charlie, charlie}));
        // The commands before this one have already selected Charlie. Clearing it makes sure that
        // the next check sees what the update command sets.
        m_pModel->m_DSVersion.m_pSelProduct = nullptr;
        QTest::mouseClick(part<SystemButton>(&row, "updateCommand"), Qt::LeftButton);
        QCOMPARE(m_pModel->m_DSVersion.m_pSelProduct, charlie);
        QVERIFY(m_pModel->m_DSVersion.m_bManualSearch);

        QTest::mouseClick(hideButton, Qt::LeftButton);
        QVERIFY(!panel->isVisible() && showButton->isVisible() && !hideButton->isVisible());
    }

    void languageSwitchResetsTexts()
    {
        KvProdLabel row(nullptr, m_pModel.get(), product("Charlie A320"));
        QTest::mouseClick(part<QPushButton>(&row, "showCommandsButton"), Qt::LeftButton);
        QCOMPARE(part<SystemButton>(&row, "resetCommand")->toolTip(), QString("Reset"));
        QCOMPARE(part<QLabel>(&row, "categoryLabel")->text(), QString("(X-Plane 11)"));
        QCOMPARE(part<QLabel>(&row, "datasetLabel")->text(), QString("- FF_A320 -"));
        QCOMPARE(part<QLabel>(&row, "nameLabel")->text(), QString("Charlie A320"));

        mwfixture::switchLanguage("de_DE");
        QCOMPARE(part<QLabel>(&row, "pathCaption")->text(), QString("Pfad:"));
        QCOMPARE(part<QLabel>(&row, "datasetCaption")->text(), QString("Datensatz:"));
        QCOMPARE(part<QLabel>(&row, "cycleCaption")->text(), QString("Zyklus:"));
        QCOMPARE(part<QPushButton>(&row, "changeButton")->text(), QString("Ändern"));
        QCOMPARE(part<QCheckBox>(&row, "selectBox")->text(), QString("Auswählen"));
        QCOMPARE(part<QPushButton>(&row, "showCommandsButton")->text(), QString("Befehle"));
        QCOMPARE(part<QPushButton>(&row, "hideCommandsButton")->text(), QString("Befehle"));
        QCOMPARE(part<SystemButton>(&row, "resetCommand")->toolTip(), QString("Zurücksetzen"));
        QCOMPARE(part<SystemButton>(&row, "removeBackupCommand")->toolTip(),
                 QString("Sicherungskopie löschen"));
        QVERIFY(part<QLabel>(&row, "cycleLabel")->text().startsWith("- installiert ( "));

        // Going back must bring the English texts again, which would fail if a row translated the
        // text it currently shows.
        mwfixture::switchLanguage("en_US");
        QCOMPARE(part<QLabel>(&row, "pathCaption")->text(), QString("Path:"));
        QCOMPARE(part<QCheckBox>(&row, "selectBox")->text(), QString("select"));
    }
};

// Creates the QApplication and runs the private slots. The include after it brings in the
// meta-object code that Q_OBJECT needs when the class stands in a .cpp file.
QTEST_MAIN(TestProdRows)
#include "tst_prodrows.moc"
