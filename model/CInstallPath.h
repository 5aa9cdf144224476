#pragma once

#include <QString>

// One install target of a product: where a part of the unpacked data set goes.
class CInstallPath
{
public:
    // The target folder text before the first ":", trimmed and normalised; may begin with a placeholder.
    QString m_strInstallPath;
    // The part of the unpacked data set that goes to this target; empty means all of it.
    QString m_strSubPath;
    // The resolved destination folder; empty until the product resolves its install paths.
    QString m_strRealPath;
};
