#pragma once

#include <QString>

// Mixin beside a Qt base class through which models, widgets and dialogs translate their texts.
// Every text lives in the one translation context "TrevolanMainWindow".
class KvAtom
{
public:
    // The translation of `text` in the installed catalogue, or `text` itself when there is none.
    static QString translate(const char* text);
};
