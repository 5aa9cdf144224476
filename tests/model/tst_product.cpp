/*
 * Checks the state a CProduct starts with and the signals it sends when its install state or
 * update flag changes. One temporary folder serves the whole run and is set as application path
 * before the first test. Each test builds its own products and counts signals with QSignalSpy or a
 * queued connection; the last one links products through a CInstallGroup to see a change spread.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "core/Application.h"
#include "model/CInstallGroup.h"
#include "model/CProduct.h"

class TestProduct : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    // Runs once before the other tests, so nothing gets logged into a real application folder.
    void initTestCase()
    {
        QVERIFY2(m_dir.isValid(), qPrintable(m_dir.errorString()));
        Application::st_strAppPath = m_dir.path();
    }

    void startsEmpty()
    {
        CProduct p("X-Plane 11 Default Data");
        QCOMPARE(p.m_strName, QString("X-Plane 11 Default Data"));
        QCOMPARE(p.m_strCategory, QString("All"));
        QCOMPARE(p.m_eInstallState, ProdStateNotInstalled);
        QCOMPARE(p.m_Log.m_strFileName, QString("log_datamodel.txt"));
        QVERIFY(!p.m_bUpdate);
        QVERIFY(!p.m_bResetOrUpdate);
        QVERIFY(p.m_strDataset.isEmpty() && p.m_strProductPath.isEmpty() && p.m_strNewProductPath.isEmpty());
        QVERIFY(p.m_strCycle.isEmpty() && p.m_strBackCycle.isEmpty() && p.m_strNewCycle.isEmpty());
        QVERIFY(p.m_InstallPaths.isEmpty() && p.m_RemoveFiles.isEmpty());
        QVERIFY(!p.m_pCategory && !p.m_pInstallGroup);
    }

    // The signal follows each call, even when the state stays the same: three calls with two
    // different values give three signals.
    void setInstallStateAlwaysAnnounces()
    {
        CProduct p("p");
        QSignalSpy spy(&p, &CProduct::SignalChangeInstallState);
        p.SetInstallState(ProdStateNotInstalled);
        p.SetInstallState(ProdStateInstallRun);
        p.SetInstallState(ProdStateInstallRun);
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(0).at(0).value<ETVLProductInstallState>(), ProdStateNotInstalled);
        QCOMPARE(spy.at(2).at(0).value<ETVLProductInstallState>(), ProdStateInstallRun);
        QCOMPARE(p.m_eInstallState, ProdStateInstallRun);
    }

    // Code that stores or compares the plain numbers breaks if an enumerator is inserted or moved.
    void stateValuesAreFixed()
    {
        QCOMPARE(int(ProdStateNone), 0);
        QCOMPARE(int(ProdStateRemoveBackupRun), 3);
        QCOMPARE(int(ProdStateNotInstalled), 4);
        QCOMPARE(int(ProdStateWarning), 7);
        QCOMPARE(int(ProdStateUpdate), 8);
    }

    void stateCrossesThreadsQueued()
    {
        // The engines' workers report through queued connections; the state type must travel.
        CProduct p("p");
        QObject receiver;
        ETVLProductInstallState received = ProdStateNone;
        // A queued connection copies the argument into an event, which needs a registered meta
        // type. The lambda runs only once events are processed, so the next check waits up to five
        // seconds.
        connect(
            &p, &CProduct::SignalChangeInstallState, &receiver,
            [&](ETVLProductInstallState s) { received = s; }, Qt::QueuedConnection);
        p.SetInstallState(ProdStateInstallError);
        QTRY_COMPARE_WITH_TIMEOUT(received, ProdStateInstallError, 5000);
    }

    void setUpdateWithoutGroup()
    {
        CProduct p("p");
        QSignalSpy spy(&p, &CProduct::SignalUpdateChange);
        p.SetUpdate(true);
        QVERIFY(p.m_bUpdate);
        // Setting the same value again still sends the signal, hence a count of two.
        p.SetUpdate(true);
        QCOMPARE(spy.count(), 2);
        p.SetUpdate(false);
        QVERIFY(!p.m_bUpdate);
    }

    void setUpdateMovesTheGroup()
    {
        CProduct a("a"), b("b"), c("c");
        CInstallGroup group;
        for (CProduct* p : {&a, &b, &c}) {
            group.AddProduct(p);
            // The link is needed both ways: the group lists its products, and each product finds
            // the group through this pointer.
            p->m_pInstallGroup = &group;
        }
        QSignalSpy spyC(&c, &CProduct::SignalUpdateChange);
        b.SetUpdate(true);
        QVERIFY(a.m_bUpdate && b.m_bUpdate && c.m_bUpdate);
        // Only b was called, yet c announces the change exactly once.
        QCOMPARE(spyC.count(), 1);
        c.SetUpdate(false);
        QVERIFY(!a.m_bUpdate && !b.m_bUpdate && !c.m_bUpdate);
    }
};

QTEST_GUILESS_MAIN(TestProduct)
#include "tst_product.moc"
