#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

#include "cli/CStopSignals.h"
#include "core/KvAtom.h"
#include "model/CDataModel.h"

class CDSVersion;
class CProduct;
class QEventLoop;

// One command-line run over the program folder: the same data model and dataset engine the window
// uses, loaded without a window (no update check at start, no dialog), the engine's flows run to
// their end signals, their result lines printed as the dialogs show them, progress on standard error,
// and Ctrl-C stopping a flow as the dialogs' Stop does.
class CCliSession : public QObject, public KvAtom
{
    Q_OBJECT
    Q_DISABLE_COPY(CCliSession)

public:
    // How a search for the offered version ended.
    enum ESearch
    {
        SearchOk,
        SearchStopped,
        SearchUnreachable,
        SearchNoVersion
    };
    using EngineSignal = void (CDSVersion::*)();

    CCliSession();
    ~CCliSession() override;

    // Reads the catalogue and the properties, resolves every product's folders, builds the install
    // groups and prepares the dataset engine, as the window's start does; false (after an error
    // message) when the catalogue cannot be read.
    bool Load();
    CDataModel& Model() { return m_Model; }
    CDSVersion& Engine() { return m_Model.m_DSVersion; }

    // The products named in `names`, or with none named the ticked ones. False (after a message
    // naming it) when a name is not a product of the catalogue.
    bool Targets(const QStringList& names, QList<CProduct*>* pTargets) const;
    // Selects exactly `products` for the engine's next run; the other members of their install
    // groups follow, as in the window. Nothing is saved.
    void Select(const QList<CProduct*>& products);

    // Asks the data server for its version list, as the search at start does; on success every
    // product's state compares its installed cycle with the one offered. Failures are reported.
    ESearch Search();
    // "1802 R. 1": the version the last search read.
    QString OfferedText() const;

    // Runs `start`, then the event loop until the engine emits one of `endSignals`, or, after a stop
    // asked for on the terminal, until `stop` has been run and the engine is idle. False when stopped.
    bool RunUntil(std::initializer_list<EngineSignal> endSignals, const std::function<void()>& start,
                  const std::function<void()>& stop);
    // Whether a stop was asked for, and the exit code that tells it (128 + the signal's number).
    bool Stopped() const { return m_StopSignals.ReceivedSignal() != 0; }
    int StopExitCode() const { return 128 + m_StopSignals.ReceivedSignal(); }

    // Prints the lines `preview` gives for each of `products` that comes first of its install group;
    // for the others, that the first one takes them along (their folders are the same).
    void PreviewByGroup(const QList<CProduct*>& products,
                        const std::function<QStringList(CProduct*)>& preview);

    // Empties the engine's result log before a run.
    void ResetResult();
    // The result log's lines so far, as the dialogs show them.
    QStringList ResultLines() const;

private:
    void StopRequestedSlot(int nSignal);
    void QuitWhenIdleSlot();
    void WriteResultSlot(const QString& strResult);
    void ConnectProgress();
    void PrintPercent(const QString& what, int nPercent);
    bool IsSelected(const QString& strName) const;
    bool Busy();

    CDataModel m_Model;
    CStopSignals m_StopSignals;
    // The loop of the running RunUntil and the stop of its flow; empty between runs.
    QEventLoop* m_pLoop = nullptr;
    std::function<void()> m_Stop;
    // How much of the engine's result log has been printed.
    int m_nPrintedResult = 0;
    // The last progress step printed, and what it was for.
    int m_nPrintedPercent = -1;
    QString m_strProgressItem;
    quint64 m_nBytesToWrite = 0;
};
