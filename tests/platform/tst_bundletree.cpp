// The rules that keep an unpacked bundle whole and inside itself: which links stay, which refuse the
// bundle, and the permissions a file keeps from its Unix mode.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/CBundleTree.h"

class TestBundleTree : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests of this object. Only the bundle in it is rebuilt each time; what a test
    // puts beside the bundle stays.
    QTemporaryDir m_Dir;

    QString Bundle() const { return m_Dir.filePath("Trevolan.app"); }
    // Creates the missing parent folders first, since open() does not. Succeeds only if the single
    // byte was written.
    bool MakeFile(const QString& relative)
    {
        const QString path = Bundle() + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    }

private slots:
    void init()
    {
        QVERIFY2(m_Dir.isValid(), qPrintable(m_Dir.errorString()));
        // Links from the test before must go: QFile::link() does not replace an existing entry,
        // and a bad link left behind would make CheckLinks() refuse the next bundle too.
        QDir(Bundle()).removeRecursively();
        QVERIFY(MakeFile("Contents/Frameworks/QtCore.framework/Versions/5/QtCore"));
        QVERIFY(MakeFile("Contents/Info.plist"));
        // A relative target counts from the folder of the link. QtCore therefore leads to
        // Versions/Current/QtCore and, as Current is "5", on to Versions/5/QtCore: a chain of two
        // links that has to pass.
        QVERIFY(QFile::link("5", Bundle() + "/Contents/Frameworks/QtCore.framework/Versions/Current"));
        QVERIFY(QFile::link("Versions/Current/QtCore",
                            Bundle() + "/Contents/Frameworks/QtCore.framework/QtCore"));
    }

    void linkRule_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("inside");
        const QString framework = "Contents/Frameworks/QtCore.framework/";
        QTest::newRow("Versions/Current -> 5") << framework + "Versions/Current"
                                               << "5" << true;
        QTest::newRow("QtCore -> Versions/Current/QtCore") << framework + "QtCore"
                                                           << "Versions/Current/QtCore" << true;
        // From Contents/Frameworks/QtCore.framework two steps up lead to Contents, so the target
        // is Contents/Info.plist.
        QTest::newRow("up within the bundle") << framework + "Info"
                                              << "../../Info.plist" << true;
        // One step up from Contents is the bundle folder, which still counts as inside.
        QTest::newRow("to the bundle itself") << "Contents/self"
                                              << ".." << true;
        QTest::newRow("up out of the bundle") << "Contents/out"
                                              << "../../Other.app" << false;
        // Down into Contents/Frameworks, then three steps up: Contents, the bundle, the folder
        // around it. Starting with a folder of the bundle does not keep a target inside.
        QTest::newRow("in and out again") << "Contents/out"
                                          << "Frameworks/../../../etc" << false;
        // An absolute target names one place on the disk, so it would point out of the bundle as
        // soon as the bundle is moved.
        QTest::newRow("absolute, even inside") << "Contents/abs"
                                               << "@bundle@/Contents/Info.plist" << false;
        QTest::newRow("absolute elsewhere") << "Contents/abs"
                                            << "/etc/passwd" << false;
        QTest::newRow("no target") << "Contents/empty" << QString() << false;
    }

    // The rows include links that init() does not create, such as Contents/out, so the rule has to
    // answer from the paths alone, without the link on disk.
    void linkRule()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(bool, inside);
        target.replace("@bundle@", Bundle());
        QCOMPARE(CBundleTree::IsLinkInside(Bundle(), Bundle() + "/" + link, target), inside);
    }

    void frameworkLinksPass()
    {
        QString problem;
        QVERIFY2(CBundleTree::CheckLinks(Bundle(), &problem), qPrintable(problem));
        // The target comes back as stored in the link, not resolved to a full path as
        // QFile::symLinkTarget() would give it. A plain file yields an empty string, which is how
        // the two are told apart.
        QCOMPARE(CBundleTree::LinkTarget(Bundle() + "/Contents/Frameworks/QtCore.framework/Versions/Current"),
                 QString("5"));
        QVERIFY(CBundleTree::LinkTarget(Bundle() + "/Contents/Info.plist").isEmpty());
    }

    void linksThatRefuseTheBundle_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("why");
        QTest::newRow("absolute") << "Contents/abs"
                                  << "/etc"
                                  << "points outside";
        // Three steps up from Contents/Frameworks pass Contents and the bundle and end beside it.
        QTest::newRow("out by its text") << "Contents/Frameworks/up"
                                         << "../../../outside"
                                         << "points outside";
        // By its text it stays in; on disk "self" is the bundle, and ".." from there lies outside it.
        QTest::newRow("out through another link") << "Contents/through"
                                                  << "self/../outside"
                                                  << "leads outside";
        QTest::newRow("to nothing") << "Contents/dangling"
                                    << "Frameworks/none"
                                    << "points to nothing";
    }

    void linksThatRefuseTheBundle()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(QString, why);
        // Has to exist for the link through "self". Read as text, self/../outside is
        // Contents/outside; followed on disk it is this folder beside the bundle. Without the
        // folder the link would lead to nothing, which is a different refusal.
        QVERIFY(QDir().mkpath(m_Dir.filePath("outside")));
        // A link to the bundle itself is allowed.
        QVERIFY(QFile::link("..", Bundle() + "/Contents/self"));
        QString problem;
        // The bundle passes with "self" in it, so the refusal below can come only from the link
        // added next.
        QVERIFY2(CBundleTree::CheckLinks(Bundle(), &problem), qPrintable(problem));

        QVERIFY(QFile::link(target, Bundle() + "/" + link));
        QVERIFY(!CBundleTree::CheckLinks(Bundle(), &problem));
        // The message must name the link by its full path and show the target as written, then
        // give the reason.
        QVERIFY2(problem.startsWith(Bundle() + "/" + link + " -> " + target) && problem.contains(why),
                 qPrintable(problem));
    }

    void permissionsFromMode_data()
    {
        QTest::addColumn<uint>("mode");
        QTest::addColumn<int>("permissions");
        // Qt has separate flags for owner and user, and the owner digit of the mode is expected to
        // set both.
        const int rwxOwner = int(QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::WriteOwner |
                                 QFileDevice::WriteUser | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        const int rwOwner = int(QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::WriteOwner |
                                QFileDevice::WriteUser);
        const int rxOthers = int(QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                 QFileDevice::ExeOther);
        const int rOthers = int(QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // The digits are octal. 0100000 marks a regular file and grants nothing; 7 gives the owner
        // read, write and execute, and each 5 gives read and execute to group and others.
        QTest::newRow("executable 0755") << 0100755u << (rwxOwner | rxOthers);
        QTest::newRow("plain file 0644") << 0100644u << (rwOwner | rOthers);
        QTest::newRow("private 0700") << 0700u << rwxOwner;
        // 04000 is the set-user-id bit. It must leave no trace, so the result equals that of 0755.
        QTest::newRow("set-user-id dropped") << 0104755u << (rwxOwner | rxOthers);
        QTest::newRow("group and others writable")
            << 0666u
            << (rwOwner | int(QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                              QFileDevice::WriteOther));
        // No right is added on its own, not even reading for the owner.
        QTest::newRow("nothing") << 0u << 0;
    }

    void permissionsFromMode()
    {
        QFETCH(uint, mode);
        QFETCH(int, permissions);
        QCOMPARE(int(CBundleTree::PermissionsFromMode(mode)), permissions);
    }
};

QTEST_GUILESS_MAIN(TestBundleTree)
#include "tst_bundletree.moc"
