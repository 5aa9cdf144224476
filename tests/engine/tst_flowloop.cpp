// The loop under the dataset engine's flows: which steps run, when the end runs, and what a stop
// does. The flows themselves are tested on real files in tst_dsinstall and tst_dsbackupflows.
#include <QtTest>

#include "engine/CFlowLoop.h"

class TestFlowLoop : public QObject
{
    Q_OBJECT

private slots:
    void walk_data();
    void walk();
    void stopAtEnd();
};

void TestFlowLoop::walk_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("starting");    // the positions whose step starts work
    QTest::addColumn<QList<int>>("stepsByCall"); // the positions stepped in each call of Next()
    QTest::addColumn<int>("ends");               // how often the end ran, after all calls

    QTest::newRow("nothing to run over: no step, no end") << -1 << QList<int>() << QList<int>{-1} << 0;
    QTest::newRow("no positions: the end at once") << 0 << QList<int>() << QList<int>{-1} << 1;
    QTest::newRow("steps done at once are passed in one call")
        << 4 << QList<int>() << QList<int>{0, 1, 2, 3, -1} << 1;
    QTest::newRow("a step that starts work waits for the next call")
        << 4 << QList<int>{1, 2} << QList<int>{0, 1, -1, 2, -1, 3, -1} << 1;
}

// Calls Next() until the end has run (or three times more than there are positions) and compares
// the positions stepped, call by call (-1 between calls).
void TestFlowLoop::walk()
{
    QFETCH(int, count);
    QFETCH(QList<int>, starting);
    QFETCH(QList<int>, stepsByCall);
    QFETCH(int, ends);

    int index = 42;
    QList<int> stepped;
    int ended = 0;
    CFlowLoop loop(
        index, [count] { return count; },
        [&](int position) {
            stepped << position;
            return starting.contains(position);
        },
        [&] { ++ended; });
    loop.Rewind();
    QCOMPARE(index, -1);
    for (int call = 0; call < qMax(count, 0) + 3 && ended == 0; ++call) {
        loop.Next();
        stepped << -1;
        if (count < 0)
            break;
    }
    QCOMPARE(stepped, stepsByCall);
    QCOMPARE(ended, ends);
}

void TestFlowLoop::stopAtEnd()
{
    int index = -1;
    int count = 5;
    QList<int> stepped;
    int ended = 0;
    CFlowLoop loop(
        index, [&count] { return count; },
        [&](int position) {
            stepped << position;
            return true; // every step starts work
        },
        [&] { ++ended; });
    loop.Next();
    QCOMPARE(stepped, QList<int>{0});
    // Stopped while position 0 works: its end starts nothing further and ends the flow.
    loop.StopAtEnd();
    QCOMPARE(index, 5);
    loop.Next();
    QCOMPARE(stepped, QList<int>{0});
    QCOMPARE(ended, 1);

    // Without anything to run over, a stop leaves the position alone.
    count = -1;
    index = 2;
    loop.StopAtEnd();
    QCOMPARE(index, 2);
}

QTEST_GUILESS_MAIN(TestFlowLoop)
#include "tst_flowloop.moc"
