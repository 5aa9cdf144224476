#pragma once

#include <QList>
#include <QString>

#include "core/KvAtom.h"

class CCliSession;
class CProduct;
struct CCliOptions;

// trevolan --update: asks the data server, downloads into the local store the archives that are
// not there yet, and installs them into the ticked (or named) products that do not hold the offered
// cycle, through the same engine flows as the dataset update dialog, printing its result lines. It
// needs the acknowledgement the dialog asks for (--accept-overwrite, unless given in the window).
// With --dry-run nothing is downloaded and no file changes: it tells, from the store's archives,
// what an install would write, replace and back up.
class CUpdateCommand : public KvAtom
{
public:
    static int Run(CCliSession& session, const CCliOptions& options);

private:
    // The products that do not hold the offered cycle, after the search.
    static QList<CProduct*> Outdated(const QList<CProduct*>& targets);
    // Whether the store holds the offered version (its list says so).
    static bool StoreHoldsOffer(CCliSession& session);
    // Whether the store holds a readable archive of `dataset` of the offered version.
    static bool StoreHoldsArchive(CCliSession& session, const QString& dataset);
    // The store's archive of `dataset`.
    static QString ArchivePath(CCliSession& session, const QString& dataset);
    // Downloads the archives of `products` the store lacks; false when stopped or every one failed.
    // The errors of the run are added to `pErrors`.
    static bool Download(CCliSession& session, const QList<CProduct*>& products, int* pErrors);
    // Installs into `products`; the exit code.
    static int Install(CCliSession& session, const QList<CProduct*>& products, int nErrors);
    // --dry-run: what the install would do; the exit code.
    static int Preview(CCliSession& session, const QList<CProduct*>& products, bool bBackup);
    // The lines of one product's preview.
    static QStringList PreviewProduct(CCliSession& session, CProduct* product, bool bBackup, bool* pError);
    // Each product with its installed cycle and its state, after a run.
    static void PrintOutcome(const QList<CProduct*>& products);
};
