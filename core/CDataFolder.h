#pragma once

#include <QString>
#include <QStringList>

// Makes the data folder ready before the program writes into it. An installed program keeps what it
// writes in the user's data folder: its first start there creates that folder and takes over, once,
// the properties file that an earlier version kept in the program folder.
class CDataFolder
{
public:
    // Creates the data folder when it is missing. On the first start of an installed program (its data
    // folder did not exist yet) copies bin/prop_ini.xml of the program folder into it. A portable
    // program folder needs nothing. What was done is kept for the log (TakeStartNotes).
    static void Prepare();
    // The log entries of what Prepare did in this process, handed out once: empty afterwards, and when
    // it did nothing.
    static QStringList TakeStartNotes();

private:
    static void TakeOverProperties();
    static QStringList st_Notes;
};
