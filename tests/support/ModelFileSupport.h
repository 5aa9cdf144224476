#pragma once

// What the tests of the model's two files share: where the files lie in the program folder, the
// reading steps of the start sequence, and a look into a saved properties file.

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include "model/CDataModel.h"

namespace modelfiles {

// The catalogue and the properties file, relative to the program folder.
inline const QString kBase = QStringLiteral("bin/base_ini.xml");
inline const QString kProp = QStringLiteral("bin/prop_ini.xml");

// The reading steps of the start sequence, without the update checks that follow them.
inline void readFiles(CDataModel& model, const QString& version = "v")
{
    model.m_strVersion = version;
    model.InitBase();
    model.InitProp();
    model.InitProductParentCategory();
}

// The text of one App child of a saved properties file; null when the key is missing.
inline QString savedSetting(const QByteArray& file, const QString& key)
{
    QXmlStreamReader reader(file);
    bool inApp = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("App"))
            inApp = true;
        else if (reader.isEndElement() && reader.name() == QLatin1String("App"))
            inApp = false;
        else if (inApp && reader.isStartElement() && reader.name() == key)
            return reader.readElementText();
    }
    return QString();
}

} // namespace modelfiles
