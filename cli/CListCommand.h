#pragma once

#include "core/KvAtom.h"

class CCliSession;
class CCycleValidity;
class CProductFacts;
class CTableWriter;
struct CCliOptions;

// trevolan --list: every product of the catalogue (or the named ones) with its category, data set,
// resolved folders, installed cycle and whether it is current, backup cycle, state and tick, as a
// table or as JSON. It works offline: the state compares the installed cycle with the one in the
// local store, the last one downloaded ("not-checked" while the store holds none).
class CListCommand : public KvAtom
{
public:
    // Prints the list; 0, or 2 when a named product does not exist.
    static int Run(CCliSession& session, const CCliOptions& options);

    // The table's row of one product: its cells and, under it, its folders.
    static void AddRow(CTableWriter& table, const CProductFacts& facts);
    // The column titles of AddRow's table.
    static QStringList Headers();
    // A cycle as the table shows it: "1801 R. 1", the translated "unknown", or "-" for none.
    static QString CycleCell(const QString& cycle, const QString& revision);
    // Whether the installed data is current, as the product's row says it ("valid until 24 Dec
    // 2026", "expires in 3 days", "expired on 24 Dec 2026"), or "-" without a known cycle.
    static QString ValidityCell(const CCycleValidity& validity);
};
